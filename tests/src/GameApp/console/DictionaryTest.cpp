/*
 * Checks that a repeated key goes on answering with its earliest entry, and what lookups give for
 * a key not yet added.
 */
#include "GameApp/console/Dictionary.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

TEST(Dictionary, AddOfAnExistingKeyReturnsTheEarlierIndexWhichKeepsAnswering)
{
    int first = 0;
    int second = 0;
    int other = 0;
    Dictionary dictionary;
    EXPECT_EQ(dictionary.Get(7), nullptr);
    EXPECT_EQ(dictionary.GetKeyIndex(7), -1);
    EXPECT_EQ(dictionary.Add(7, &first), -1);
    EXPECT_EQ(dictionary.Add(9, &other), -1);
    // The duplicate is still stored, which makes three entries, but lookups stop at index 0.
    EXPECT_EQ(dictionary.Add(7, &second), 0);
    EXPECT_EQ(dictionary.GetEntryCount(), 3);
    EXPECT_EQ(dictionary.Get(7), &first);
    EXPECT_EQ(dictionary.GetKeyIndex(9), 1);
    EXPECT_EQ(dictionary.Get(9), &other);
}

} // namespace
} // namespace zq

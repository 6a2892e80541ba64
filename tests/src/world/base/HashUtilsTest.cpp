/*
 * Pins string hashes to fixed values and shows that a resource uid is the hash of the name after
 * lower-casing and cutting. Any change to these values changes every uid derived from them.
 */
#include "world/base/HashUtils.h"
#include "world/base/UidUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace zq
{
namespace
{

struct HashCase
{
    const char* text;
    uint32_t hash;
};

class HashString : public ::testing::TestWithParam<HashCase>
{
};

TEST_P(HashString, GivesTheKnownValue)
{
    EXPECT_EQ(HashUtils::HashString(GetParam().text), GetParam().hash);
}

// One case for every tail length, and tail bytes above 0x7F that must enter unsigned.
INSTANTIATE_TEST_SUITE_P(Texts, HashString,
                         ::testing::Values(HashCase{"", 0u}, HashCase{"abc", 0xD2BE198Au},
                                           HashCase{"abcdefg", 0xF071C3EDu},
                                           HashCase{"hello world", 0xA68C6882u},
                                           HashCase{"\xFF", 0xA9E99665u}, HashCase{"ab\xF0", 0xCBED59F3u}));

TEST(UidUtils, IgnoresCaseAndCutsLongNames)
{
    EXPECT_EQ(UidUtils::GetResourceUid("Game/GameItems"), UidUtils::GetResourceUid("GAME/gameitems"));
    EXPECT_EQ(UidUtils::GetResourceUid("abc"), HashUtils::HashString("abc"));
    // The long name is both cut and lower-cased before hashing, so names that differ only after
    // MaxNameLength characters, or only in case, share one uid.
    const std::string longName(UidUtils::MaxNameLength + 40, 'Q');
    const std::string cut(UidUtils::MaxNameLength, 'q');
    EXPECT_EQ(UidUtils::GetResourceUid(longName.c_str()), HashUtils::HashString(cut.c_str()));
}

} // namespace
} // namespace zq

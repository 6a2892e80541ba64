/*
 * Sorts small ranges with lang::quicksort, given as a begin pointer and a pointer past the last
 * element, and compares them with std::sort or a known result. A comparison object can replace the
 * default ascending order.
 */
#include "lang/quicksort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

TEST(quicksort, SortsRangesOfEverySize)
{
    // The fixed seed produces the same values on each run, so a failure can be repeated.
    std::mt19937 random(3);
    for (int n = 0; n < 40; ++n)
    {
        std::vector<int> values(n);
        for (int& v : values)
        {
            // Ten possible values force duplicates into ranges longer than ten.
            v = static_cast<int>(random() % 10);
        }
        std::vector<int> expected = values;
        std::sort(expected.begin(), expected.end());
        lang::quicksort(values.data(), values.data() + n);
        EXPECT_EQ(expected, values) << n << " elements";
    }
}

TEST(quicksort, SortsDescendingWithGreater)
{
    std::vector<int> values = {3, 1, 4, 1, 5, 9, 2, 6};
    lang::quicksort(values.data(), values.data() + values.size(), lang::greater<int>());
    EXPECT_EQ((std::vector<int>{9, 6, 5, 4, 3, 2, 1, 1}), values);
}

TEST(quicksort, LeavesEmptyAndSingleRangesAlone)
{
    int one = 5;
    lang::quicksort(&one, &one);
    lang::quicksort(&one, &one + 1);
    EXPECT_EQ(5, one);
    // With equal elements no comparison finds one smaller, and the sort still has to end.
    std::vector<int> equal(7, 2);
    lang::quicksort(equal.data(), equal.data() + equal.size());
    EXPECT_EQ(std::vector<int>(7, 2), equal);
}

/*
 * Draws 10000 random floats within 0 and 1, both included, and checks PI.
 */
#include "lang/Math.h"

#include <gtest/gtest.h>

TEST(Math, DrawsRandomNumbersInTheUnitInterval)
{
    for (int i = 0; i < 10000; ++i)
    {
        const float r = lang::Math::random();
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
    }
    EXPECT_EQ(3.1415927f, lang::Math::PI);
}

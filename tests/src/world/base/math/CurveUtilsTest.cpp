/*
 * Tests piecewise linear curves given as points in ascending x. Outside the points the end values
 * hold, and between them the two neighbours are blended. The static function and the Curve object
 * must agree.
 */
#include "world/base/math/CurveUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

struct CurveCase
{
    float x;
    float expected;
};

class CurveThroughTwoPoints : public ::testing::TestWithParam<CurveCase>
{
};

TEST_P(CurveThroughTwoPoints, InterpolatesAndClamps)
{
    const CurvePoint points[] = {{0.0f, 0.0f}, {1.0f, 10.0f}};
    EXPECT_FLOAT_EQ(CurveUtils::GetValueAt(GetParam().x, points, 2), GetParam().expected);
    EXPECT_FLOAT_EQ(Curve(points, 2).GetValueAt(GetParam().x), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Points, CurveThroughTwoPoints,
                         ::testing::Values(CurveCase{0.5f, 5.0f}, CurveCase{-1.0f, 0.0f},
                                           CurveCase{2.0f, 10.0f}, CurveCase{0.0f, 0.0f},
                                           CurveCase{1.0f, 10.0f}));

TEST(CurveUtils, WalksToTheSegmentHoldingX)
{
    // The points are unevenly spaced, so the segment has to be searched for. 0.35 lies halfway
    // between 0.25 and 0.45, giving (1.6 + 1.2) / 2 = 1.4.
    const CurvePoint points[] = {{0.0f, 1.0f},  {0.1f, 1.4f}, {0.25f, 1.6f},
                                 {0.45f, 1.2f}, {0.7f, 0.5f}, {1.0f, 0.0f}};
    EXPECT_NEAR(CurveUtils::GetValueAt(0.35f, points, 6), 1.4f, 1e-5);
    EXPECT_NEAR(CurveUtils::GetValueAt(0.85f, points, 6), 0.25f, 1e-5);
}

TEST(CurveUtils, OnePointIsFlatAndNoPointsGiveZero)
{
    const CurvePoint point = {0.5f, 3.0f};
    EXPECT_FLOAT_EQ(CurveUtils::GetValueAt(-10.0f, &point, 1), 3.0f);
    EXPECT_FLOAT_EQ(CurveUtils::GetValueAt(10.0f, &point, 1), 3.0f);
    // With a count of zero the pointer may be null.
    EXPECT_FLOAT_EQ(CurveUtils::GetValueAt(1.0f, nullptr, 0), 0.0f);
}

TEST(CurveUtils, PointsAtTheSameTimeTakeTheLaterValue)
{
    // Two points at x = 1 make a step from 2 to 5. A segment of no width cannot be blended, as its
    // width would be the divisor.
    const CurvePoint points[] = {{0.0f, 0.0f}, {1.0f, 2.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}};
    EXPECT_FLOAT_EQ(CurveUtils::GetValueAt(1.0f, points, 4), 5.0f);
}

} // namespace
} // namespace zq

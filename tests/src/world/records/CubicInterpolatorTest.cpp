/*
 * Drives the interpolator by time steps and checks both its value and its running flag, which
 * drops one update after the target is reached.
 */
#include "world/records/CubicInterpolator.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

TEST(CubicInterpolator, EasesToTheTargetAndTurnsIdleOneStepLater)
{
    CubicInterpolator value;
    value.Start(10.0f, 20.0f, 1.0f);
    EXPECT_EQ(value.running, 1);
    EXPECT_FLOAT_EQ(value.current, 10.0f);
    EXPECT_FLOAT_EQ(value.Update(0.5f), 15.0f);
    // The time is now 1.2 of 1.0, so the value stops at the target instead of overshooting, and
    // the flag stays up for this update.
    EXPECT_FLOAT_EQ(value.Update(0.7f), 20.0f);
    EXPECT_EQ(value.running, 1);
    EXPECT_FLOAT_EQ(value.Update(0.1f), 20.0f);
    EXPECT_EQ(value.running, 0);
}

TEST(CubicInterpolator, TooShortADurationJumpsToTheTarget)
{
    CubicInterpolator value;
    // A duration this short never starts a run.
    value.Start(1.0f, 3.0f, 0.00005f);
    EXPECT_EQ(value.running, 0);
    EXPECT_FLOAT_EQ(value.current, 3.0f);
    EXPECT_FLOAT_EQ(value.Update(1.0f), 3.0f);
}

TEST(CubicInterpolator, HugeStepReachesTheTargetAtOnce)
{
    CubicInterpolator value;
    value.Start(0.0f, -4.0f, 0.3f);
    EXPECT_FLOAT_EQ(value.Update(100.0f), -4.0f);
    EXPECT_EQ(value.running, 1);
    // A step of no time is enough to drop the flag.
    value.Update(0.0f);
    EXPECT_EQ(value.running, 0);
}

} // namespace
} // namespace zq

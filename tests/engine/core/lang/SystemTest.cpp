/*
 * Reads the time in milliseconds and microseconds, first from the wall clock and then from a
 * function the test installs. That function is process-wide state, so nullptr has to bring the
 * wall clock back before other code reads the time.
 */
#include "lang/System.h"

#include <gtest/gtest.h>

TEST(System, ReadsTheWallClockInBothUnits)
{
    const int64_t millis = lang::System::currentTimeMillis();
    const int64_t micros = lang::System::currentTimeMicros();
    EXPECT_GT(millis, INT64_C(1577836800000)) << "after 2020";
    EXPECT_LE(millis, micros / 1000);
    EXPECT_LT(micros / 1000 - millis, 1000);
}

TEST(System, ReadsASetClockInBothUnitsUntilTheWallClockIsBack)
{
    lang::System::setClock([] { return INT64_C(5000123456); });
    EXPECT_EQ(lang::System::currentTimeMicros(), INT64_C(5000123456));
    EXPECT_EQ(lang::System::currentTimeMillis(), INT64_C(5000123));
    lang::System::setClock(nullptr);
    EXPECT_GT(lang::System::currentTimeMillis(), INT64_C(1577836800000)) << "after 2020";
}

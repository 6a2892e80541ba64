/*
 * Checks the analytics calls by the lines they leave in the host log, which records the class, the
 * method and the arguments that arrived. Sessions, events and the timer are driven through static
 * functions whose state outlives a test, so the fixture resets that state around each one. Time
 * comes from a variable the tests set, which makes the reported seconds exact.
 */
#include "shell/AnalyticsUtils.h"

#include "crypto/KeyStore.h"
#include "lang/System.h"
#include "support/ActivityFixture.h"
#include "support/HostLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using zq::AnalyticsUtils;
using Lines = std::vector<std::string>;

// Microseconds. It lives at namespace scope so that the clock's lambda can read it without a
// capture.
int64_t s_nowMicros = 0;

// The analytics calls through the host's classes, on a clock the test moves, with the project's
// development keys. Every test starts and ends without an open session, and starts with the timer at
// the clock's start, as a fresh process has it, whichever test ran before.
class AnalyticsUtilsTest : public test::ActivityFixture
{
protected:
    void SetUp() override
    {
        test::ActivityFixture::SetUp();
        std::ifstream in(std::string(LU4M_SOURCE_DIR) + "/assets/config/keys.txt");
        std::ostringstream keys;
        keys << in.rdbuf();
        ASSERT_TRUE(crypto::KeyStore::load(keys.str().c_str()));
        s_nowMicros = 0;
        lang::System::setClock([] { return s_nowMicros; });
        // Stamps the start at 0, which is why the clock has to be installed first.
        AnalyticsUtils::StartTimerEvent("");
        AnalyticsUtils::EndSession();
        // Comes last, so that a session end logged by the reset does not appear in a test's
        // expected lines.
        test::clearHostLog();
    }

    void TearDown() override
    {
        // The session ends while the host is still up, before the base fixture is torn down.
        AnalyticsUtils::EndSession();
        lang::System::setClock(nullptr);
        test::ActivityFixture::TearDown();
    }
};

// The fixture puts the timer where a fresh process has it, so an earlier test's start does not count.
TEST_F(AnalyticsUtilsTest, WithoutATimerStartTheTimeIsMeasuredFromTheClocksStart)
{
    // 3400000 microseconds are 3.4 seconds, reported as 3.
    s_nowMicros = 3400000;
    AnalyticsUtils::LogTimerEvent("Loading Time - Boot to Splash");
    EXPECT_EQ(test::hostLog(), Lines{"FlurryAgent.onEvent Loading Time - Boot to Splash {seconds=3}"});
}

TEST_F(AnalyticsUtilsTest, OneSessionAtATimeWithTheApplicationKey)
{
    AnalyticsUtils::EndSession();
    EXPECT_EQ(test::hostLog(), Lines{}) << "no session to end";
    AnalyticsUtils::StartSession();
    // A second start in an open session logs nothing, and neither does the second end below.
    AnalyticsUtils::StartSession();
    AnalyticsUtils::EndSession();
    AnalyticsUtils::EndSession();
    AnalyticsUtils::StartSession();
    EXPECT_EQ(test::hostLog(), (Lines{"App.getInstance", "FlurryAgent.onStartSession keyLength=20",
                                      "App.getInstance", "FlurryAgent.onEndSession", "App.getInstance",
                                      "FlurryAgent.onStartSession keyLength=20"}));
}

TEST_F(AnalyticsUtilsTest, EventsCarryTheirParametersAsAMap)
{
    AnalyticsUtils::LogEvent("Create New Level");
    AnalyticsUtils::LogEvent("Share Level Email", "LevelID", "7");
    AnalyticsUtils::Parameters parameters;
    parameters.put("LevelID", "12");
    parameters.put("Stars", "3");
    parameters.put("FirstTimeCompleted", "yes");
    // UTF-8 in both key and value. The expected line lists the keys in alphabetical order, not in
    // the order they were put.
    parameters.put("Caf\xc3\xa9", "\xc3\xa9t\xc3\xa9");
    AnalyticsUtils::LogEvent("Complete Chapter Level", parameters);
    EXPECT_EQ(
        test::hostLog(),
        (Lines{"FlurryAgent.onEvent Create New Level {}", "FlurryAgent.onEvent Share Level Email {LevelID=7}",
               "FlurryAgent.onEvent Complete Chapter Level {Caf\xc3\xa9=\xc3\xa9t\xc3\xa9, "
               "FirstTimeCompleted=yes, LevelID=12, Stars=3}"}))
        << "an event needs no session, and one without parameters has an empty map";
}

TEST_F(AnalyticsUtilsTest, TextsEndAtTheirFirstZeroByte)
{
    lang::String name;
    // The explicit length carries the zero byte and the text behind it into the string: 4 + 1 + 6
    // = 11 bytes.
    name.assign("Menu\0Hidden", 11);
    lang::String value;
    value.assign("on\0off", 6);
    AnalyticsUtils::LogEvent(name, "Audio", value);
    EXPECT_EQ(test::hostLog(), Lines{"FlurryAgent.onEvent Menu {Audio=on}"});
}

// A time since the start and the text expected for it in the log.
struct TimerCase
{
    int64_t elapsedMillis;
    const char* seconds;
};

TEST_F(AnalyticsUtilsTest, TimedEventsAreReportedInWholeSecondsHalfARoundingUp)
{
    const TimerCase cases[] = {{0, "0"}, {499, "0"}, {500, "1"}, {1499, "1"}, {1500, "2"}, {61000, "61"}};
    for (const TimerCase& c : cases)
    {
        test::clearHostLog();
        s_nowMicros = 1700000000000000;
        AnalyticsUtils::StartTimerEvent("Loading Time - Splash to Menu");
        // The extra 999 microseconds must not count: rounding 499.999 ms up to 500 ms first would
        // report 1 second instead of 0.
        s_nowMicros += c.elapsedMillis * 1000 + 999;
        AnalyticsUtils::LogTimerEvent("Loading Time - Splash to Menu");
        EXPECT_EQ(test::hostLog(),
                  Lines{std::string("FlurryAgent.onEvent Loading Time - Splash to Menu {seconds=") +
                        c.seconds + "}"})
            << c.elapsedMillis;
    }
    // Continues from the last case: 61 + 2 = 63 seconds. Logging does not consume the start, and
    // the start serves any event name.
    s_nowMicros += 2000000;
    test::clearHostLog();
    AnalyticsUtils::LogTimerEvent("Again");
    EXPECT_EQ(test::hostLog(), Lines{"FlurryAgent.onEvent Again {seconds=63}"}) << "the start stays";
}

TEST_F(AnalyticsUtilsTest, LeavesNoLocalReferenceBehind)
{
    AnalyticsUtils::Parameters parameters;
    parameters.put("a", "1");
    parameters.put("b", "2");
    // Repeated so that a reference left behind by one call would pile up over forty rounds.
    for (int i = 0; i < 40; ++i)
    {
        AnalyticsUtils::StartSession();
        AnalyticsUtils::LogEvent("e", parameters);
        AnalyticsUtils::LogTimerEvent("t");
        AnalyticsUtils::EndSession();
    }
}

} // namespace

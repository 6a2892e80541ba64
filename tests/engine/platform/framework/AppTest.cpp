/*
 * Drives framework::App through a RecordingApp and checks what it keeps about touches, keys, the
 * quit request, the registered instance and data paths. The fixture supplies the OS interface the
 * apps are built on and clears the shared call record around each test. Constructing an app also
 * registers it globally and destroying one clears that registration, so a test must not leave an
 * app alive for the next one.
 */
#include "framework/App.h"

#include "framework/AndroidOSInterface.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "support/app/RecordingApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using framework::App;
using framework::TouchEvent;
using test::appRecord;
using test::RecordingApp;

class AppTest : public ::testing::Test
{
protected:
    void SetUp() override { appRecord().reset(); }
    // Runs after the test body's locals are gone, so calls recorded by their destructors are
    // dropped as well.
    void TearDown() override { appRecord().reset(); }

    framework::AndroidOSInterface os;
};

std::vector<std::string> touchesOf(const App& app)
{
    // Written as id@x,y in stored order, so comparing two vectors checks membership, order and
    // position together.
    std::vector<std::string> result;
    for (const TouchEvent& touch : app.touches())
        result.push_back(std::to_string(touch.id) + "@" + std::to_string(touch.x) + "," +
                         std::to_string(touch.y));
    return result;
}

struct TouchStep
{
    // 'b', 'm' and 'e' stand for began, moved and ended; the switch takes any other letter as a
    // cancel and ignores the touch.
    char kind;
    TouchEvent touch;
};

struct TouchCase
{
    const char* name;
    std::vector<TouchStep> steps;
    std::vector<std::string> touches;
};

TEST_F(AppTest, ActiveTouchesFollowBeganMovedAndEndedInOrder)
{
    // Touches are matched by id and the earliest match wins: with 4@1,1 and 4@2,2 active, a move
    // of id 4 to 7,8 gives 4@7,8 and 4@2,2, while an end of id 4 leaves 4@2,2 whatever position it
    // carries. A repeated began adds a second entry, and an id that is not active changes nothing.
    const TouchCase cases[] = {
        {"end of the first", {{'b', {3, 0, 0}}, {'b', {5, 0, 0}}, {'e', {3, 0, 0}}}, {"5@0,0"}},
        {"repeated id", {{'b', {4, 1, 1}}, {'b', {4, 2, 2}}}, {"4@1,1", "4@2,2"}},
        {"end of a repeated id", {{'b', {4, 1, 1}}, {'b', {4, 2, 2}}, {'e', {4, 9, 9}}}, {"4@2,2"}},
        {"move of a repeated id", {{'b', {4, 1, 1}}, {'b', {4, 2, 2}}, {'m', {4, 7, 8}}}, {"4@7,8", "4@2,2"}},
        {"move", {{'b', {2, 0, 0}}, {'b', {3, 0, 0}}, {'m', {3, 5, 6}}}, {"2@0,0", "3@5,6"}},
        {"unknown id", {{'b', {1, 1, 1}}, {'m', {7, 5, 5}}, {'e', {8, 5, 5}}}, {"1@1,1"}},
        {"cancel", {{'b', {1, 1, 1}}, {'b', {2, 2, 2}}, {'c', {0, 0, 0}}}, {}},
    };
    for (const TouchCase& c : cases)
    {
        RecordingApp app(&os);
        for (const TouchStep& step : c.steps)
        {
            switch (step.kind)
            {
            case 'b':
                app.touchBegan(step.touch);
                break;
            case 'm':
                app.touchMoved(step.touch);
                break;
            case 'e':
                app.touchEnded(step.touch);
                break;
            default:
                app.touchCancel();
                break;
            }
        }
        EXPECT_EQ(touchesOf(app), c.touches) << c.name;
    }
}

TEST_F(AppTest, ActivationEitherWayReleasesEveryKeyAndCancelsTouchesThroughTheOverride)
{
    for (const bool active : {false, true})
    {
        RecordingApp app(&os);
        app.setKeyDown(App::NONE, true);
        app.setKeyDown(App::LBUTTON, true);
        app.setKeyDown(App::KEY_ZOOM, true);
        app.touchBegan({0, 1, 1});
        // Forgets the calls made during set-up, so the touchCancel found below can only come from
        // activate.
        appRecord().calls.clear();
        app.activate(active);
        EXPECT_EQ(appRecord().callsOf("touchCancel"), std::vector<std::string>{"touchCancel()"}) << active;
        EXPECT_TRUE(app.touches().size() == 0) << active;
        for (int key = 0; key < App::KEY_COUNT; ++key)
            EXPECT_FALSE(app.isKeyDown(static_cast<App::KeyType>(key))) << key;
    }
}

TEST_F(AppTest, KeysOutsideTheTableReadUpAndAreNeverWritten)
{
    RecordingApp app(&os);
    // The keys lie on both sides of the table, near and far. The checks after the loop look for
    // stray writes into real keys and the quit flag.
    for (const int key : {-1, 91, 1000, -100000})
    {
        app.setKeyDown(static_cast<App::KeyType>(key), true);
        EXPECT_FALSE(app.isKeyDown(static_cast<App::KeyType>(key))) << key;
    }
    EXPECT_FALSE(app.isKeyDown(App::NONE));
    EXPECT_FALSE(app.isKeyDown(App::KEY_ZOOM));
    EXPECT_FALSE(app.quitRequested()) << "the flag after the keys is untouched";
    app.setKeyDown(App::KEY_BACK, true);
    EXPECT_TRUE(app.isKeyDown(App::KEY_BACK));
    app.setKeyDown(App::KEY_BACK, false);
    EXPECT_FALSE(app.isKeyDown(App::KEY_BACK));
}

TEST_F(AppTest, QuitRequestStaysSet)
{
    RecordingApp app(&os);
    EXPECT_FALSE(app.quitRequested());
    app.quit(2);
    app.activate(true);
    app.touchCancel();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.quitCode(), 2);
}

TEST_F(AppTest, KeysHaveTheirNames)
{
    const std::pair<App::KeyType, const char*> names[] = {
        {App::NONE, "NONE"},         {App::A, "A"},
        {App::ESCAPE, "ESCAPE"},     {App::LBUTTON, "LBUTTON"},
        {App::KEY_0, "0"},           {App::KEY_9, "9"},
        {App::KEY_BACK, "KEY_BACK"}, {App::KEY_MENU, "KEY_MENU"},
        {App::KEY_ZOOM, "KEY_ZOOM"},
    };
    for (const auto& [key, name] : names)
        EXPECT_STREQ(App::toString(key), name) << key;
    // EXPECT_STREQ tells an empty string from a null pointer, so the value past the last key must
    // still get a real string.
    EXPECT_STREQ(App::toString(static_cast<App::KeyType>(App::KEY_COUNT)), "");
}

TEST_F(AppTest, OneApplicationIsRegisteredAtATime)
{
    EXPECT_FALSE(App::initialized());
    auto* first = new RecordingApp(&os);
    EXPECT_EQ(App::get(), first);
    auto* second = new RecordingApp(&os);
    EXPECT_EQ(App::get(), second) << "the newer one replaces the registration";
    // The registered app is second by now, yet destroying first clears the registration while
    // second is still alive.
    delete first;
    EXPECT_EQ(App::get(), nullptr) << "a destruction leaves none registered";
    delete second;
    EXPECT_FALSE(App::initialized());

    // Both roots are set so that the checks after deleteApp can show it resets them too.
    io::AppDataInputStream::setRootPath("/data/in");
    io::AppDataOutputStream::setRootPath("/data/out");
    // deleteApp destroys the registered object itself, so this one comes from new and the test
    // must not delete it again.
    App* const third = new RecordingApp(&os);
    EXPECT_TRUE(App::initialized());
    EXPECT_EQ(App::get(), third);
    appRecord().calls.clear();
    App::deleteApp();
    EXPECT_EQ(appRecord().calls, std::vector<std::string>{"~RecordingApp()"});
    EXPECT_EQ(App::get(), nullptr);
    EXPECT_FALSE(App::initialized());
    EXPECT_EQ(io::AppDataInputStream::rootPath(), "");
    EXPECT_EQ(io::AppDataOutputStream::rootPath(), "");
}

TEST_F(AppTest, PathJoinsTheDataPathAndTheName)
{
    RecordingApp app(&os);
    EXPECT_EQ(app.path("Settings.plist"), "Settings.plist");
    app.setDataPath("Data/./Common/");
    // The "." segment is dropped and the two slashes that meet at the join become one.
    EXPECT_EQ(app.path("/Settings.plist"), "Data/Common/Settings.plist");
}

} // namespace

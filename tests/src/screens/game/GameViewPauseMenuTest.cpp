/*
 * Checks what the pause menu does to the level, the news page, the settings file, the toolbox and
 * the event log. A test loads a level, enters it in a game mode and presses widgets by name; the
 * fixture's helpers toggle the menu with the pause button and require the settled state. The news
 * page comes from a test server and its load is reported on another thread, while the view acts on
 * that report only in its next update. So a test waits for the page first and runs a frame before
 * it asks whether the news is shown.
 */
#include "src/screens/GameSceneFixture.h"

#include "pf/DeviceID.h"
#include "pf/WebView.h"
#include "play/GameScreenController.h"
#include "support/HostLog.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/ToggleButton.h"
#include "world/GameStateUtils.h"
#include "world/SettingsUtils.h"
#include "world/progress/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace screenstest
{
namespace
{

using Lines = std::vector<std::string>;
using State = zq::GameScreenState;

std::string Page(const std::string& title)
{
    return "<html><head><title>" + title + "</title></head><body>News</body></html>";
}

// ASSERT and FAIL inside these helpers leave only the helper, so a test that calls one runs on
// after a failure, with the failure recorded.
class GameViewPauseMenuTest : public GameSceneFixture
{
protected:
    void Open()
    {
        Press("ButtonPause");
        ASSERT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_OPEN);
    }

    // Presses the same button as Open(), so it closes only a menu that is open; called on a closed
    // menu it would open it and fail on the state.
    void Close()
    {
        Press("ButtonPause");
        ASSERT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_CLOSED);
    }

    // Waits (bounded) until the host's web view holds the page of that title; its report to the view is
    // made under the same lock, so it has arrived too.
    void WaitForPage(const std::string& title)
    {
        // The page is asked for its title up to 500 times with 10 ms between, so a page that never
        // loads costs at least five seconds and then fails.
        pf::WebView* const web = View().webView();
        ASSERT_NE(web, nullptr);
        for (int i = 0; i < 500; ++i)
        {
            if (std::string(web->executeJavaScript("document.title").c_str()) == title)
            {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the page '" << title << "' never loaded";
    }

    // A load finished as the host's web-view thread reports it.
    void ReportLoad(const std::string& title)
    {
        // The join lets the lambda hold title by reference and means the report has been made on
        // return. Its effect is still pending: the caller must run a frame to see it.
        std::thread web([this, title] { View().onUrlLoadCompleted(true, title.c_str(), View().webView()); });
        web.join();
    }

    std::string LevelId() { return zq::GameStateUtils::CurrentLevelID(*play.state).c_str(); }

    // Over a patch of the level, left of the right sidebar.
    double Brightness() const { return Screenshot().brightness({400, 300, 400, 400}, 10); }
};

TEST_F(GameViewPauseMenuTest, TheOpenMenuDimsTheLevelAndShowsTheNewsPageOfItsAddress)
{
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    Frames(20);
    // Both readings cover the same patch, so only their ratio counts and not how bright the level
    // is: a patch at 120 must drop to between 52.8 and 67.2.
    const double before = Brightness();
    Open();
    const double dimmed = Brightness();
    EXPECT_NEAR(dimmed / before, 0.5, 0.06) << "the backdrop halves the level's brightness";

    const std::string address =
        server.url("/content/embed/pauseMenu/?d=android&p=svx&a=full&v=1.0.4&sw=1024&sh=768&i=") +
        pf::DeviceID().getDeviceIDHash().c_str() + "&c=androidmarket";
    EXPECT_EQ(std::string(UI::GameView::NewsAddress().c_str()), address);
    EXPECT_EQ(test::hostLog("WebViewWrapper.loadUrl"), Lines{"WebViewWrapper.loadUrl " + address});
    WaitForPage(Marker);
    Frame();
    EXPECT_TRUE(View().IsNewsShown());
    EXPECT_EQ(test::hostLog("WebViewWrapper.show").size(), 1u);

    Close();
    EXPECT_FALSE(View().IsNewsShown());
    Open();
    EXPECT_TRUE(View().IsNewsShown()) << "a valid page shows again at once";
    EXPECT_EQ(test::hostLog("WebViewWrapper.loadUrl").size(), 1u) << "and is not loaded again";
}

TEST_F(GameViewPauseMenuTest, OnlyAPageTitledExactlyWithTheMarkerIsShown)
{
    server.respond({200, "text/html", Page("Yesterday's news")});
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    Open();
    WaitForPage("Yesterday's news");
    Frame();
    EXPECT_FALSE(View().IsNewsShown());
    const std::string marker = Marker;
    // One character too many, one too few, then the exact title. The match comes last because a
    // page that is already shown would break the check made before the update in a later round.
    for (const std::string& title : {marker + "!", marker.substr(0, marker.size() - 1), marker})
    {
        ReportLoad(title);
        EXPECT_FALSE(View().IsNewsShown()) << "nothing before the next update";
        Frame();
        EXPECT_EQ(View().IsNewsShown(), title == marker) << title;
        EXPECT_EQ(View().IsNewsPageValid(), title == marker) << title;
    }
}

TEST_F(GameViewPauseMenuTest, AMenuClosedBeforeItsPageArrivedSwallowsTheNextShow)
{
    server.respond({200, "text/html", Page(Marker), 500});
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    // Opened and closed at once, long before the page can arrive.
    View().OpenPauseMenu(false);
    View().ClosePauseMenu(false);
    WaitForPage(Marker);
    Frame();
    EXPECT_FALSE(View().IsNewsShown()) << "the menu is closed";
    // The first opening asked for the page, the second is spent on the leftover hide, and only the
    // third shows the news, although the page has been there since before the second.
    Open();
    EXPECT_FALSE(View().IsNewsShown()) << "the hide that came before the page swallows this show";
    Close();
    Open();
    EXPECT_TRUE(View().IsNewsShown());
}

TEST_F(GameViewPauseMenuTest, APageThatArrivesDuringTheCloseSlideIsNotShown)
{
    server.respond({200, "text/html", Page("Yesterday's news")});
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    Open();
    WaitForPage("Yesterday's news");
    // With true the menu slides shut over several frames; one frame later it is still on its way
    // when the report comes in, and the 20 frames below let it finish.
    View().ClosePauseMenu(true);
    Frame();
    ReportLoad(Marker);
    Frame();
    EXPECT_FALSE(View().IsNewsShown());
    Frames(20);
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_CLOSED);
    EXPECT_FALSE(View().IsNewsShown());
}

TEST_F(GameViewPauseMenuTest, TheSoundSwitchSavesTheSettingsAtOnce)
{
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    ASSERT_TRUE(zq::SettingsUtils::AudioEnabled(*play.state));
    Open();
    Press("ButtonAudio");
    EXPECT_FALSE(zq::SettingsUtils::AudioEnabled(*play.state));
    EXPECT_FLOAT_EQ(play.audio.masterVolume, 0.0f) << "muted";
    ASSERT_TRUE(std::filesystem::exists(data.path() + "/Settings.plist"));
    // Read into a separate object, so the answer comes from the file and not from the running
    // state.
    zq::Settings saved;
    zq::SettingsUtils::Load(saved);
    EXPECT_FALSE(zq::SettingsUtils::AudioEnabled(saved)) << "the file says the sound is off";

    Close();
    Open();
    // Checked means sound off here, the reverse of AudioEnabled.
    EXPECT_TRUE(static_cast<UI::ToggleButton&>(Widget("ButtonAudio")).IsChecked())
        << "the toggle shows it off";
    Press("ButtonAudio");
    EXPECT_TRUE(zq::SettingsUtils::AudioEnabled(*play.state));
    EXPECT_FLOAT_EQ(play.audio.masterVolume, 1.0f);
}

TEST_F(GameViewPauseMenuTest, RestartingLogsTheLevelClosesTheMenuAndShowsTheLevelNameAgain)
{
    // Location 0 is played as a chapter level and -2 as a shared one; each has its own restart
    // event, and the other's must stay empty.
    for (const int location : {0, -2})
    {
        LoadFixture("goal_touch_anything", location);
        Enter(location == 0 ? GameMode::Chapter : GameMode::SharedLevel);
        // At 60 frames a second this is 3 s, longer than the banner's 0.3 + 2.2 + 0.3 s, so a
        // visible name after the restart must be a new showing.
        Frames(60 * 3);
        ASSERT_FALSE(Widget("LabelLevelName").IsVisible()) << "the banner has come and gone";
        Open();
        test::clearHostLog();
        Press("ButtonRestart");
        if (location == 0)
        {
            EXPECT_EQ(Events("Restart Chapter Level"),
                      Lines{"{Customer_ID=androidmarket, LevelID=" + LevelId() + "}"});
            EXPECT_EQ(Events("Restart WoC Level"), Lines{});
        }
        else
        {
            EXPECT_EQ(Events("Restart WoC Level"), Lines{"{LevelID=" + LevelId() + "}"});
            EXPECT_EQ(Events("Restart Chapter Level"), Lines{});
        }
        // Only the open state is ruled out, so a menu still sliding shut passes too.
        EXPECT_NE(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_OPEN);
        EXPECT_TRUE(Widget("LabelLevelName").IsVisible()) << "the banner fades in again";
        EXPECT_TRUE(RunUntil(State::SetUp));
        ASSERT_TRUE(UI::SceneManager::Instance()->PopScene());
        Frames(40);
    }
}

TEST_F(GameViewPauseMenuTest, TheMenuButtonLogsOnceAndReturnsToTheScreenBelow)
{
    for (const int location : {0, -2})
    {
        LoadFixture("goal_touch_anything", location);
        Enter(location == 0 ? GameMode::Chapter : GameMode::SharedLevel);
        test::clearHostLog();
        Open();
        EXPECT_EQ(test::hostLog("FlurryAgent.onEvent"), Lines{}) << "opening logs nothing";
        Press("ButtonMenu");
        Frames(30);
        const Lines expected{"{LevelID=" + LevelId() + "}"};
        EXPECT_EQ(Events("Menu From Pause Menu"), location == 0 ? expected : Lines{});
        EXPECT_EQ(Events("Menu From WoC Pause Menu"), location == 0 ? Lines{} : expected);
        EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_HIDDEN);
        EXPECT_EQ(scene->GetState(), UI::SCENE_INACTIVE);
        EXPECT_EQ(UI::SceneManager::Instance()->GetActiveScene()->GetName(),
                  lang::String("LevelSelectionScene"));
    }
}

TEST_F(GameViewPauseMenuTest, ClosingTheMenuPutsTheToolboxOutAgainWhenItWasOut)
{
    LoadChapterLevel(0, 1);
    Enter(GameMode::Chapter);
    ASSERT_TRUE(RunUntil(State::SetUp));
    Frames(60);
    // The test means something only if the toolbox is out beforehand: openState is 1 when out and
    // 0 when retracted.
    ASSERT_EQ(play.controller->getCurrentToolbox().openState, 1);
    Open();
    EXPECT_EQ(play.controller->getCurrentToolbox().openState, 0) << "the menu retracts the toolbox";
    Close();
    EXPECT_EQ(play.controller->getCurrentToolbox().openState, 1);
    EXPECT_TRUE(RunUntil(State::SetUp));
}

TEST_F(GameViewPauseMenuTest, ThePauseButtonDoesNothingWhileTheMenuIsAway)
{
    LoadFixture("goal_touch_anything", -2);
    Enter(GameMode::SharedLevel);
    ASSERT_TRUE(RunUntil(State::SetUp));
    Press("ButtonPlay");
    ASSERT_TRUE(RunUntil(State::Simulation));
    Frames(20);
    ASSERT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_HIDDEN);
    // Hands the button's id straight to the view instead of tapping, so it is the view's own
    // handling, not the button's place or visibility, that must ignore the press.
    View().ButtonPressed(Widget("ButtonPause").GetID());
    Frames(20);
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_HIDDEN);
    EXPECT_EQ(play.controller->getScreenState(), State::Simulation);
}

} // namespace
} // namespace screenstest

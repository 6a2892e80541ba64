/*
 * Tests the main menu through taps and keys: where play leads on a fresh and on an advanced
 * profile, quitting, the audio switch, the links and the credits. SetUp roots the menu, lets it
 * arrive for 40 frames and then empties the host log, so a test finds only the events and
 * addresses that it caused. Taps go to fixed screen positions, so a slider must be opened and
 * given its frames before the buttons in it can be hit.
 */
#include "src/screens/MenuScreenFixture.h"

#include "lang/Format.h"
#include "screens/menus/ChapterSelectionScene.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/menus/MainMenuScene.h"
#include "world/SettingsUtils.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <cstdio>

namespace
{

using Lines = std::vector<std::string>;

class MainMenuSceneTest : public screentest::MenuScreenFixture
{
protected:
    void SetUp() override
    {
        MenuScreenFixture::SetUp();
        menu = dynamic_cast<UI::MainMenuScene*>(UI::SceneManager::Instance()->GetScene("MainMenuScene"));
        ASSERT_NE(menu, nullptr);
        UI::SceneManager::Instance()->SetRootScene("MainMenuScene");
        frames(40);
        test::clearHostLog();
    }

    UI::MainMenuView& view() { return menu->GetMainMenuView(); }

    // The settings file as the game reads it back.
    static zq::Settings stored()
    {
        zq::Settings settings;
        // Turned away from its default before loading, so that a Load which filled in nothing
        // would show up as the wrong value instead of passing for a stored one.
        settings.soundEffectsOn = !settings.soundEffectsOn;
        zq::SettingsUtils::Load(settings);
        return settings;
    }

    UI::MainMenuScene* menu = nullptr;
};

TEST_F(MainMenuSceneTest, PlayOnAFreshProfileGoesStraightToTheFirstLevelOverThePickersThroughItsComic)
{
    // A locked first chapter is what sends play past the pickers, so the test makes sure of it
    // first.
    ASSERT_EQ(state->progress.locations[0].unlocked, 0);
    tap(512, 540, 0);
    // The pickers and the loading scene lie beneath the comic, which makes five scenes with the
    // menu.
    ASSERT_TRUE(framesUntilStackOf(5));
    EXPECT_EQ(stack(), (Lines{"MainMenuScene", "ChapterSelectionScene", "LevelSelectionScene",
                              "LevelLoadingScene", "ComicScene"}))
        << "the first chapter's opening comic comes first";
    EXPECT_TRUE(state->locationState.visited);
    const auto* const loading =
        dynamic_cast<UI::LevelLoadingScene*>(UI::SceneManager::Instance()->GetScene("LevelLoadingScene"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->GetLoadingLocation(), UI::LevelLoadingScene::LoadingChapterLevel);
    EXPECT_EQ(loading->GetLevelIndex(), 0);
    EXPECT_EQ(state->location.index, 0);
    EXPECT_EQ(state->location.levelCount, 16);
    EXPECT_EQ(test::hostLog("FlurryAgent.onEvent"), Lines{"FlurryAgent.onEvent Press Start {}"});
}

TEST_F(MainMenuSceneTest, PlayOnceTheFirstChapterIsOpenShowsTheChaptersAtTheFeaturedBookWhenNewOnesWait)
{
    // With the first chapter unlocked, play stops at the chapter picker.
    state->progress.locations[0].unlocked = 1;
    zq::LocationInfo featured;
    std::snprintf(featured.name, zq::LocationInfo::NameBytes, "%s", "LEVELSOFTHEWEEK");
    // Eight unvisited levels are just enough to mark the featured book.
    for (int i = 0; i < 8; ++i)
    {
        ASSERT_TRUE(zq::LocationInfoUtils::AddLevel(featured, lang::Format("pack{0}", i).format()));
    }
    ASSERT_TRUE(zq::LocationInfoUtils::Save(featured, "Featured"));
    tap(512, 540, 0);
    ASSERT_TRUE(framesUntilStackOf(2));
    EXPECT_EQ(stack(), (Lines{"MainMenuScene", "ChapterSelectionScene"}));
    frames(40);
    auto* const chapters = dynamic_cast<UI::ChapterSelectionScene*>(
        UI::SceneManager::Instance()->GetScene("ChapterSelectionScene"));
    ASSERT_NE(chapters, nullptr);
    // Page 4 is the featured book. Without new levels the picker would turn to page 0, as chapter
    // 1 has no stars yet.
    EXPECT_EQ(chapters->GetChapterSelectionView().GetPanel().GetActivePage(), 4);
}

TEST_F(MainMenuSceneTest, TheBackKeyAsksFirstAndQuitsTheSecondTime)
{
    EXPECT_FALSE(view().GetExitDialog().IsVisible());
    key(framework::App::KEY_BACK);
    EXPECT_TRUE(view().GetExitDialog().IsVisible());
    EXPECT_FALSE(app->quitRequested());
    // Cancelling takes the question back: the next key only asks again, and it takes another one,
    // with the dialog open, to quit.
    view().MessageCanceled(view().GetExitDialog().GetID());
    EXPECT_FALSE(view().GetExitDialog().IsVisible());
    // Escape does the same as the back key.
    key(framework::App::ESCAPE);
    EXPECT_TRUE(view().GetExitDialog().IsVisible());
    key(framework::App::KEY_BACK);
    EXPECT_TRUE(app->quitRequested());
    EXPECT_EQ(app->quitCode(), 0);
    EXPECT_EQ(stack(), Lines{"MainMenuScene"});
}

TEST_F(MainMenuSceneTest, TheAudioSwitchStoresTheSoundEffectsWithMusicOnAndSetsTheVolume)
{
    // The audio button sits in the settings slider, so that is opened first and given 40 frames.
    tap(70, 70, 40);
    EXPECT_TRUE(view().GetSettingsSlider().IsOpen());
    EXPECT_FALSE(view().GetAudioButton().IsChecked());
    tap(70, 170);
    // Checked means silent: the sound effects are stored as off and the master volume goes to 0,
    // while the music setting stays on in both positions.
    EXPECT_TRUE(view().GetAudioButton().IsChecked());
    EXPECT_FALSE(stored().soundEffectsOn);
    EXPECT_TRUE(stored().musicOn);
    EXPECT_EQ(audio.masterVolume, 0.0f);
    tap(70, 170);
    EXPECT_FALSE(view().GetAudioButton().IsChecked());
    EXPECT_TRUE(stored().soundEffectsOn);
    EXPECT_TRUE(stored().musicOn);
    EXPECT_EQ(audio.masterVolume, 1.0f);
}

TEST_F(MainMenuSceneTest, EachLinkLogsItsEventAndOpensItsAddress)
{
    tap(954, 70, 40);
    EXPECT_TRUE(view().GetLinkSlider().IsOpen());
    // The link buttons stand 100 apart below the one that opens them, and the log keeps the order
    // of the taps.
    tap(954, 170);
    tap(954, 270);
    tap(954, 370);
    EXPECT_EQ(test::hostLog("FlurryAgent.onEvent"),
              (Lines{"FlurryAgent.onEvent Click Twitter {}", "FlurryAgent.onEvent Click Facebook {}",
                     "FlurryAgent.onEvent Click Youtube {}"}));
    // The first two links open their pages directly; the trailer goes through the redirect service
    // and carries the edition.
    EXPECT_EQ(
        test::hostLog("openURL"),
        (Lines{"openURL http://127.0.0.1:8642/pages/twitter", "openURL http://127.0.0.1:8642/pages/facebook",
               "openURL "
               "http://127.0.0.1:8642/link/redirect/"
               "?d=android&p=svx&a=full&v=1.0.4&t=trailer&r=game&c=androidmarket"}));
}

TEST_F(MainMenuSceneTest, CreditsOpenOnceThePanelHasSlidAwayAndTheMenusAreClosedOnReturn)
{
    tap(70, 70, 40);
    tap(70, 270, 0);
    // Ten frames are too few for the slide, and the credits are not pushed before it ends.
    frames(10);
    EXPECT_EQ(stack(), Lines{"MainMenuScene"}) << "the panel still slides";
    EXPECT_LT(view().GetPanelTop().GetPosition().y, 0.0f);
    ASSERT_TRUE(framesUntilStackOf(2));
    EXPECT_EQ(stack(), (Lines{"MainMenuScene", "CreditsScene"}));
    // The panel has gone up by its full height, so it stands just above the screen.
    EXPECT_NEAR(view().GetPanelTop().GetPosition().y, -view().GetPanelTop().GetSize().height, 1.0f);
    frames(40);
    key(framework::App::KEY_BACK);
    ASSERT_TRUE(framesUntilStackOf(1));
    frames(40);
    EXPECT_EQ(view().GetPanelTop().GetPosition().y, 0.0f);
    // The slider was left open on the way to the credits, and coming back has closed it.
    EXPECT_FALSE(view().GetSettingsSlider().IsOpen());
}

} // namespace

/*
 * Drives the featured-levels browser from stored files or server replies through to what the
 * player sees and what is left on disk. Most tests first write lists into the data directory with
 * store(), then enter() the scene, since it reads them as it is shown. Fewer than eight stored
 * featured levels lead to a request for the pack, while eight or more are shown as they are. Taps
 * then copy a level into the Downloaded list or start it, and the results are read back through
 * listed() and progressOf(), from disk and not from the scene's own records.
 */
#include "screens/levels/FeaturedLevelsScene.h"

#include "LevelBrowserFixture.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/levels/RivuzErIrororurazurScene.h"
#include "sharing/SharingManager.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{

using UI::LevelSelectorButton;
using zq::LocationState;
using Lines = std::vector<std::string>;

// The featured-levels browser over the menus at 1024 x 768, the level server on loopback, which fails
// the pack unless a test says otherwise.
class FeaturedLevelsSceneTest : public screentest::LevelBrowserFixture<UI::FeaturedLevelsScene>
{
protected:
    // The 500 reply has to come after the base set-up and before a test enters the browser. A test
    // that wants a pack calls respondTo again for the same path, and its reply takes the place of
    // this one.
    void SetUp() override
    {
        LevelBrowserFixture::SetUp();
        server.respondTo("/most-splendy.php", Reply(500, "no pack"));
    }

    // Reads the list from the data directory again at each call, so an expectation on it fails if
    // a change was made in memory but not saved.
    static zq::LocationInfo listed(const char* folder)
    {
        zq::LocationInfo list;
        zq::LocationInfoUtils::LoadFromDocs(list, folder);
        return list;
    }

    // Progress is loaded against its level list, so the list is read first. The 0 is the profile,
    // the same one store() saves its statuses for.
    static LocationState progressOf(const char* folder)
    {
        LocationState progress;
        zq::LocationStateUtils::Load(progress, listed(folder), 0);
        return progress;
    }

    // Back to the chapter selection and in again.
    void reenter()
    {
        UI::SceneManager::Instance()->PopScene();
        frames(30);
        UI::SceneManager::Instance()->PushScene("FeaturedLevelsScene");
        frames(30);
    }

    // Frames, 20 ms apart, until the condition holds; at most 20 s.
    template <class Condition> bool until(Condition condition)
    {
        // The condition is tested before the first sleep, so one that holds already costs no
        // frame. It is called once more for the return value, which means it must have no side
        // effects. The sleep gives the exchange with the loopback server real time to finish
        // between frames; 1000 rounds of 20 ms make the 20 s.
        for (int i = 0; i < 1000 && !condition(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            frames(1);
        }
        return condition();
    }

    // The target must match in full, so requests for the pack's level files and thumbnails are not
    // counted.
    int packRequests() const
    {
        int count = 0;
        for (const std::string& target : Targets())
        {
            count += target == "/most-splendy.php" ? 1 : 0;
        }
        return count;
    }

    // Tile k's top left corner, and the middle of its corner button.
    static int tileLeft(int k) { return 128 + 192 * (k % 4); }
    // Four tiles make a row and two rows a page. Tile 5 is in column 1 of row 1, so its corner is
    // at 128 + 192 = 320 and 153 + 250 = 403, and its button's middle at (496, 419).
    static int tileTop(int k) { return 153 + 250 * (k / 4); }
    static int cornerX(int k) { return tileLeft(k) + 176; }
    static int cornerY(int k) { return tileTop(k) + 16; }
};

// Seven stored levels are one short of a page, so the browser asks the server, and even the seven
// it has stay hidden when the answer is the 500 from SetUp.
TEST_F(FeaturedLevelsSceneTest, AnIncompletePackShowsNothingIsAskedForAtEveryShowingAndAFailureSaysSo)
{
    store("Featured", 7, {}, true, "f");
    enter();
    ASSERT_TRUE(until([this] { return view().GetDownloadFailed().IsVisible(); }));
    EXPECT_EQ(packRequests(), 1);
    EXPECT_FALSE(view().GetIndicator().IsVisible()) << "the failure stops it";
    EXPECT_EQ(view().GetTiles().GetPanel().GetContentSize().width, 0.0f);
    for (int i = 0; i < UI::FeaturedLevelsView::TileCount; ++i)
    {
        EXPECT_FALSE(view().GetTile(i).IsVisible()) << i;
        EXPECT_FALSE(view().GetCornerButton(i).IsVisible()) << i;
    }

    // The second visit must clear the old failure message before the new request can fail, hence
    // the check straight after reenter() and the wait after it.
    reenter();
    EXPECT_FALSE(view().GetDownloadFailed().IsVisible()) << "showing again hides it";
    ASSERT_TRUE(until([this] { return view().GetDownloadFailed().IsVisible(); }));
    EXPECT_EQ(packRequests(), 2);
    // A failed refresh leaves the stored list as it was.
    EXPECT_EQ(listed("Featured").levelCount, 7);
}

TEST_F(FeaturedLevelsSceneTest, APackArrivingWhileShownFillsThePageAsTheIndicatorStops)
{
    // The server gets a level file and a thumbnail for u1 to u8. Names count from 1 and tiles from
    // 0, so tile i must show u(i + 1) in ColourOf(i), which is why the thumbnail of u(i) is made
    // with ColourOf(i - 1).
    const std::string pack = PackOf(8, "week52", LevelFile());
    for (int i = 1; i <= 8; ++i)
    {
        const std::string stem = "/android/u" + std::to_string(i);
        server.respondTo(stem + ".plist", Reply(200, LevelFile()));
        server.respondTo(stem + "_175.jpg", Reply(200, JpegOf(ColourOf(i - 1))));
    }
    server.respondTo("/most-splendy.php", Reply(200, pack));
    enter();
    ASSERT_TRUE(view().GetIndicator().IsVisible()) << "the begin report came on this thread";
    const float angle = view().GetIndicator().GetAngle();
    frames(30);
    // Thirty frames are half a second of a two-second turn, so the angle drops by a quarter turn,
    // -pi/2. The remainder brings the difference into the range from -pi to pi, so the result is
    // the same if the angle wraps at a full turn.
    EXPECT_NEAR(std::remainder(view().GetIndicator().GetAngle() - angle, 2 * M_PI), -M_PI / 2, 0.2)
        << "a turn in two seconds, counterclockwise";
    EXPECT_TRUE(view().GetIndicator().IsVisible()) << "while the pack's levels arrive";
    EXPECT_FALSE(view().GetTile(0).IsVisible());

    ASSERT_TRUE(until([this] { return view().GetTile(0).IsVisible(); }));
    EXPECT_FALSE(view().GetIndicator().IsVisible());
    EXPECT_EQ(view().GetTiles().GetPanel().GetContentSize().width, 1024.0f);
    EXPECT_TRUE(progressOf("Featured").visited) << "stored with the refresh";
    frames(2);
    for (int i = 0; i < UI::FeaturedLevelsView::TileCount; ++i)
    {
        const LevelSelectorButton& tile = view().GetTile(i);
        EXPECT_TRUE(tile.IsVisible()) << i;
        EXPECT_EQ(std::string(tile.GetThumbnailName().c_str()),
                  "Featured/u" + std::to_string(i + 1) + "_175.jpg");
        EXPECT_EQ(view().GetCornerButton(i).GetState(), UI::Button::STATE_NORMAL) << i;
        // The sample is taken 30 pixels above the tile's centre, for tile 0 at (224, 248). JPEG
        // and scaling shift colours a little, so each channel may be off by 24, still close enough
        // to tell the eight colours apart.
        const auto pixel = at(tileX(i), tileTop(i) + 95);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(pixel[c], ColourOf(i)[c], 24) << "tile " << i << " channel " << c;
        }
    }
}

TEST_F(FeaturedLevelsSceneTest, ACornerPressCopiesLevelAndThumbnailWithTheFeaturedStarsAndDisablesItsButton)
{
    // Nine levels are enough for a page, so no request goes out. Level f2 has three stars, which
    // lets the test see that progress travels with the copy.
    store("Featured", 9,
          {LocationState::Completed + 2, LocationState::Playable, LocationState::Completed + 3}, true, "f");
    store("Downloaded", 1);
    enter();
    EXPECT_EQ(packRequests(), 0) << "a full pack is shown as stored";
    EXPECT_TRUE(view().GetTile(7).IsVisible()) << "the first eight of nine";
    ASSERT_EQ(view().GetCornerButton(2).GetState(), UI::Button::STATE_NORMAL);

    tap(cornerX(2), cornerY(2));
    EXPECT_EQ(dataFile("Downloaded/f2.plist"), dataFile("Featured/f2.plist"));
    EXPECT_EQ(dataFile("Downloaded/f2_175.jpg"), dataFile("Featured/f2_175.jpg"));
    // Downloaded held one level, level0, so the copy is appended at index 1 and the count becomes
    // 2.
    const zq::LocationInfo downloaded = listed("Downloaded");
    ASSERT_EQ(downloaded.levelCount, 2);
    EXPECT_STREQ(downloaded.levels[1], "f2");
    EXPECT_EQ(progressOf("Downloaded").levels[1].status, LocationState::Completed + 3)
        << "the featured stars";
    for (int i = 0; i < UI::FeaturedLevelsView::TileCount; ++i)
    {
        EXPECT_EQ(view().GetCornerButton(i).GetState(),
                  i == 2 ? UI::Button::STATE_DISABLED : UI::Button::STATE_NORMAL)
            << i;
    }

    // Calling the handler directly gets past the disabled button, which a tap would not. The
    // handler itself must therefore notice that f2 is listed.
    view().ButtonPressed(view().GetCornerButton(2).GetID());
    EXPECT_EQ(listed("Downloaded").levelCount, 2) << "a level listed already is not copied again";
}

// With 96 levels the Downloaded list is full. The check comes before the copying, so no file is
// left behind, and the button stays enabled for another try once there is room.
TEST_F(FeaturedLevelsSceneTest, ACornerPressWith96DownloadedLevelsShowsTheStorageFullDialogAndCopiesNothing)
{
    store("Featured", 8, {}, true, "f");
    store("Downloaded", 96);
    enter();
    tap(cornerX(0), cornerY(0));
    EXPECT_TRUE(view().GetErrorLevelStorageFull().IsVisible());
    EXPECT_FALSE(exists("Downloaded/f0.plist"));
    EXPECT_EQ(listed("Downloaded").levelCount, 96);
    EXPECT_EQ(view().GetCornerButton(0).GetState(), UI::Button::STATE_NORMAL);
}

// level0 has neither file and level1 only its level file, so the two taps fail at different steps.
// The copy goes level file, thumbnail, list entry, and a level is listed only when both files are
// there.
TEST_F(FeaturedLevelsSceneTest, AFailedCopyShowsNothingAndListsNothing)
{
    store("Featured", 8);
    data.write("Featured/level1.plist", LevelFile());
    enter();
    tap(cornerX(0), cornerY(0));
    tap(cornerX(1), cornerY(1));
    EXPECT_EQ(listed("Downloaded").levelCount, 0);
    EXPECT_FALSE(exists("Downloaded/level0.plist")) << "no level file to copy";
    EXPECT_TRUE(exists("Downloaded/level1.plist")) << "copied before its thumbnail failed";
    EXPECT_FALSE(exists("Downloaded/level1_175.jpg"));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(view().GetCornerButton(i).GetState(), UI::Button::STATE_NORMAL) << "to be pressed again";
    }
    EXPECT_FALSE(view().GetErrorLevelStorageFull().IsVisible());
    EXPECT_FALSE(view().GetDownloadFailed().IsVisible());
}

// Names are matched without regard to case, so f0 and F0 are one level. Each side is better once:
// level 0 has 1 star featured and 3 downloaded, level 1 has 3 featured and is merely playable when
// downloaded. Both must come out as 3.
TEST_F(FeaturedLevelsSceneTest, ALevelBothFeaturedAndDownloadedShowsTheBetterStarsInBothBrowsers)
{
    add<UI::RivuzErIrororurazurScene>();
    store("Featured", 8, {LocationState::Completed + 1, LocationState::Completed + 3}, true, "f");
    store("Downloaded", 2, {LocationState::Completed + 3, LocationState::Playable}, true, "F");
    enter();
    EXPECT_EQ(stars(view().GetTile(0)), 3) << "the downloaded stars of the same name in another case";
    EXPECT_EQ(stars(view().GetTile(1)), 3);
    EXPECT_EQ(view().GetCornerButton(0).GetState(), UI::Button::STATE_DISABLED);
    EXPECT_EQ(view().GetCornerButton(1).GetState(), UI::Button::STATE_DISABLED);
    EXPECT_EQ(view().GetCornerButton(2).GetState(), UI::Button::STATE_NORMAL);
    EXPECT_EQ(progressOf("Downloaded").levels[1].status, LocationState::Completed + 3)
        << "stored for the downloaded browser";

    // The second browser is opened on top of the first, so it has to pick up the merged stars from
    // what was stored.
    UI::SceneManager::Instance()->PushScene("RivuzErIrororurazurScene");
    frames(30);
    auto* const shared = dynamic_cast<UI::RivuzErIrororurazurScene*>(
        UI::SceneManager::Instance()->GetScene("RivuzErIrororurazurScene"));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(stars(shared->GetBrowserView().GetTile(0)), 3);
    EXPECT_EQ(stars(shared->GetBrowserView().GetTile(1)), 3);
}

TEST_F(FeaturedLevelsSceneTest, ATileStartsItsLevelFromTheFeaturedListThroughTheLoadingScene)
{
    store("Featured", 8, {}, true, "f");
    enter();
    // The thumbnail has to be loaded at this point, otherwise finding it gone at the end would
    // prove nothing.
    ASSERT_NE(UI::ResourceProxy::Instance()->GetSprite("Featured/f5_175.jpg"), nullptr);
    test::clearHostLog();

    tap(tileX(5), tileY(5), 0);
    ASSERT_TRUE(framesUntilStackOf(3));
    auto* const loading =
        dynamic_cast<UI::LevelLoadingScene*>(UI::SceneManager::Instance()->GetScene("LevelLoadingScene"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(stack(), (Lines{"ChapterSelectionScene", "FeaturedLevelsScene", "LevelLoadingScene"}));
    EXPECT_EQ(loading->GetLoadingLocation(), UI::LevelLoadingScene::LoadingFeaturedLevel);
    EXPECT_EQ(loading->GetLevelIndex(), 5);
    EXPECT_STREQ(state->location.folder, "Featured");
    EXPECT_EQ(state->location.levelCount, 8);
    EXPECT_EQ(test::hostLog("FlurryAgent.onEvent Choose"),
              Lines{"FlurryAgent.onEvent Choose WoC Level {LevelID=f5}"});
    // Leaving for the loading scene puts the tiles back to the default thumbnail and releases the
    // sprites, although the browser itself stays on the stack.
    for (int i = 0; i < UI::FeaturedLevelsView::TileCount; ++i)
    {
        EXPECT_EQ(view().GetTile(i).GetThumbnailName(), LevelSelectorButton::DefaultThumbnail) << i;
    }
    EXPECT_EQ(UI::ResourceProxy::Instance()->GetSprite("Featured/f5_175.jpg"), nullptr);
}

// An error reported while another screen is on top is kept until the browser shows again. The back
// key then closes only the dialog: if it popped the browser as well, reenter() would start from
// the wrong stack.
TEST_F(FeaturedLevelsSceneTest, AParsingErrorShownWhileCoveredWaitsForTheBrowserAndItsConfirmation)
{
    store("Featured", 8, {}, true, "f");
    cover();
    browser->ShowParsingError();
    UI::SceneManager::Instance()->PopScene();
    frames(30);
    EXPECT_TRUE(view().GetErrorParsingLevel().IsVisible());
    key(framework::App::KEY_BACK, 10);
    EXPECT_FALSE(view().GetErrorParsingLevel().IsVisible()) << "the dialog takes the back key";
    reenter();
    EXPECT_FALSE(view().GetErrorParsingLevel().IsVisible()) << "confirmed once is enough";
    tap(60, 60, 30);
    EXPECT_EQ(stack(), Lines{"ChapterSelectionScene"}) << "back";
}

} // namespace

/*
 * Tests the browser of downloaded levels against a level server that runs inside the test. The
 * tests store a list with progress, show the browser and check tiles, dialogs and saved files
 * after taps, deletions and downloads. SharingManager does the downloading, and its reports reach
 * the browser in part only with the next frame, so the order of idle() and frames() matters. The
 * last two tests cover the matching of stars between the featured and the downloaded list, once
 * through the browser and once by calling the sync function directly.
 */
#include "screens/levels/RivuzErIrororurazurScene.h"

#include "LevelBrowserFixture.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/levels/SyncFeaturedAndWoCLocationStates.h"
#include "sharing/SharingManager.h"
#include "src/screens/levels/LevelBrowserExpectations.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

using UI::LevelSelectorButton;
using zq::LocationState;
using Lines = std::vector<std::string>;

// The downloaded-levels browser over the menus at 1024 x 768, the level server on loopback.
class RivuzErIrororurazurSceneTest : public screentest::LevelBrowserFixture<UI::RivuzErIrororurazurScene>
{
protected:
    // The browser as the root scene, arrived.
    void show()
    {
        // As the root the browser has no screen below it; tests that need one use enter() instead.
        UI::SceneManager::Instance()->SetRootScene("RivuzErIrororurazurScene");
        frames(30);
    }

    // Returns a std::string because EXPECT_EQ on two plain C strings would compare their addresses
    // and not the text.
    static std::string nameOf(const zq::LocationInfo& list, int i) { return list.levels[i]; }
};

TEST_F(RivuzErIrororurazurSceneTest, TheSiteTileFollowsTheLevelsOnPagesOfEight)
{
    show();
    // The site tile takes a place of its own while there is room: 95 levels and the tile fill 96
    // places, twelve pages of eight. With 96 levels no place is left for it and the pages stay at
    // twelve.
    const struct
    {
        int levels;
        int pages;
    } cases[] = {{0, 1}, {7, 1}, {8, 2}, {95, 12}, {96, 12}, {1, 1}};
    for (const auto& c : cases)
    {
        store("Downloaded", c.levels, {}, true);
        view().Refresh();
        EXPECT_EQ(state->location.levelCount, c.levels) << "the game state holds the list";
        screentest::ExpectTilesOfList(view().GetTiles(), c.levels, LevelSelectorButton::ButtonDownloadedLevel,
                                      c.pages);
    }
    // Tile 9: second page, second column, first row; tile 4: first page, second row.
    EXPECT_EQ(view().GetTile(9).GetPosition().x, 128.0f + 192.0f + 1024.0f);
    EXPECT_EQ(view().GetTile(9).GetPosition().y, 153.0f);
    EXPECT_EQ(view().GetTile(4).GetPosition().x, 128.0f);
    EXPECT_EQ(view().GetTile(4).GetPosition().y, 403.0f);
    EXPECT_EQ(view().GetTile(4).GetSize().width, 192.0f);
}

TEST_F(RivuzErIrororurazurSceneTest, DeletingModeDeletesAPressedLevelWithItsFilesAndMovesTheLaterStarsDown)
{
    // One, two, three and one star: the level to be deleted and the one after it differ, so a
    // progress that failed to move along would show.
    store("Downloaded", 4,
          {LocationState::Completed + 1, LocationState::Completed + 2, LocationState::Completed + 3,
           LocationState::Completed + 1},
          true);
    show();
    ASSERT_EQ(stars(view().GetTile(2)), 3);
    ASSERT_EQ(stars(view().GetTile(3)), 1);
    EXPECT_EQ(view().GetTile(0).GetThumbnailName(), "Downloaded/level0_175.jpg");
    // The toggle's ring, orange while unchecked and red once checked.
    EXPECT_GT(at(924, 160)[1], 120) << "orange";
    tap(964, 160);
    ASSERT_TRUE(view().GetTiles().IsDeleting());
    EXPECT_GT(at(924, 160)[0], 180);
    EXPECT_LT(at(924, 160)[1], 110) << "red";
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(view().GetTile(i).GetTrash().IsVisible(), i < 4) << "no trash can on the site tile, " << i;
    }

    // Deletes level2, the one with three stars.
    tap(tileX(2), tileY(2));
    EXPECT_EQ(stack(), Lines{"RivuzErIrororurazurScene"}) << "no confirmation, no level start";
    EXPECT_TRUE(view().GetTiles().IsDeleting()) << "several levels can be deleted in a row";
    EXPECT_TRUE(view().GetTile(0).GetTrash().IsVisible());
    zq::LocationInfo list;
    // The list and the progress are read back from the data folder, to show that both were saved
    // and still match by index.
    zq::LocationInfoUtils::LoadFromDocs(list, "Downloaded");
    ASSERT_EQ(list.levelCount, 3);
    EXPECT_EQ(nameOf(list, 2), "level3");
    LocationState progress;
    zq::LocationStateUtils::Load(progress, list, 0);
    EXPECT_EQ(progress.levels[1].status, LocationState::Completed + 2);
    EXPECT_EQ(progress.levels[2].status, LocationState::Completed + 1) << "level 3's stars moved with it";
    EXPECT_EQ(stars(view().GetTile(2)), 1);
    EXPECT_EQ(view().GetTile(3).GetType(), LevelSelectorButton::ButtonEmptyFrame);
    // The files may go a little after the list, so they are given up to a second, 100 times 10 ms.
    for (int i = 0; i < 100 && (exists("Downloaded/level2.plist") || exists("Downloaded/level2_175.jpg"));
         ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(exists("Downloaded/level2.plist"));
    EXPECT_FALSE(exists("Downloaded/level2_175.jpg"));
    EXPECT_TRUE(exists("Downloaded/level3.plist"));
    EXPECT_TRUE(exists("Downloaded/level3_175.jpg"));

    // The web button and the site tile open the level server's site; the web button ends deleting mode.
    test::clearHostLog();
    // The web button at the upper right.
    tap(964, 60);
    EXPECT_FALSE(view().GetTiles().IsDeleting());
    EXPECT_FALSE(view().GetTile(0).GetTrash().IsVisible());
    // Deleting mode is switched on again, so that the site tile is pressed in it as well.
    tap(964, 160);
    // Three levels are left, so the site tile is now at place 3.
    tap(tileX(3), tileY(3));
    EXPECT_FALSE(view().GetTiles().IsDeleting());
    // One line for each of the two presses, both with the server's root address.
    EXPECT_EQ(test::hostLog("openURL"), (Lines{"openURL " + server.url(""), "openURL " + server.url("")}));
    EXPECT_EQ(state->location.levelCount, 3) << "the site tile deletes nothing";
}

TEST_F(RivuzErIrororurazurSceneTest, ALevelTileStartsItsLevelThroughTheLoadingSceneAndReleasesTheThumbnails)
{
    store("Downloaded", 2, {}, true);
    enter();
    ASSERT_EQ(stack(), (Lines{"ChapterSelectionScene", "RivuzErIrororurazurScene"}));
    // The picture must be loaded first, or its absence at the end would say nothing.
    ASSERT_NE(UI::ResourceProxy::Instance()->GetSprite("Downloaded/level1_175.jpg"), nullptr);
    test::clearHostLog();

    // No frames are run after this tap, as the next line waits for the loading scene itself.
    tap(tileX(1), tileY(1), 0);
    ASSERT_TRUE(framesUntilStackOf(3));
    auto* const loading =
        dynamic_cast<UI::LevelLoadingScene*>(UI::SceneManager::Instance()->GetScene("LevelLoadingScene"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(stack().back(), "LevelLoadingScene");
    EXPECT_EQ(loading->GetLoadingLocation(), UI::LevelLoadingScene::LoadingWoCLevel);
    EXPECT_EQ(loading->GetLevelIndex(), 1);
    // The event names the level by its name in the list, not by its index or title.
    EXPECT_EQ(test::hostLog("FlurryAgent.onEvent Choose"),
              Lines{"FlurryAgent.onEvent Choose WoC Level {LevelID=level1}"});
    EXPECT_EQ(view().GetTile(1).GetThumbnailName(), LevelSelectorButton::DefaultThumbnail);
    EXPECT_EQ(UI::ResourceProxy::Instance()->GetSprite("Downloaded/level1_175.jpg"), nullptr);
}

TEST_F(RivuzErIrororurazurSceneTest, BackLeavesForTheScreenBelow)
{
    enter();
    tap(60, 60, 30);
    EXPECT_EQ(stack(), Lines{"ChapterSelectionScene"});
}

TEST_F(RivuzErIrororurazurSceneTest, ACompletedDownloadRefreshesWithinAFrameAndLeavesDeletingMode)
{
    store("Downloaded", 1, {}, true);
    show();
    // Deleting mode is on before the download begins, so that its end can be seen to switch it
    // off.
    tap(964, 160);
    Serve("/android/arrival", LevelFile());
    // A negative result would mean that the download was not started.
    ASSERT_GE(SharingManager::Instance()->DownloadLevel(server.url("/android/arrival.plist").c_str()), 0);
    frames(1);
    EXPECT_TRUE(view().GetDownloadDialog().IsVisible()) << "the begin report came on this thread";
    // The download is finished after this, yet the view has not changed: its report waits for the
    // next frame. That is why deleting mode is still on in the next check.
    idle();
    ASSERT_TRUE(view().GetTiles().IsDeleting());
    frames(1);
    EXPECT_FALSE(view().GetDownloadDialog().IsVisible());
    EXPECT_FALSE(view().GetTiles().IsDeleting());
    EXPECT_EQ(view().GetTile(1).GetType(), LevelSelectorButton::ButtonDownloadedLevel);
    // The title comes from the arrived file, which shows that the new level was read and not
    // merely listed.
    EXPECT_EQ(std::string(view().GetTile(1).GetLabelName().GetText().c_str()), "LEVEL_TREEHOUSE_ACROSS");
    // The site tile has moved behind the new level.
    EXPECT_EQ(view().GetTile(2).GetType(), LevelSelectorButton::ButtonEmptyFrame);
}

TEST_F(RivuzErIrororurazurSceneTest, RefusedAndFailedDownloadsShowTheirDialogs)
{
    server.respondTo("/android/missing.plist", Reply(404, "no such level"));
    show();
    const struct
    {
        const char* what;
        int stored;
        const char* path;
        // A plain function pointer, which lambdas without captures convert to; it lets each case
        // pick its dialog from the view when it is checked.
        const UI::View& (*dialog)(const UI::RivuzErIrororurazurView&);
    } cases[] = {
        {"not on the server", 1, "/android/missing.plist",
         [](const UI::RivuzErIrororurazurView& v) -> const UI::View& { return v.GetDownloadFailed(); }},
        {"stored already", 1, "/android/LEVEL0.plist",
         [](const UI::RivuzErIrororurazurView& v) -> const UI::View& { return v.GetErrorLevelExists(); }},
        {"96 stored", 96, "/android/another.plist",
         [](const UI::RivuzErIrororurazurView& v) -> const UI::View&
         { return v.GetErrorLevelStorageFull(); }},
    };
    for (const auto& c : cases)
    {
        store("Downloaded", c.stored);
        SharingManager::Instance()->DownloadLevel(server.url(c.path).c_str());
        idle();
        frames(1);
        EXPECT_TRUE(c.dialog(view()).IsVisible()) << c.what;
        EXPECT_FALSE(view().GetDownloadDialog().IsVisible()) << c.what;
        // Stands for the press on the dialog's button, and closes the dialog before the next case
        // begins.
        view().MessageConfirmed(c.dialog(view()).GetID());
        EXPECT_FALSE(c.dialog(view()).IsVisible()) << c.what;
    }
}

TEST_F(RivuzErIrororurazurSceneTest, AListedLevelThatIsNoLevelLeavesTheSavedListWithItsStarsKeptForTheOthers)
{
    // Only three statuses for four levels; the fourth keeps the default, which does not matter as
    // its file is removed below.
    store("Downloaded", 4,
          {LocationState::Completed + 1, LocationState::Completed + 2, LocationState::Completed + 3}, true);
    const struct
    {
        const char* name;
        std::string content;
    } broken[] = {{"level0", "\x8f\x02random bytes, no level"}, {"level2", ""}};
    for (const auto& b : broken)
        data.write(std::string("Downloaded/") + b.name + ".plist", b.content);
    // A missing file is treated like one that holds no level: both leave the list.
    std::filesystem::remove(data.file("Downloaded/level3.plist"));
    show();
    zq::LocationInfo saved;
    zq::LocationInfoUtils::LoadFromDocs(saved, "Downloaded");
    // Only level1 survives. It moves from place 1 to place 0, and its two stars must move with it.
    ASSERT_EQ(saved.levelCount, 1);
    EXPECT_EQ(nameOf(saved, 0), "level1");
    EXPECT_EQ(state->location.levelCount, 1);
    EXPECT_EQ(view().GetTile(0).GetType(), LevelSelectorButton::ButtonDownloadedLevel);
    EXPECT_EQ(stars(view().GetTile(0)), 2) << "the level's stars went with its name";
    EXPECT_EQ(view().GetTile(1).GetType(), LevelSelectorButton::ButtonEmptyFrame);
}

TEST_F(RivuzErIrororurazurSceneTest, AReportWhileCoveredIsDroppedAndTheNextShowingRefreshes)
{
    // The browser lies under another screen during the whole download.
    cover();
    Serve("/android/arrival", LevelFile());
    SharingManager::Instance()->DownloadLevel(server.url("/android/arrival.plist").c_str());
    idle();
    UI::SceneManager::Instance()->PopScene();
    frames(30);
    // No dialog may be left over from the reports that came while the browser was covered.
    EXPECT_FALSE(view().GetDownloadDialog().IsVisible());
    // The level appears because the browser reads the stored list again when it is shown, not
    // because of the dropped report.
    EXPECT_EQ(view().GetTile(0).GetType(), LevelSelectorButton::ButtonDownloadedLevel);
    EXPECT_EQ(view().GetTile(1).GetType(), LevelSelectorButton::ButtonEmptyFrame);
}

TEST_F(RivuzErIrororurazurSceneTest, AParsingErrorShownWhileCoveredWaitsForTheBrowserAndItsConfirmation)
{
    cover();
    browser->ShowParsingError();
    UI::SceneManager::Instance()->PopScene();
    frames(30);
    EXPECT_TRUE(view().GetErrorParsingLevel().IsVisible());
    // Here the back key confirms the error, and it must not close the browser as well.
    key(framework::App::KEY_BACK, 10);
    EXPECT_FALSE(view().GetErrorParsingLevel().IsVisible()) << "the dialog takes the back key";
    EXPECT_EQ(stack(), (Lines{"ChapterSelectionScene", "RivuzErIrororurazurScene"}));
    UI::SceneManager::Instance()->PushScene("LevelSelectionScene");
    frames(30);
    UI::SceneManager::Instance()->PopScene();
    frames(30);
    EXPECT_FALSE(view().GetErrorParsingLevel().IsVisible()) << "confirmed once is enough";
}

TEST_F(RivuzErIrororurazurSceneTest, ALevelBothFeaturedAndDownloadedShowsTheBetterStars)
{
    // The names differ only in case between the lists. The first level has one star here and two
    // below, the second three here and one below, so each list is better once.
    store("Featured", 3, {LocationState::Completed + 1, LocationState::Completed + 3}, false, "shared");
    store("Downloaded", 2, {LocationState::Completed + 2, LocationState::Completed + 1}, true, "SHARED");
    show();
    // The better of one and two stars.
    EXPECT_EQ(stars(view().GetTile(0)), 2);
    EXPECT_EQ(stars(view().GetTile(1)), 3) << "the featured stars of the same name in any case";
    zq::LocationInfo featured;
    zq::LocationInfoUtils::LoadFromDocs(featured, "Featured");
    LocationState featuredProgress;
    // The browser shows the downloaded list, yet the featured progress has to be raised and saved
    // too, here from one star to two.
    zq::LocationStateUtils::Load(featuredProgress, featured, 0);
    EXPECT_EQ(featuredProgress.levels[0].status, LocationState::Completed + 2)
        << "stored for the featured browser";
    EXPECT_EQ(featuredProgress.levels[1].status, LocationState::Completed + 3);
}

TEST_F(RivuzErIrororurazurSceneTest, SyncGivesBothListsTheBetterStatusAndEitherPlayedFlagOfTheLevelsTheyShare)
{
    // The lists are loaded although nothing is stored yet: a loaded list carries its folder, and
    // the progress is saved under that name.
    zq::LocationInfo featured;
    zq::LocationInfo downloaded;
    zq::LocationInfoUtils::LoadFromDocs(featured, "Featured");
    zq::LocationInfoUtils::LoadFromDocs(downloaded, "Downloaded");
    for (const char* name : {"a", "B", "c"})
    {
        zq::LocationInfoUtils::AddLevel(featured, name);
    }
    // The order differs from the featured list, with "a" at 0 there and at 2 here, so matching by
    // index would give wrong results. "c" and "x" each appear in one list only and must stay as
    // they are.
    for (const char* name : {"x", "b", "a"})
    {
        zq::LocationInfoUtils::AddLevel(downloaded, name);
    }
    LocationState featuredState;
    LocationState downloadedState;
    // Status and flag are joined separately: "a" is better here in the flag and below in the
    // status, and "B" the other way round.
    featuredState.levels[0] = {LocationState::Completed + 1, true};
    featuredState.levels[1] = {LocationState::Completed + 3, false};
    featuredState.levels[2] = {LocationState::Locked, false};
    downloadedState.levels[0] = {LocationState::Completed + 1, false};
    downloadedState.levels[1] = {LocationState::Playable, true};
    downloadedState.levels[2] = {LocationState::Completed + 2, false};

    UI::SyncFeaturedAndWoCLocationStates(featuredState, featured, downloadedState, downloaded);

    const struct
    {
        const char* what;
        const LocationState::Level& level;
        int status;
        bool played;
    } cases[] = {
        {"featured a", featuredState.levels[0], LocationState::Completed + 2, true},
        {"downloaded a", downloadedState.levels[2], LocationState::Completed + 2, true},
        {"featured B", featuredState.levels[1], LocationState::Completed + 3, true},
        {"downloaded b", downloadedState.levels[1], LocationState::Completed + 3, true},
        {"featured c alone", featuredState.levels[2], LocationState::Locked, false},
        {"downloaded x alone", downloadedState.levels[0], LocationState::Completed + 1, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.level.status, c.status) << c.what;
        EXPECT_EQ(c.level.played, c.played) << c.what;
    }
    LocationState stored;
    // Read back from the store, as the checks above saw only the objects in memory.
    zq::LocationStateUtils::Load(stored, downloaded, 0);
    EXPECT_EQ(stored.levels[1].status, LocationState::Completed + 3) << "saved";
    zq::LocationStateUtils::Load(stored, featured, 0);
    EXPECT_EQ(stored.levels[0].status, LocationState::Completed + 2) << "saved";

    // Saved whether or not anything changed.
    std::filesystem::remove_all(data.file("State"));
    // The old files are gone but the profile's folder is there again, so a file found below can
    // only come from the next call.
    std::filesystem::create_directories(data.file("State/Profile0"));
    zq::LocationInfo other;
    zq::LocationInfoUtils::LoadFromDocs(other, "Sandbox");
    // The own-levels list is empty and shares no level with the featured one, so this call has
    // nothing to change.
    UI::SyncFeaturedAndWoCLocationStates(featuredState, featured, downloadedState, other);
    EXPECT_TRUE(exists("State/Profile0/Featured.plist"));
    EXPECT_TRUE(exists("State/Profile0/Sandbox.plist"));
}

} // namespace

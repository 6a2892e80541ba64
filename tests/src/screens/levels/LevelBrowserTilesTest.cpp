/*
 * Checks the helpers that level browsers share without opening a browser: the path of a thumbnail,
 * the deletion of a level and the pushing of the loading scene. The deletion test works with two
 * copies of a list, the one a browser has shown and the one on disk, which may have grown since.
 * DeleteLevel must work from the disk copy and then bring the caller's list and progress into line
 * with it.
 */
#include "screens/levels/LevelBrowserTiles.h"

#include "screens/game/LevelLoadingScene.h"
#include "shell/DeviceParams.h"
#include "src/screens/MenuScreenFixture.h"
#include "world/levels/LocationInfo.h"
#include "world/levels/LocationState.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <cstdio>
#include <string>

namespace
{

using UI::LevelBrowserTiles;
using zq::LocationState;

// The files hold placeholder text, which is enough here because no test decodes a level or a
// thumbnail.
class LevelBrowserTilesTest : public screentest::MenuScreenFixture
{
protected:
    // A list of the named levels in the folder, with their files, and the statuses for profile 0.
    zq::LocationInfo store(const char* folder, std::initializer_list<const char*> names,
                           std::initializer_list<int> statuses)
    {
        zq::LocationInfo list;
        zq::LocationInfoUtils::LoadFromDocs(list, folder);
        LocationState progress;
        int i = 0;
        for (const char* name : names)
        {
            zq::LocationInfoUtils::AddLevel(list, name);
            data.write(std::string(folder) + "/" + name + ".plist", "level");
            data.write(std::string(folder) + "/" + name + "_175.jpg", "thumbnail");
        }
        // Statuses are matched to names by position, the first status to the first name. The
        // second value in the braces marks the level as played.
        for (const int status : statuses)
        {
            progress.levels[i++] = {status, true};
        }
        zq::LocationInfoUtils::Save(list, folder);
        zq::LocationStateUtils::Save(progress, list, 0);
        return list;
    }
};

TEST_F(LevelBrowserTilesTest, TheEditorsThumbnailsHaveTheProfilesSizeTheSharedOnesAtMost175)
{
    // The profile size is a static value that outlives the test, so it is set back to 175 at the
    // end for the tests that follow.
    zq::DeviceParams::LevelThumbProfile = 350;
    zq::LocationInfo own;
    zq::LocationInfoUtils::LoadFromDocs(own, "Sandbox");
    zq::LocationInfoUtils::AddLevel(own, "mine");
    zq::LocationInfo shared;
    zq::LocationInfoUtils::LoadFromDocs(shared, "Downloaded");
    zq::LocationInfoUtils::AddLevel(shared, "theirs");
    EXPECT_EQ(LevelBrowserTiles::ThumbnailPath(own, 0), "Sandbox/mine_350.jpg");
    EXPECT_EQ(LevelBrowserTiles::ThumbnailPath(shared, 0), "Downloaded/theirs_175.jpg");
    // A profile below the limit is used as it is: 350 gives 175 for a shared level, but 130 gives
    // 130.
    zq::DeviceParams::LevelThumbProfile = 130;
    EXPECT_EQ(LevelBrowserTiles::ThumbnailPath(shared, 0), "Downloaded/theirs_130.jpg");
    zq::DeviceParams::LevelThumbProfile = 175;
}

TEST_F(LevelBrowserTilesTest, ADeleteKeepsALevelStoredSinceTheListWasReadAndItsProgress)
{
    zq::LocationInfo shown =
        store("Downloaded", {"a", "b", "c"},
              {LocationState::Completed + 1, LocationState::Completed + 2, LocationState::Completed + 3});
    LocationState progress;
    zq::LocationStateUtils::Load(progress, shown, 0);
    // A level arrives behind the browser's back, as the sharing manager stores it.
    zq::LocationInfo onDisk = shown;
    // Only the copy gets d and is saved, so shown still lists a, b and c while the disk holds a,
    // b, c and d.
    zq::LocationInfoUtils::AddLevel(onDisk, "d");
    ASSERT_TRUE(zq::LocationInfoUtils::Save(onDisk, "Downloaded"));

    // Removing index 0 from the disk list leaves b, c, d. The progress moves down with its levels,
    // so b keeps 2 stars at index 0 and c keeps 3 at index 1. Saving the three shown levels minus
    // one instead would lose d.
    ASSERT_TRUE(LevelBrowserTiles::DeleteLevel(shown, progress, 0, 0));
    zq::LocationInfo after;
    zq::LocationInfoUtils::LoadFromDocs(after, "Downloaded");
    ASSERT_EQ(after.levelCount, 3);
    EXPECT_EQ(std::string(after.levels[2]), "d") << "the arrival stays listed";
    EXPECT_EQ(shown.levelCount, 3) << "the records hold the list as saved";
    LocationState stored;
    zq::LocationStateUtils::Load(stored, after, 0);
    EXPECT_EQ(stored.levels[0].status, LocationState::Completed + 2);
    EXPECT_EQ(stored.levels[1].status, LocationState::Completed + 3);
    EXPECT_EQ(progress.levels[3].status, LocationState::NoLevel) << "the freed place holds no progress";

    // A level no longer listed is not deleted again.
    zq::LocationInfo stale = shown;
    // The level is looked up by name in the stored list, so a valid index is not enough. The
    // refused call must leave the caller's list untouched.
    std::snprintf(stale.levels[0], zq::LocationInfo::LevelNameBytes, "gone");
    EXPECT_FALSE(LevelBrowserTiles::DeleteLevel(stale, progress, 0, 0));
    EXPECT_EQ(stale.levelCount, 3);
    // Three levels are left, so 2 is the last valid index and 3 the first one outside.
    EXPECT_FALSE(LevelBrowserTiles::DeleteLevel(shown, progress, 3, 0)) << "outside the list";
}

// A second push while the first loading scene is busy gives null and leaves the stack alone, so
// callers must test the result before they set a location on it.
TEST_F(LevelBrowserTilesTest, TheLoadingSceneIsPushedOnceWhileItIsBusy)
{
    UI::SceneManager::Instance()->SetRootScene("LevelSelectionScene");
    frames(30);
    UI::LevelLoadingScene* const loading = LevelBrowserTiles::PushLoadingScene();
    ASSERT_NE(loading, nullptr);
    loading->SetLoadingLocation(UI::LevelLoadingScene::LoadingWoCLevel, 0, lang::String());
    EXPECT_EQ(LevelBrowserTiles::PushLoadingScene(), nullptr);
    EXPECT_EQ(stack(), (std::vector<std::string>{"LevelSelectionScene", "LevelLoadingScene"}));
}

} // namespace

/*
 * Drives the loading scene through the real scene manager, frame by frame, and checks what it
 * leaves behind: the scene stack, the loaded sheets, the game state and the saved files. The
 * fixture loads the menu art and registers the scenes; a test then names a target and runs frames
 * until the loading scene has handed over. Most of this goes through start, which sets a root
 * scene, pushes the loading scene and only then gives it its target. Timings are counted in frames
 * at 60 a second, so the 0.7 s hold is 42 frames.
 */
#include "screens/game/LevelLoadingScene.h"

#include "framework/App.h"
#include "screens/levels/FeaturedLevelsScene.h"
#include "screens/levels/MyContraptionsScene.h"
#include "screens/levels/RivuzErIrororurazurScene.h"
#include "src/screens/ScreenFixture.h"
#include "src/sharing/SharingFixture.h"
#include "support/TempDir.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameStateUtils.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/AppConfig.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using UI::LevelLoadingScene;
using UI::ResourceProxy;
using Names = std::vector<std::string>;

// The loading scene and the browsers registered as start-up registers them, over the menus.
class LevelLoadingSceneTest : public screentest::ScreenFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the proxy, context, audio and state used below are
        // inherited from it.
        ScreenFixture::SetUp();
        proxy->Load(ResourceProxy::LOAD_COMMON);
        proxy->Load(ResourceProxy::LOAD_MENUS);
        loading = add(new LevelLoadingScene());
        own = add(new UI::MyContraptionsScene());
        shared = add(new UI::RivuzErIrororurazurScene());
        featured = add(new UI::FeaturedLevelsScene());
        zq::LocationInfoUtils::Load(state->location, 0);
    }

    // The featured browser asks for the pack whenever it holds fewer than eight levels.
    void TearDown() override
    {
        // Any transfer a browser started has to end before the base fixture is torn down beneath
        // it.
        test::WaitForSharingIdle();
        ScreenFixture::TearDown();
    }

    // Initialises the scene before registering it, and hands back the same pointer with its own
    // type, so that the fixture can keep it for later checks.
    template <class S> S* add(S* scene)
    {
        scene->Init(context.ptr(), &audio);
        UI::SceneManager::Instance()->RegisterScene(*scene);
        return scene;
    }

    // The screen below pushes the loading scene and tells it what to load; frames run until the loading
    // scene has left the top, at most three seconds.
    int start(const char* below, LevelLoadingScene::LoadingLocation location, int index,
              const char* path = "")
    {
        UI::SceneManager& manager = *UI::SceneManager::Instance();
        manager.SetRootScene(below);
        frames(1);
        manager.PushScene("LevelLoadingScene");
        loading->SetLoadingLocation(location, index, path);
        // At least two frames run whatever scene is active, since the loading scene may not be on
        // top straight after the push. The cap of 180 frames makes a scene that never leaves end
        // in a failed check, not a hang.
        int count = 0;
        while (count < 180 && (count < 2 || manager.GetActiveScene() == loading))
        {
            frames(1);
            ++count;
        }
        // The next screen's entrance, a 0.3 s fade for the level screen, ends the transition.
        frames(30);
        // The 30 settling frames are not in the count, so a caller can compare it with the hold
        // time alone.
        return count;
    }

    // Each check wants one group's sheet present and the other's absent, so a swap that loads the
    // new art but keeps the old satisfies neither.
    bool menusLoaded() const { return sheetLoaded("LOGO_LOGO.dat") && !sheetLoaded("MENU_MENU_INGAME.dat"); }
    bool gameLoaded() const { return !sheetLoaded("LOGO_LOGO.dat") && sheetLoaded("MENU_MENU_INGAME.dat"); }

    // A data-directory location holding one level whose file is no level.
    void brokenLevelIn(const char* folder)
    {
        // The level is entered in the folder's list and saved before its file is written, so index
        // 0 finds a listed level and the failure comes from reading its text. A failed ASSERT here
        // leaves only this helper, not the calling test.
        zq::LocationInfo list;
        zq::LocationInfoUtils::LoadFromDocs(list, folder);
        ASSERT_TRUE(zq::LocationInfoUtils::AddLevel(list, "broken"));
        ASSERT_TRUE(zq::LocationInfoUtils::Save(list, folder));
        data.write(std::string(folder) + "/broken.plist", "not a level");
        zq::LocationInfoUtils::LoadFromDocs(state->location, folder);
    }

    // Filled by SetUp and null before it; the tests use them to ask the scenes directly for their
    // target or error view.
    LevelLoadingScene* loading = nullptr;
    UI::MyContraptionsScene* own = nullptr;
    UI::RivuzErIrororurazurScene* shared = nullptr;
    UI::FeaturedLevelsScene* featured = nullptr;
};

TEST_F(LevelLoadingSceneTest, AChapterLevelSwapsTheArtMarksTheChapterOpenAndIsAnnouncedOnce)
{
    const int frameCount = start("ChapterSelectionScene", LevelLoadingScene::LoadingChapterLevel, 0);
    EXPECT_EQ(stack(), (Names{"ChapterSelectionScene", "GameScene"}))
        << "the level screen takes the loading scene off the stack as it shows";
    // 0.7 s at 60 frames a second is 42 frames; the upper bound of 50 leaves eight for the
    // transitions around the hold.
    EXPECT_GE(frameCount, 42) << "held 0.7 s";
    EXPECT_LE(frameCount, 50);
    EXPECT_TRUE(gameLoaded());
    EXPECT_EQ(controller->getMode(), GameMode::Chapter);
    EXPECT_EQ(state->locationState.currentLevel, 0);
    EXPECT_GT(state->world.physicsObjects.count, 0) << "the level's world";
    EXPECT_EQ(loading->GetLoadingLocation(), LevelLoadingScene::LoadingNone) << "forgotten once inactive";

    // Progress is read back from its file, so the flag must have been saved and not just set in
    // memory.
    zq::GameProgress progress;
    ASSERT_TRUE(zq::SerializationUtils::Load(progress, zq::AppConfig::GameProgressFile, 0));
    // Reads byte 32 of the structure instead of the named field, so a change of layout that moves
    // the flag fails here too.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&progress)[32], 1)
        << "the first chapter's unlocked flag";
    const std::vector<std::string> announced = events();
    ASSERT_EQ(announced.size(), 2u) << "the loading's announcement, then the level screen's start";
    const std::string level = zq::GameStateUtils::CurrentLevelID(*state).c_str();
    EXPECT_EQ(level.substr(0, 4), "0000") << "the first chapter's first level";
    EXPECT_GT(level.size(), 4u) << "with its file name";
    EXPECT_EQ(announced[0], "Activate Chapter Level (Unique) {LevelID=" + level + "}");
    EXPECT_EQ(announced[1], "Start Chapter Level {LevelID=" + level + "}");

    // The same level is loaded a second time. The check relies on the earlier call to events()
    // having taken the first run's records, or the first announcement would turn up again.
    start("ChapterSelectionScene", LevelLoadingScene::LoadingChapterLevel, 0);
    for (const std::string& event : events())
    {
        // With a start position of 0, rfind can match only at the beginning, so a result of 0
        // would mean the event starts with this text.
        EXPECT_NE(event.rfind("Activate Chapter Level (Unique)", 0), 0u)
            << "a level played before is not announced again";
    }
}

TEST_F(LevelLoadingSceneTest, ALevelOfAnotherChapterSavesNoProgress)
{
    // Location 1 replaces the one SetUp loaded, so level 2 belongs to the second chapter and
    // neither chapter's flag may change.
    zq::LocationInfoUtils::Load(state->location, 1);
    start("MainMenuScene", LevelLoadingScene::LoadingChapterLevel, 2);
    EXPECT_EQ(stack().back(), "GameScene");
    // The chapter picker stored the defaults as the menus came; the level adds nothing to them.
    zq::GameProgress progress;
    ASSERT_TRUE(zq::SerializationUtils::Load(progress, zq::AppConfig::GameProgressFile, 0));
    EXPECT_EQ(progress.locations[0].unlocked, 0);
    EXPECT_EQ(progress.locations[1].unlocked, 0);
}

TEST_F(LevelLoadingSceneTest, ALevelThatCannotBeReadGoesBackToItsBrowserOnceWithItsParsingError)
{
    const struct
    {
        LevelLoadingScene::LoadingLocation location;
        const char* folder;
        const char* browser;
    } cases[] = {
        {LevelLoadingScene::LoadingOwnLevel, "Sandbox", "MyContraptionsScene"},
        {LevelLoadingScene::LoadingWoCLevel, "Downloaded", "RivuzErIrororurazurScene"},
        {LevelLoadingScene::LoadingFeaturedLevel, "Featured", "FeaturedLevelsScene"},
    };
    int expected[3] = {0, 0, 0};
    for (const auto& c : cases)
    {
        ++expected[&c - cases];
        brokenLevelIn(c.folder);
        // The path is given without its extension, for example "Sandbox/broken", while the file on
        // disk is "Sandbox/broken.plist".
        start(c.browser, c.location, 0, (std::string(c.folder) + "/broken").c_str());
        EXPECT_EQ(stack(), (Names{c.browser})) << c.browser;
        EXPECT_TRUE(menusLoaded()) << c.browser;
        // c refers to an element of the array, so its address tells which row is running. The
        // three browsers live through all the rows, so an error shown in one round must also be
        // gone by the next.
        EXPECT_EQ(own->GetBrowserView().GetErrorParsingLevel().IsVisible(), &c == &cases[0]) << c.browser;
        EXPECT_EQ(shared->GetBrowserView().GetErrorParsingLevel().IsVisible(), &c == &cases[1]) << c.browser;
        EXPECT_EQ(featured->GetBrowserView().GetErrorParsingLevel().IsVisible(), &c == &cases[2])
            << c.browser;
        EXPECT_EQ(loading->GetLoadingLocation(), LevelLoadingScene::LoadingNone) << c.browser;
    }
}

TEST_F(LevelLoadingSceneTest, ANewOwnLevelGetsAUniqueNameInTheListAndThePlayerAsAuthor)
{
    // One level is listed beforehand, so the new one has a name to differ from and must land at
    // index 1.
    zq::LocationInfo list;
    zq::LocationInfoUtils::LoadFromDocs(list, zq::AppConfig::SandboxDir);
    ASSERT_TRUE(zq::LocationInfoUtils::AddLevel(list, "My Level"));
    ASSERT_TRUE(zq::LocationInfoUtils::Save(list, zq::AppConfig::SandboxDir));
    // The browser lists only the levels it can read.
    data.write("Sandbox/My Level.plist", test::TempDir::read(std::string(LU4M_CHAPTER_LEVELS_DIR) +
                                                             "/00_Classroom/classroom_bank_shot.plist"));
    zq::LocationInfoUtils::LoadFromDocs(state->location, zq::AppConfig::SandboxDir);
    std::strcpy(state->settings.profiles[state->settings.activeProfile].name, "Ada");

    // The index is -1 and the path empty because the level does not exist yet; the loading scene
    // has to create both its name and its place in the list.
    start("MyContraptionsScene", LevelLoadingScene::LoadingNewOwnLevel, -1);
    EXPECT_EQ(stack().back(), "SandboxScene");
    EXPECT_EQ(controller->getMode(), GameMode::SandboxEdit);
    EXPECT_STREQ(state->levelInfo.authorName, "Ada");
    EXPECT_EQ(state->levelInfo.levelIndex, 1);
    EXPECT_EQ(state->levelInfo.backgroundIndex, 0);

    zq::LocationInfo saved;
    zq::LocationInfoUtils::LoadFromDocs(saved, zq::AppConfig::SandboxDir);
    ASSERT_EQ(saved.levelCount, 2);
    EXPECT_STRNE(saved.levels[1], "");
    // Looking the new name up must give its own index, 1; a result of 0 would mean that it
    // resolves to "My Level".
    EXPECT_EQ(zq::LocationInfoUtils::GetLevelIndex(saved, saved.levels[1]), 1) << saved.levels[1];
}

TEST_F(LevelLoadingSceneTest, ASolutionIsReplayedInsideTheGameScreensWithoutSwappingArt)
{
    const struct
    {
        LevelLoadingScene::LoadingLocation location;
        GameMode::Enum mode;
    } cases[] = {
        {LevelLoadingScene::LoadingOwnSolution, GameMode::Chapter},
        {LevelLoadingScene::LoadingFriendSolution, GameMode::SolutionReplay},
    };
    data.write("Solutions/friend_solution.plist",
               test::TempDir::read(std::string(LU4M_CHAPTER_LEVELS_DIR) +
                                   "/00_Classroom/classroom_balloon_pop_solution.plist"));
    // The game art is in place before either replay, as it would be on the level screen, so no
    // swap is due.
    proxy->Load(ResourceProxy::LOAD_GAME);
    for (const auto& c : cases)
    {
        // Empties the recorder, so that the "Release" check at the end of the round sees only this
        // round's calls.
        recorder.take();
        start("MainMenuScene", c.location, 4, "Solutions/friend_solution.plist");
        EXPECT_EQ(stack(), (Names{"MainMenuScene", "GameScene"})) << c.location;
        EXPECT_EQ(controller->getMode(), c.mode) << c.location;
        EXPECT_EQ(state->levelInfo.levelIndex, 4);
        EXPECT_GT(state->world.physicsObjects.count, 0) << c.location;
        EXPECT_TRUE(recorder.take("Release").empty()) << "no group is swapped";
    }
}

TEST_F(LevelLoadingSceneTest, TheWayBackToTheChapterPickerSwapsTheArtBack)
{
    proxy->Load(ResourceProxy::LOAD_GAME);
    UI::SceneManager& manager = *UI::SceneManager::Instance();
    manager.SetRootScene("MainMenuScene");
    manager.InsertScene(1, "ChapterSelectionScene");
    manager.InsertScene(2, "GameScene");
    // start makes GameScene the root, so the picker is not on the stack when loading ends. It is
    // pushed on top, and the loading scene stays beneath it.
    start("GameScene", LevelLoadingScene::LoadingChapterSelection, -1);
    EXPECT_EQ(stack(), (Names{"GameScene", "LevelLoadingScene", "ChapterSelectionScene"}))
        << "pushed when it is not on the stack";
    EXPECT_TRUE(menusLoaded());

    // On the stack, everything above it goes in one transition.
    proxy->Load(ResourceProxy::LOAD_GAME);
    // Set up by hand, as start would make the scene directly below the loading scene the root, and
    // here the picker has to lie under GameScene. The 90 frames, 1.5 s, cover the hold and the
    // transition.
    manager.SetRootScene("ChapterSelectionScene");
    manager.PushScene("GameScene");
    frames(30);
    manager.PushScene("LevelLoadingScene");
    loading->SetLoadingLocation(LevelLoadingScene::LoadingChapterSelection, -1, "");
    frames(90);
    EXPECT_EQ(stack(), (Names{"ChapterSelectionScene"}));
}

TEST_F(LevelLoadingSceneTest, NothingToLoadPopsAfterTheHoldAndKeysCannotLeave)
{
    UI::SceneManager& manager = *UI::SceneManager::Instance();
    manager.SetRootScene("MainMenuScene");
    frames(1);
    manager.PushScene("LevelLoadingScene");
    // No target is set. The two runs of ten frames stay well inside the 42-frame hold, so the
    // scene must still be on top after the key; the 60 frames that follow take it past the hold.
    frames(10);
    UI::Event back;
    back.kind = UI::Event::KindKey;
    back.keyCode = framework::App::KEY_BACK;
    // True means the key counts as handled, although the stack does not change.
    EXPECT_TRUE(manager.KeyPressed(back));
    frames(10);
    EXPECT_EQ(stack(), (Names{"MainMenuScene", "LevelLoadingScene"})) << "the back key is swallowed";
    frames(60);
    EXPECT_EQ(stack(), (Names{"MainMenuScene"}));
    EXPECT_TRUE(menusLoaded());
}

} // namespace

/*
 * Tests the browser of the player's own levels, first alone over the menus and then on the way
 * into the editor and back. A test stores a list with its level files in the data folder, and the
 * browser reads them when it is shown or told to Refresh. The outcome is read from the tiles and
 * dialogs, the scene stack, the host log and the files themselves. MyContraptionsSceneTest stops
 * at the loading scene, while MyContraptionsRoadTest runs on until the editor is on top. Scene
 * changes take several frames, so the tests let frames pass before they look at the result.
 */
#include "screens/levels/MyContraptionsScene.h"

#include "play/GameMode.h"
#include "screens/editor/SandboxScene.h"
#include "screens/game/LevelLoadingScene.h"
#include "src/screens/MenuScreenFixture.h"
#include "src/screens/ScreenFixture.h"
#include "src/screens/levels/LevelBrowserExpectations.h"
#include "support/HostLog.h"
#include "support/TempDir.h"
#include "world/SettingsUtils.h"
#include "world/levels/LocationInfo.h"
#include "world/progress/LocationInfoUtils.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

using UI::LevelSelectorButton;
using Lines = std::vector<std::string>;

// One level file and one picture serve as the content of every stored level, so the levels differ
// only by name.
const char* const Level = "/00_Classroom/classroom_bank_shot.plist";
const char* const Thumbnail = "/Data/LevelThumbnails_175/room_machine_175.jpg";

// The player's own levels "level{i}" in "Sandbox", each with its level file, thumbnail and solution.
void storeOwnLevels(const test::TempDir& data, int count)
{
    // The list starts empty and replaces the stored one, so a later call with a smaller count
    // shortens it. The files of the dropped levels stay in the folder.
    zq::LocationInfo list;
    for (int i = 0; i < count; ++i)
    {
        const std::string name = "level" + std::to_string(i);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(zq::LocationInfoUtils::AddLevel(list, name.c_str()));
        const std::string level = test::TempDir::read(std::string(LU4M_CHAPTER_LEVELS_DIR) + Level);
        data.write("Sandbox/" + name + ".plist", level);
        data.write("Sandbox/" + name + "_solution.plist", level);
        data.write("Sandbox/" + name + "_175.jpg",
                   test::TempDir::read(std::string(LU4M_ASSET_TREE) + Thumbnail));
    }
    ASSERT_TRUE(zq::LocationInfoUtils::Save(list, "Sandbox"));
}

// Reads the list from the data folder and not from the game state, to show that a change was
// really saved.
Lines sandboxList()
{
    zq::LocationInfo list;
    zq::LocationInfoUtils::LoadFromDocs(list, "Sandbox");
    Lines names;
    for (int i = 0; i < list.levelCount; ++i)
    {
        names.push_back(list.levels[i]);
    }
    return names;
}

// The own-levels browser over the menus at 1024 x 768, above the chapter selection.
class MyContraptionsSceneTest : public screentest::MenuScreenFixture
{
protected:
    void SetUp() override
    {
        MenuScreenFixture::SetUp();
        browser = &add<UI::MyContraptionsScene>();
        // A second active profile, so that a test can switch to it and see that it has its own
        // confirmation.
        state->settings.profiles[1].active = true;
        // Confirmed in advance, as the notice would otherwise lie over the tiles in each test;
        // those about the notice take this back before open().
        legalConfirmed(true);
    }

    UI::MyContraptionsView& view() { return browser->GetBrowserView(); }

    // Changes the active profile in memory only and stores nothing.
    void legalConfirmed(bool confirmed)
    {
        state->settings.profiles[state->settings.activeProfile].legalMyLevelsShown = confirmed;
    }

    // The browser pushed from the chapter selection, arrived.
    void open()
    {
        UI::SceneManager::Instance()->SetRootScene("ChapterSelectionScene");
        frames(30);
        UI::SceneManager::Instance()->PushScene("MyContraptionsScene");
        frames(30);
        // Cleared last, so that the log holds only what the test itself sets off.
        test::clearHostLog();
    }

    // The browser covered by another screen and shown again.
    void coverAndShow()
    {
        // Which screen covers the browser does not matter; what counts is that the browser is
        // shown again and so reads its list anew.
        UI::SceneManager::Instance()->PushScene("LevelSelectionScene");
        frames(30);
        UI::SceneManager::Instance()->PopScene();
        frames(30);
    }

    void tapCentreOf(const UI::View& widget, int after = 20)
    {
        // The global position is the upper left corner, so half the size is added to reach the
        // middle.
        const UIPoint at = widget.GetGlobalPosition();
        tap(static_cast<int>(at.x + widget.GetSize().width / 2),
            static_cast<int>(at.y + widget.GetSize().height / 2), after);
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(data.file(name)); }

    // Until none of the files is left, at most a second.
    bool eventuallyGone(const Lines& names) const
    {
        // The files may still be there when the list is already saved, so they are looked for up
        // to 100 times, 10 ms apart. No frames run meanwhile: the deletion has to finish without
        // them.
        for (int i = 0; i < 100; ++i)
        {
            bool any = false;
            for (const std::string& name : names)
            {
                any = any || exists(name);
            }
            if (!any)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static zq::Settings storedSettings()
    {
        // A fresh object, so that what it holds comes from the stored settings and not from the
        // running game.
        zq::Settings settings;
        zq::SettingsUtils::Load(settings);
        return settings;
    }

    // The centre of tile k of the first page.
    static int tileX(int k) { return 224 + 192 * (k % 4); }
    // Good for k from 0 to 7. Tile 6 is in the third column of the second row: x = 224 + 192 * 2 =
    // 608 and y = 278 + 250 = 528.
    static int tileY(int k) { return 278 + 250 * (k / 4); }

    UI::MyContraptionsScene* browser = nullptr;
};

TEST_F(MyContraptionsSceneTest, TheNewLevelTileFollowsTheLevelsOnPagesOfEight)
{
    open();
    // The new-level tile needs a place too: 7 levels and the tile fill one page of eight, 8 levels
    // push it onto a second. The last case follows the full list on purpose, so that the browser
    // also has to shrink from twelve pages to one.
    const struct
    {
        int levels;
        int pages;
    } cases[] = {{0, 1}, {7, 1}, {8, 2}, {95, 12}, {96, 12}, {1, 1}};
    for (const auto& c : cases)
    {
        storeOwnLevels(data, c.levels);
        view().Refresh();
        EXPECT_EQ(state->location.levelCount, c.levels) << "the game state holds the list";
        screentest::ExpectTilesOfList(view().GetTiles(), c.levels, LevelSelectorButton::ButtonOwnLevel,
                                      c.pages);
    }
    EXPECT_EQ(view().GetTile(0).GetThumbnailName(), "Sandbox/level0_175.jpg");
    // The label shows the title of the level, not the name "level0" that the list holds.
    EXPECT_EQ(std::string(view().GetTile(0).GetLabelName().GetText().c_str()), "LEVEL_CLASSROOM_BANK_SHOT");
}

TEST_F(MyContraptionsSceneTest, TheButtonsAndTilesLieWhereTheLayoutPutsThem)
{
    open();
    const struct
    {
        const char* what;
        const UI::View& widget;
        float x;
        float y;
    } cases[] = {
        {"ButtonBack", view().GetBackButton(), 60, 60},
        {"ButtonAdd", view().GetAddButton(), 964, 60},
        {"ButtonTrash", view().GetTiles().GetTrash(), 964, 160},
    };
    // The expected values are the middles of the buttons, which other tests in this file tap by
    // the same numbers.
    for (const auto& c : cases)
    {
        const UIPoint at = c.widget.GetGlobalPosition();
        EXPECT_NEAR(at.x + c.widget.GetSize().width / 2, c.x, 8) << c.what;
        EXPECT_NEAR(at.y + c.widget.GetSize().height / 2, c.y, 8) << c.what;
    }
    for (int k = 0; k < 8; ++k)
    {
        // The frame is relative to the page and not to the screen; on the first page both give the
        // same middle, which the taps rely on.
        const UIRect frame = view().GetTile(k).GetFrame();
        EXPECT_NEAR(frame.x + frame.width / 2, tileX(k), 1) << k;
        EXPECT_NEAR(frame.y + frame.height / 2, tileY(k), 1) << k;
    }
    // Tile 9: second page, second column, first row.
    EXPECT_EQ(view().GetTile(9).GetPosition().x, 128.0f + 192.0f + 1024.0f);
    EXPECT_EQ(view().GetTile(9).GetPosition().y, 153.0f);
    EXPECT_EQ(view().GetTile(9).GetViewName(), "Button_9");
    EXPECT_EQ(view().GetName(), "MyContraptionsView");
}

TEST_F(MyContraptionsSceneTest, AFullStoreShowsItsDialogInsteadOfANewLevelAndStillLogsTheWish)
{
    // 96 is the most the list takes, so there is no room for one more level.
    storeOwnLevels(data, 96);
    open();
    // The add button. The wish is logged before or despite the refusal, so the event is expected
    // although no scene is pushed.
    tap(964, 60);
    EXPECT_TRUE(view().GetErrorLevelStorageFull().IsVisible());
    EXPECT_EQ(stack(), (Lines{"ChapterSelectionScene", "MyContraptionsScene"})) << "no level is made";
    EXPECT_EQ(test::hostLog("FlurryAgent.onEvent"), Lines{"FlurryAgent.onEvent Create New Level {}"});
    EXPECT_EQ(sandboxList().size(), 96u);

    tapCentreOf(view().GetErrorLevelStorageFull().GetConfirmButton());
    EXPECT_FALSE(view().GetErrorLevelStorageFull().IsVisible());
}

TEST_F(MyContraptionsSceneTest, ALevelWhoseFileVanishedLeavesTheSavedListAndKeepsItsOtherFiles)
{
    storeOwnLevels(data, 3);
    // Removed before the browser opens, so its first reading of the list has to notice the gap.
    std::filesystem::remove(data.file("Sandbox/level1.plist"));
    open();
    EXPECT_EQ(sandboxList(), (Lines{"level0", "level2"}));
    EXPECT_EQ(view().GetTile(1).GetType(), LevelSelectorButton::ButtonOwnLevel);
    // level2 moved from place 1 + 1 to place 1 and took its own picture along.
    EXPECT_EQ(view().GetTile(1).GetThumbnailName(), "Sandbox/level2_175.jpg");
    EXPECT_EQ(view().GetTile(2).GetType(), LevelSelectorButton::ButtonEmptyFrame);
    EXPECT_FALSE(view().GetTile(3).IsVisible());
    EXPECT_TRUE(exists("Sandbox/level1_175.jpg"));
    EXPECT_TRUE(exists("Sandbox/level1_solution.plist"));

    // Two gone at once, the last one among them.
    storeOwnLevels(data, 4);
    // Dropping the first level shifts the others down while the list is still being checked, and
    // the last one then sits at a new index; both have to be found in the same pass.
    std::filesystem::remove(data.file("Sandbox/level0.plist"));
    std::filesystem::remove(data.file("Sandbox/level3.plist"));
    coverAndShow();
    EXPECT_EQ(sandboxList(), (Lines{"level1", "level2"}));
    EXPECT_EQ(view().GetTile(2).GetType(), LevelSelectorButton::ButtonEmptyFrame);
}

TEST_F(MyContraptionsSceneTest, TheLegalNoticeShowsUntilConfirmedAndOnlyForThatProfile)
{
    // Takes back what SetUp confirmed.
    legalConfirmed(false);
    open();
    EXPECT_TRUE(view().GetLegalTextDialog().IsVisible());
    coverAndShow();
    EXPECT_TRUE(view().GetLegalTextDialog().IsVisible()) << "at every showing until confirmed";

    tapCentreOf(view().GetLegalTextDialog().GetConfirmButton());
    EXPECT_FALSE(view().GetLegalTextDialog().IsVisible());
    // Confirming also stores the settings, and only the active profile's flag changes.
    EXPECT_TRUE(storedSettings().profiles[0].legalMyLevelsShown);
    EXPECT_FALSE(storedSettings().profiles[1].legalMyLevelsShown);
    coverAndShow();
    EXPECT_FALSE(view().GetLegalTextDialog().IsVisible());

    // Switched in memory; the browser looks at the active profile when it is shown the next time.
    state->settings.activeProfile = 1;
    coverAndShow();
    EXPECT_TRUE(view().GetLegalTextDialog().IsVisible()) << "another profile confirms for itself";
}

TEST_F(MyContraptionsSceneTest, DeletingModeRemovesAPressedLevelWithItsThumbnailAndSolution)
{
    storeOwnLevels(data, 8);
    open();
    // Eight levels and the new-level tile make nine, one more than a page holds.
    ASSERT_EQ(view().GetTiles().GetPages().GetPageCount(), 2);
    // The trash button switches deleting mode on.
    tap(964, 160);
    ASSERT_TRUE(view().GetTiles().IsDeleting());
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(view().GetTile(i).GetTrash().IsVisible(), i < 8)
            << "no trash can on the new-level tile, " << i;
    }

    tap(tileX(2), tileY(2));
    EXPECT_EQ(stack(), (Lines{"ChapterSelectionScene", "MyContraptionsScene"}))
        << "no confirmation, no editor";
    EXPECT_TRUE(view().GetTiles().IsDeleting()) << "several levels can be deleted in a row";
    EXPECT_TRUE(view().GetTile(0).GetTrash().IsVisible());
    EXPECT_EQ(sandboxList(), (Lines{"level0", "level1", "level3", "level4", "level5", "level6", "level7"}));
    // Seven levels and the new-level tile make exactly eight.
    EXPECT_EQ(view().GetTiles().GetPages().GetPageCount(), 1) << "the second page went";
    EXPECT_EQ(view().GetTile(7).GetType(), LevelSelectorButton::ButtonEmptyFrame)
        << "the new-level tile moved to the last place of the first page";
    EXPECT_FALSE(view().GetTile(8).IsVisible());
    EXPECT_TRUE(
        eventuallyGone({"Sandbox/level2.plist", "Sandbox/level2_175.jpg", "Sandbox/level2_solution.plist"}));
    // level3 has moved into the place of the deleted level, so a deletion that looked up the name
    // by index after the shift would take these files instead.
    for (const char* kept :
         {"Sandbox/level3.plist", "Sandbox/level3_175.jpg", "Sandbox/level3_solution.plist"})
    {
        EXPECT_TRUE(exists(kept)) << kept;
    }

    // The new-level tile keeps its meaning in deleting mode; the next showing ends deleting mode.
    test::clearHostLog();
    // Pressed through its id, without a touch. No frame runs before the checks, so the loading
    // scene must be told its task at the press itself.
    view().ButtonPressed(view().GetTile(7).GetID());
    EXPECT_EQ(test::hostLog("FlurryAgent.onEvent"), Lines{"FlurryAgent.onEvent Create New Level {}"});
    auto* const loading =
        dynamic_cast<UI::LevelLoadingScene*>(UI::SceneManager::Instance()->GetScene("LevelLoadingScene"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->GetLoadingLocation(), UI::LevelLoadingScene::LoadingNewOwnLevel);
    // Asking for a new level does not yet add it to the list.
    EXPECT_EQ(sandboxList().size(), 7u);
}

TEST_F(MyContraptionsSceneTest, ASecondPressBeforeTheLoadingSceneTookOverPushesNothing)
{
    storeOwnLevels(data, 2);
    open();
    // Makes sure that the picture was loaded at all; otherwise finding no sprite at the end would
    // prove nothing.
    ASSERT_NE(UI::ResourceProxy::Instance()->GetSprite("Sandbox/level1_175.jpg"), nullptr);
    // Three presses without a frame between them, so the loading scene is not on top yet when the
    // second and third arrive. Only the first may count, or the later ones would change which
    // level is opened.
    view().ButtonPressed(view().GetTile(1).GetID());
    view().ButtonPressed(view().GetTile(0).GetID());
    view().ButtonPressed(view().GetAddButton().GetID());
    ASSERT_TRUE(framesUntilStackOf(3));
    auto* const loading =
        dynamic_cast<UI::LevelLoadingScene*>(UI::SceneManager::Instance()->GetScene("LevelLoadingScene"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(stack(), (Lines{"ChapterSelectionScene", "MyContraptionsScene", "LevelLoadingScene"}));
    EXPECT_EQ(loading->GetLoadingLocation(), UI::LevelLoadingScene::LoadingOwnLevel)
        << "the first press holds";
    EXPECT_EQ(loading->GetLevelIndex(), 1);
    // The path has no ending, only the folder and the level's name.
    EXPECT_EQ(loading->GetFilePath(), "Sandbox/level1");
    EXPECT_EQ(view().GetTile(1).GetThumbnailName(), LevelSelectorButton::DefaultThumbnail)
        << "the thumbnails go before a level opens";
    EXPECT_EQ(UI::ResourceProxy::Instance()->GetSprite("Sandbox/level1_175.jpg"), nullptr);
}

TEST_F(MyContraptionsSceneTest, TheBackKeyAnswersTheDialogFirstAndThenLeaves)
{
    // The notice and a full store together: the notice must go first, without the key also closing
    // the browser.
    legalConfirmed(false);
    storeOwnLevels(data, 96);
    open();
    ASSERT_TRUE(view().GetLegalTextDialog().IsVisible());
    key(framework::App::KEY_BACK, 10);
    EXPECT_FALSE(view().GetLegalTextDialog().IsVisible());
    EXPECT_TRUE(storedSettings().profiles[0].legalMyLevelsShown) << "the back key confirms the notice";
    EXPECT_EQ(stack(), (Lines{"ChapterSelectionScene", "MyContraptionsScene"}));

    // Both dialogs are shown directly, as only the handling of the key matters here. The stack is
    // checked after each one, because a key that reached the browser too would close it.
    const struct
    {
        const char* what;
        UI::MessageDialog& dialog;
    } cases[] = {{"storage full", view().GetErrorLevelStorageFull()},
                 {"parsing error", view().GetErrorParsingLevel()}};
    for (const auto& c : cases)
    {
        c.dialog.Show();
        key(framework::App::KEY_BACK, 10);
        EXPECT_FALSE(c.dialog.IsVisible()) << c.what;
        EXPECT_EQ(stack(), (Lines{"ChapterSelectionScene", "MyContraptionsScene"})) << c.what;
    }

    key(framework::App::KEY_BACK, 40);
    EXPECT_EQ(stack(), Lines{"ChapterSelectionScene"}) << "without a dialog the browser goes";
    // The browser is opened again to compare the key with the button at its upper left.
    UI::SceneManager::Instance()->PushScene("MyContraptionsScene");
    frames(30);
    tap(60, 60, 40);
    EXPECT_EQ(stack(), Lines{"ChapterSelectionScene"}) << "as with the back button";
}

TEST_F(MyContraptionsSceneTest, AParsingErrorShownWhileCoveredWaitsForTheBrowserAndItsConfirmation)
{
    open();
    UI::SceneManager::Instance()->PushScene("LevelSelectionScene");
    frames(30);
    // The browser is not on top at this moment, so it has to remember the error until it is shown.
    browser->ShowParsingError();
    UI::SceneManager::Instance()->PopScene();
    frames(30);
    EXPECT_TRUE(view().GetErrorParsingLevel().IsVisible());
    tapCentreOf(view().GetErrorParsingLevel().GetConfirmButton());
    EXPECT_FALSE(view().GetErrorParsingLevel().IsVisible());
    coverAndShow();
    EXPECT_FALSE(view().GetErrorParsingLevel().IsVisible()) << "confirmed once is enough";
}

TEST_F(MyContraptionsSceneTest, TheBrowserDrawsItsTilesAndTheNoticeOverThem)
{
    storeOwnLevels(data, 3);
    legalConfirmed(false);
    open();
    frames(1);
    // Only differences between pixels are checked, so the test depends on no exact colour of the
    // art.
    const test::GlesContext::Rgba noticed = at(tileX(1), tileY(1));
    tapCentreOf(view().GetLegalTextDialog().GetConfirmButton());
    frames(1);
    const test::GlesContext::Rgba thumbnail = at(tileX(1), tileY(1));
    EXPECT_NE(noticed, thumbnail) << "the notice covers the tiles";
    tap(964, 160);
    frames(1);
    // The place is kept while the can is visible, so that the same pixel can be read again once
    // deleting mode is off.
    const UIPoint trash = view().GetTile(0).GetTrash().GetGlobalPosition();
    const UISize size = view().GetTile(0).GetTrash().GetSize();
    const test::GlesContext::Rgba can =
        at(static_cast<int>(trash.x + size.width / 2), static_cast<int>(trash.y + size.height / 2));
    tap(964, 160);
    frames(1);
    EXPECT_NE(can,
              at(static_cast<int>(trash.x + size.width / 2), static_cast<int>(trash.y + size.height / 2)))
        << "the trash can shows only in deleting mode";
}

// The road from the browser into the editor, with the loading scene and the game's art between.
class MyContraptionsRoadTest : public screentest::ScreenFixture
{
protected:
    void SetUp() override
    {
        // ScreenFixture is the base here and not the menu fixture, so the resources and the two
        // scenes are set up by hand.
        ScreenFixture::SetUp();
        proxy->Load(UI::ResourceProxy::LOAD_COMMON);
        proxy->Load(UI::ResourceProxy::LOAD_MENUS);
        for (UI::Scene* const scene :
             std::initializer_list<UI::Scene*>{new UI::LevelLoadingScene(), new UI::MyContraptionsScene()})
        {
            scene->Init(context.ptr(), &audio);
            UI::SceneManager::Instance()->RegisterScene(*scene);
        }
        // The loop above knows the scenes only as UI::Scene, so the browser is looked up by its
        // name.
        browser = dynamic_cast<UI::MyContraptionsScene*>(
            UI::SceneManager::Instance()->GetScene("MyContraptionsScene"));
        // Without this the notice would be open when the browser arrives.
        state->settings.profiles[0].legalMyLevelsShown = true;
    }

    UI::MyContraptionsView& view() { return browser->GetBrowserView(); }

    // The button pressed on the arrived browser, then frames until the editor is on top, at most 3 s.
    bool pressIntoTheEditor(const UI::View& button)
    {
        UI::SceneManager& manager = *UI::SceneManager::Instance();
        manager.SetRootScene("MyContraptionsScene");
        frames(30);
        // Reading the events also empties them; the result is dropped so that a test finds only
        // those that follow the press.
        events();
        // The button is held by reference and its id is read only now, after the browser has
        // arrived and set up its tiles.
        view().ButtonPressed(button.GetID());
        for (int i = 0; i < 180 && stack().back() != "SandboxScene"; ++i)
        {
            frames(1);
        }
        // The editor is already on top here; the further frames let the change of scenes finish,
        // after which the loading scene must be gone from the stack.
        frames(30);
        return stack() == Lines{"MyContraptionsScene", "SandboxScene"};
    }

    UI::MyContraptionsScene* browser = nullptr;
};

TEST_F(MyContraptionsRoadTest, ALevelTileOpensItsLevelInTheEditor)
{
    storeOwnLevels(data, 2);
    ASSERT_TRUE(pressIntoTheEditor(view().GetTile(1)));
    EXPECT_EQ(controller->getMode(), GameMode::SandboxEdit);
    // The index is the level's place in the list, the same as that of its tile.
    EXPECT_EQ(state->levelInfo.levelIndex, 1);
    EXPECT_STREQ(state->location.levels[1], "level1") << "the editor saves into the browser's list";
    EXPECT_GT(state->world.physicsObjects.count, 0) << "the level's world";
}

TEST_F(MyContraptionsRoadTest, TheNewLevelTileAndTheAddButtonCreateALevelThatTheBrowserThenLists)
{
    storeOwnLevels(data, 1);
    // With one level stored, tile 1 is the new-level tile.
    ASSERT_TRUE(pressIntoTheEditor(view().GetTile(1)));
    EXPECT_EQ(events(), Lines{"Create New Level {}"});
    EXPECT_EQ(state->levelInfo.levelIndex, 1);
    // The level is in the saved list as soon as the editor is open, before anything was built or
    // saved there.
    const Lines made = sandboxList();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0], "level0");

    // Back from the editor saves the new level, which the browser shows when it is back on top.
    auto* const editor =
        dynamic_cast<UI::SandboxScene*>(UI::SceneManager::Instance()->GetScene("SandboxScene"));
    ASSERT_NE(editor, nullptr);
    // Leaves the editor by its back button; the loop then waits for the browser to be alone on the
    // stack, at most 180 frames.
    editor->GetSandboxView().ButtonPressed(editor->GetSandboxView().GetBackButton().GetID());
    for (int i = 0; i < 180 && stack() != Lines{"MyContraptionsScene"}; ++i)
    {
        frames(1);
        UI::SceneManager::Instance()->Draw();
    }
    ASSERT_EQ(stack(), Lines{"MyContraptionsScene"});
    frames(30);
    EXPECT_EQ(view().GetTile(1).GetType(), LevelSelectorButton::ButtonOwnLevel);
    // The new-level tile moved on by one place, to 2.
    EXPECT_EQ(view().GetTile(2).GetType(), LevelSelectorButton::ButtonEmptyFrame);

    // The same road by the add button: two levels are stored by now, so the new one gets index 2.
    ASSERT_TRUE(pressIntoTheEditor(view().GetAddButton()));
    EXPECT_EQ(events(), Lines{"Create New Level {}"});
    EXPECT_EQ(state->levelInfo.levelIndex, 2);
    EXPECT_EQ(sandboxList().size(), 3u);
}

TEST_F(MyContraptionsRoadTest, ALevelThatCannotBeLoadedBringsTheBrowserBackWithItsError)
{
    storeOwnLevels(data, 1);
    UI::SceneManager::Instance()->SetRootScene("MyContraptionsScene");
    frames(30);
    // Unreadable once the tile was set up.
    data.write("Sandbox/level0.plist", "not a level");
    // The solution is spoiled as well, so that neither file of the level can be read.
    data.write("Sandbox/level0_solution.plist", "not a level");
    view().ButtonPressed(view().GetTile(0).GetID());
    for (int i = 0; i < 180 && stack() != Lines{"MyContraptionsScene"}; ++i)
    {
        frames(1);
    }
    frames(30);
    EXPECT_EQ(stack(), Lines{"MyContraptionsScene"});
    EXPECT_TRUE(view().GetErrorParsingLevel().IsVisible());
    // A press makes the browser deaf to further ones until the next scene takes over. Coming back
    // with an error must end that, or the player would be stuck.
    EXPECT_TRUE(view().IsInteractable());
    EXPECT_TRUE(sandboxList().empty()) << "the refresh as the browser came back dropped the unreadable level";
}

} // namespace

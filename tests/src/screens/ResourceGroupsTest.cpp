/*
 * Loads and releases resource groups through the proxy and checks what each step leaves behind:
 * the loader calls in the recorder, the sheets still held and the scenes in the scene manager.
 * Taking the recorder's calls also empties it, so an expectation covers what happened since the
 * last take, and a full list fixes the order as well. Scenes outlive their group: a release leaves
 * them registered but uninitialised, and the next load initialises the same object again. Static
 * screen parameters steer some loads, so they have to be set before the load that reads them.
 */
#include "screens/ResourceGroups.h"

#include "ScreenFixture.h"
#include "game/IFont.h"
#include "game/Resources.h"
#include "screens/editor/SandboxScene.h"
#include "screens/game/GameScene.h"
#include "screens/menus/ChapterSelectionScene.h"
#include "screens/menus/ComicScene.h"
#include "screens/menus/CreditsScene.h"
#include "screens/menus/MainMenuScene.h"
#include "shell/GameParams.h"
#include "ui/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using UI::ResourceProxy;
using Calls = std::vector<std::string>;

// Group numbers are plain ints here so that tests can also pass raw ones, such as 5 for a comic or
// 99 for a number outside the table.
class ResourceGroupsTest : public screentest::ScreenFixture
{
protected:
    void load(int group) { proxy->Load(static_cast<ResourceProxy::LoadingGroup>(group)); }
    void unload(int group) { proxy->Unload(static_cast<ResourceProxy::LoadingGroup>(group)); }
    // Null when no scene of that name is registered.
    static UI::Scene* scene(const char* name) { return UI::SceneManager::Instance()->GetScene(name); }
};

// The whole list is compared, so the four settings have to be read before the seven fonts are
// made.
TEST_F(ResourceGroupsTest, TheCommonGroupReadsLayoutsTextsAndFontsOfTheAssetProfile)
{
    EXPECT_TRUE(proxy->GetDefaultFontName().length() == 0);
    load(ResourceProxy::LOAD_COMMON);
    EXPECT_EQ(recorder.take(),
              (Calls{"LoadSettings Fonts", "LoadSettings Dialogs", "LoadSettings LevelLoadingScene",
                     "LoadSettings ComicScene", "CreateBitmapFont FONT_1.dat", "CreateBitmapFont FONT_2.dat",
                     "CreateBitmapFont FONT_3.dat", "CreateBitmapFont FONT_3_OUTLINES.dat",
                     "CreateBitmapFont FONT_4.dat", "CreateBitmapFont FONT_4_OUTLINES.dat",
                     "CreateBitmapFont NUMBERFONT.dat"}));
    EXPECT_STREQ(proxy->GetDefaultFontName().c_str(), "FONT_3.dat");
    EXPECT_NE(proxy->GetSettings("LevelLoadingScene", "LevelLoadingView"), nullptr);
    EXPECT_NE(proxy->GetSettings("Fonts"), nullptr) << "from the asset profile's folder";
    // The default font's file name names no registry font (they go by base name): none is current.
    EXPECT_EQ(proxy->GetResources()->getFont(), nullptr);
    // The same font without its extension is found, so the null above comes from the name and not
    // from a font that failed to load.
    proxy->GetResources()->useFont("FONT_3");
    EXPECT_NE(proxy->GetResources()->getFont(), nullptr);

    unload(ResourceProxy::LOAD_COMMON);
    EXPECT_TRUE(recorder.take().empty()) << "the common group is never released";
}

TEST_F(ResourceGroupsTest, TheSplashGroupComesAndGoesWithItsTwoSheets)
{
    load(ResourceProxy::LOAD_SPLASH);
    EXPECT_EQ(recorder.take(), (Calls{"LoadSettings SplashScene", "CreateSpriteSheet SPLASH_SPLASH.dat",
                                      "CreateSpriteSheet MENU_BG.dat"}));
    EXPECT_TRUE(sheetLoaded("SPLASH_SPLASH.dat"));
    unload(ResourceProxy::LOAD_SPLASH);
    // Settings have no release call: the log holds the two sheets alone, in the order in which
    // they were loaded.
    EXPECT_EQ(recorder.take(),
              (Calls{"ReleaseSpriteSheet SPLASH_SPLASH.dat", "ReleaseSpriteSheet MENU_BG.dat"}));
    EXPECT_FALSE(sheetLoaded("SPLASH_SPLASH.dat"));
    EXPECT_FALSE(sheetLoaded("MENU_BG.dat"));
}

TEST_F(ResourceGroupsTest, TheMenusAreMadeOnceAndInitialisedAgainAfterTheirRelease)
{
    // The flag is static and decides whether a 17th asset is made, so it is fixed here instead of
    // relying on what ran before.
    zq::GameParams::LetterBox = false;
    load(ResourceProxy::LOAD_MENUS);
    EXPECT_EQ(recorder.take("Create").size(), 16u) << "no border sheet without letter-boxing";
    UI::Scene* const menu = scene("MainMenuScene");
    // A wrong or missing scene ends the test here, before the pointer is used below.
    ASSERT_NE(dynamic_cast<UI::MainMenuScene*>(menu), nullptr);
    ASSERT_NE(dynamic_cast<UI::CreditsScene*>(scene("CreditsScene")), nullptr);
    ASSERT_NE(dynamic_cast<UI::ChapterSelectionScene*>(scene("ChapterSelectionScene")), nullptr);
    EXPECT_TRUE(menu->IsInitialised());
    EXPECT_EQ(UI::SceneManager::Instance()->GetScene("LevelSelectionScene"), nullptr)
        << "start-up registers the level selection";

    load(ResourceProxy::LOAD_MENUS);
    EXPECT_EQ(scene("MainMenuScene"), menu) << "the registered scene is initialised again, not made anew";

    unload(ResourceProxy::LOAD_MENUS);
    // Loads are not counted: the group was loaded twice, yet one release is enough to take the
    // scenes down.
    EXPECT_FALSE(menu->IsInitialised());
    EXPECT_FALSE(scene("CreditsScene")->IsInitialised());
    EXPECT_EQ(scene("MainMenuScene"), menu) << "a released scene stays registered";
    const Calls released = recorder.take("Release");
    // Fewer than the 16 assets that a load makes, because the group leaves shared sheets in place;
    // two of them are checked below.
    EXPECT_EQ(released.size(), 10u);
    EXPECT_EQ(released.back(), "ReleaseCompoSpriteSet BOOKS_COMPOSPRITES.dat");
    EXPECT_FALSE(sheetLoaded("LOGO_LOGO.dat"));
    // Dialogs and tiles still draw in the game screens.
    EXPECT_TRUE(sheetLoaded("MENU_MENU_COMMON.dat"));
    EXPECT_TRUE(sheetLoaded("POP_UP_POP_UP.dat"));

    load(ResourceProxy::LOAD_MENUS);
    EXPECT_TRUE(menu->IsInitialised());
    EXPECT_EQ(scene("MainMenuScene"), menu);
}

TEST_F(ResourceGroupsTest, ALetterBoxedScreenLoadsTheBorder)
{
    zq::GameParams::LetterBox = true;
    load(ResourceProxy::LOAD_MENUS);
    // Put back before the assertions, since a failing ASSERT leaves the test at once and would
    // skip the reset.
    zq::GameParams::LetterBox = false;
    const Calls created = recorder.take("Create");
    ASSERT_EQ(created.size(), 17u);
    EXPECT_EQ(created.back(), "CreateSpriteSheet BORDER_BORDER.dat");
    EXPECT_TRUE(sheetLoaded("BORDER_BORDER.dat"));
}

TEST_F(ResourceGroupsTest, TheGameGroupLoadsTheLevelPlayAssetsOncePerStay)
{
    load(ResourceProxy::LOAD_GAME);
    EXPECT_EQ(groups->GetScratchBuffer().size(), 4718592);
    EXPECT_TRUE(groups->GetScratchAllocator().HasBuffer());
    EXPECT_EQ(resources.renderFrameBufferSlot, 1) << "the frame buffer beside the window's";
    EXPECT_EQ(resources.itemsPage.frames.count, 151);
    EXPECT_EQ(device.GetFrameBuffer(), 0) << "the window's frame buffer stays current";
    auto* const game = dynamic_cast<UI::GameScene*>(scene("GameScene"));
    auto* const sandbox = dynamic_cast<UI::SandboxScene*>(scene("SandboxScene"));
    ASSERT_NE(game, nullptr);
    ASSERT_NE(sandbox, nullptr);
    // Both scenes work on the one controller that the fixture owns, so play and editing act on the
    // same game.
    EXPECT_EQ(game->GetGame(), controller.get());
    EXPECT_EQ(sandbox->GetGame(), controller.get());
    EXPECT_EQ(recorder.take(),
              (Calls{"LoadSettings GameScene", "LoadSettings SandboxScene",
                     "CreateSpriteSheet MENU_MENU_INGAME.dat", "CreateSpriteSheet MENU_MENU_RESULTS.dat",
                     "CreateSpriteSheet MENU_EDITOR.dat", "CreateCompoSpriteSet MENU_COMPOSPRITES.dat"}));

    // A second load keeps the scratch memory and the assets: no second frame buffer.
    const unsigned char* const scratch = groups->GetScratchBuffer().begin();
    load(ResourceProxy::LOAD_GAME);
    // Three sheets and one compo sprite set: the art goes through the loader on each load, unlike
    // the scratch memory and the level-play assets.
    EXPECT_EQ(recorder.take("Create").size(), 4u) << "the art is asked for again";
    EXPECT_EQ(groups->GetScratchBuffer().begin(), scratch);
    EXPECT_EQ(resources.renderFrameBufferSlot, 1);
    // Slots 0 (the window) and 1 (the render target) are taken; a second render target would have
    // moved this to 3.
    EXPECT_EQ(device.GetIndexOfFirstAvailableFrameBuffer(), 2);

    unload(ResourceProxy::LOAD_GAME);
    EXPECT_EQ(resources.renderFrameBufferSlot, -1);
    EXPECT_EQ(resources.itemsPage.frames.count, 0);
    // The allocator has to let go of the buffer together with the release, or it would hand out
    // memory that is gone.
    EXPECT_FALSE(groups->GetScratchAllocator().HasBuffer());
    EXPECT_EQ(groups->GetScratchBuffer().size(), 0);
    // A size of 0 alone could leave the block reserved; a capacity of 0 shows that the memory was
    // really given back.
    EXPECT_EQ(groups->GetScratchBuffer().capacity(), 0);
    EXPECT_FALSE(game->IsInitialised());
    EXPECT_FALSE(sandbox->IsInitialised());
    EXPECT_EQ(recorder.take(),
              (Calls{"ReleaseSpriteSheet MENU_MENU_INGAME.dat", "ReleaseSpriteSheet MENU_MENU_RESULTS.dat",
                     "ReleaseSpriteSheet MENU_EDITOR.dat", "ReleaseCompoSpriteSet MENU_COMPOSPRITES.dat"}));

    // The next stay loads them afresh; the scenes keep their controller.
    load(ResourceProxy::LOAD_GAME);
    // Slot 1 again, so the release freed the frame buffer's place for the next stay.
    EXPECT_EQ(resources.renderFrameBufferSlot, 1);
    EXPECT_EQ(resources.itemsPage.frames.count, 151);
    EXPECT_EQ(groups->GetScratchBuffer().size(), 4718592);
    EXPECT_EQ(scene("GameScene"), game);
    EXPECT_TRUE(game->IsInitialised());
}

// The size has a floor: heights of 320 and 768 both give 4718592 bytes, which is 4.5 MiB. A height
// of 1536 gives 10485760 bytes, which is 10 MiB, or 9 MiB beside the extra mebibyte.
TEST_F(ResourceGroupsTest, TheScratchMemoryHoldsAScreenshotOfTheNativeScreenBesideAMebibyte)
{
    const struct
    {
        int height;
        int bytes;
    } cases[] = {{320, 4718592}, {768, 4718592}, {1536, 10485760}};
    for (const auto& c : cases)
    {
        // The load reads the height, so it is set first; the release at the end of each pass lets
        // the next load start without scratch memory.
        zq::GameParams::NativeScreenHeight = c.height;
        load(ResourceProxy::LOAD_GAME);
        EXPECT_EQ(groups->GetScratchBuffer().size(), c.bytes) << c.height;
        unload(ResourceProxy::LOAD_GAME);
    }
    // Reached even after a failing case, because EXPECT does not leave the test.
    zq::GameParams::NativeScreenHeight = 768;
}

TEST_F(ResourceGroupsTest, WithoutTheGamesObjectsTheGameGroupLoadsItsArtAndScenesOnly)
{
    // Only the state and the audio are lent, and this comes before the load, which has to cope
    // with the null entries.
    app->lendObjects({state.get(), nullptr, &audio, nullptr, nullptr, nullptr, nullptr});
    load(ResourceProxy::LOAD_GAME);
    EXPECT_EQ(groups->GetScratchBuffer().size(), 4718592);
    EXPECT_NE(scene("GameScene"), nullptr);
    EXPECT_TRUE(sheetLoaded("MENU_MENU_INGAME.dat"));
    // -1 means that there is no render target: the level-play assets were skipped, while the
    // scratch memory, art and scenes above were still made.
    EXPECT_EQ(resources.renderFrameBufferSlot, -1);
    unload(ResourceProxy::LOAD_GAME);
    EXPECT_FALSE(groups->GetScratchAllocator().HasBuffer());
}

TEST_F(ResourceGroupsTest, ComicGroupsShareOneSceneAndReleaseTheirOwnSheet)
{
    load(ResourceProxy::LOAD_COMIC_END_1);
    // The sheet is the only call in the log: the settings of ComicScene are read by the common
    // group.
    EXPECT_EQ(recorder.take(), (Calls{"CreateSpriteSheet COMIC_CH1_END.dat"}));
    UI::Scene* const comic = scene("ComicScene");
    ASSERT_NE(dynamic_cast<UI::ComicScene*>(comic), nullptr);
    EXPECT_TRUE(comic->IsInitialised());
    unload(ResourceProxy::LOAD_COMIC_END_1);
    EXPECT_EQ(recorder.take(), (Calls{"ReleaseSpriteSheet COMIC_CH1_END.dat"}));
    EXPECT_FALSE(sheetLoaded("COMIC_CH1_END.dat"));
    EXPECT_FALSE(comic->IsInitialised());

    // The comic groups except 9, which was loaded and released above. They share one sheet file,
    // and each load still asks the loader for it.
    for (const int group : {5, 6, 7, 8, 10, 11, 12})
    {
        load(group);
        EXPECT_EQ(recorder.take(), (Calls{"CreateSpriteSheet COMIC_CH1.dat"})) << group;
    }
    EXPECT_EQ(scene("ComicScene"), comic);
    // The combined release goes through all eight groups whether they are loaded or not: group 9
    // was released before, yet its sheet appears in the log again. The shared sheet is released
    // seven times, once for each of the other groups.
    unload(ResourceProxy::LOAD_ALL_COMICS);
    EXPECT_EQ(recorder.take(),
              (Calls{"ReleaseSpriteSheet COMIC_CH1.dat", "ReleaseSpriteSheet COMIC_CH1_END.dat",
                     "ReleaseSpriteSheet COMIC_CH1.dat", "ReleaseSpriteSheet COMIC_CH1.dat",
                     "ReleaseSpriteSheet COMIC_CH1.dat", "ReleaseSpriteSheet COMIC_CH1.dat",
                     "ReleaseSpriteSheet COMIC_CH1.dat", "ReleaseSpriteSheet COMIC_CH1.dat"}))
        << "groups 5, 9, 6, 10, 7, 11, 8 and 12; only the first chapter's closing comic has its own sheet";
    EXPECT_FALSE(sheetLoaded("COMIC_CH1.dat"));
}

TEST_F(ResourceGroupsTest, GroupsOutsideTheTableOnlyMakeTheDefaultFontCurrent)
{
    // Before the common group the default font is empty and nothing becomes current.
    load(99);
    EXPECT_EQ(proxy->GetResources()->getFont(), nullptr);
    load(ResourceProxy::LOAD_COMMON);
    // Drops the calls of the common group, so that the empty log at the end speaks for the unknown
    // groups alone.
    recorder.take();
    proxy->GetResources()->useFont("FONT_1");
    // Given without ".dat", the form under which the registry knows its fonts, so this default can
    // really become current.
    proxy->SetDefaultFontName("FONT_4");
    for (const int group : {13, 99, -1})
    {
        // Each pass starts from another font; otherwise FONT_4 could be left over from the pass
        // before and prove nothing.
        proxy->GetResources()->useFont("FONT_1");
        load(group);
        EXPECT_STREQ(proxy->GetResources()->getFontName().c_str(), "FONT_4") << group;
    }
    unload(99);
    EXPECT_TRUE(recorder.take().empty());
}

} // namespace

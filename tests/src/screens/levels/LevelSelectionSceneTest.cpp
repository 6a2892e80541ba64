/*
 * Covers the chapter level selection: how many pages a chapter gets, which page opens, where the
 * tiles lie, when thumbnails are loaded and released, and what a press does. The scene reads the
 * shared game state, so tests change state->location and state->locationState first and then
 * either call Refresh() on the view or enter the scene. Refresh() is enough for pages and tiles,
 * while thumbnails and presses need the real entrance through the scene manager.
 */
#include "src/screens/MenuScreenFixture.h"

#include "lang/Format.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/levels/LevelSelectionScene.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

#include <cmath>
#include <cstring>

namespace
{

using UI::LevelSelectorButton;

// The tests work on the scene the menu fixture has registered, not on one of their own.
class LevelSelectionSceneTest : public screentest::MenuScreenFixture
{
protected:
    void SetUp() override
    {
        MenuScreenFixture::SetUp();
        levels = dynamic_cast<UI::LevelSelectionScene*>(
            UI::SceneManager::Instance()->GetScene("LevelSelectionScene"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(levels, nullptr);
        // The list is loaded before the progress, which is read against it. Tests that don't call
        // chapter() run on this first chapter and its real level names.
        zq::LocationInfoUtils::Load(state->location, 0);
        zq::LocationStateUtils::Load(state->locationState, state->location, 0);
    }

    UI::LevelSelectionView& view() { return levels->GetLevelSelectionView(); }

    // A chapter of n levels named "level{i}", the first open ones playable, the rest locked.
    void chapter(int n, int open)
    {
        // Both records are replaced as a whole, so nothing of an earlier chapter remains past the
        // new count when one test builds several.
        state->location = zq::LocationInfo();
        state->location.index = 1;
        state->location.levelCount = n;
        state->locationState = zq::LocationState();
        for (int i = 0; i < n; ++i)
        {
            std::snprintf(state->location.levels[i], zq::LocationInfo::LevelNameBytes, "level%d", i);
            state->locationState.levels[i].status =
                i < open ? zq::LocationState::Playable : zq::LocationState::Locked;
        }
    }

    // Both ends are included, and a range whose end is below its start changes nothing, so
    // played(0, -1) stands for nothing played. It overwrites the status, so a locked level in the
    // range becomes completed with one star.
    void played(int from, int to)
    {
        for (int i = from; i <= to; ++i)
        {
            state->locationState.levels[i].status = zq::LocationState::Completed + 1;
            state->locationState.levels[i].played = true;
        }
    }

    // The main menu below the level selection, which has fully arrived.
    void enter()
    {
        UI::SceneManager::Instance()->SetRootScene("MainMenuScene");
        frames(30);
        UI::SceneManager::Instance()->PushScene("LevelSelectionScene");
        frames(60);
    }

    // Asks the resource proxy and not the view, so it tells whether the sprite is really in
    // memory, whatever name a tile carries.
    static bool held(const char* sprite)
    {
        return UI::ResourceProxy::Instance()->GetSprite(sprite) != nullptr;
    }

    UI::LevelSelectionScene* levels = nullptr;
};

// The page count is the level count divided by 8 and rounded up, but at least 1: 9 levels give 2
// pages, 0 give 1 and 96 give 12. The panel is as wide as its pages side by side, so 12 pages make
// 12288.
TEST_F(LevelSelectionSceneTest, EightLevelsMakeAPageAndEveryFurtherEightAnotherWithAtLeastOne)
{
    for (const auto& [count, pages] : {std::pair<int, int>{8, 1}, {9, 2}, {0, 1}, {96, 12}})
    {
        chapter(count, count);
        view().Refresh();
        EXPECT_EQ(view().GetPages().GetPageCount(), pages) << count;
        EXPECT_EQ(view().GetPanel().GetContentSize().width, 1024.0f * pages) << count;
        for (int i = 0; i < UI::LevelSelectionView::TileCount; ++i)
        {
            // Tiles past the last level must be hidden and dead to touch, also when the chapter
            // before had more levels, as with 0 after 9.
            ASSERT_EQ(view().GetTile(i).IsVisible(), i < count) << count << " levels, tile " << i;
            ASSERT_EQ(view().GetTile(i).IsInteractable(), i < count) << count << " levels, tile " << i;
        }
    }
}

// The page is the chosen level's index divided by 8. An open level not yet played comes first, so
// 10 gives page 1; with none open, the last one played decides, so 9 also gives page 1 and 23
// gives page 2.
TEST_F(LevelSelectionSceneTest, OpensAtTheLevelToPlayNextOrAtTheLevelPlayedLast)
{
    struct Case
    {
        const char* what;
        int lastPlayed;
        int open;
        int page;
    };
    const Case cases[] = {{"nothing played", -1, 1, 0},
                          {"0 to 9 played, 10 open", 9, 11, 1},
                          {"0 to 9 played, 10 locked", 9, 10, 1},
                          {"every level played", 23, 24, 2}};
    for (const Case& c : cases)
    {
        chapter(24, c.open);
        played(0, c.lastPlayed);
        view().Refresh();
        EXPECT_EQ(view().GetPanel().GetActivePage(), c.page) << c.what;
    }

    // Coming back from level 3, with later levels opened meanwhile, then the next visit by the rule.
    chapter(24, 24);
    // By the usual rule level 20 is next, on page 2. The returning flag overrides that with the
    // page of currentLevel, 3 / 8 = 0. Refresh() clears the flag, so the second call goes back to
    // page 2.
    played(0, 19);
    state->locationState.currentLevel = 3;
    view().SetReturningFromGame(true);
    view().Refresh();
    EXPECT_EQ(view().GetPanel().GetActivePage(), 0);
    EXPECT_FALSE(view().IsReturningFromGame());
    view().Refresh();
    EXPECT_EQ(view().GetPanel().GetActivePage(), 2);
    // With no current level, a return opens the first page and does not fall back to the usual
    // rule, which would give page 2.
    state->locationState.currentLevel = -1;
    view().SetReturningFromGame(true);
    view().Refresh();
    EXPECT_EQ(view().GetPanel().GetActivePage(), 0);
}

TEST_F(LevelSelectionSceneTest, TilesLieOnTheSharedGridOnePageAScreenWidthApart)
{
    // The percentages come to a left edge of 128, a top of 153 and a column width of 192. Tile 9
    // is column 1 of the second page, so its x is 128 + 192 + 1024 = 1344. Positions are cut to
    // whole pixels, and so are the expected values.
    const float x0 = 1024 * 0.01f * 12.5f;
    const float y0 = 768 * 0.01f * 19.921875f;
    const float cw = 1024 * 0.01f * 18.75f;
    EXPECT_EQ(view().GetTile(9).GetPosition().x, std::trunc(x0 + cw + 1024));
    EXPECT_EQ(view().GetTile(9).GetPosition().y, std::trunc(y0));
    EXPECT_EQ(view().GetTile(9).GetName(), "LevelSelectorButton");
    EXPECT_EQ(view().GetTile(9).GetViewName(), "Button_9");
    for (int k = 0; k < 8; ++k)
    {
        const UIRect frame = view().GetTile(k).GetFrame();
        EXPECT_NEAR(frame.x + frame.width / 2, 224 + 192 * (k % 4), 1) << k;
        EXPECT_NEAR(frame.y + frame.height / 2, 278 + 250 * (k / 4), 1) << k;
    }
}

TEST_F(LevelSelectionSceneTest, ThumbnailsLoadOneFrameAfterTheEntranceAndAreAllReleasedOnLeaving)
{
    played(0, 1);
    state->locationState.levels[2].status = zq::LocationState::Playable;
    UI::SceneManager::Instance()->SetRootScene("MainMenuScene");
    frames(30);
    UI::SceneManager::Instance()->PushScene("LevelSelectionScene");
    int frame = 0;
    // The sprite must be absent before each frame of the entrance, so that loading does not
    // disturb it. The limit of 120 frames keeps a scene that never becomes active from hanging the
    // test; the assertion after the loop then fails.
    while (levels->GetState() != UI::SCENE_ACTIVE && frame < 120)
    {
        EXPECT_FALSE(held("classroom_press_play")) << "frame " << frame;
        frames(1);
        ++frame;
    }
    ASSERT_EQ(levels->GetState(), UI::SCENE_ACTIVE);
    EXPECT_FALSE(held("classroom_press_play")) << "not in the frame the entrance ends";
    frames(1);
    for (const char* level : {"classroom_press_play", "classroom_bridge", "classroom_mind_the_gap"})
    {
        EXPECT_TRUE(held(level)) << level;
    }
    EXPECT_EQ(view().GetTile(2).GetThumbnailName(), "classroom_mind_the_gap");
    const int locked = 5;
    ASSERT_EQ(state->locationState.levels[locked].status, zq::LocationState::Locked);
    // A locked tile must not carry its level's name as thumbnail, so the picture of a level that
    // isn't open yet is not shown.
    EXPECT_NE(view().GetTile(locked).GetThumbnailName(), state->location.levels[locked]);

    // The locked tile's middle is the blue square.
    const test::GlesContext::Rgba blue = at(224 + 192, 278 + 250 - 65);
    EXPECT_NEAR(blue[0], 28, 3);
    EXPECT_NEAR(blue[1], 99, 3);
    EXPECT_NEAR(blue[2], 158, 3);

    frames(30);
    tap(60, 60);
    ASSERT_TRUE(framesUntilStackOf(1));
    for (const char* level : {"classroom_press_play", "classroom_bridge", "classroom_mind_the_gap"})
    {
        EXPECT_FALSE(held(level)) << level;
    }
}

// The locked tile is tried first, while the log is still empty, so the one event found at the end
// can only come from the open tile.
TEST_F(LevelSelectionSceneTest, APressedOpenTileStartsTheLoadingScreenWithItsLevelALockedOneDoesNothing)
{
    played(0, 0);
    enter();
    test::clearHostLog();
    tap(224 + 192 * 1, 278 + 250 * 1);
    EXPECT_EQ(stack(), (std::vector<std::string>{"MainMenuScene", "LevelSelectionScene"}))
        << "level 5 is locked";
    EXPECT_EQ(test::hostLog("FlurryAgent.onEvent"), std::vector<std::string>{});

    // The touch is sent by hand with two frames between press and release. Both carry the id 77,
    // which makes them the same finger.
    driver.TouchBegan({77, 224 + 192, 278});
    frames(2);
    driver.TouchEnded({77, 224 + 192, 278});
    ASSERT_TRUE(framesUntilStackOf(3));
    EXPECT_EQ(stack(),
              (std::vector<std::string>{"MainMenuScene", "LevelSelectionScene", "LevelLoadingScene"}));
    const auto* const loading =
        dynamic_cast<UI::LevelLoadingScene*>(UI::SceneManager::Instance()->GetScene("LevelLoadingScene"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->GetLoadingLocation(), UI::LevelLoadingScene::LoadingChapterLevel);
    EXPECT_EQ(loading->GetLevelIndex(), 1);
    // Starting a level sets the flag that Refresh() uses up on the way back, so the browser opens
    // at the level just played.
    EXPECT_TRUE(view().IsReturningFromGame());
    EXPECT_EQ(test::hostLog("FlurryAgent.onEvent"),
              std::vector<std::string>{"FlurryAgent.onEvent Choose Chapter Level {Customer_ID=androidmarket, "
                                       "LevelID=0001classroom_bridge}"});
}

} // namespace

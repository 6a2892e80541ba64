/*
 * Runs the tutorial's hand scripts without drawing anything. Start chooses a script from the
 * location, the level and the toolbox, and reserves hand slots in the visual state for the items
 * the hand will carry; Update steps through the script and writes those items to the slots; Stop
 * ends it and gives the slots back. The fixture therefore sets up sizes, level and toolbox before
 * Start. Most tests then run frames and watch the step index, the hand and the slots.
 */
#include "play/tutorial/TutorialUtils.h"

#include "play/tutorial/LinearPath.h"
#include "play/tutorial/TutorialScreen.h"
#include "play/tutorial/TutorialScripts.h"
#include "play/tutorial/Waitstate.h"
#include "shell/GameParams.h"
#include "src/play/SetUpWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zq
{
namespace
{

// The in-game screen as the tutorial sees it: its Play button shown at a point, or not shown.
class InGameScreen : public TutorialScreen
{
public:
    // Creating one is enough for Start to find it: the tests never hand the object over, and it
    // counts only while it is alive.
    explicit InGameScreen(bool buttonShown, const Vec2& buttonCentre = {0.0f, 0.0f})
        : shown(buttonShown), centre(buttonCentre)
    {
    }

    // Leaves found untouched when no button is shown, so a caller must look at the result first.
    bool FindPlayButtonCentre(Vec2& found) const override
    {
        if (shown)
        {
            found = centre;
        }
        return shown;
    }

private:
    const bool shown;
    const Vec2 centre;
};

// A game state in the first location on a 480 x 320 screen with the toolbox's sprite sizes of a level,
// and no in-game screen.
class TutorialTest : public ::testing::Test
{
protected:
    TutorialTest() : game(new GameState())
    {
        // Comes first because the slots that Level builds take their sizes from these settings.
        SetUpWorld::SetScreenAndToolboxSizes(480, 320);
        game->location.index = 0;
        game->world.toolbox.positionX = 900.0f;
        game->world.toolbox.positionY = 40.0f;
    }

    // Several tests end with a running script. Stopping one that is already inactive has no
    // effect, so this also suits the tests that call Stop themselves.
    ~TutorialTest() override { TutorialUtils::Stop(game->tutorialState, *game); }

    // Appends to the toolbox and does not clear it, so a second call in one test adds to the first
    // one's slots. It does not start the script.
    void Level(int index, std::initializer_list<std::pair<ItemType::Enum, int>> slots)
    {
        game->levelInfo.levelIndex = index;
        Toolbox& toolbox = game->world.toolbox;
        for (const auto& [type, count] : slots)
        {
            toolbox.slots[toolbox.slotCount++] = ToolboxSlot(type, toolbox.getPaddingAroundItems(), count);
        }
    }

    void Frame(float dt) { TutorialUtils::Update(dt, tutorial(), GameScreenState::Enum(), *game, queue); }

    // Frames until the script wraps; the number of frames run.
    int RunToWrap(float dt)
    {
        // At the end of a script the step index equals the number of steps for one frame, and the
        // next frame starts over. The loop runs a frame before it looks, so it can also be called
        // in that state. The cap ends the loop if the script never gets there.
        int frames = 0;
        do
        {
            Frame(dt);
            ++frames;
        } while (tutorial().stepIndex != tutorial().states.size() && frames < 100000);
        return frames;
    }

    TutorialState& tutorial() { return game->tutorialState; }

    std::unique_ptr<GameState> game;
    ActionQueue queue;
};

TEST_F(TutorialTest, RunsInTheFirstLocationOnLevelZeroOrWithItemsInTheToolbox)
{
    Level(0, {});
    EXPECT_TRUE(tutorial_should_run(*game)) << "level 0 with an empty toolbox";
    game->levelInfo.levelIndex = 1;
    EXPECT_FALSE(tutorial_should_run(*game)) << "level 1 with an empty toolbox";
    // Start asks the same question itself: when the tutorial should not run, it leaves the state
    // inactive.
    TutorialUtils::Start(tutorial(), *game);
    EXPECT_FALSE(tutorial().active);
    Level(1, {{ItemType::Shelf, 1}});
    EXPECT_TRUE(tutorial_should_run(*game));
    game->location.index = 1;
    EXPECT_FALSE(tutorial_should_run(*game));
    TutorialUtils::Start(tutorial(), *game);
    EXPECT_FALSE(tutorial().active);
}

TEST_F(TutorialTest, LevelZeroTapsThePlayButtonOfTheInGameScreen)
{
    Level(0, {});
    TutorialUtils::Start(tutorial(), *game);
    EXPECT_FALSE(tutorial().active) << "no in-game screen, no script";
    {
        const InGameScreen withoutButton(false);
        TutorialUtils::Start(tutorial(), *game);
        EXPECT_FALSE(tutorial().active) << "no Play button, no script";
    }

    // The button's centre is in screen pixels, while the hand moves in world coordinates, hence
    // the conversion before comparing.
    const Vec2 centre = {440.0f, GameParams::NativeScreenHeight - 120.0f};
    const InGameScreen screen(true, centre);
    TutorialUtils::Start(tutorial(), *game);
    ASSERT_TRUE(tutorial().active);
    EXPECT_EQ(tutorial().states.size(), 12);
    // Nothing is carried in this script, so it reserves no hand slots.
    EXPECT_EQ(tutorial().handSlotCount, 0);
    RunToWrap(0.25f);
    const Vec2 expected = screenToWorld(centre);
    EXPECT_FLOAT_EQ(tutorial().hand.position.x, expected.x);
    EXPECT_FLOAT_EQ(tutorial().hand.position.y, expected.y);
    EXPECT_EQ(tutorial().hand.alpha, 0.0f) << "faded out by the last step";
    // Stopped here while the screen object still exists; the fixture's own Stop comes after it has
    // gone out of scope.
    TutorialUtils::Stop(tutorial(), *game);
}

TEST_F(TutorialTest, FetchScriptCarriesEachShelfToItsTarget)
{
    Level(3, {{ItemType::Shelf, 2}});
    TutorialUtils::Start(tutorial(), *game);
    ASSERT_TRUE(tutorial().active);
    EXPECT_EQ(tutorial().handSlotCount, 2);
    EXPECT_EQ(tutorial().firstHandSlot, 0);
    EXPECT_EQ(game->visualState.handSlotCount, 2);
    // Each drop ends with "drag nothing"; look at the carried items when the hand lets go.
    std::vector<Vec2> drops;
    int lastDrag = -1;
    for (int frame = 0; frame < 4000 && drops.size() < 2; ++frame)
    {
        Frame(0.05f);
        // A drop is the frame in which the drag index falls from an item to -1. The index of the
        // previous frame is needed to know which item it was.
        if (lastDrag >= 0 && tutorial().dragItemIndex < 0)
        {
            drops.push_back(tutorial().items[lastDrag].position);
            // The item's index serves directly as the slot's index only because the first reserved
            // slot is 0.
            const HandSlot& slot = game->visualState.handSlots[lastDrag];
            EXPECT_TRUE(slot.active);
            EXPECT_EQ(slot.kind, HandSlot::KindShelf);
            EXPECT_EQ(slot.alpha, 0.5f);
            // For the first drop at x 1.329 the slot holds 0.6645.
            EXPECT_FLOAT_EQ(slot.position.x, 0.5f * drops.back().x)
                << "halved, as the renderer applies it twice";
            EXPECT_FLOAT_EQ(slot.pivot.y, 0.5f * drops.back().y);
        }
        lastDrag = tutorial().dragItemIndex;
    }
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_NEAR(drops[0].x, 1.329f, 1e-5f);
    EXPECT_NEAR(drops[0].y, 0.335f, 1e-5f);
    EXPECT_NEAR(drops[1].x, 1.149f, 1e-5f);
    EXPECT_NEAR(drops[1].y, 1.077f, 1e-5f);
}

TEST_F(TutorialTest, WrapClearsTheCarriedItemsAndStopGivesTheSlotsBack)
{
    // Three slots are taken before the tutorial starts, so its single shelf gets index 3 and the
    // count rises to 4. Stop has to bring it back to 3 and leave the others alone.
    game->visualState.handSlotCount = 3;
    Level(2, {{ItemType::Shelf, 1}});
    TutorialUtils::Start(tutorial(), *game);
    EXPECT_EQ(tutorial().firstHandSlot, 3);
    EXPECT_EQ(game->visualState.handSlotCount, 4);
    RunToWrap(0.1f);
    EXPECT_FALSE(tutorial().items[0].visible);
    EXPECT_EQ(tutorial().items[0].type, 0);
    // The frame after the wrap already completes the first step, so the index is 1 and not 0.
    Frame(0.1f);
    EXPECT_EQ(tutorial().stepIndex, 1) << "the script starts over";
    EXPECT_FLOAT_EQ(tutorial().hand.position.x, 2.5575f);
    TutorialUtils::Stop(tutorial(), *game);
    EXPECT_FALSE(tutorial().active);
    EXPECT_EQ(tutorial().states.size(), 0);
    EXPECT_EQ(game->visualState.handSlotCount, 3);
    EXPECT_FALSE(game->visualState.handSlots[3].active);
    TutorialUtils::Stop(tutorial(), *game);
    EXPECT_EQ(game->visualState.handSlotCount, 3) << "stopping an inactive tutorial changes nothing";
}

TEST_F(TutorialTest, OnlyFreeHandSlotsAreReservedAndTheCountNeverDropsBelowZero)
{
    // 8 + 4 = 12 items want more slots than the visual state has, so the reservation is cut to
    // MaxHandSlots.
    Level(1, {{ItemType::Shelf, 8}, {ItemType::Book, 4}});
    // Both values are marks: the 7 in the last slot has to be overwritten, and the 2 in
    // handHighlightKind has to survive the whole run.
    game->visualState.handSlots[VisualWorldState::MaxHandSlots - 1].kind = 7;
    game->visualState.handHighlightKind = 2;
    TutorialUtils::Start(tutorial(), *game);
    EXPECT_EQ(tutorial().handSlotCount, VisualWorldState::MaxHandSlots);
    for (int frame = 0; frame < 2000; ++frame)
    {
        Frame(0.1f);
    }
    EXPECT_NE(game->visualState.handSlots[9].kind, 7) << "the last slot is written";
    EXPECT_EQ(game->visualState.handHighlightKind, 2) << "nothing past the last slot";
    // The count is lowered while the tutorial still holds its slots. Stop would take it below
    // zero, so it ends at 0.
    game->visualState.handSlotCount = 0;
    TutorialUtils::Stop(tutorial(), *game);
    EXPECT_EQ(game->visualState.handSlotCount, 0);

    game->visualState.handSlotCount = VisualWorldState::MaxHandSlots;
    TutorialUtils::Start(tutorial(), *game);
    EXPECT_TRUE(tutorial().active);
    EXPECT_EQ(tutorial().handSlotCount, 0) << "none free";
    // These frames have no expectation of their own; the script just has to run through without a
    // slot to write to.
    for (int frame = 0; frame < 100; ++frame)
    {
        Frame(0.1f);
    }
}

TEST_F(TutorialTest, RotateScriptTurnsTheItemToItsAngle)
{
    Level(6, {{ItemType::Shelf, 1}});
    TutorialUtils::Start(tutorial(), *game);
    ASSERT_TRUE(tutorial().active);
    EXPECT_EQ(tutorial().states.size(), 28);
    float angle = 0.0f;
    // Stops at step 25 of 28, before the wrap clears the item. The angle is copied each frame so
    // that the last one is kept.
    for (int frame = 0; frame < 4000 && tutorial().stepIndex < 25; ++frame)
    {
        Frame(1.0f / 60.0f);
        angle = tutorial().items[0].angle;
    }
    EXPECT_NEAR(angle, -0.5425f, 1e-4f);
    // The slot holds half the angle, -0.27125, just as it holds half the position.
    EXPECT_NEAR(game->visualState.handSlots[0].angle, -0.5425f / 2.0f, 1e-4f);
}

TEST(TutorialHandStates, WaitEndsOnTheFirstFrameItsStepTimeExceedsTheDuration)
{
    GameState* const game = new GameState();
    TutorialState& tutorial = game->tutorialState;
    tutorial.states.add(new Waitstate(1.0f));
    tutorial.states.add(new Waitstate(1.0f));
    tutorial.active = true;
    ActionQueue queue;
    int frames = 0;
    while (tutorial.stepIndex == 0)
    {
        TutorialUtils::Update(0.25f, tutorial, GameScreenState::Enum(), *game, queue);
        ++frames;
    }
    // A step time of exactly 1.0 does not end the wait; 1.25 does, and the step is left in the
    // sixth frame.
    EXPECT_EQ(frames, 6);
    delete game;
}

TEST(TutorialPaths, LinearPathOfZeroLengthEndsAtOnceAtItsEnd)
{
    // With no distance to cover, the duration is 0 and the path still gives a valid point, its
    // end.
    const LinearPath path(1.0f, {1.0f, 2.0f}, {1.0f, 2.0f});
    EXPECT_EQ(path.getDuration(), 0.0f);
    EXPECT_EQ(path.path(0.0f).x, 1.0f);
    EXPECT_EQ(path.path(0.0f).y, 2.0f);
    // The distance is 5 and the speed 2, which takes 2.5. At 1.25, half of that, x is half of 3.
    const LinearPath line(2.0f, {0.0f, 0.0f}, {3.0f, 4.0f});
    EXPECT_FLOAT_EQ(line.getDuration(), 2.5f);
    EXPECT_FLOAT_EQ(line.path(1.25f).x, 1.5f);
}

} // namespace
} // namespace zq

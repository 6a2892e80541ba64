/*
 * Checks how the running simulation answers touches: toggling it, skipping the completion effect,
 * pressing game buttons and dragging to slow the game. Tests put events into the touch queue, then
 * Process reads them against the world state and leaves its answers as queued actions or changed
 * state. Actions pile up across frames, so tests clear them before checking the next step. The
 * simulation mode carries over from one Process call to the next and ties a release to its press.
 */
#include "play/input/GameSimulationTouchHandler.h"

#include "src/play/SetUpWorld.h"

#include "play/input/TouchUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq
{
namespace
{

using Types = std::vector<int>;

class SimulationHandler : public testing::Test
{
protected:
    // Takes the queueing function as a parameter, so that began, moved and ended events share one
    // path.
    void Queue(void (*queueTouch)(const TouchInput&, Touches&), int id, const Vec2& pixel)
    {
        queueTouch(SetUpWorld::EventAtPixel(id, pixel), w.touches);
    }
    void Process()
    {
        GameSimulationTouchHandler::Process(w.touches, *w.state, w.buttons, w.queue, w.touchesReserved);
    }

    SetUpWorld w;
};

TEST_F(SimulationHandler, OnlyTheFirstEventOfAFrameCounts)
{
    Queue(TouchUtils::QueueTouchesBegan, 1, {300.0f, 300.0f});
    Queue(TouchUtils::QueueTouchesEnded, 1, {300.0f, 300.0f});
    Queue(TouchUtils::QueueTouchesBegan, 2, {310.0f, 300.0f});
    Process();
    EXPECT_EQ(w.Types(), Types{ActionType::ToggleSimulation});
    EXPECT_EQ(w.touches.count, 0);
    w.ClearActions();

    // During the level-completed effect the touch skips it.
    w.state->visualState.levelCompletedEffect.running = 1;
    Queue(TouchUtils::QueueTouchesBegan, 3, {300.0f, 300.0f});
    Process();
    EXPECT_EQ(w.Types(), Types{ActionType::SkipLevelCompleted});
}

TEST_F(SimulationHandler, ReservedTouchesAreDroppedUnread)
{
    w.touchesReserved = true;
    Queue(TouchUtils::QueueTouchesBegan, 1, {300.0f, 300.0f});
    Process();
    EXPECT_EQ(w.queue.count, 0);
    EXPECT_EQ(w.touches.count, 0);
    EXPECT_EQ(w.state->touchState.simulationMode, 0);
}

TEST_F(SimulationHandler, GameButtonTakesTheTouchWithItsSounds)
{
    // The reference writes into the fixture's own array; index 4 comes back as the handle of the
    // release action.
    Button& button = w.buttons[4];
    button = Button(true, -1, Vec2{300.0f, 300.0f}, 40, 40, -1, 1.0f);
    button.pressSound = 3;
    button.releaseSound = 4;
    Queue(TouchUtils::QueueTouchesBegan, 1, {305.0f, 300.0f});
    Process();
    ASSERT_EQ(w.Types(), Types{ActionType::PlaySound});
    EXPECT_EQ(w.queue.actions[0].words[0].intValue, 3);
    EXPECT_FLOAT_EQ(w.queue.actions[0].words[1].floatValue, 0.2f);
    EXPECT_EQ(w.state->touchState.simulationMode, 1);
    w.ClearActions();

    Queue(TouchUtils::QueueTouchesEnded, 1, {306.0f, 300.0f});
    Process();
    ASSERT_EQ(w.Types(), (Types{ActionType::PlaySound, ActionType::GameButtonReleased}));
    EXPECT_EQ(w.queue.actions[0].words[0].intValue, 4);
    EXPECT_EQ(w.queue.actions[1].handle, 4u);
    EXPECT_EQ(w.state->touchState.simulationMode, 0);
}

TEST_F(SimulationHandler, SpeedDragSlowsTheGameOnlyToTheLeft)
{
    TouchState& touch = w.state->touchState;
    // Queued only to give slot 0 its start at x = 600; the event is then cleared, so Process meets
    // a drag already under way.
    Queue(TouchUtils::QueueTouchesBegan, 1, {600.0f, 300.0f});
    w.ClearActions();
    TouchUtils::ClearEvents(w.touches);
    touch.simulationMode = 2;
    touch.simulationSlot = 0;

    // 200 pixels left lowers the speed by 0.45; moving right of the start leaves the last value,
    // and 600 pixels left stops at the floor of 0.1.
    Queue(TouchUtils::QueueTouchesMoved, 1, {400.0f, 300.0f});
    Process();
    EXPECT_FLOAT_EQ(w.state->speedFactor, 0.55f);
    Queue(TouchUtils::QueueTouchesMoved, 1, {700.0f, 300.0f});
    Process();
    EXPECT_FLOAT_EQ(w.state->speedFactor, 0.55f);
    Queue(TouchUtils::QueueTouchesMoved, 1, {0.0f, 300.0f});
    Process();
    EXPECT_FLOAT_EQ(w.state->speedFactor, 0.1f);
    Queue(TouchUtils::QueueTouchesEnded, 1, {0.0f, 300.0f});
    Process();
    EXPECT_FLOAT_EQ(w.state->speedFactor, 1.0f);
    EXPECT_EQ(touch.simulationMode, 0);
}

} // namespace
} // namespace zq

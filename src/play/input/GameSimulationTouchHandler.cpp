/*
 * Turns the first queued touch event of a frame into game button presses, queued actions or a
 * change of the simulation's speed. Process picks the event and hands its slot's touch to Began,
 * Moved or Ended. The mode in the state's touchState links these calls across frames: Began claims
 * a button, Moved and Ended act by that mode, and Ended clears it. Actions are only queued here,
 * while speedFactor is written directly.
 */
#include "play/input/GameSimulationTouchHandler.h"

#include "play/input/ButtonUtils.h"
#include "play/input/TouchUtils.h"
#include "world/base/ActionQueueUtils.h"
#include "world/items/ItemActionUtils.h"

#include <algorithm>

namespace zq
{

namespace
{

const int32_t ModeNone = 0;
const int32_t ModeButton = 1;
const int32_t ModeSpeedDrag = 2;
const float ButtonVolume = 0.2f;
// Pixels to the left of the start that slow the game down to its slowest.
const float SpeedDragLength = 400.0f;

void QueueButtonSound(ActionQueue& queue, int32_t sound)
{
    // Sound numbers of zero or below mean that the button is silent.
    if (sound > 0)
    {
        ItemActionUtils::QueueSound(queue, 0, Vec2{0.0f, 0.0f}, sound, ButtonVolume);
    }
}

void Began(const Touch& touch, GameState& state, Button* buttons, ActionQueue& queue)
{
    TouchState& touchState = state.touchState;
    // While one touch holds a button or drags the speed, further fingers neither press a button
    // nor stop the simulation.
    if (touchState.simulationMode != ModeNone)
    {
        return;
    }
    for (int i = 0; i < Button::ControllerButtonCount; ++i)
    {
        if (ButtonUtils::HandleTouchBegan(buttons[i], touch.startPosition))
        {
            touchState.simulationMode = ModeButton;
            QueueButtonSound(queue, buttons[i].pressSound);
            // The first button to take the touch wins, so overlapping buttons give one press.
            return;
        }
    }
    const bool completing = state.visualState.levelCompletedEffect.running != 0;
    // The mode stays ModeNone on this path, so the later release of the same finger queues nothing
    // more.
    ActionQueueUtils::Add(queue,
                          Action(completing ? ActionType::SkipLevelCompleted : ActionType::ToggleSimulation));
}

void Moved(const Touch& touch, int slot, GameState& state, Button* buttons)
{
    TouchState& touchState = state.touchState;
    if (touchState.simulationMode == ModeButton)
    {
        for (int i = 0; i < Button::ControllerButtonCount; ++i)
        {
            ButtonUtils::HandleTouchMoved(buttons[i], touch.currentPosition, touch.startPosition);
        }
    }
    else if (touchState.simulationMode == ModeSpeedDrag && slot == touchState.simulationSlot)
    {
        const float d = touch.currentPosition.x - touch.startPosition.x;
        if (d < 0.0f)
        {
            // Linear in the distance: 200 pixels to the left give 0.1 + 0.9 * 200 / 400 = 0.55,
            // and 400 or more give 0.1.
            state.speedFactor =
                std::min(std::max(0.1f + 0.9f * (d + SpeedDragLength) / SpeedDragLength, 0.1f), 1.0f);
        }
    }
}

void Ended(const Touch& touch, int slot, GameState& state, Button* buttons, ActionQueue& queue)
{
    TouchState& touchState = state.touchState;
    if (touchState.simulationMode == ModeButton)
    {
        for (int i = 0; i < Button::ControllerButtonCount; ++i)
        {
            if (ButtonUtils::HandleTouchEnded(buttons[i], touch.currentPosition, touch.startPosition))
            {
                QueueButtonSound(queue, buttons[i].releaseSound);
                // The action carries the button's index in the place of an object handle.
                ActionQueueUtils::Add(queue, Action(ActionType::GameButtonReleased, static_cast<Handle>(i)));
                break;
            }
        }
    }
    else if (touchState.simulationMode == ModeSpeedDrag && slot == touchState.simulationSlot)
    {
        state.speedFactor = 1.0f;
    }
    touchState.simulationMode = ModeNone;
}

} // namespace

void GameSimulationTouchHandler::Process(Touches& touches, GameState& state, Button* buttons,
                                         ActionQueue& queue, bool touchesReserved)
{
    if (!touchesReserved && touches.count > 0)
    {
        // A tap and a second tap in the same frame give one action.
        const TouchEvent& event = TouchUtils::GetEvent(touches, 0);
        const Touch& touch = touches.slots[event.slot];
        switch (event.type)
        {
        case TouchEvent::Began:
            Began(touch, state, buttons, queue);
            break;
        case TouchEvent::Moved:
            Moved(touch, event.slot, state, buttons);
            break;
        case TouchEvent::Ended:
        case TouchEvent::Cancelled:
            Ended(touch, event.slot, state, buttons, queue);
            break;
        default:
            break;
        }
    }
    // Later events of the frame are dropped unread here.
    TouchUtils::ClearEvents(touches);
}

} // namespace zq

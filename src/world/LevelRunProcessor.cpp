/*
 * Carries out the queued actions of a run, setting the goal flag when a goal action is left
 * unhandled.
 */
#include "world/LevelRunProcessor.h"

#include "world/GameScreen.h"

namespace zq
{

void LevelRunProcessor::processActions(ActionQueue& queue)
{
    for (int i = 0; i < queue.count; ++i)
    {
        const Action& action = queue.actions[i];
        // The goal counts only if this call returns false.
        if (!GameScreen::ProcessSimulationAction(action, state, *this, queue) &&
            action.type == ActionType::GoalComplete)
        {
            state.goalState.complete = 1;
        }
    }
    queue.count = 0;
}

} // namespace zq

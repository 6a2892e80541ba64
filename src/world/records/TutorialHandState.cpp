/*
 * Ends a step by changing the shared TutorialState, not the step object.
 */
#include "world/records/TutorialHandState.h"

#include "world/records/TutorialState.h"

namespace zq
{

void TutorialHandState::endStep(TutorialState& tutorial)
{
    tutorial.stepTime = 0.0f;
    ++tutorial.stepIndex;
}

} // namespace zq

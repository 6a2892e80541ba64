/*
 * Advances the script, restarting the clock so the next step counts from zero.
 */
#include "play/tutorial/TutorialHandState.h"

#include "play/tutorial/TutorialState.h"

namespace zq
{

void TutorialHandState::endStep(TutorialState& tutorial)
{
    tutorial.stepTime = 0.0f;
    ++tutorial.stepIndex;
}

} // namespace zq

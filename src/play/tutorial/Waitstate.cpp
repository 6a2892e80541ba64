/*
 * Ends the step once its time is strictly past the duration; an equal time waits another frame.
 */
#include "play/tutorial/Waitstate.h"

#include "world/records/TutorialState.h"

namespace zq
{

Waitstate::Waitstate(float duration) : m_duration(duration) {}

void Waitstate::update(float, TutorialState& tutorial)
{
    if (tutorial.stepTime > m_duration)
    {
        endStep(tutorial);
    }
}

} // namespace zq

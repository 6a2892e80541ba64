/*
 * Sets the hand's alpha in proportion to the step's elapsed time, and ends the step once the
 * duration has passed.
 */
#include "play/tutorial/Fadestate.h"

#include "world/records/TutorialState.h"

namespace zq
{

Fadestate::Fadestate(float duration, float from, float to) : m_duration(duration), m_from(from), m_to(to) {}

void Fadestate::update(float, TutorialState& tutorial)
{
    if (tutorial.stepTime > m_duration)
    {
        // Lands exactly on the target despite uneven frame times.
        tutorial.hand.alpha = m_to;
        endStep(tutorial);
        return;
    }
    tutorial.hand.alpha = m_from + (m_to - m_from) * tutorial.stepTime / m_duration;
}

} // namespace zq

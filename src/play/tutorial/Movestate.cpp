/*
 * Places the hand on its path by the step's elapsed time, and deletes the path with the step.
 */
#include "play/tutorial/Movestate.h"

#include "world/records/TutorialState.h"

namespace zq
{

Movestate::Movestate(Path* path) : m_path(path) {}

Movestate::~Movestate()
{
    delete m_path;
}

void Movestate::update(float, TutorialState& tutorial)
{
    const float duration = m_path->getDuration();
    if (tutorial.stepTime > duration)
    {
        // Uses the duration, since a later time would overshoot the end.
        tutorial.hand.position = m_path->path(duration);
        endStep(tutorial);
        return;
    }
    tutorial.hand.position = m_path->path(tutorial.stepTime);
}

} // namespace zq

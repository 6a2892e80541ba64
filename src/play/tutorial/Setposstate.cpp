/*
 * Moves the hand without any travel and ends its step within one update.
 */
#include "play/tutorial/Setposstate.h"

#include "world/records/TutorialState.h"

namespace zq
{

Setposstate::Setposstate(const Vec2& position) : m_position(position) {}

void Setposstate::update(float, TutorialState& tutorial)
{
    tutorial.hand.position = m_position;
    endStep(tutorial);
}

} // namespace zq

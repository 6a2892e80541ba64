/*
 * Records which item the hand carries and ends its step in the same update, so it takes no time of
 * its own.
 */
#include "play/tutorial/Setdragitemstate.h"

#include "world/records/TutorialState.h"

namespace zq
{

Setdragitemstate::Setdragitemstate(int itemIndex, ItemType::Enum type) : m_itemIndex(itemIndex), m_type(type)
{
}

void Setdragitemstate::update(float, TutorialState& tutorial)
{
    tutorial.dragItemIndex = m_itemIndex;
    tutorial.dragItemType = m_type;
    endStep(tutorial);
}

} // namespace zq

/*
 * Records the index and type of the item whose orientation the tutorial is to change, then ends
 * its step in the same update.
 */
#include "play/tutorial/Setorientationitemstate.h"

#include "world/records/TutorialState.h"

namespace zq
{

Setorientationitemstate::Setorientationitemstate(int itemIndex, ItemType::Enum type)
    : m_itemIndex(itemIndex), m_type(type)
{
}

void Setorientationitemstate::update(float, TutorialState& tutorial)
{
    tutorial.orientationItemIndex = m_itemIndex;
    tutorial.orientationItemType = m_type;
    endStep(tutorial);
}

} // namespace zq

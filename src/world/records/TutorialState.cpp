/*
 * Builds, moves and tears down the tutorial's state so that each step object is deleted once:
 * destructor and move assignment both release through deleteStates, and a move leaves the source
 * inactive with an empty script.
 */
#include "world/records/TutorialState.h"

namespace zq
{

TutorialState::TutorialState()
    : stepIndex(0), stepTime(0.0f), firstHandSlot(-1), handSlotCount(0), dragItemIndex(-1),
      orientationItemIndex(-1), dragItemType(static_cast<ItemType::Enum>(0)),
      orientationItemType(static_cast<ItemType::Enum>(0)), active(false)
{
}

TutorialState::~TutorialState()
{
    deleteStates();
}

// Delegating first gives the assignment an empty script to delete instead of uninitialised
// members.
TutorialState::TutorialState(TutorialState&& other) noexcept : TutorialState()
{
    *this = static_cast<TutorialState&&>(other);
}

TutorialState& TutorialState::operator=(TutorialState&& other) noexcept
{
    // Self-assignment would otherwise delete the very steps it should keep.
    if (this != &other)
    {
        deleteStates();
        stepIndex = other.stepIndex;
        stepTime = other.stepTime;
        firstHandSlot = other.firstHandSlot;
        handSlotCount = other.handSlotCount;
        hand = other.hand;
        dragItemIndex = other.dragItemIndex;
        orientationItemIndex = other.orientationItemIndex;
        dragItemType = other.dragItemType;
        orientationItemType = other.orientationItemType;
        items.swap(other.items);
        other.items.clear();
        // The array was emptied above, so the source receives no steps and its destructor cannot
        // delete the moved ones.
        states.swap(other.states);
        active = other.active;
        other.active = false;
    }
    return *this;
}

void TutorialState::deleteStates()
{
    for (int i = 0; i < states.size(); ++i)
    {
        delete states[i];
    }
    states.clear();
}

} // namespace zq

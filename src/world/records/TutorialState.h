#pragma once

#include "lang/Array.h"
#include "world/items/ItemType.h"
#include "world/records/ControlledItem.h"
#include "world/records/Hand.h"
#include "world/records/TutorialHandState.h"

namespace zq
{

// The scripted hand tutorial of the level screen; the game state keeps one, inactive outside tutorials.
// It owns its script's steps, so it moves but never copies.
struct TutorialState
{
    int stepIndex;
    // Seconds spent in the current step.
    float stepTime;
    // The first hand slot of the visual world state reserved for the carried items; -1 none yet.
    int firstHandSlot;
    // Carried items, and reserved hand slots.
    int handSlotCount;
    Hand hand;
    // The carried item that follows the hand; -1 none.
    int dragItemIndex;
    // The carried item that turns towards the hand; -1 none.
    int orientationItemIndex;
    ItemType::Enum dragItemType;
    ItemType::Enum orientationItemType;
    lang::Array<ControlledItem> items;
    lang::Array<TutorialHandState*> states;
    bool active;

    // Inactive, with no script and nothing carried.
    TutorialState();
    ~TutorialState();
    TutorialState(const TutorialState&) = delete;
    TutorialState& operator=(const TutorialState&) = delete;
    TutorialState(TutorialState&& other) noexcept;
    // Frees this state's own script first.
    TutorialState& operator=(TutorialState&& other) noexcept;

    // Deletes every step and empties the script.
    void deleteStates();
};

} // namespace zq

/*
 * Plays a level's scripted hand inside the level screen. Start builds the list of steps and claims
 * a run of hand slots behind those already used; Update runs the current step, lets the touched
 * items follow the hand and copies them into the claimed slots; Stop gives the slots back and
 * deletes the steps. The first slot and the slot count kept in the tutorial tie the three
 * together, and Update does nothing until Start has made the tutorial active.
 */
#include "play/tutorial/TutorialUtils.h"

#include "play/tutorial/TutorialScripts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zq
{
namespace
{

// Shelves and books alone have a picture; a slot of another type can still be active, but with
// KindNothing.
int32_t SlotKindFor(ItemType::Enum type)
{
    if (type == ItemType::Shelf)
    {
        return HandSlot::KindShelf;
    }
    if (type == ItemType::Book)
    {
        return HandSlot::KindBook;
    }
    return HandSlot::KindNothing;
}

} // namespace

void TutorialUtils::Start(TutorialState& tutorial, GameState& game)
{
    // The old run must end first: its steps and slot range are found through the record that is
    // overwritten below.
    Stop(tutorial, game);
    if (!tutorial_should_run(game))
    {
        return;
    }
    // A location or level without a script then leaves a default, inactive record behind.
    tutorial = TutorialState();
    if (game.location.index != 0)
    {
        return;
    }
    typedef TutorialState (*Builder)(GameState&);
    static const Builder builders[] = {tutorial_chap0_level0, tutorial_chap0_level1, tutorial_chap0_level2,
                                       tutorial_chap0_level3, tutorial_chap0_level4, tutorial_chap0_level5,
                                       tutorial_chap0_level6};
    const int level = game.levelInfo.levelIndex;
    // The level index picks the builder directly: 0 to 6 have one, 7 or a negative index ends
    // here.
    if (level < 0 || level >= static_cast<int>(std::size(builders)))
    {
        return;
    }
    tutorial = builders[level](game);
    // An empty script must not become active or take slots, as there would be no step to run.
    if (tutorial.states.size() == 0)
    {
        return;
    }
    VisualWorldState& visual = game.visualState;
    // With 3 slots in use and 2 wanted, and room for both, slots 3 and 4 are claimed and the count
    // becomes 5.
    const int used = std::clamp(visual.handSlotCount, 0, static_cast<int>(VisualWorldState::MaxHandSlots));
    // Only the free slots are reserved: a longer toolbox carries fewer pictures.
    tutorial.handSlotCount = std::min(tutorial.handSlotCount, VisualWorldState::MaxHandSlots - used);
    tutorial.active = true;
    tutorial.items.clear();
    // One item per claimed slot, so the same index serves both in Update.
    tutorial.items.resize(tutorial.handSlotCount);
    tutorial.firstHandSlot = used;
    if (tutorial.handSlotCount > 0)
    {
        HandSlot& first = visual.handSlots[used];
        first = HandSlot();
        first.alpha = 0.0f;
    }
    visual.handSlotCount = used + tutorial.handSlotCount;
}

void TutorialUtils::Update(float dt, TutorialState& tutorial, GameScreenState::Enum, GameState& game,
                           ActionQueue&)
{
    if (!tutorial.active || tutorial.states.size() == 0)
    {
        return;
    }
    const int stateCount = tutorial.states.size();
    // The last step leaves the index at the step count; with 4 steps, 4 wraps to 0 and the script
    // starts over.
    tutorial.stepIndex %= stateCount;
    tutorial.states[tutorial.stepIndex]->update(dt, tutorial);
    const int n = tutorial.items.size();
    // The range check also skips an item that got no slot because the toolbox was longer than the
    // free room.
    if (tutorial.dragItemIndex >= 0 && tutorial.dragItemIndex < n)
    {
        ControlledItem& item = tutorial.items[tutorial.dragItemIndex];
        item.type = tutorial.dragItemType;
        item.position = tutorial.hand.position;
        item.visible = true;
    }
    if (tutorial.orientationItemIndex >= 0 && tutorial.orientationItemIndex < n)
    {
        ControlledItem& item = tutorial.items[tutorial.orientationItemIndex];
        item.type = tutorial.orientationItemType;
        item.visible = true;
        // The item faces the hand: a hand one metre right of and one above the item gives a
        // quarter of pi.
        item.angle = std::atan2(tutorial.hand.position.y - item.position.y,
                                tutorial.hand.position.x - item.position.x);
    }
    for (int i = 0; i < n; ++i)
    {
        // The renderer applies position and angle twice, through the slot and through the drawn item.
        const ControlledItem& item = tutorial.items[i];
        HandSlot& slot = game.visualState.handSlots[tutorial.firstHandSlot + i];
        slot.active = item.visible;
        // Half of each value is stored so that the two applications add up: x 3 is written as 1.5.
        slot.position = {item.position.x * 0.5f, item.position.y * 0.5f};
        slot.pivot = slot.position;
        slot.angle = item.angle * 0.5f;
        slot.alpha = 0.5f;
        slot.kind = SlotKindFor(item.type);
    }
    // The slots are already written, so the last pose stays for this frame and the cleared items
    // count from the next.
    if (tutorial.stepIndex == stateCount)
    {
        for (int i = 0; i < n; ++i)
        {
            tutorial.items[i] = ControlledItem();
        }
    }
    // Added last, so the step above saw the time without this frame's dt.
    tutorial.stepTime += dt;
}

void TutorialUtils::Stop(TutorialState& tutorial, GameState& game)
{
    if (!tutorial.active)
    {
        return;
    }
    tutorial.stepIndex = 0;
    tutorial.active = false;
    VisualWorldState& visual = game.visualState;
    // A world built from a stored solution has zeroed the count while the tutorial still held slots.
    visual.handSlotCount = std::max(0, visual.handSlotCount - tutorial.handSlotCount);
    tutorial.deleteStates();
    for (int i = 0; i < tutorial.handSlotCount; ++i)
    {
        visual.handSlots[tutorial.firstHandSlot + i].active = false;
    }
}

void TutorialUtils::Reset(TutorialState& tutorial, GameState&)
{
    const int firstHandSlot = tutorial.firstHandSlot;
    tutorial = TutorialState();
    tutorial.firstHandSlot = firstHandSlot;
}

} // namespace zq

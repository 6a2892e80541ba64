/*
 * Fills, edits and hit-tests the row of item slots held by a Toolbox. The slots in use are entries
 * 0 to slotCount - 1 of a fixed array, and adding or removing one shifts those after it. SetFull
 * and SetAll rebuild the row from the unlocked item types; AddItem and RemoveItem then change one
 * count at a time, and both leave a negative count as it is. AddItem and GetCenterForSlot convert
 * between screen and slot positions with the same eject length and scroll, so they have to change
 * together.
 */
#include "play/toolbox/ToolboxUtils.h"

#include "world/items/GameItemUtils.h"
#include "world/items/ItemInfos.h"
#include "world/items/WorldStateUtils.h"

#include <algorithm>
#include <cmath>

namespace zq
{

namespace
{

// The editor's order of the item types; the other types are never offered.
const ItemType::Enum editorTypes[] = {
    ItemType::Shelf,       ItemType::TennisBall,    ItemType::SoccerBall,    ItemType::Book,
    ItemType::MediumBox,   ItemType::SmallBox,      ItemType::LaundryBasket, ItemType::Balloon,
    ItemType::Scissors,    ItemType::BilliardsBall, ItemType::Pipe,          ItemType::Pipe90,
    ItemType::BoxingGlove, ItemType::Hook,          ItemType::Rope,          ItemType::Bucket,
    ItemType::BowlingBall, ItemType::Seesaw,        ItemType::Slingshot,     ItemType::Dart,
    ItemType::Spring,      ItemType::Skateboard,    ItemType::Pinball,       ItemType::Bumper,
    ItemType::Doll,        ItemType::Trapdoor,      ItemType::PiggyBank,     ItemType::Truck,
    ItemType::HangingLamp, ItemType::PaperPlane,    ItemType::Magnet,        ItemType::BouncyBall,
    ItemType::Helicopter,  ItemType::ZipLine,
};

// Slots of the toolbox are near a point within half their width, but never less than this.
const float MinPickDistance = 50.0f;

void AppendSlot(Toolbox& toolbox, ItemType::Enum type, int count)
{
    // A full toolbox drops the slot silently, so types that come late in the filling order are the
    // ones lost.
    if (toolbox.slotCount >= Toolbox::MaxSlots)
    {
        return;
    }
    toolbox.slots[toolbox.slotCount] = ToolboxSlot(type, toolbox.getPaddingAroundItems(), count);
    ++toolbox.slotCount;
}

// Empties the toolbox and puts the star slot first when the level has stars to place.
void StartFilling(Toolbox& toolbox, int starCount)
{
    // Resetting the count is enough: old entries stay in the array, but code here reads slots
    // below slotCount, and AppendSlot overwrites them.
    toolbox.slotCount = 0;
    if (starCount > 0)
    {
        AppendSlot(toolbox, ItemType::GoalStar, starCount);
    }
}

bool IsUnlocked(const GameProgress& progress, ItemType::Enum type)
{
    return progress.items[type].unlocked != 0;
}

// The UI elements page's frames of the toolbox button and of the tray's end cap.
const int ButtonFrame = 71;
const int EndCapFrame = 76;

bool HasFrame(const SpritePage& page, int index)
{
    return index >= 0 && index < page.frames.count;
}

float FrameWidth(const SpritePage& page, int index)
{
    // The index must have passed HasFrame, as nothing is checked here. The absolute value gives
    // the same size whichever edge has the larger coordinate.
    const Rect& r = page.frames.elements[index].rect;
    return std::fabs(r.right - r.left);
}

float FrameHeight(const SpritePage& page, int index)
{
    const Rect& r = page.frames.elements[index].rect;
    return std::fabs(r.top - r.bottom);
}

} // namespace

void ToolboxUtils::InitializeButtonSizesFromTextures(const GameResources& resources)
{
    const SpritePage& page = resources.uiElementsPage;
    for (int type = 0; type < ItemType::Count; ++type)
    {
        // An index outside the page, such as -1, fails HasFrame and leaves the type's previous
        // size in place.
        const int frame = ItemInfos[type].toolboxFrameIndex;
        if (HasFrame(page, frame))
        {
            // Icon sizes are whole pixels, cut down rather than rounded: a width of 43.8 is stored
            // as 43. The button and padding sizes below keep their fractions.
            ToolboxSpriteSizes::ItemIconWidth[type] = static_cast<int>(FrameWidth(page, frame));
            ToolboxSpriteSizes::ItemIconHeight[type] = static_cast<int>(FrameHeight(page, frame));
        }
    }
    if (HasFrame(page, ButtonFrame))
    {
        // toolboxOnscreenX, toolboxOffscreenX and toolboxY compute from these two sizes, so
        // positions taken before this runs use the earlier values.
        ToolboxSpriteSizes::ButtonWidth = FrameWidth(page, ButtonFrame);
        ToolboxSpriteSizes::ButtonHeight = FrameHeight(page, ButtonFrame);
    }
    if (HasFrame(page, EndCapFrame))
    {
        ToolboxSpriteSizes::Padding = FrameWidth(page, EndCapFrame);
    }
}

int ToolboxUtils::GetSlotIndexForType(ItemType::Enum type, const Toolbox& toolbox)
{
    for (int i = 0; i < toolbox.slotCount; ++i)
    {
        if (toolbox.slots[i].type == type)
        {
            return i;
        }
    }
    // AddItem and RemoveItem rely on a negative result to tell a missing type from slot 0.
    return -1;
}

int ToolboxUtils::GetItemCount(const Toolbox& toolbox)
{
    int total = 0;
    for (int i = 0; i < toolbox.slotCount; ++i)
    {
        total += toolbox.slots[i].count;
    }
    return total;
}

void ToolboxUtils::AddItem(Toolbox& toolbox, ItemType::Enum type, const Vec2& screenPoint)
{
    toolbox.openState = 1;
    const int existing = GetSlotIndexForType(type, toolbox);
    // An existing slot takes the item wherever it was dropped; the drop point matters only for a
    // type without a slot.
    if (existing >= 0)
    {
        if (toolbox.slots[existing].count >= 0)
        {
            ++toolbox.slots[existing].count;
        }
        return;
    }
    // A level file can fill every slot, possibly with repeated types.
    if (toolbox.slotCount >= Toolbox::MaxSlots)
    {
        return;
    }
    // Undoes the offsets of GetCenterForSlot: the toolbox's position is taken off, and the eject
    // length and the scroll are added back.
    const float along = screenPoint.x - (toolbox.positionX - toolbox.ejectLength) + toolbox.scroll;
    // Slot i covers i to i + 1 in uniform units, so adding a half picks the nearest boundary
    // between slots. A drop at 1.3 gives floor(1.8) = 1 and goes before slot 1; a drop at 1.6
    // gives 2 and goes after it.
    const int index = static_cast<int>(std::floor(toolbox.screenToUniform(along) + 0.5f));
    // Runs from the end down so that each slot is copied before its place is overwritten. The
    // check for a full toolbox above guarantees the one free entry this needs.
    for (int i = toolbox.slotCount; i > index; --i)
    {
        toolbox.slots[i] = toolbox.slots[i - 1];
    }
    toolbox.slots[index] = ToolboxSlot(type, toolbox.getPaddingAroundItems(), 1);
    ++toolbox.slotCount;
}

void ToolboxUtils::RemoveItem(Toolbox& toolbox, ItemType::Enum type)
{
    const int index = GetSlotIndexForType(type, toolbox);
    // A type without a slot and a slot with a negative count are both left alone.
    if (index < 0 || toolbox.slots[index].count < 0)
    {
        return;
    }
    --toolbox.slots[index].count;
    if (toolbox.slots[index].count == 0)
    {
        // Later slots move down by one here, so slot indexes taken before the call may no longer
        // fit.
        RemoveSlot(toolbox, index);
    }
}

void ToolboxUtils::RemoveSlot(Toolbox& toolbox, int index)
{
    if (index < 0 || index >= toolbox.slotCount)
    {
        return;
    }
    // Closes the gap from the front, keeping the order of the remaining slots. The condition on i
    // + 1 stops the copy from reading past the last used slot.
    for (int i = index; i + 1 < toolbox.slotCount; ++i)
    {
        toolbox.slots[i] = toolbox.slots[i + 1];
    }
    --toolbox.slotCount;
}

void ToolboxUtils::RemoveAllSlots(Toolbox& toolbox)
{
    // Going from the last slot to the first means that no removal has anything to shift.
    for (int i = toolbox.slotCount - 1; i >= 0; --i)
    {
        RemoveSlot(toolbox, i);
    }
}

// Removing a truck, trapdoor or helicopter takes its controller or lever along; removing a controller
// or lever puts its partner back into the toolbox.
Handle ToolboxUtils::RemoveRelatedItems(const GameItem& item, WorldState& world, Toolbox& toolbox)
{
    const Handle related = GameItemUtils::GetRelatedItem(item);
    if (related == 0)
    {
        return 0;
    }
    const ItemType::Enum type = ItemType::FromHandle(item.handle);
    if ((type == ItemType::RadioController || type == ItemType::TrapdoorLever) &&
        item.physicsObjectIndex >= 0 && item.physicsObjectIndex < world.physicsObjects.count)
    {
        // The partner returns at the place of the removed item, not at its own, so a new slot
        // opens where the player acted. Without a valid physics object there is no such place, and
        // nothing is added.
        const Vec2 screenPoint = WorldStateUtils::WorldPtToScreenPt(
            world.physicsObjects.objects[item.physicsObjectIndex].position, world);
        AddItem(toolbox, ItemType::FromHandle(related), screenPoint);
    }
    auto* relatedItem = static_cast<GameItem*>(world.handleManager.Get(related));
    // The handle may no longer lead to an item; the partner's handle is still returned in that
    // case.
    if (relatedItem != nullptr)
    {
        WorldStateUtils::InvalidateItem(*relatedItem, world);
    }
    return related;
}

void ToolboxUtils::SetFull(Toolbox& toolbox, const GameProgress& progress, int countPerSlot, int starCount)
{
    StartFilling(toolbox, starCount);
    // The array's order becomes the order of the slots, so rearranging editorTypes rearranges the
    // toolbox.
    for (const ItemType::Enum type : editorTypes)
    {
        if (IsUnlocked(progress, type))
        {
            AppendSlot(toolbox, type, countPerSlot);
        }
    }
}

void ToolboxUtils::SetAll(Toolbox& toolbox, const GameProgress& progress, const int* counts, int starCount)
{
    StartFilling(toolbox, starCount);
    // Starts just after None. The counts array is indexed by type and not by slot, so it needs an
    // entry for every type up to ItemType::Count - 1.
    for (int type = ItemType::None + 1; type < ItemType::Count; ++type)
    {
        const auto itemType = static_cast<ItemType::Enum>(type);
        if (IsUnlocked(progress, itemType))
        {
            AppendSlot(toolbox, itemType, counts[type]);
        }
    }
}

bool ToolboxUtils::IsOverToolbox(const Toolbox& toolbox, const Vec2& point)
{
    return IsStrictlyInside(toolbox.getToolboxRectangle(), point);
}

bool ToolboxUtils::IsOpen(const Toolbox&)
{
    return true;
}

Vec2 ToolboxUtils::GetCenterForSlot(const Toolbox& toolbox, int index)
{
    // The added half is the middle of the slot, whose edges lie at index and index + 1 in uniform
    // units.
    return {toolbox.uniformToScreen(static_cast<float>(index) + 0.5f) - toolbox.ejectLength - toolbox.scroll,
            0.0f};
}

int ToolboxUtils::GetSlotForPos(const Toolbox& toolbox, const Vec2& point)
{
    int nearest = -1;
    float nearestDistance = 0.0f;
    for (int i = 0; i < toolbox.slotCount; ++i)
    {
        // GetCenterForSlot is relative to the toolbox, so its position is added before comparing
        // with a screen point. Only x counts; a caller that cares about height has to test it
        // separately.
        const float distance = std::fabs(point.x - (toolbox.positionX + GetCenterForSlot(toolbox, i).x));
        if (nearest < 0 || distance < nearestDistance)
        {
            nearest = i;
            nearestDistance = distance;
        }
    }
    // The empty toolbox is tested first, since slots[-1] must not be read. A slot 80 wide reaches
    // 50 from its centre, one 120 wide reaches 60, and a point exactly at the limit misses.
    if (nearest < 0 || nearestDistance >= std::max(toolbox.slots[nearest].width / 2.0f, MinPickDistance))
    {
        return -1;
    }
    return nearest;
}

} // namespace zq

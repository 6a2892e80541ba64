#pragma once

#include "play/resources/GameResources.h"
#include "world/base/Handle.h"
#include "world/base/math/Vec2.h"
#include "world/items/GameItem.h"
#include "world/items/WorldState.h"
#include "world/progress/GameProgress.h"
#include "world/records/Toolbox.h"

namespace zq
{

// The toolbox's content and hit tests. Points are native screen pixels.
class ToolboxUtils
{
public:
    // The sprite sizes that every toolbox measures its slots with, from the UI elements page: each item
    // type's icon, the button and the tray's end cap. Sizes whose frame the page lacks stay as they are.
    static void InitializeButtonSizesFromTextures(const GameResources& resources);
    // The first slot of the type, or -1.
    static int GetSlotIndexForType(ItemType::Enum type, const Toolbox& toolbox);
    static int GetItemCount(const Toolbox& toolbox);
    // Puts one item back: into its slot, or into a new slot where it was dropped; opens the toolbox.
    static void AddItem(Toolbox& toolbox, ItemType::Enum type, const Vec2& screenPoint);
    // Takes one item out; a slot that runs empty is removed.
    static void RemoveItem(Toolbox& toolbox, ItemType::Enum type);
    static void RemoveSlot(Toolbox& toolbox, int index);
    static void RemoveAllSlots(Toolbox& toolbox);
    // Removes the item's partner when the player removes the item; returns the partner's handle, 0 for
    // an item without one.
    static Handle RemoveRelatedItems(const GameItem& item, WorldState& world, Toolbox& toolbox);
    // The star slot first when starCount is positive, then every unlocked type the editor offers.
    static void SetFull(Toolbox& toolbox, const GameProgress& progress, int countPerSlot, int starCount);
    // The same over every unlocked type in ascending order, with counts indexed by type.
    static void SetAll(Toolbox& toolbox, const GameProgress& progress, const int* counts, int starCount);
    static bool IsOverToolbox(const Toolbox& toolbox, const Vec2& point);
    static bool IsOpen(const Toolbox& toolbox);
    // Relative to the toolbox's position.
    static Vec2 GetCenterForSlot(const Toolbox& toolbox, int index);
    // The slot horizontally nearest to the point, the earlier one on a tie, or -1 when none is close.
    static int GetSlotForPos(const Toolbox& toolbox, const Vec2& point);
};

} // namespace zq

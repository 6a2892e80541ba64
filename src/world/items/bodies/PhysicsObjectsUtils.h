#pragma once

#include "world/base/HandleManager.h"
#include "world/items/ItemType.h"
#include "world/physics/PhysicsObjectCollection.h"
#include "world/records/CountedArray.h"
#include "world/records/Frame.h"

namespace zq
{

// The physics-object slots of a world and the per-type templates new objects are copied from.
class PhysicsObjectsUtils
{
public:
    // Copies the type's template into the next slot and returns the slot; -1 when all slots are in use
    // or the type is not an item type.
    static int Add(PhysicsObjectCollection& collection, ItemType::Enum type);
    // Frees the slot by moving the last object into it; the moved object's bodies, item and partner
    // points are told its new slot.
    static void Remove(int slot, PhysicsObjectCollection& collection, const HandleManager& handles);
    // Fills the templates from the frames of the world sprite page; false, with the templates left
    // as they were, when the list lacks frames the templates are measured from or one of them is too
    // small to give an item bodies.
    static bool InitializePhysicsObjectTemplates(const CountedArray<Frame>& frames);
};

} // namespace zq

/*
 * Keeps item records and physics objects in step as items come and go, and copies worlds cheaply.
 * A record holds the slot of its physics object and the object holds the record's handle, so
 * either side leads to the other. Removal takes two steps: InvalidateItem strips an item but
 * leaves its slot in place, and RemoveInvalidItems later frees the slot and the record. Copying
 * relies on table entries from the used mark on being in their reset state, which PartialReset
 * restores.
 */
#include "world/items/WorldStateUtils.h"

#include "shell/GameParams.h"
#include "world/base/Field.h"
#include "world/items/GameItemCollectionUtils.h"
#include "world/items/GameItemUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/bodies/PhysicsObjectsUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/levels/LevelLayout.h"

#include <algorithm>
#include <cstring>

namespace zq
{

namespace
{

// Copies a table whose entries from its used mark on hold their reset contents: up to the larger of
// the two marks, past which both tables hold the same. Returns the copy's new mark.
template <typename T, size_t N>
int32_t CopyUsed(T (&to)[N], int32_t toUsed, const T (&from)[N], int32_t fromUsed)
{
    // With marks 10 in the target and 6 in the source, 10 entries are copied: the last four bring
    // reset contents over the target's old ones. Copying only 6 would leave those four stale.
    std::copy(from, from + std::max(toUsed, fromUsed), to);
    return fromUsed;
}

void SetFixed(PhysicsObject& object, bool fixed)
{
    object.flags = static_cast<uint8_t>(fixed ? object.flags | PhysicsObject::FlagFixed
                                              : object.flags & ~PhysicsObject::FlagFixed);
}

// Takes a physics object for the type and a record from insert; undoes the object when the record
// cannot be inserted.
template <typename InsertRecord>
GameItem* AddItem(WorldState& world, ItemType::Enum type, InsertRecord insertRecord)
{
    PhysicsObjectCollection& objects = world.physicsObjects;
    const int slot = PhysicsObjectsUtils::Add(objects, type);
    if (slot < 0)
    {
        return nullptr;
    }
    GameItem* item = insertRecord();
    if (item == nullptr)
    {
        // Lowering the count drops the last entry, so this undo counts on Add having handed out
        // the last slot.
        objects.objects[slot] = PhysicsObject();
        --objects.count;
        return nullptr;
    }
    // Both links are needed: InvalidateItem goes from record to object by slot, RemoveInvalidItems
    // from object to record by handle.
    item->physicsObjectIndex = slot;
    objects.objects[slot].handle = item->handle;
    return item;
}

} // namespace

float WorldStateUtils::GetPixelToMetersFactor(const WorldState&)
{
    return Field::MetresPerPixel;
}

// The floor's pixel height maps to world y 0, so only y is shifted. At 3.41 metres per 1024
// pixels, x 512 becomes 1.705.
Vec2 WorldStateUtils::ScreenPtToWorldPt(const Vec2& screenPoint, const WorldState&)
{
    return {screenPoint.x * Field::MetresPerPixel,
            (screenPoint.y - GameParams::FloorHeightInPixels) * Field::MetresPerPixel};
}

// The exact inverse of ScreenPtToWorldPt: scales first, then adds the floor height.
Vec2 WorldStateUtils::WorldPtToScreenPt(const Vec2& worldPoint, const WorldState&)
{
    return {worldPoint.x / Field::MetresPerPixel,
            worldPoint.y / Field::MetresPerPixel + GameParams::FloorHeightInPixels};
}

void WorldStateUtils::MarkAllObjectsFixed(WorldState& world)
{
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        SetFixed(world.physicsObjects.objects[i], true);
    }
}

void WorldStateUtils::MarkAllStarsFixed(WorldState& world)
{
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        PhysicsObject& object = world.physicsObjects.objects[i];
        if (object.type == ItemType::GoalStar)
        {
            SetFixed(object, true);
        }
    }
}

void WorldStateUtils::MarkAllObjectsNotFixed(WorldState& world)
{
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        SetFixed(world.physicsObjects.objects[i], false);
    }
}

// Objects that belong to the layout keep whatever mark they have; only the others are changed.
// With an empty layout every object is freed.
void WorldStateUtils::MarkAllSolutionItemsFromToolboxNotFixed(WorldState& world, const LevelLayout& layout)
{
    // Keeps the search inside the layout's array even when the stored count is negative or too
    // large.
    const int itemCount = std::clamp(layout.itemCount, 0, LevelLayout::MaxItems);
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        PhysicsObject& object = world.physicsObjects.objects[i];
        const LevelLayoutItem* const end = layout.items + itemCount;
        const bool inLayout = std::find_if(layout.items, end,
                                           [&object](const LevelLayoutItem& item)
                                           { return item.handle == object.handle; }) != end;
        if (!inLayout)
        {
            SetFixed(object, false);
        }
    }
}

// An item without a slot in use, such as a new record with index -1, is left alone. Otherwise the
// slot and the handle stay taken, so the slots of other items do not move until RemoveInvalidItems
// runs.
void WorldStateUtils::InvalidateItem(GameItem& item, WorldState& world)
{
    const int slot = item.physicsObjectIndex;
    if (slot < 0 || slot >= world.physicsObjects.count)
    {
        return;
    }
    PhysicsObject& object = world.physicsObjects.objects[slot];
    // Attachments go first, while the object still has its bodies and its handle still resolves.
    AttachmentUtils::RemoveAllAttachments(object, world.physicsObjects, world.handleManager);
    PhysicsObjectUtils::DestroyPhysics(object);
    object.flags = static_cast<uint8_t>(object.flags & ~PhysicsObject::FlagValid);
}

void WorldStateUtils::RemoveInvalidItems(WorldState& world)
{
    PhysicsObjectCollection& objects = world.physicsObjects;
    int slot = 0;
    while (slot < objects.count)
    {
        const PhysicsObject& object = objects.objects[slot];
        if ((object.flags & PhysicsObject::FlagValid) != 0)
        {
            ++slot;
            continue;
        }
        auto* item = static_cast<GameItem*>(world.handleManager.Get(object.handle));
        // A handle that no longer resolves has no record to remove, but the physics object must
        // still go.
        if (item != nullptr)
        {
            GameItemCollectionUtils::Remove(world.items, world.handleManager, item);
        }
        PhysicsObjectsUtils::Remove(slot, objects, world.handleManager);
        // Starts over after each removal, so the scan does not depend on which objects the removal
        // moved to other slots.
        slot = 0;
    }
}

// The type comes from the handle's top six bits: 0x24000000 shifted right by 26 is 9, a rope.
GameItem* WorldStateUtils::AddItemWithHandle(WorldState& world, Handle handle, const Vec2& position,
                                             float angle)
{
    const ItemType::Enum type = ItemType::FromHandle(handle);
    GameItem* item = AddItem(
        world, type,
        [&world, handle]()
        { return GameItemCollectionUtils::InsertWithHandle(world.items, world.handleManager, handle); });
    if (item != nullptr)
    {
        PhysicsObject& object = world.physicsObjects.objects[item->physicsObjectIndex];
        object.position = position;
        // Replaces the template's angle, because a recorded angle already includes it. With a
        // template at 0.5 and an item turned by 0.25, the recorded 0.75 must not become 1.25.
        object.angle = angle;
        GameItemUtils::SetInitialState(*item, object, false);
    }
    return item;
}

GameItem* WorldStateUtils::AddNewItem(WorldState& world, ItemType::Enum type, const Vec2& position,
                                      float angle, bool initialState)
{
    GameItem* item = AddItem(
        world, type,
        [&world, type]() { return GameItemCollectionUtils::Insert(world.items, world.handleManager, type); });
    if (item != nullptr)
    {
        PhysicsObject& object = world.physicsObjects.objects[item->physicsObjectIndex];
        object.position = position;
        object.angle += angle;
        // Comes last, so the initial state is set up with the final position and angle in place.
        GameItemUtils::SetInitialState(*item, object, initialState);
    }
    return item;
}

// Every slot is overwritten, not just those in use, so that a used mark of 0 is true for the whole
// table. Whatever the objects held is dropped, so bodies must be destroyed beforehand if they are
// not to outlive their objects.
void WorldStateUtils::PartialReset(WorldState& world)
{
    GameItemCollectionUtils::Reset(world.items, world.handleManager);
    world.physicsObjects.inUpdate = 0;
    world.physicsObjects.count = 0;
    world.physicsObjects.used = 0;
    for (PhysicsObject& object : world.physicsObjects.objects)
    {
        object = PhysicsObject();
    }
}

void WorldStateUtils::CopyInUse(WorldState& to, const WorldState& from)
{
    GameItemCollection& items = to.items;
    items.total = from.items.total;
    std::memcpy(items.start, from.items.start, sizeof items.start);
    std::memcpy(items.count, from.items.count, sizeof items.count);
    // Only the bytes in use are copied; what lies beyond the total in the target is old data and
    // must not be read. The raw copy is valid because records are plain data.
    std::memcpy(items.buffer, from.items.buffer, static_cast<size_t>(from.items.total));
    CopyPhysicsObjects(to, from);
    to.toolbox = from.toolbox;
    HandleManager& handles = to.handleManager;
    // The target's old mark is read as an argument before the result replaces it; setting the mark
    // first would lose how far stale entries reach.
    handles.used =
        CopyUsed(handles.entries, handles.used, from.handleManager.entries, from.handleManager.used);
    handles.count = from.handleManager.count;
    handles.freeHead = from.handleManager.freeHead;
    to.camera = from.camera;
    to.physicsWorld = from.physicsWorld;
    to.contactListener = from.contactListener;
}

// Slots keep their numbers, so an index valid in the source names the same object in the copy.
// Items and handles of the target stay as they were.
void WorldStateUtils::CopyPhysicsObjects(WorldState& to, const WorldState& from)
{
    PhysicsObjectCollection& objects = to.physicsObjects;
    objects.used =
        CopyUsed(objects.objects, objects.used, from.physicsObjects.objects, from.physicsObjects.used);
    objects.inUpdate = from.physicsObjects.inUpdate;
    objects.count = from.physicsObjects.count;
}

} // namespace zq

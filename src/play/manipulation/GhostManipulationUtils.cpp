/*
 * Lets a dragged item overlap others without losing the place where it last fitted. While the item
 * and its tied ropes are free of collisions, Update keeps saving it as the good state; at the
 * first conflict it marks the item as a ghost and adds a copy at the saved place. Reaching a free
 * place then exits the ghost state and keeps the new place, whereas RevertGhostState first takes
 * the item back to the copy. Both ways end in ExitGhostState, which clears up the copies and
 * resets the shared state.
 */
#include "play/manipulation/GhostManipulationUtils.h"

#include "world/items/GameItemUtils.h"
#include "world/items/ItemType.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/RopeUtils.h"
#include "world/physics/PhysicsMode.h"

#include <box2d/b2_world.h>

#include <algorithm>
#include <cstring>

namespace zq
{

namespace
{

// Ten halvings narrow the gap to 1/1024 of the distance, about 1 mm for a drag of 1 m.
const int BisectionSteps = 10;

PhysicsObject* ObjectAt(WorldState& world, int index)
{
    // An index of -1 or one past the end gives null, so stored indices can be passed in unchecked.
    return index >= 0 && index < world.physicsObjects.count ? &world.physicsObjects.objects[index] : nullptr;
}

GameItem* ItemOf(WorldState& world, const PhysicsObject& object)
{
    return static_cast<GameItem*>(world.handleManager.Get(object.handle));
}

// The rope that the point is tied to, or null.
PhysicsObject* TiedRope(WorldState& world, const AttachmentPoint& point)
{
    if (point.state != AttachmentPoint::StateAttached)
    {
        return nullptr;
    }
    PhysicsObject* partner = ObjectAt(world, point.partnerObject);
    return partner != nullptr && partner->type == ItemType::Rope ? partner : nullptr;
}

// Looks at the whole set of attachment points, so a rope retied to another point of the same
// object still counts as held.
bool Holds(const PhysicsObject& object, int rope)
{
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        const AttachmentPoint& point = object.attachments[i];
        if (point.state == AttachmentPoint::StateAttached && point.partnerObject == rope)
        {
            return true;
        }
    }
    return false;
}

// An item that stands free is still in conflict when a rope attached to it collides. A point that
// is merely snapped adds no rope to the test.
bool InConflict(const PhysicsObject& object, WorldState& world)
{
    if (PhysicsObjectUtils::IsColliding(object))
    {
        return true;
    }
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        const PhysicsObject* rope = TiedRope(world, object.attachments[i]);
        if (rope != nullptr && PhysicsObjectUtils::IsColliding(*rope))
        {
            return true;
        }
    }
    return false;
}

void SetStateFlag(PhysicsObject& object, uint8_t flag, bool on)
{
    object.stateFlags = static_cast<uint8_t>(on ? object.stateFlags | flag : object.stateFlags & ~flag);
}

void Invalidate(WorldState& world, PhysicsObject& object)
{
    if (GameItem* item = ItemOf(world, object))
    {
        WorldStateUtils::InvalidateItem(*item, world);
    }
}

// Contacts are current after a step of no time.
void Settle(WorldState& world)
{
    if (world.physicsWorld != nullptr)
    {
        world.physicsWorld->Step(0.0f, 1, 1);
    }
}

// The place nearest to where the item is, on the way from where it last fitted, at which it still fits.
Vec2 FindGhostPosition(GameItem& item, PhysicsObject& object, const Vec2& fitted, WorldState& world)
{
    const Vec2 current = object.position;
    // good is taken to fit and bad to collide, and the search returns good, not the middle tried
    // last. With good at 0 and bad at 8, a middle of 4 that fits becomes good; 6 is tried next,
    // and if it collides the one after is 5.
    Vec2 good = fitted;
    Vec2 bad = current;
    for (int i = 0; i < BisectionSteps; ++i)
    {
        const Vec2 middle = {0.5f * (good.x + bad.x), 0.5f * (good.y + bad.y)};
        GameItemUtils::SetPos(item, object, middle);
        // SetPos alone leaves the contacts of the previous place, so IsColliding needs this step
        // before it can judge the middle.
        Settle(world);
        (PhysicsObjectUtils::IsColliding(object) ? bad : good) = middle;
    }
    // The trials moved the real item, so it goes back to where the player has it and its contacts
    // are brought up to date.
    GameItemUtils::SetPos(item, object, current);
    Settle(world);
    return good;
}

// A new item of the object's type with the original's set-up data, that collides with nothing. Null,
// with the world unchanged, when the world has no room.
PhysicsObject* AddCopy(WorldState& world, const PhysicsObject& original, const Vec2& position, float angle)
{
    GameItem* copy =
        WorldStateUtils::AddNewItem(world, static_cast<ItemType::Enum>(original.type), position, 0.0f, false);
    if (copy == nullptr)
    {
        return nullptr;
    }
    // Adding moved the records behind the new one.
    if (const GameItem* from = ItemOf(world, original))
    {
        GameItemUtils::CopySetUpData(*copy, *from);
    }
    PhysicsObject& object = world.physicsObjects.objects[copy->physicsObjectIndex];
    object.position = position;
    object.angle = angle;
    object.mirrorX = original.mirrorX;
    object.mirrorY = original.mirrorY;
    PhysicsObjectUtils::CreatePhysics(object, *world.physicsWorld, world.handleManager, PhysicsMode::SetUp);
    PhysicsObjectUtils::SetNonCollidable(object);
    return &object;
}

// The ghost copy, and a copy of every rope the item held where it fitted and still holds, tied to it.
void AddGhostCopy(GhostManipulationState& state, PhysicsObject& object, const Vec2& position,
                  WorldState& world)
{
    // ghostCopy stays -1 here, and a revert then falls back on the saved object.
    if (world.physicsWorld == nullptr)
    {
        return;
    }
    // The angle comes from the saved state like the position, since the item may have been turned
    // after it last fitted.
    PhysicsObject* copy = AddCopy(world, object, position, state.goodObject.angle);
    if (copy == nullptr)
    {
        return;
    }
    SetStateFlag(*copy, PhysicsObject::StateGhostCopy, true);
    state.ghostCopy = copy->index;
    // The loop below copies ropes tied to an item; a dragged rope is the rope itself, so its copy
    // stands alone.
    if (object.type == ItemType::Rope)
    {
        return;
    }
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        // The saved object tells which rope was tied and by which end, while the current one tells
        // whether the point is still in use. Index i means the same point in the item, the saved
        // object and the copy.
        const AttachmentPoint& held = state.goodObject.attachments[i];
        PhysicsObject* rope = TiedRope(world, held);
        if (object.attachments[i].state == AttachmentPoint::StateFree || rope == nullptr)
        {
            continue;
        }
        SetStateFlag(*rope, PhysicsObject::StateGhost, true);
        PhysicsObject* ropeCopy = AddCopy(world, *rope, rope->position, rope->angle);
        auto* ropeRecord =
            ropeCopy != nullptr ? static_cast<Rope*>(world.handleManager.Get(ropeCopy->handle)) : nullptr;
        if (ropeRecord == nullptr)
        {
            continue;
        }
        // The order matters: this end is first put on the copy's point, then the links are laid
        // out from the two ends, and last the end is tied there.
        RopeUtils::SetEndPosition(*ropeRecord, *ropeCopy, held.partnerPoint,
                                  AttachmentUtils::GetPosWS(*copy, i));
        RopeUtils::UpdateLinkPositionsFromExtremes(*ropeRecord, *ropeCopy);
        AttachmentUtils::Attach(*ropeCopy, held.partnerPoint, *copy, i, world.physicsObjects,
                                world.handleManager);
    }
}

} // namespace

bool GhostManipulationUtils::IsInConflict(const PhysicsObject& object, WorldState& world)
{
    return InConflict(object, world);
}

void GhostManipulationUtils::SaveGoodState(GhostManipulationState& state, const GameItem& item,
                                           const PhysicsObject& object)
{
    state.hasGoodState = 1;
    state.goodObject = object;
    const int type = object.type;
    // Records differ in size by type, so the item is saved as raw bytes. An unknown type gives
    // size 0 and copies nothing, and the clamp below keeps the copy inside goodItem.
    const int size = type > ItemType::None && type < ItemType::Count ? ItemInfos[type].recordSize : 0;
    std::memcpy(state.goodItem, &item, static_cast<size_t>(std::min(std::max(size, 0), MaxItemRecordSize)));
}

void GhostManipulationUtils::Update(GhostManipulationState& state, GameItem& item, PhysicsObject& object,
                                    bool forceGhost, WorldState& world, ActionQueue& queue, bool allowCommit)
{
    // Sets the mark without a copy or a ghost flag. Later conflicts then return early because
    // inGhost is already set, so no copy is added until the state has been left and entered again.
    if (forceGhost)
    {
        state.inGhost = 1;
        return;
    }
    // With allowCommit false even a free item is not saved and goes on below, where it becomes a
    // ghost if it is not one yet.
    if (!InConflict(object, world) && allowCommit)
    {
        if (state.inGhost != 0)
        {
            // Needs the old ties in goodObject, which the exit wipes, so it must come first.
            AttachmentUtils::PlayAttachmentSounds(object, state.goodObject, queue);
            ExitGhostState(state, item, object, world);
        }
        // Must follow the exit, which resets the whole state and would discard what is saved here.
        SaveGoodState(state, item, object);
        return;
    }
    // The copy was placed at the first conflict and stays there while the item moves on through
    // others.
    if (state.inGhost != 0)
    {
        return;
    }
    state.inGhost = 1;
    // An item that has not fitted yet has no place to mark, so it is a ghost without a copy.
    if (state.hasGoodState == 0)
    {
        return;
    }
    SetStateFlag(object, PhysicsObject::StateGhost, true);
    // Records the ropes by index so that the exit can tell which of them the item has let go
    // since.
    state.ropeCount = 0;
    for (int i = 0; i < object.attachmentCount && state.ropeCount < GhostManipulationState::MaxRopes; ++i)
    {
        if (const PhysicsObject* rope = TiedRope(world, object.attachments[i]))
        {
            state.ropes[state.ropeCount++] = rope->index;
        }
    }
    // The search tests the item's own contacts and not those of its ropes, so an item with ropes
    // keeps the saved place unrefined. The result replaces the saved position, which keeps the
    // copy and the fallback in one place.
    if (state.ropeCount == 0 && object.type != ItemType::Rope && allowCommit)
    {
        state.goodObject.position = FindGhostPosition(item, object, state.goodObject.position, world);
    }
    // Adding items moves records, so the item reference must not be used after this call.
    AddGhostCopy(state, object, state.goodObject.position, world);
}

void GhostManipulationUtils::ExitGhostState(GhostManipulationState& state, GameItem&, PhysicsObject& object,
                                            WorldState& world)
{
    // A rope let go during the ghost state is given up here; its copy, if it has one, takes its
    // place below.
    for (int i = 0; i < state.ropeCount && i < GhostManipulationState::MaxRopes; ++i)
    {
        PhysicsObject* rope = ObjectAt(world, state.ropes[i]);
        if (rope != nullptr && !Holds(object, rope->index))
        {
            Invalidate(world, *rope);
        }
    }
    if (PhysicsObject* copy = ObjectAt(world, state.ghostCopy))
    {
        // Rope copies that stay are collected first, because their manipulation is ended after the
        // ghost copy has been invalidated.
        PhysicsObject* released[PhysicsObject::MaxAttachments] = {};
        for (int i = 0; i < copy->attachmentCount; ++i)
        {
            const AttachmentPoint& point = copy->attachments[i];
            if (PhysicsObject* ropeCopy = TiedRope(world, point))
            {
                if (TiedRope(world, object.attachments[i]) != nullptr)
                {
                    // The item still has a rope at this point, so the copied rope is a duplicate.
                    Invalidate(world, *ropeCopy);
                }
                else
                {
                    // The item has no rope here any more, so the copied rope stays in the world
                    // and must be cut from the ghost copy before that goes.
                    AttachmentUtils::Detach(*copy, i, world.physicsObjects, world.handleManager);
                    released[i] = ropeCopy;
                }
            }
            else if (point.state == AttachmentPoint::StateSnapped)
            {
                AttachmentUtils::Unsnap(*copy, i, world.physicsObjects);
            }
        }
        Invalidate(world, *copy);
        for (PhysicsObject* rope : released)
        {
            auto* record =
                rope != nullptr ? static_cast<Rope*>(world.handleManager.Get(rope->handle)) : nullptr;
            if (record != nullptr)
            {
                // AddCopy made this rope non-collidable, so its filters are set again now that it
                // stays.
                RopeUtils::SetSelectionCollisionFilters(*rope);
                RopeUtils::ManipulationEnded(*record, *rope, world.handleManager, world.physicsObjects);
            }
        }
    }
    SetStateFlag(object, PhysicsObject::StateGhost, false);
    // Ropes were marked along with the item when their copies were made, so the mark is taken off
    // those it holds now.
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        if (PhysicsObject* rope = TiedRope(world, object.attachments[i]))
        {
            SetStateFlag(*rope, PhysicsObject::StateGhost, false);
        }
    }
    // Comes last because the steps above read the rope list and the copy's index from the state.
    state = GhostManipulationState();
}

void GhostManipulationUtils::RevertGhostState(GhostManipulationState& state, GameItem& item,
                                              PhysicsObject& object, WorldState& world, ActionQueue&)
{
    PhysicsObject* copy = ObjectAt(world, state.ghostCopy);
    if (copy != nullptr || state.hasGoodState != 0)
    {
        // The copy shows the player where the item will return; the saved object serves when no
        // copy could be made.
        const PhysicsObject& place = copy != nullptr ? *copy : state.goodObject;
        GameItemUtils::SetPos(item, object, place.position);
        GameItemUtils::UpdateAngle(item, object, place.angle, world.handleManager, world.physicsObjects);
    }
    if (state.hasGoodState != 0)
    {
        // Undoes changes to the set-up data made since the item last fitted.
        GameItemUtils::CopySetUpData(item, *reinterpret_cast<const GameItem*>(state.goodItem));
    }
    for (int i = 0; copy != nullptr && i < object.attachmentCount && i < copy->attachmentCount; ++i)
    {
        // Taken by value because Unsnap changes the copy's point, while partnerPoint is still
        // needed for the Snap that follows.
        const AttachmentPoint point = copy->attachments[i];
        PhysicsObject* partner = ObjectAt(world, point.partnerObject);
        if (point.state == AttachmentPoint::StateSnapped && partner != nullptr)
        {
            // The partner's point is snapped to the copy until the copy lets go.
            AttachmentUtils::Unsnap(*copy, i, world.physicsObjects);
            // The item may have snapped to something else while it was dragged, so that link goes
            // before the old one is restored.
            AttachmentUtils::Unsnap(object, i, world.physicsObjects);
            AttachmentUtils::Snap(object, i, *partner, point.partnerPoint);
        }
        else if (PhysicsObject* ropeCopy = TiedRope(world, point))
        {
            // The real rope is found through the saved ties; it takes over the position and set-up
            // data of its copy, and its links are laid out again from the ends.
            PhysicsObject* rope = TiedRope(world, state.goodObject.attachments[i]);
            auto* record =
                rope != nullptr ? static_cast<Rope*>(world.handleManager.Get(rope->handle)) : nullptr;
            const auto* copyRecord = static_cast<const Rope*>(world.handleManager.Get(ropeCopy->handle));
            if (record != nullptr && copyRecord != nullptr)
            {
                rope->position = ropeCopy->position;
                GameItemUtils::CopySetUpData(record->head, copyRecord->head);
                RopeUtils::UpdateLinkPositionsFromExtremes(*record, *rope);
            }
        }
        else if (object.attachments[i].state == AttachmentPoint::StateSnapped)
        {
            // The copy has neither a snap nor a rope here, so a snap the item gained during the
            // drag is released.
            AttachmentUtils::Unsnap(object, i, world.physicsObjects);
        }
    }
    // Runs after the ties are restored, because the item's current ties decide which rope copies
    // are dropped and which stay.
    ExitGhostState(state, item, object, world);
}

} // namespace zq

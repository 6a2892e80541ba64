#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/HandleManager.h"
#include "world/base/math/Vec2.h"
#include "world/items/GameItem.h"
#include "world/items/WorldState.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"
#include "world/records/TouchState.h"

namespace zq
{

// What every item does whatever its type, chosen by explicit code per item type: where it is picked,
// what survives a rebuild, which item belongs to it, its sounds, breaking, mirroring and the player's
// drag and rotation.
class GameItemUtils
{
public:
    // The picked end of a rope or a zip line; the object's position for other items.
    static Vec2 GetSelectedPos(const PhysicsObject& object, int bodyIndex);
    static void SetLoopingSoundHandle(GameItem& item, int soundHandle);
    // Copies what the player set up and a world rebuild must keep; both records of the same type.
    static void CopySetUpData(GameItem& to, const GameItem& from);
    // The partner of a linked pair, 0 for other items.
    static Handle GetRelatedItem(const GameItem& item);
    static Vec2 GetSharpTipPoint(const PhysicsObject& object);
    static Vec2 GetMagneticCenter(const PhysicsObject& object);
    // For a new item; the flag tells linked items whether they come with their partner.
    static void SetInitialState(GameItem& item, PhysicsObject& object, bool flag);
    // A dart's stab: a friction hinge between the sharp body and the target's body.
    static void AttachSharpObject(Handle sharp, int sharpBody, Handle target, int targetBody,
                                  const Vec2& point, float speed, const HandleManager& handles,
                                  PhysicsObjectCollection& collection, ActionQueue& queue);
    static void HandleCollisionSounds(const GameItem& item, const PhysicsObject& object, int bodyIndex,
                                      float approachSpeed, ActionQueue& queue);
    // Only the first call for an item has an effect.
    static void Break(GameItem& item, PhysicsObject& object, const Vec2& impact, ActionQueue& queue);
    static void AttachmentChanged(GameItem& item, PhysicsObject& object, int pointIndex,
                                  PhysicsObjectCollection& collection);

    // The player's drag and rotation, in this order: start, any number of updates, end.
    static void ManipulationStarted(GameItem& item, PhysicsObject& object, int bodyIndex,
                                    const HandleManager& handles, PhysicsObjectCollection& collection);
    static void UpdatePos(GameItem& item, PhysicsObject& object, const TouchState& touch, bool allowSnap,
                          const HandleManager& handles, PhysicsObjectCollection& collection,
                          ActionQueue& queue);
    static void UpdateAngle(GameItem& item, PhysicsObject& object, float angle, const HandleManager& handles,
                            PhysicsObjectCollection& collection);
    static void ManipulationEnded(GameItem& item, PhysicsObject& object, WorldState& world);
    // Moves every body by the change of position, keeping its angle.
    static void SetPos(GameItem& item, PhysicsObject& object, const Vec2& position);
    // Where a rope end may go; other items may go anywhere.
    static Vec2 GetConstrainedPos(GameItem& item, PhysicsObject& object, int end, const Vec2& position);
    // Mirrors the item and rebuilds it in set-up mode.
    static void Flip(GameItem& item, PhysicsObject& object, const HandleManager& handles,
                     PhysicsObjectCollection& collection, ActionQueue& queue);
};

} // namespace zq

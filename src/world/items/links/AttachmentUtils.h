#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/HandleManager.h"
#include "world/base/math/Vec2.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

#include <cstdint>

namespace zq
{

// Where a dragged item snaps to.
struct SnapResult
{
    uint8_t snapped;
    // Where the dragged item should go.
    Vec2 position;
    // The turn that makes the two points face each other.
    float angle;
    // The dragged item's point.
    int32_t pointIndex;
    PhysicsObject* partnerObject;
    int32_t partnerPoint;
};

// The attachment points of items: snapping while the player drags, attaching with a joint when a drag
// ends or a level is built, detaching, and the sounds of both.
class AttachmentUtils
{
public:
    // Only when neither point is taken yet.
    static void Snap(PhysicsObject& a, int i, PhysicsObject& b, int j);
    // Frees the point and its partner; destroys no joint.
    static void Unsnap(PhysicsObject& a, int i, PhysicsObjectCollection& collection);
    static void UnsnapAllNotAttached(PhysicsObject& object, PhysicsObjectCollection& collection);
    static void Attach(PhysicsObject& a, int i, PhysicsObject& b, int j, PhysicsObjectCollection& collection,
                       const HandleManager& handles);
    // The joint of an attached point and its partner, in the world of a's first body.
    static void CreateJoint(PhysicsObject& a, int i, PhysicsObjectCollection& collection,
                            const HandleManager& handles);
    static void Detach(PhysicsObject& a, int i, PhysicsObjectCollection& collection,
                       const HandleManager& handles);
    static void RemoveAllAttachments(PhysicsObject& object, PhysicsObjectCollection& collection,
                                     const HandleManager& handles);
    static Vec2 GetPosWS(const PhysicsObject& object, int i);
    // Tie and snap sounds for every point that changed between free and taken.
    static void PlayAttachmentSounds(const PhysicsObject& now, const PhysicsObject& before,
                                     ActionQueue& queue);
    // Ties the free-orientation points to partner points found right beside them.
    static void AttachToNearbyItems(PhysicsObject& object, PhysicsObjectCollection& collection,
                                    const HandleManager& handles);
    // The snap of the object moved to target, looking for partners around queryCentre.
    static void CalculateSnap(SnapResult& result, const PhysicsObject& object, const Vec2& target,
                              const Vec2& queryCentre, float radius);
};

} // namespace zq

#pragma once

#include "world/base/HandleManager.h"
#include "world/base/math/Vec2.h"
#include "world/items/links/Rope.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2Body;
class b2Joint;
class b2World;

namespace zq
{

// The rope: a chain of small links on springy distance joints between end A (the object position) and
// end B (end A plus the end offset). Body 0 is the handle in the middle, bodies 1 and 2 the ends, the
// rest the inner links from A towards B. While both ends are tied, one more joint keeps the two tied
// objects from moving further apart than a little more than the rope's length.
class RopeUtils
{
public:
    // Diameter of one link.
    static constexpr float LinkLength = 0.0671f;
    static constexpr int MaxChainBodies = 15;
    static constexpr int HandleBody = 0;
    static constexpr int EndABody = 1;
    static constexpr int EndBBody = 2;

    // The bodies and link joints; the length-limiting joint comes when both ends are tied.
    static void CreatePhysics(const Rope& rope, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
    // End 0 moves the whole rope, end 1 only end B; the bodies follow at the next layout.
    static void SetEndPosition(Rope& rope, PhysicsObject& object, int end, const Vec2& position);
    // Lays the bodies out between the ends and fits the handle's picking box to the rope.
    static void UpdateLinkPositionsFromExtremes(const Rope& rope, const PhysicsObject& object);
    // Where the dragged body may go while an end is held: at most a fixed reach from the held end.
    static Vec2 GetConstrainedPos(const Rope& rope, const PhysicsObject& object, int bodyIndex,
                                  const Vec2& target);
    // One drag step of the handle or an end; delta is the touch movement since the last step.
    static void UpdatePos(Rope& rope, PhysicsObject& object, int bodyIndex, const Vec2& touch,
                          const Vec2& delta, const Vec2& endPosition, PhysicsObjectCollection& collection);
    static void ManipulationStarted(PhysicsObject& object, int bodyIndex, PhysicsObjectCollection& collection,
                                    const HandleManager& handles);
    // Fits the chain to the new length and ties the snapped ends.
    static void ManipulationEnded(Rope& rope, PhysicsObject& object, const HandleManager& handles,
                                  PhysicsObjectCollection& collection);
    // A point of the rope was tied or untied.
    static void AttachmentChanged(Rope& rope, PhysicsObject& object, int point,
                                  PhysicsObjectCollection& collection);
    // Moves the tied ends onto the points they are tied to.
    static void UpdatePosFromAttachedObjects(Rope& rope, PhysicsObject& object,
                                             const PhysicsObjectCollection& collection);
    static void SetSelectionCollisionFilters(PhysicsObject& object);
    // Cuts the link between two directly joined bodies; other pairs change nothing.
    static void Cut(Rope& rope, PhysicsObject& object, int bodyA, int bodyB);

    // Chain bodies, ends included, for a rope of the length.
    static int GetLinkCount(float length);
    // The body at a place of the chain, which runs end A, the inner links, end B.
    static int GetChainBody(int chainIndex, int chainCount);
    // The joint from the first body to the second, null when they are not joined directly.
    static b2Joint* FindLinkJoint(const b2Body& bodyA, const b2Body& bodyB);
};

} // namespace zq

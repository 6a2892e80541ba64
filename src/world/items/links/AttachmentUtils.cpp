/*
 * Pairs the connection points of physics objects and ties them with Box2D joints. A point is free,
 * snapped (paired without a joint) or attached, where both ends hold the same joint pointer.
 * Paired points name each other by object and point index, and GetPartner accepts a pairing only
 * when both sides agree. CalculateSnap merely proposes a placement, while AttachToNearbyItems
 * searches and attaches at once. A point with a joint has to be released through Detach, because
 * Unsnap clears the pairing but leaves the joint in the world.
 */
#include "world/items/links/AttachmentUtils.h"

#include "world/base/Action.h"
#include "world/base/ActionQueueUtils.h"
#include "world/base/math/GameMath.h"
#include "world/items/GameItemUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/records/AudioId.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace zq
{

namespace
{

const int MaxCandidates = 32;
// Box half size and reach of the partner search when a drag ends.
const float NearbyQueryHalfSize = 0.07f;
const float NearbyAttachRadius = 0.03f;
// Reach of the partner search while dragging.
const float SnapRadius = 0.08f;
// Pipe ends snap only when they face each other at least this well.
const float MaxSnapTurn = 0.25f * Pi;
const float SoundVolume = 0.2f;

// The other objects near a place that still have a point to pair with.
class NearbyEmptyAttachmentsCallback : public b2QueryCallback
{
public:
    explicit NearbyEmptyAttachmentsCallback(int excludedIndex) : excluded(excludedIndex), count(0), objects{}
    {
    }

    // Box2D reports fixtures, so an object with several of them can turn up repeatedly; Contains
    // keeps it to one entry. Returning true continues the search, and false ends it once 32
    // objects are stored, before the array could overflow.
    bool ReportFixture(b2Fixture* fixture) override
    {
        PhysicsObject* object = PhysicsObjectUtils::GetPhysicsObject(fixture->GetBody());
        if (object == nullptr || object->attachmentCount == 0 || object->index == excluded ||
            Contains(object) || !HasUntiedPoint(*object))
        {
            return true;
        }
        objects[count++] = object;
        return count < MaxCandidates;
    }

    int excluded;
    int count;
    PhysicsObject* objects[MaxCandidates];

private:
    bool Contains(const PhysicsObject* object) const
    {
        return std::find(objects, objects + count, object) != objects + count;
    }

    // Snapped points count as untied here because one of them may be paired with the very point
    // being dragged. FindFreePartnerPoint later passes over those snapped to something else.
    static bool HasUntiedPoint(const PhysicsObject& object)
    {
        for (int i = 0; i < object.attachmentCount; ++i)
        {
            if (object.attachments[i].state != AttachmentPoint::StateAttached)
            {
                return true;
            }
        }
        return false;
    }
};

struct PartnerPoint
{
    PhysicsObject* object;
    int point;
};

void QueryCandidates(NearbyEmptyAttachmentsCallback& callback, const PhysicsObject& object,
                     const Vec2& centre, float halfSize)
{
    // The world is reached through the first body, so an object without bodies leaves the callback
    // empty.
    if (object.bodyCount == 0)
    {
        return;
    }
    b2AABB box;
    box.lowerBound.Set(centre.x - halfSize, centre.y - halfSize);
    box.upperBound.Set(centre.x + halfSize, centre.y + halfSize);
    object.bodies[0]->GetWorld()->QueryAABB(&callback, box);
}

float DistanceSquared(const Vec2& a, const Vec2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The first point in candidate and point order that may pair with the dragged item's point; there is
// no search for the nearest.
PartnerPoint FindFreePartnerPoint(const NearbyEmptyAttachmentsCallback& candidates, int draggedIndex,
                                  int draggedPoint, uint8_t kindMask, const Vec2& position, float radius)
{
    for (int c = 0; c < candidates.count; ++c)
    {
        PhysicsObject* candidate = candidates.objects[c];
        for (int j = 0; j < candidate->attachmentCount; ++j)
        {
            const AttachmentPoint& point = candidate->attachments[j];
            // A point already snapped to the dragged point still qualifies, so an existing snap
            // can be found again by the next search. Attached points and points snapped elsewhere
            // do not.
            const bool pairsWithDragged =
                point.state == AttachmentPoint::StateFree ||
                (point.state == AttachmentPoint::StateSnapped && point.partnerObject == draggedIndex &&
                 point.partnerPoint == draggedPoint);
            // The candidate's kind must be among the bits the dragged point accepts, and the
            // distance must be strictly below the radius. With radius 0.08, a gap of 0.05 passes
            // as 0.0025 < 0.0064.
            if ((point.kind & kindMask) != 0 && pairsWithDragged &&
                DistanceSquared(AttachmentUtils::GetPosWS(*candidate, j), position) < radius * radius)
            {
                return {candidate, j};
            }
        }
    }
    return {nullptr, -1};
}

// The partner point, only when it is another object's and names this point back: a level file may
// record a tie on one side only, or two ties to one point, and a joint made for such a tie would be
// destroyed twice.
AttachmentPoint* GetPartner(const PhysicsObject& object, int i, PhysicsObjectCollection& collection,
                            PhysicsObject** partnerObject)
{
    const AttachmentPoint& point = object.attachments[i];
    // Released points carry -1 and drop out here, as do indexes beyond the live objects, before
    // either is used to read an array.
    if (point.partnerObject < 0 || point.partnerObject >= collection.count ||
        point.partnerObject == object.index || point.partnerPoint < 0 ||
        point.partnerPoint >= PhysicsObject::MaxAttachments)
    {
        return nullptr;
    }
    PhysicsObject& partner = collection.objects[point.partnerObject];
    AttachmentPoint& partnerPoint = partner.attachments[point.partnerPoint];
    if (partnerPoint.partnerObject != object.index || partnerPoint.partnerPoint != i)
    {
        return nullptr;
    }
    *partnerObject = &partner;
    return &partnerPoint;
}

// Writes both sides together so that GetPartner finds them in agreement. Former partners are not
// told, so callers must release them first; otherwise an old partner would go on naming a point
// that now belongs to another pair.
void PairPoints(PhysicsObject& a, int i, PhysicsObject& b, int j, int32_t state)
{
    AttachmentPoint& pointA = a.attachments[i];
    AttachmentPoint& pointB = b.attachments[j];
    pointA.state = state;
    pointA.partnerObject = b.index;
    pointA.partnerPoint = j;
    pointB.state = state;
    pointB.partnerObject = a.index;
    pointB.partnerPoint = i;
}

// Leaves the joint pointer alone: only Detach may drop a joint.
void ReleasePoint(AttachmentPoint& point)
{
    point.state = AttachmentPoint::StateFree;
    point.partnerObject = -1;
    point.partnerPoint = -1;
}

void NotifyAttachmentChanged(PhysicsObject& object, int point, PhysicsObjectCollection& collection,
                             const HandleManager& handles)
{
    auto* item = static_cast<GameItem*>(handles.Get(object.handle));
    if (item != nullptr)
    {
        GameItemUtils::AttachmentChanged(*item, object, point, collection);
    }
}

// Kinds without a sound give -1, which PlayAttachmentSounds skips.
int32_t AttachmentSound(int32_t kind, bool taken)
{
    switch (kind)
    {
    case AttachmentPoint::KindHook:
    case AttachmentPoint::KindHangingPoint:
    case AttachmentPoint::KindRopeEnd:
        return taken ? AudioId::RopeTie1 : AudioId::RopeUntie1;
    case AttachmentPoint::KindPipeEnd:
        return taken ? AudioId::PipeSnap : AudioId::PipeUnsnap;
    default:
        return -1;
    }
}

// Flips the stored position by the object's mirror factors: (0.1, 0.05) with factors -1 and 1
// becomes (-0.1, 0.05). CreateJoint and GetPosWS both use it, so the joint anchor matches the
// position measured in the search.
b2Vec2 MirroredLocalPos(const PhysicsObject& object, const AttachmentPoint& point)
{
    return b2Vec2(point.localPos.x * object.mirrorX, point.localPos.y * object.mirrorY);
}

// Null when the point's body index is out of range. CreateJoint then makes no joint, and GetPosWS
// falls back to the object's pose.
b2Body* CarryingBody(const PhysicsObject& object, const AttachmentPoint& point)
{
    return point.bodyIndex >= 0 && point.bodyIndex < object.bodyCount ? object.bodies[point.bodyIndex]
                                                                      : nullptr;
}

Vec2 Subtract(const Vec2& a, const Vec2& b)
{
    return {a.x - b.x, a.y - b.y};
}

// Signed angle from a to b, both unit vectors.
float SignedAngle(const Vec2& a, const Vec2& b)
{
    // Rounding can carry the dot product slightly past 1, where acos returns NaN, hence the clamp.
    // The cross product below supplies the sign: (1, 0) to (0, 1) gives +Pi/2, the reverse -Pi/2.
    const float angle = std::acos(std::clamp(a.x * b.x + a.y * b.y, -1.0f, 1.0f));
    return a.x * b.y - a.y * b.x >= 0.0f ? angle : -angle;
}

} // namespace

void AttachmentUtils::Snap(PhysicsObject& a, int i, PhysicsObject& b, int j)
{
    AttachmentPoint& pointA = a.attachments[i];
    AttachmentPoint& pointB = b.attachments[j];
    // Both points must be free, so a snap cannot displace another pairing. To change partners,
    // call Unsnap first.
    if (pointA.state != AttachmentPoint::StateFree || pointB.state != AttachmentPoint::StateFree)
    {
        return;
    }
    PairPoints(a, i, b, j, AttachmentPoint::StateSnapped);
}

void AttachmentUtils::Unsnap(PhysicsObject& a, int i, PhysicsObjectCollection& collection)
{
    AttachmentPoint& point = a.attachments[i];
    if (point.state == AttachmentPoint::StateFree)
    {
        return;
    }
    PhysicsObject* partnerObject = nullptr;
    // The partner is looked up before anything is released, since ReleasePoint wipes the indexes
    // that lead to it. A partner that does not name this point back is left alone, as it may
    // belong to another pair.
    AttachmentPoint* partner = GetPartner(a, i, collection, &partnerObject);
    if (partner != nullptr)
    {
        ReleasePoint(*partner);
    }
    ReleasePoint(point);
}

void AttachmentUtils::UnsnapAllNotAttached(PhysicsObject& object, PhysicsObjectCollection& collection)
{
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        // Attached points are skipped because Unsnap would mark them free while their joint still
        // held the bodies together.
        if (object.attachments[i].state != AttachmentPoint::StateAttached)
        {
            Unsnap(object, i, collection);
        }
    }
}

void AttachmentUtils::Attach(PhysicsObject& a, int i, PhysicsObject& b, int j,
                             PhysicsObjectCollection& collection, const HandleManager& handles)
{
    // Frees the previous partner before the pairing is overwritten. Only this side is released, so
    // the other point must be free or already snapped to this one. Neither may still hold a joint,
    // or CreateJoint returns without making a new one.
    Unsnap(a, i, collection);
    PairPoints(a, i, b, j, AttachmentPoint::StateAttached);
    CreateJoint(a, i, collection, handles);
}

// A slightly stiff hinge, so that what hangs on a rope does not spin freely.
void AttachmentUtils::CreateJoint(PhysicsObject& a, int i, PhysicsObjectCollection& collection,
                                  const HandleManager& handles)
{
    AttachmentPoint& pointA = a.attachments[i];
    PhysicsObject* b = nullptr;
    AttachmentPoint* pointB = GetPartner(a, i, collection, &b);
    // Calling this for both ends of a tie yields one joint: the second call finds the pointers set
    // and returns.
    if (pointB == nullptr || pointA.state != AttachmentPoint::StateAttached ||
        pointB->state != AttachmentPoint::StateAttached || pointA.joint != nullptr ||
        pointB->joint != nullptr)
    {
        return;
    }
    b2Body* bodyA = CarryingBody(a, pointA);
    b2Body* bodyB = CarryingBody(*b, *pointB);
    if (bodyA == nullptr || bodyB == nullptr)
    {
        return;
    }
    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = MirroredLocalPos(a, pointA);
    def.localAnchorB = MirroredLocalPos(*b, *pointB);
    def.referenceAngle = 0.0f;
    def.collideConnected = false;
    def.enableLimit = false;
    // A motor with target speed 0 acts as friction: it resists turning with a torque of at most
    // 0.01 and gives way beyond that.
    def.enableMotor = true;
    def.motorSpeed = 0.0f;
    def.maxMotorTorque = 0.01f;
    b2Joint* joint = a.bodies[0]->GetWorld()->CreateJoint(&def);
    // Both ends store the pointer so that Detach can start from either one. The items are notified
    // only afterwards, when the tie is complete on both sides.
    pointA.joint = joint;
    pointB->joint = joint;
    NotifyAttachmentChanged(a, i, collection, handles);
    NotifyAttachmentChanged(*b, pointA.partnerPoint, collection, handles);
}

void AttachmentUtils::Detach(PhysicsObject& a, int i, PhysicsObjectCollection& collection,
                             const HandleManager& handles)
{
    AttachmentPoint& point = a.attachments[i];
    // DestroyJoint needs the world, which is reached through a body, so this has to run while the
    // object still has its bodies.
    if (point.joint != nullptr && a.bodyCount > 0)
    {
        a.bodies[0]->GetWorld()->DestroyJoint(point.joint);
    }
    PhysicsObject* partnerObject = nullptr;
    AttachmentPoint* partner = GetPartner(a, i, collection, &partnerObject);
    // Saved now because ReleasePoint resets it to -1, and the partner's notification below needs
    // it.
    const int partnerPoint = point.partnerPoint;
    ReleasePoint(point);
    point.joint = nullptr;
    if (partner != nullptr)
    {
        ReleasePoint(*partner);
        // The joint is gone from the world, so the partner's copy of the pointer must be cleared
        // as well; a later Detach from that side would otherwise destroy it again.
        partner->joint = nullptr;
    }
    // Both ends are already free when the items hear of the change. The partner is notified only
    // if GetPartner confirmed the pairing.
    NotifyAttachmentChanged(a, i, collection, handles);
    if (partnerObject != nullptr)
    {
        NotifyAttachmentChanged(*partnerObject, partnerPoint, collection, handles);
    }
}

// Leaves each point free, choosing the release by state: Detach where a joint may exist, Unsnap
// for a mere pairing. Box2D deletes a body's joints along with the body, so this belongs before
// the bodies are destroyed, while the joint pointers are still valid.
void AttachmentUtils::RemoveAllAttachments(PhysicsObject& object, PhysicsObjectCollection& collection,
                                           const HandleManager& handles)
{
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        if (object.attachments[i].state == AttachmentPoint::StateAttached)
        {
            Detach(object, i, collection, handles);
        }
        else
        {
            Unsnap(object, i, collection);
        }
    }
}

Vec2 AttachmentUtils::GetPosWS(const PhysicsObject& object, int i)
{
    const AttachmentPoint& point = object.attachments[i];
    const b2Vec2 local = MirroredLocalPos(object, point);
    const b2Body* body = CarryingBody(object, point);
    // Without bodies the object's own pose stands in for the carrying body's.
    const Vec2 origin =
        body != nullptr ? Vec2{body->GetPosition().x, body->GetPosition().y} : object.position;
    const float angle = body != nullptr ? body->GetAngle() : object.angle;
    // The offset turns with the body that carries the point, so in an object of several bodies
    // each point follows its own body.
    const Vec2 offset = Rotate(angle, {local.x, local.y});
    return {origin.x + offset.x, origin.y + offset.y};
}

// Compares two states of the same object point by point and queues a sound for each point that
// became taken or free. Going from snapped to attached is silent, since both count as taken.
void AttachmentUtils::PlayAttachmentSounds(const PhysicsObject& now, const PhysicsObject& before,
                                           ActionQueue& queue)
{
    for (int i = 0; i < now.attachmentCount; ++i)
    {
        const bool takenNow = now.attachments[i].state != AttachmentPoint::StateFree;
        const bool takenBefore = before.attachments[i].state != AttachmentPoint::StateFree;
        const int32_t sound = AttachmentSound(now.attachments[i].kind, takenNow);
        if (takenNow == takenBefore || sound < 0)
        {
            continue;
        }
        Action action(ActionType::PlaySound, now.handle);
        action.position = now.position;
        action.words[0].intValue = sound;
        action.words[1].floatValue = SoundVolume;
        ActionQueueUtils::Add(queue, action);
    }
}

void AttachmentUtils::AttachToNearbyItems(PhysicsObject& object, PhysicsObjectCollection& collection,
                                          const HandleManager& handles)
{
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        const AttachmentPoint& point = object.attachments[i];
        // Points with a fixed orientation are left out here, and any snap they have stays as it
        // is.
        if (point.state == AttachmentPoint::StateAttached || point.freeOrientation == 0)
        {
            continue;
        }
        // Dropping the old snap turns its partner free again, so the search below can pick that
        // partner or another one. If nothing is in reach, the point stays free.
        Unsnap(object, i, collection);
        const Vec2 position = GetPosWS(object, i);
        // A fresh search is made for each point, since the points lie in different places and an
        // earlier Attach may have used up a partner.
        NearbyEmptyAttachmentsCallback candidates(object.index);
        QueryCandidates(candidates, object, position, NearbyQueryHalfSize);
        const PartnerPoint partner =
            FindFreePartnerPoint(candidates, object.index, i, point.acceptMask, position, NearbyAttachRadius);
        if (partner.object != nullptr)
        {
            Attach(object, i, *partner.object, partner.point, collection, handles);
        }
    }
}

// Works out where the item would sit if dropped at the target, without changing any point. The
// radius only sizes the box that gathers candidates; how close two points must be is set by
// SnapRadius.
void AttachmentUtils::CalculateSnap(SnapResult& result, const PhysicsObject& object, const Vec2& target,
                                    const Vec2& queryCentre, float radius)
{
    // The result starts as "no snap, stay at the target", so every early return leaves it
    // complete.
    result.snapped = 0;
    result.position = target;
    result.angle = 0.0f;
    result.pointIndex = -1;
    result.partnerObject = nullptr;
    result.partnerPoint = -1;
    if (object.attachmentCount == 0 || object.bodyCount == 0)
    {
        return;
    }
    NearbyEmptyAttachmentsCallback candidates(object.index);
    QueryCandidates(candidates, object, queryCentre, radius);
    if (candidates.count == 0)
    {
        return;
    }
    const float bodyAngle = object.bodies[0]->GetAngle();
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        const AttachmentPoint& point = object.attachments[i];
        if (point.state == AttachmentPoint::StateAttached)
        {
            continue;
        }
        // Measured in the item's stored orientation, which may already differ from its bodies'.
        const Vec2 rel = Rotate(object.angle - bodyAngle, Subtract(GetPosWS(object, i), object.position));
        // Where the point would be with the item at the target. For an unrotated item at (1, 1)
        // with a point at (1.2, 1), rel is (0.2, 0), and target (3, 1) gives (3.2, 1).
        const Vec2 moved = {target.x + rel.x, target.y + rel.y};
        const PartnerPoint partner =
            FindFreePartnerPoint(candidates, object.index, i, point.acceptMask, moved, SnapRadius);
        // Ghost copies are not snapped to. A rejected partner ends the attempt for this point, and
        // the loop goes on with the item's next one.
        if (partner.object == nullptr || (partner.object->stateFlags & PhysicsObject::StateGhostCopy) != 0)
        {
            continue;
        }
        const Vec2 partnerPos = GetPosWS(*partner.object, partner.point);
        float turn = 0.0f;
        // Places the item so that its point lands on the partner's: a partner at (3.25, 1) and rel
        // (0.2, 0) give (3.05, 1).
        Vec2 position = Subtract(partnerPos, rel);
        if (point.freeOrientation == 0)
        {
            const Vec2 facing = Normalize(Rotate(object.angle, point.direction));
            const Vec2& partnerDirection = partner.object->attachments[partner.point].direction;
            const Vec2 partnerFacing =
                Normalize(Rotate(partner.object->angle, {-partnerDirection.x, -partnerDirection.y}));
            // The partner's direction was negated because ends that meet point opposite ways. With
            // both angles 0, directions (1, 0) and (-1, 0) need no turn, while (1, 0) and (0, -1)
            // need Pi/2, which is over the limit of Pi/4.
            turn = SignedAngle(facing, partnerFacing);
            if (std::fabs(turn) >= MaxSnapTurn)
            {
                continue;
            }
            position = Subtract(partnerPos, Rotate(object.angle + turn, point.localPos));
        }
        result.snapped = 1;
        result.position = position;
        // This is the turn to add to the item's stored angle, not the final angle; it stays 0 for
        // points with free orientation.
        result.angle = turn;
        result.pointIndex = i;
        result.partnerObject = partner.object;
        result.partnerPoint = partner.point;
        // The first point that fits decides the placement, so the order of the item's points
        // matters when several are in reach.
        return;
    }
}

} // namespace zq

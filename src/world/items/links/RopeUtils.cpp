/*
 * Keeps a rope as a chain of small round bodies joined by soft distance joints. The object's
 * position is end A and endOffset leads from it to end B; the chain is rebuilt and laid out on a
 * straight line from these two. Body 0 is a handle outside the chain, 1 and 2 are the ends, and
 * inner links follow from 3. A drag runs through ManipulationStarted, UpdatePos and
 * ManipulationEnded, while AttachmentChanged adapts masses, picking and the joint that limits how
 * far two tied objects part.
 */
#include "world/items/links/RopeUtils.h"

#include "world/items/ItemType.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/physics/JointUtils.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace zq
{

namespace
{

const float LinkRadius = 0.03355f;
const float LinkFrequency = 60.0f;
const float LinkDampingRatio = 0.95f;
const float LinkMass = 0.01f;
// A balloon could not lift a rope of ordinary weight.
const float LinkMassOnBalloon = 0.001f;
const float LinkInertia = 0.1f;
// Tied at both ends, the tied objects may move this much further apart than the rope is long.
const float MaxLengthFactor = 1.04f;
// How far a dragged end may go from an end that is held.
const float MaxReach = 1.0065f;
// The square of MaxReach, so that distances can be compared without a square root; the two must
// change together.
const float MaxReachSquared = 1.0130422f;
const float HandleHalfSize = 0.01f;
const float SelectionFriction = 0.2f;
// FindHandleBox compares with this, so it has to equal the category bits of
// CollisionFilters::Selection.
const uint16 SelectionCategory = 0x0010;
// Neighbouring links laid on a straight line are nudged apart, so they never lie exactly on each other.
const float LayoutNudge = 0.0001f;
// A cut nudges every link, which wakes the chain.
const float CutNudge = 0.001f;
// Slower drags than these look for a snap; the second only while an end is snapped already.
const float SlowDragSquared = 2.5e-5f;
// Both limits are squares of the movement per call: 0.005 for the slow drag and 0.014 while
// snapped.
const float SnappedDragSquared = 1.96e-4f;
const float SnapSearchFactor = 1.1f;

const int HandleTag = 3;
const int EndATag = 1;
const int EndBTag = 2;

const ItemBodyUtils::Material LinkMaterial = {0.0f, 0.0f, 1.0f};
const ItemBodyUtils::Material SelectionMaterial = {SelectionFriction, 0.0f, 0.0f};

bool IsTaken(const AttachmentPoint& point)
{
    return point.state != AttachmentPoint::StateFree;
}

bool EitherEndTaken(const PhysicsObject& object)
{
    return IsTaken(object.attachments[0]) || IsTaken(object.attachments[1]);
}

Vec2 EndB(const Rope& rope, const PhysicsObject& object)
{
    // End B is stored relative to end A, so a change of position alone carries the whole rope
    // along.
    return {object.position.x + rope.endOffset.x, object.position.y + rope.endOffset.y};
}

const PhysicsObject* Partner(const AttachmentPoint& point, const PhysicsObjectCollection& collection)
{
    // An index outside the collection, a negative one included, counts as no partner.
    if (point.partnerObject < 0 || point.partnerObject >= collection.count)
    {
        return nullptr;
    }
    return &collection.objects[point.partnerObject];
}

bool IsOnBalloon(const PhysicsObject& object, const PhysicsObjectCollection& collection)
{
    // A point that is only snapped to a balloon counts too, so the links are already light during
    // the drag.
    for (const AttachmentPoint& point : object.attachments)
    {
        const PhysicsObject* partner = IsTaken(point) ? Partner(point, collection) : nullptr;
        if (partner != nullptr && partner->type == ItemType::Balloon)
        {
            return true;
        }
    }
    return false;
}

// The link springs follow the masses, as the joints of a soft chain must.
void SetMasses(PhysicsObject& object, float mass)
{
    for (int i = 0; i < object.bodyCount; ++i)
    {
        ItemBodyUtils::SetMass(*object.bodies[i], mass, b2Vec2(0.0f, 0.0f), LinkInertia);
    }
    const int chainCount = object.bodyCount - 1;
    // The masses come first: the stiffness that yields a given frequency depends on the masses of
    // the joined bodies, so springs set earlier would fit the old ones.
    for (int i = 0; i + 1 < chainCount; ++i)
    {
        b2Joint* joint = RopeUtils::FindLinkJoint(*object.bodies[RopeUtils::GetChainBody(i, chainCount)],
                                                  *object.bodies[RopeUtils::GetChainBody(i + 1, chainCount)]);
        // A pair whose joint was cut, or is not built yet, gives null and is passed over.
        if (joint != nullptr && joint->GetType() == e_distanceJoint)
        {
            JointUtils::SetSoftDistanceSpring(*static_cast<b2DistanceJoint*>(joint), LinkFrequency,
                                              LinkDampingRatio);
        }
    }
}

void UpdateMasses(PhysicsObject& object, const PhysicsObjectCollection& collection)
{
    SetMasses(object, IsOnBalloon(object, collection) ? LinkMassOnBalloon : LinkMass);
}

b2Body* AddLink(PhysicsObject& object, b2World& world)
{
    // The new body goes to the end of object.bodies, so the order of calls decides its index: the
    // first link after the handle becomes end A, the second end B.
    b2Body* body = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (body != nullptr)
    {
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(LinkRadius, b2Vec2(0.0f, 0.0f)), LinkMaterial,
                                  *CollisionFilters::Rope, 0);
    }
    return body;
}

void AddLinkJoints(PhysicsObject& object, b2World& world, float length)
{
    const int chainCount = object.bodyCount - 1;
    for (int i = 0; i + 1 < chainCount; ++i)
    {
        JointUtils::CreateSoftDistanceJoint(world, *object.bodies[RopeUtils::GetChainBody(i, chainCount)],
                                            *object.bodies[RopeUtils::GetChainBody(i + 1, chainCount)],
                                            b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f), length, LinkFrequency,
                                            LinkDampingRatio, false);
    }
}

float JointLength(const Rope& rope, int chainCount)
{
    // A chain has one gap fewer than links: 0.6 m with 4 links makes 3 joints of 0.2 m.
    // GetLinkCount returns at least 2, which keeps the divisor above zero.
    return Length(rope.endOffset) / static_cast<float>(chainCount - 1);
}

// Replaces the inner links by as many as the rope's length needs.
void Rebuild(const Rope& rope, PhysicsObject& object, const PhysicsObjectCollection& collection)
{
    if (object.bodyCount <= RopeUtils::EndBBody)
    {
        return;
    }
    b2World& world = *object.bodies[0]->GetWorld();
    // Box2D destroys a body's joints along with it, so removing the inner links also frees both
    // ends. A rope of two links has no inner ones, and its single joint from end to end must be
    // destroyed by hand. The end bodies survive either way, and with them the joints that tie them
    // to other objects.
    if (object.bodyCount > RopeUtils::EndBBody + 1)
    {
        for (int i = RopeUtils::EndBBody + 1; i < object.bodyCount; ++i)
        {
            world.DestroyBody(object.bodies[i]);
            object.bodies[i] = nullptr;
        }
        object.bodyCount = RopeUtils::EndBBody + 1;
    }
    else if (b2Joint* joint = RopeUtils::FindLinkJoint(*object.bodies[RopeUtils::EndABody],
                                                       *object.bodies[RopeUtils::EndBBody]))
    {
        world.DestroyJoint(joint);
    }
    const int chainCount = RopeUtils::GetLinkCount(Length(rope.endOffset));
    // Starts at 2 because the two end bodies are still there.
    for (int i = 2; i < chainCount; ++i)
    {
        AddLink(object, world);
    }
    // No link joints exist at this point, so this sets just the masses, which the joints created
    // next need for their springs.
    UpdateMasses(object, collection);
    AddLinkJoints(object, world, JointLength(rope, chainCount));
}

void RebuildIfLengthChanged(const Rope& rope, PhysicsObject& object,
                            const PhysicsObjectCollection& collection)
{
    // The handle adds one body to the chain links. While the count stays the same the joints keep
    // their old length, so a small stretch during a drag costs no rebuild; ManipulationEnded makes
    // up for it.
    if (object.bodyCount != RopeUtils::GetLinkCount(Length(rope.endOffset)) + 1)
    {
        Rebuild(rope, object, collection);
    }
}

void DestroyMaxLengthJoint(Rope& rope, const PhysicsObject& object)
{
    // The world is reached through a body, so for an object without bodies just the pointer is
    // cleared.
    if (rope.maxLengthJoint != nullptr && object.bodyCount > 0)
    {
        object.bodies[0]->GetWorld()->DestroyJoint(rope.maxLengthJoint);
    }
    rope.maxLengthJoint = nullptr;
}

// The body and anchor of the point a rope end is tied to: every object a rope ties to has one point.
bool GetTieAnchor(const AttachmentPoint& end, const PhysicsObjectCollection& collection, b2Body*& body,
                  b2Vec2& anchor)
{
    const PhysicsObject* partner = Partner(end, collection);
    if (partner == nullptr || partner->attachmentCount < 1)
    {
        return false;
    }
    const AttachmentPoint& tie = partner->attachments[0];
    body = ItemBodyUtils::GetBody(*partner, tie.bodyIndex);
    // The anchor is in the body's own frame, so mirroring applies but rotation does not: a local x
    // of 0.1 with mirrorX = -1 becomes -0.1.
    anchor.Set(tie.localPos.x * partner->mirrorX, tie.localPos.y * partner->mirrorY);
    return body != nullptr;
}

void CreateMaxLengthJoint(Rope& rope, const PhysicsObject& object, const PhysicsObjectCollection& collection)
{
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    b2Vec2 anchorA;
    b2Vec2 anchorB;
    // Box2D does not allow a joint from a body to itself, so a rope with both ends on one body
    // gets none, and neither does one with a missing partner or body.
    if (!GetTieAnchor(object.attachments[0], collection, bodyA, anchorA) ||
        !GetTieAnchor(object.attachments[1], collection, bodyB, anchorB) || bodyA == bodyB)
    {
        return;
    }
    // It joins the two tied objects directly, past the links, so the soft chain does not have to
    // hold them alone. A rope of 0.5 m lets the anchors move 0.52 m apart.
    rope.maxLengthJoint = JointUtils::CreateMaxLengthJoint(
        *bodyA->GetWorld(), *bodyA, *bodyB, anchorA, anchorB, MaxLengthFactor * Length(rope.endOffset), true);
}

void SetPickable(PhysicsObject& object, int point, bool pickable)
{
    // One bit is set or cleared and the point's other permissions stay as they are.
    uint8_t& permission = object.permissions[point];
    permission = static_cast<uint8_t>(pickable ? permission | PhysicsObject::PermissionSelectable
                                               : permission & ~PhysicsObject::PermissionSelectable);
}

// The picking box of the handle, in set-up mode the only fixture of exactly the selection category.
b2Fixture* FindHandleBox(b2Body& handle)
{
    for (b2Fixture* fixture = handle.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        if (fixture->GetFilterData().categoryBits == SelectionCategory &&
            fixture->GetType() == b2Shape::e_polygon)
        {
            return fixture;
        }
    }
    return nullptr;
}

void FitHandleBox(const Rope& rope, b2Body& handle)
{
    b2Fixture* box = FindHandleBox(handle);
    // Outside set-up mode the handle is created without a fixture, so there is nothing to fit.
    if (box == nullptr)
    {
        return;
    }
    // Shorter ropes than twice the end circles get a negative length here; their ends pick them anyway.
    const float halfLength = Length(rope.endOffset) / 2.0f - ItemBodyUtils::MinSelectionRadius;
    // The shape is changed in place. The handle itself is kept at angle 0, so the box carries the
    // rope's whole slope: an offset of (0.3, 0.4) turns it by about 53 degrees.
    static_cast<b2PolygonShape*>(box->GetShape())
        ->SetAsBox(halfLength, ItemBodyUtils::MinSelectionRadius, b2Vec2(0.0f, 0.0f),
                   std::atan2(rope.endOffset.y, rope.endOffset.x));
    // The broad phase learns of the new shape only when the body comes back.
    handle.SetEnabled(false);
    handle.SetEnabled(true);
}

void RebuildAndLayOut(const Rope& rope, PhysicsObject& object, const PhysicsObjectCollection& collection)
{
    // The rebuild comes first, since fresh links do not lie along the rope until the layout places
    // them.
    RebuildIfLengthChanged(rope, object, collection);
    RopeUtils::UpdateLinkPositionsFromExtremes(rope, object);
}

void Detach(PhysicsObject& object, int point, PhysicsObjectCollection& collection,
            const HandleManager& handles)
{
    // A snapped point has no joint to remove and is left as it is; ApplySnap deals with those.
    if (object.attachments[point].state == AttachmentPoint::StateAttached)
    {
        AttachmentUtils::Detach(object, point, collection, handles);
    }
}

// Keeps a snap that is already there, releases other snaps of the rope, and takes the new one when it
// is of the dragged end; false when the drag ends without a snap.
bool ApplySnap(SnapResult& snap, PhysicsObject& object, int bodyIndex, PhysicsObjectCollection& collection)
{
    for (int i = 0; i < object.attachmentCount; ++i)
    {
        if (object.attachments[i].state != AttachmentPoint::StateSnapped)
        {
            continue;
        }
        // The same partner was found again, so the present snap stays and the new result is
        // dropped. The flag is tested first because partnerObject means nothing without a snap.
        if (snap.snapped != 0 && snap.partnerObject->index == object.attachments[i].partnerObject)
        {
            snap.snapped = 0;
            break;
        }
        AttachmentUtils::Unsnap(object, i, collection);
    }
    if (snap.snapped == 0)
    {
        return false;
    }
    const int point = snap.pointIndex;
    AttachmentPoint& own = object.attachments[point];
    // A dragged end may snap with its own point only, while a drag by the handle may snap either.
    // A point that already belongs to this partner is left alone.
    if ((bodyIndex == RopeUtils::EndABody && point != 0) ||
        (bodyIndex == RopeUtils::EndBBody && point != 1) || own.partnerObject == snap.partnerObject->index)
    {
        return false;
    }
    if (IsTaken(own))
    {
        AttachmentUtils::Unsnap(object, point, collection);
    }
    else if (IsTaken(snap.partnerObject->attachments[snap.partnerPoint]))
    {
        AttachmentUtils::Unsnap(*snap.partnerObject, snap.partnerPoint, collection);
    }
    // AttachmentUtils::Snap works only on two free points, which is why the releases come before
    // it.
    AttachmentUtils::Snap(object, point, *snap.partnerObject, snap.partnerPoint);
    return true;
}

} // namespace

int RopeUtils::GetChainBody(int chainIndex, int chainCount)
{
    // With four links the chain runs through bodies 1, 3, 4, 2. The ends keep fixed indices, so
    // attachment points and picking stay valid while inner links come and go.
    if (chainIndex == 0)
    {
        return EndABody;
    }
    return chainIndex == chainCount - 1 ? EndBBody : chainIndex + 2;
}

b2Joint* RopeUtils::FindLinkJoint(const b2Body& bodyA, const b2Body& bodyB)
{
    // Ends may also carry joints to tied objects, so the body at the far side is compared. Null
    // means that the two are not joined, as after a cut.
    for (const b2JointEdge* edge = bodyA.GetJointList(); edge != nullptr; edge = edge->next)
    {
        if (edge->other == &bodyB)
        {
            return edge->joint;
        }
    }
    return nullptr;
}

int RopeUtils::GetLinkCount(float length)
{
    // The cast drops the fraction: a rope of 3.5 link lengths gives 4.5 and so 4 links. Even a
    // rope of zero length gets 2, one body for each end.
    const int count = static_cast<int>(length / LinkLength + 1.0f);
    return std::clamp(count, 2, MaxChainBodies);
}

void RopeUtils::CreatePhysics(const Rope& rope, PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    // Created before the links so that it gets index 0. No joint ties it to the chain;
    // UpdateLinkPositionsFromExtremes moves it.
    b2Body* handle = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody, b2Vec2(0.0f, 0.0f), 0.0f);
    if (handle == nullptr)
    {
        return;
    }
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(*handle, ItemBodyUtils::Box(HandleHalfSize, HandleHalfSize),
                                  SelectionMaterial, *CollisionFilters::Selection, HandleTag);
    }
    const int chainCount = GetLinkCount(Length(rope.endOffset));
    for (int i = 0; i < chainCount; ++i)
    {
        AddLink(object, world);
    }
    // The collection is not at hand here, so partners cannot be checked and the ordinary mass is
    // used; AttachmentChanged and Rebuild choose the lighter one for balloons.
    SetMasses(object, LinkMass);
    AddLinkJoints(object, world, JointLength(rope, chainCount));
    object.attachments[0].bodyIndex = EndABody;
    object.attachments[1].bodyIndex = EndBBody;
    UpdateLinkPositionsFromExtremes(rope, object);
    if (mode == PhysicsMode::SetUp)
    {
        // These circles have no density, so adding them does not make Box2D recompute the masses
        // set above.
        const b2CircleShape circle =
            ItemBodyUtils::Circle(ItemBodyUtils::MinSelectionRadius, b2Vec2(0.0f, 0.0f));
        ItemBodyUtils::AddFixture(*object.bodies[EndABody], circle, SelectionMaterial,
                                  *CollisionFilters::Selection, EndATag);
        ItemBodyUtils::AddFixture(*object.bodies[EndBBody], circle, SelectionMaterial,
                                  *CollisionFilters::Selection, EndBTag);
    }
}

void RopeUtils::SetEndPosition(Rope& rope, PhysicsObject& object, int end, const Vec2& position)
{
    // Moving end 0 takes end 1 along, whereas moving end 1 changes the offset alone: with the
    // position at (1, 1), end 1 at (1.3, 1.4) gives (0.3, 0.4). The bodies stay where they are
    // until the next layout.
    if (end == 0)
    {
        object.position = position;
    }
    else if (end == 1)
    {
        rope.endOffset = {position.x - object.position.x, position.y - object.position.y};
    }
}

void RopeUtils::UpdateLinkPositionsFromExtremes(const Rope& rope, const PhysicsObject& object)
{
    if (object.bodyCount <= EndBBody)
    {
        return;
    }
    const b2Vec2 a = ItemBodyUtils::ToB2(object.position);
    const b2Vec2 offset = ItemBodyUtils::ToB2(rope.endOffset);
    object.bodies[HandleBody]->SetTransform(a + 0.5f * offset, 0.0f);
    object.bodies[EndABody]->SetTransform(a, 0.0f);
    object.bodies[EndBBody]->SetTransform(a + offset, 0.0f);
    // The number of gaps between links: five bodies have 3, so body 3 goes to one third of the
    // offset and body 4 to two thirds.
    const int innerSpan = object.bodyCount - 2;
    float nudge = LayoutNudge;
    for (int i = EndBBody + 1; i < object.bodyCount; ++i)
    {
        b2Body* body = object.bodies[i];
        b2Vec2 position = a + (static_cast<float>(i - 2) / static_cast<float>(innerSpan)) * offset;
        position.x += nudge;
        nudge = -nudge;
        body->SetTransform(position, body->GetAngle());
    }
    FitHandleBox(rope, *object.bodies[HandleBody]);
}

Vec2 RopeUtils::GetConstrainedPos(const Rope& rope, const PhysicsObject& object, int bodyIndex,
                                  const Vec2& target)
{
    const bool heldA = IsTaken(object.attachments[0]);
    const bool heldB = IsTaken(object.attachments[1]);
    if (!heldA && !heldB)
    {
        return target;
    }
    // Reach is measured from end A, except when A itself is dragged and B is held. An end whose
    // opposite end is free moves without limit, because the whole rope follows it.
    Vec2 pivot = object.position;
    if (bodyIndex == EndABody)
    {
        if (!heldB)
        {
            return target;
        }
        pivot = EndB(rope, object);
    }
    else if (bodyIndex == EndBBody && !heldA)
    {
        return target;
    }
    const Vec2 away = {target.x - pivot.x, target.y - pivot.y};
    if (away.x * away.x + away.y * away.y <= MaxReachSquared)
    {
        return target;
    }
    // Too far a target is pulled back along the same line: from a pivot at (0, 0), (3, 4) becomes
    // (0.6039, 0.8052).
    const Vec2 direction = Normalize(away);
    return {pivot.x + direction.x * MaxReach, pivot.y + direction.y * MaxReach};
}

void RopeUtils::UpdatePos(Rope& rope, PhysicsObject& object, int bodyIndex, const Vec2& touch,
                          const Vec2& delta, const Vec2&, PhysicsObjectCollection& collection)
{
    // Indices above EndBBody are inner links, which cannot be dragged and end the call here.
    const b2Body* dragged = bodyIndex <= EndBBody ? ItemBodyUtils::GetBody(object, bodyIndex) : nullptr;
    if (dragged == nullptr)
    {
        return;
    }
    const Vec2 target = GetConstrainedPos(rope, object, bodyIndex, touch);
    const Vec2 draggedPos = ItemBodyUtils::ToVec2(dragged->GetPosition());
    // The object position that would bring the dragged body to the target. With the position at
    // (0, 0), end B at (0.5, 0) and a target of (0.6, 0.1), it is (0.1, 0.1).
    const Vec2 candidate = {object.position.x + target.x - draggedPos.x,
                            object.position.y + target.y - draggedPos.y};

    const float speedSquared = delta.x * delta.x + delta.y * delta.y;
    const bool anySnapped = object.attachments[0].state == AttachmentPoint::StateSnapped ||
                            object.attachments[1].state == AttachmentPoint::StateSnapped;
    // A drag at rest, with a delta of zero, starts no search unless an end is snapped already.
    const bool lookForSnap = (speedSquared > 0.0f && speedSquared < SlowDragSquared) ||
                             (speedSquared < SnappedDragSquared && anySnapped);
    SnapResult snap = {};
    bool snapped = false;
    if (lookForSnap)
    {
        // The object is tried at the candidate position, but partners are sought around the
        // dragged spot itself, within 1.1 rope lengths.
        AttachmentUtils::CalculateSnap(snap, object, candidate, target,
                                       SnapSearchFactor * Length(rope.endOffset));
        snapped = ApplySnap(snap, object, bodyIndex, collection);
    }
    const Vec2 settled = snapped ? snap.position : candidate;
    const Vec2 moved = {settled.x - object.position.x, settled.y - object.position.y};

    switch (bodyIndex)
    {
    // A held end B must stay put, so the offset loses what the position gains: moving A by (0.1,
    // 0) turns an offset of (0.5, 0) into (0.4, 0). With B free the rope keeps its shape and
    // follows.
    case EndABody:
        object.position = settled;
        if (IsTaken(object.attachments[1]))
        {
            rope.endOffset = {rope.endOffset.x - moved.x, rope.endOffset.y - moved.y};
        }
        break;
    // The reverse case: a held end A stays and the offset takes up the movement, while a free A
    // lets the whole rope travel.
    case EndBBody:
        if (!IsTaken(object.attachments[0]))
        {
            object.position = settled;
        }
        else
        {
            rope.endOffset = {rope.endOffset.x + moved.x, rope.endOffset.y + moved.y};
        }
        break;
    default:
        object.position = settled;
        break;
    }
    RebuildAndLayOut(rope, object, collection);
}

void RopeUtils::ManipulationStarted(PhysicsObject& object, int bodyIndex, PhysicsObjectCollection& collection,
                                    const HandleManager& handles)
{
    const bool freeA = !IsTaken(object.attachments[0]);
    const bool freeB = !IsTaken(object.attachments[1]);
    // The handle moves the whole rope, so both ties go. A dragged end gives up its own tie, and an
    // attached opposite end stays tied as the pivot for GetConstrainedPos.
    switch (bodyIndex)
    {
    case HandleBody:
        Detach(object, 0, collection, handles);
        Detach(object, 1, collection, handles);
        break;
    case EndABody:
        Detach(object, 0, collection, handles);
        if (freeB)
        {
            Detach(object, 1, collection, handles);
        }
        break;
    case EndBBody:
        Detach(object, 1, collection, handles);
        if (freeA)
        {
            Detach(object, 0, collection, handles);
        }
        break;
    default:
        break;
    }
}

void RopeUtils::ManipulationEnded(Rope& rope, PhysicsObject& object, const HandleManager& handles,
                                  PhysicsObjectCollection& collection)
{
    // Unconditional, unlike during the drag, so that the joints take the final length even when
    // the number of links is unchanged.
    Rebuild(rope, object, collection);
    UpdateLinkPositionsFromExtremes(rope, object);
    // The joint was made for the length before the drag, so it is replaced by one for the new
    // length.
    if (rope.maxLengthJoint != nullptr)
    {
        DestroyMaxLengthJoint(rope, object);
        CreateMaxLengthJoint(rope, object, collection);
    }
    // Last, so that partners are looked for beside the final end positions.
    AttachmentUtils::AttachToNearbyItems(object, collection, handles);
}

void RopeUtils::AttachmentChanged(Rope& rope, PhysicsObject& object, int point,
                                  PhysicsObjectCollection& collection)
{
    if (point < 0 || point >= PhysicsObject::MaxAttachments)
    {
        return;
    }
    // The length limit belongs to a rope with both ends taken. The null test keeps a second report
    // from creating a second joint, and freeing either end removes it.
    if (IsTaken(object.attachments[0]) && IsTaken(object.attachments[1]))
    {
        if (rope.maxLengthJoint == nullptr)
        {
            CreateMaxLengthJoint(rope, object, collection);
        }
    }
    else
    {
        DestroyMaxLengthJoint(rope, object);
    }
    // A held end cannot be picked up on its own.
    SetPickable(object, point, !IsTaken(object.attachments[point]));
    // The change may have added or removed a balloon, which decides the mass of every link.
    UpdateMasses(object, collection);
}

void RopeUtils::UpdatePosFromAttachedObjects(Rope& rope, PhysicsObject& object,
                                             const PhysicsObjectCollection& collection)
{
    if (!EitherEndTaken(object))
    {
        return;
    }
    const AttachmentPoint& a = object.attachments[0];
    const AttachmentPoint& b = object.attachments[1];
    const PhysicsObject* partnerA = Partner(a, collection);
    const PhysicsObject* partnerB = Partner(b, collection);
    // A point that is merely snapped does not move the rope here; it has to be attached.
    const bool tiedA = a.state == AttachmentPoint::StateAttached && partnerA != nullptr;
    const bool tiedB = b.state == AttachmentPoint::StateAttached && partnerB != nullptr;
    if (tiedA)
    {
        // End A goes first, because the offset to end B is measured from the position set here.
        object.position = AttachmentUtils::GetPosWS(*partnerA, a.partnerPoint);
    }
    if (tiedB)
    {
        const Vec2 tie = AttachmentUtils::GetPosWS(*partnerB, b.partnerPoint);
        // With both ends tied the length follows the two objects. With B alone the rope keeps its
        // offset and shifts: from position (0, 0) and offset (0.5, 0), a tie at (0.8, 0.2) moves
        // the position to (0.3, 0.2).
        if (tiedA)
        {
            rope.endOffset = {tie.x - object.position.x, tie.y - object.position.y};
        }
        else
        {
            const Vec2 endB = EndB(rope, object);
            object.position = {object.position.x + tie.x - endB.x, object.position.y + tie.y - endB.y};
        }
    }
    RebuildAndLayOut(rope, object, collection);
}

void RopeUtils::SetSelectionCollisionFilters(PhysicsObject& object)
{
    for (int i = HandleBody; i <= EndBBody && i < object.bodyCount; ++i)
    {
        // Box2D puts new fixtures at the head of the list, so in set-up mode this is the picking
        // shape, and the link circle of an end keeps its rope filter.
        if (b2Fixture* fixture = object.bodies[i]->GetFixtureList())
        {
            fixture->SetFilterData(*CollisionFilters::Selection);
        }
    }
}

void RopeUtils::Cut(Rope& rope, PhysicsObject& object, int bodyA, int bodyB)
{
    b2Body* a = ItemBodyUtils::GetBody(object, bodyA);
    const b2Body* b = ItemBodyUtils::GetBody(object, bodyB);
    // Only neighbours in the chain share a joint, so any other pair, or one cut before, leaves the
    // rope unchanged. The order of the two indices does not matter.
    b2Joint* joint = a != nullptr && b != nullptr ? RopeUtils::FindLinkJoint(*a, *b) : nullptr;
    if (joint == nullptr)
    {
        return;
    }
    a->GetWorld()->DestroyJoint(joint);
    // Otherwise the tied objects would still be held together across the gap.
    DestroyMaxLengthJoint(rope, object);
    float nudge = CutNudge;
    // Starts after the handle, which is not part of the chain. The sign alternates, so the chain
    // as a whole hardly shifts.
    for (int i = EndABody; i < object.bodyCount; ++i)
    {
        b2Body* body = object.bodies[i];
        body->SetTransform(body->GetPosition() + b2Vec2(nudge, 0.0f), body->GetAngle());
        body->SetAwake(true);
        nudge = -nudge;
    }
    object.stateFlags = static_cast<uint8_t>(object.stateFlags | PhysicsObject::StateBroken);
}

} // namespace zq

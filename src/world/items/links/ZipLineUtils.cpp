/*
 * Builds a cable between two anchors with a trolley that slides along it, and rearranges the parts
 * while the level is edited. Directions and angles come from one frame, worked out from the
 * object's position, which is anchor A, and the stored offset to anchor B. The simulation gets a
 * sliding joint but no line body; other modes get a line body and selection circles but no joint.
 * A drag first changes the position or the offset and then lays the existing bodies out again.
 */
#include "world/items/links/ZipLineUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/links/AttachmentUtils.h"
#include "world/physics/CollisionFilters.h"

#include <box2d/b2_body.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_world.h>

#include <cmath>

namespace zq
{

namespace
{

// These indices follow the order in which CreatePhysics adds the bodies. The line comes last, so
// leaving it out of the simulation doesn't shift the others.
const int AnchorABody = 0;
const int AnchorBBody = 1;
const int TrolleyBody = 2;
const int LineBody = 3;
// The trolley starts this far along the line from anchor A.
const float TrolleyStart = 0.15f;
const float AnchorRadius = 0.02f;
const float LineHalfThickness = 0.02f;
// The anchors and the trolley share this positive group, so the trolley hits the anchor circles
// although their masks are empty: the anchors are the end stops.
const int16 EndStopGroup = 11;
// The motor's constant sliding friction.
const float SlidingFriction = 2.0f;
const float SelectionRadius = 0.2f;

const ItemBodyUtils::Material AnchorMaterial = {0.5f, 0.4f, 1.0f};
const ItemBodyUtils::Material TrolleyMaterial = {0.5f, 0.3f, 100.0f};
const ItemBodyUtils::Material SelectionMaterial = {0.2f, 0.0f, 0.0f};
const ItemBodyUtils::Material LineMaterial = {0.2f, 0.0f, 0.0f};

// The line's direction and angles; a line too short to have a direction runs along x.
struct LineFrame
{
    Vec2 a;
    Vec2 b;
    float length;
    Vec2 unit;
    float angle;
    // The trolley's angle: the line's, turned over when its hanger would not point down.
    float trolleyAngle;
};

LineFrame GetFrame(const ZipLine& zipLine, const PhysicsObject& object)
{
    LineFrame frame;
    frame.a = object.position;
    frame.b = {object.position.x + zipLine.endOffset.x, object.position.y + zipLine.endOffset.y};
    frame.length = Length(zipLine.endOffset);
    // Dividing by a length near zero would give no usable direction. The length itself keeps its
    // real value.
    frame.unit = frame.length >= Epsilon
                     ? Vec2{zipLine.endOffset.x / frame.length, zipLine.endOffset.y / frame.length}
                     : Vec2{1.0f, 0.0f};
    frame.angle = std::atan2(frame.unit.y, frame.unit.x);
    const Vec2 hanger = Rotate(frame.angle, {0.0f, -1.0f});
    // For an offset of (-2, 0) the line's angle is Pi and the hanger would point up, so another Pi
    // is added and the trolley is upright again.
    frame.trolleyAngle = hanger.y < 0.0f ? frame.angle : frame.angle + Pi;
    return frame;
}

// The distance isn't limited to the line; a value above its length gives a point beyond anchor B.
b2Vec2 AlongLine(const LineFrame& frame, float distance)
{
    return b2Vec2(frame.a.x + distance * frame.unit.x, frame.a.y + distance * frame.unit.y);
}

b2PolygonShape LineShape(const LineFrame& frame)
{
    const float halfLength = 0.5f * frame.length;
    // The box starts at the body's origin instead of being centred on it, so the body can sit on
    // anchor A and just turn. A length of 2 gives a box from x = 0 to x = 2.
    return ItemBodyUtils::Box(halfLength, LineHalfThickness, b2Vec2(halfLength, 0.0f), 0.0f);
}

b2Filter EndStopFilter()
{
    // In Box2D a shared positive group overrides category and mask, so only fixtures of that group
    // touch the anchors.
    b2Filter filter;
    filter.categoryBits = 0;
    filter.maskBits = 0;
    filter.groupIndex = EndStopGroup;
    return filter;
}

b2Body* CreateAnchor(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode, const b2Vec2& position,
                     float angle, int tag)
{
    b2Body* body =
        ItemBodyUtils::CreateBody(object, world, ItemBodyUtils::SceneryBodyType(mode), position, angle);
    if (body != nullptr)
    {
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(AnchorRadius, b2Vec2(0.0f, 0.0f)),
                                  AnchorMaterial, EndStopFilter(), tag);
    }
    return body;
}

void AddSelectionCircle(b2Body& body, float x, int tag)
{
    ItemBodyUtils::AddFixture(body, ItemBodyUtils::Circle(SelectionRadius, b2Vec2(x, 0.0f)),
                              SelectionMaterial, *CollisionFilters::Selection, tag);
}

void SetPose(const PhysicsObject& object, int index, const b2Vec2& position, float angle)
{
    // A body that doesn't exist is passed over.
    if (b2Body* body = ItemBodyUtils::GetBody(object, index))
    {
        body->SetTransform(position, angle);
    }
}

// The set-up layout between the anchors; the line's shape is stretched to the current length.
void LayOut(const ZipLine& zipLine, const PhysicsObject& object)
{
    // Reads the current position and offset, so both must be updated before the call.
    const LineFrame frame = GetFrame(zipLine, object);
    SetPose(object, AnchorABody, ItemBodyUtils::ToB2(frame.a), 0.0f);
    SetPose(object, TrolleyBody, AlongLine(frame, TrolleyStart), frame.trolleyAngle);
    SetPose(object, LineBody, ItemBodyUtils::ToB2(frame.a), frame.angle);
    SetPose(object, AnchorBBody, ItemBodyUtils::ToB2(frame.b), frame.angle);
    b2Body* line = ItemBodyUtils::GetBody(object, LineBody);
    // Box2D puts the newest fixture at the head of the list. The type test protects the cast
    // below, which is valid only for a polygon.
    b2Fixture* newest = line != nullptr ? line->GetFixtureList() : nullptr;
    if (newest == nullptr || newest->GetType() != b2Shape::e_polygon)
    {
        return;
    }
    *static_cast<b2PolygonShape*>(newest->GetShape()) = LineShape(frame);
    // The broad phase only sees the new shape after the body was taken out and put back.
    line->SetEnabled(false);
    line->SetEnabled(true);
}

} // namespace

void ZipLineUtils::CreatePhysics(ZipLine& zipLine, PhysicsObject& object, b2World& world,
                                 PhysicsMode::Enum mode)
{
    const LineFrame frame = GetFrame(zipLine, object);
    b2Body* anchorA = CreateAnchor(object, world, mode, ItemBodyUtils::ToB2(frame.a), 0.0f, 1);
    // Anchor B is set in by its radius, so its circle ends where the line ends: on a line of
    // length 2 its centre is at 1.98.
    b2Body* anchorB =
        CreateAnchor(object, world, mode, AlongLine(frame, frame.length - AnchorRadius), frame.angle, 2);
    // The trolley's upper corners reach 0.13 to each side, so the rear one starts 0.02 along the
    // line, level with the edge of anchor A's circle.
    b2Body* trolley = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody, AlongLine(frame, TrolleyStart),
                                                frame.trolleyAngle);
    if (anchorA == nullptr || anchorB == nullptr || trolley == nullptr)
    {
        return;
    }
    b2Filter trolleyFilter = ItemBodyUtils::WithGroup(*CollisionFilters::Dynamic, EndStopGroup);
    ItemBodyUtils::AddFixture(
        *trolley, ItemBodyUtils::Polygon({b2Vec2(0.0f, -0.15f), b2Vec2(0.13f, 0.04f), b2Vec2(-0.13f, 0.04f)}),
        TrolleyMaterial, trolleyFilter, 3);

    if (mode == PhysicsMode::Simulation)
    {
        b2PrismaticJointDef slide;
        // The trolley's polygon must be added before this, because the world centre depends on its
        // mass. The joint also locks the trolley's rotation, which keeps it at the angle chosen in
        // the frame.
        slide.Initialize(anchorA, trolley, trolley->GetWorldCenter(), ItemBodyUtils::ToB2(frame.unit));
        slide.enableLimit = true;
        // Translation counts from the trolley's starting place, so it can't move back behind that
        // point. The upper limit lies 0.15 beyond anchor B, which leaves the stopping there to the
        // anchor's circle.
        slide.lowerTranslation = 0.0f;
        slide.upperTranslation = frame.length;
        // A motor with target speed zero works as a brake: the trolley starts to slide only when
        // the force along the line exceeds the motor's maximum.
        slide.enableMotor = true;
        slide.motorSpeed = 0.0f;
        slide.maxMotorForce = SlidingFriction;
        // This turns off contact between the trolley and anchor A, the two joined bodies, so at
        // that end the lower limit does the stopping.
        slide.collideConnected = false;
        world.CreateJoint(&slide);
        return;
    }

    b2Body* line =
        ItemBodyUtils::CreateBody(object, world, b2_dynamicBody, ItemBodyUtils::ToB2(frame.a), frame.angle);
    if (line != nullptr)
    {
        ItemBodyUtils::AddFixture(*line, LineShape(frame), LineMaterial, *CollisionFilters::Rope, 1);
    }
    // The offsets are in each anchor's own frame. Anchor A isn't turned, so its circles lie along
    // the world's x axis; anchor B is turned with the line, so its circle is shifted outwards
    // along it.
    AddSelectionCircle(*anchorA, -0.06f, 1);
    AddSelectionCircle(*anchorA, 0.15f, 1);
    AddSelectionCircle(*anchorB, 0.06f, 2);
}

void ZipLineUtils::UpdatePos(ZipLine& zipLine, PhysicsObject& object, int bodyIndex, const Vec2& pos,
                             PhysicsObjectCollection& collection)
{
    // The offset is relative, so moving anchor A carries anchor B along: with offset (2, 0),
    // moving A from (1, 1) to (1, 2) takes B from (3, 1) to (3, 2).
    if (bodyIndex == AnchorABody)
    {
        SnapResult snap;
        AttachmentUtils::CalculateSnap(snap, object, pos, pos, 1.1f * object.size);
        if (snap.snapped != 0 && snap.partnerObject != nullptr)
        {
            AttachmentUtils::Snap(object, snap.pointIndex, *snap.partnerObject, snap.partnerPoint);
            // The snap's position replaces the finger's.
            object.position = snap.position;
        }
        else
        {
            AttachmentUtils::UnsnapAllNotAttached(object, collection);
            object.position = pos;
        }
    }
    else
    {
        // Anchor B follows the finger with no length limit.
        zipLine.endOffset = {pos.x - object.position.x, pos.y - object.position.y};
    }
    // Comes last, because the layout reads the position and offset set above.
    LayOut(zipLine, object);
}

void ZipLineUtils::ManipulationEnded(ZipLine& zipLine, PhysicsObject& object, const HandleManager&,
                                     PhysicsObjectCollection&)
{
    // Dragging has already stored the position and offset, so only the bodies are laid out again;
    // no new snap is looked for.
    LayOut(zipLine, object);
}

} // namespace zq

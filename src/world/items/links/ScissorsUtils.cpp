/*
 * Snaps a pair of blades shut when something strikes them and cuts the rope links lying between
 * them at that moment. A strike is reported during the physics step, when Box2D bodies can't be
 * moved, so it only changes the state and queues a sound. The update after the step then shrinks
 * the opening, places both halves and, once the opening reaches zero, searches the world for
 * ropes. The state goes from open through closing to closed, and nothing here leads back. The
 * shine and glint run on a timer of their own, whatever the state.
 */
#include "world/items/links/ScissorsUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/ItemType.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/links/Rope.h"
#include "world/items/links/RopeUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cmath>
#include <cstdint>

namespace zq
{

namespace
{

const int32_t StateOpen = 0;
const int32_t StateClosing = 1;
const int32_t StateClosed = 2;

// These are indices into the object's bodies, so CreatePhysics has to add the top half first.
const int TopHalf = 0;
const int BottomHalf = 1;

// Momentum a strike must exceed.
const float TriggerMomentum = 0.01f;
// Radians per second taken off half the blade angle: an opening of 0.5 closes in 0.25 seconds.
const float CloseSpeed = 2.0f;
// The halves' pivots lie this fraction of the size from the item's position.
const float PivotOffset = 0.12f;
// The artwork the blade outlines are drawn in is this many pixels wide.
const float ArtworkWidth = 115.0f;
// The radius is a fixed length, while the reach below is a fraction of the object's size.
const float TipSensorRadius = 0.01f;
const float TipSensorReach = 0.95f;
// The cut box reaches this far across the blade line.
const float CutBoxWidth = 0.02f;
// Has to equal the category bits of the rope links' fixtures, because the query compares the whole
// value; otherwise no rope is found.
const uint16 RopeCategory = 0x0004;
// Size of the callback's arrays. RopeUtils::MaxChainBodies is 15, so one rope of that size fits.
const int MaxCuts = 16;

// The idle animation: a pause, five shine frames, then a glint.
const Range IdlePause = {3.0f, 10.0f};
const float ShineFrameTime = 0.04f;
const int32_t LastShineFrame = 4;
const float GlintTime = 0.5f;
// Growing from 0.2 to 1.0 at 4.0 per second takes 0.2 seconds, after which the glint shrinks.
const float GlintStartScale = 0.2f;
const float GlintGrowth = 4.0f;

const ItemBodyUtils::Material Blade = {0.2f, 0.0f, 0.0f};

// Rope links whose bodies lie inside the cut circle.
class ScissorsCutCallback : public b2QueryCallback
{
public:
    ScissorsCutCallback(const b2Vec2& cutCentre, float cutRadiusSquared)
        : centre(cutCentre), radiusSquared(cutRadiusSquared), count(0), objects{}, bodies{}
    {
    }

    // Box2D calls this for fixtures whose broad-phase boxes overlap the query box. Those boxes are
    // padded, so a report is only a candidate, and the distance of the body's position from the
    // centre decides.
    bool ReportFixture(b2Fixture* fixture) override
    {
        b2Body* body = fixture->GetBody();
        PhysicsObject* object = PhysicsObjectUtils::GetPhysicsObject(body);
        if (fixture->GetFilterData().categoryBits != RopeCategory || object == nullptr ||
            object->type != ItemType::Rope || b2DistanceSquared(body->GetPosition(), centre) > radiusSquared)
        {
            return true;
        }
        objects[count] = object;
        bodies[count] = body;
        ++count;
        // False ends the query once the sixteenth entry is stored, so count can't run past the
        // arrays.
        return count < MaxCuts;
    }

    b2Vec2 centre;
    float radiusSquared;
    int count;
    PhysicsObject* objects[MaxCuts];
    b2Body* bodies[MaxCuts];
};

// Turns artwork pixels into body coordinates; k is pixels per unit of length and must not be zero.
b2Vec2 Scaled(float x, float y, float k)
{
    return b2Vec2(x / k, y / k);
}

void AddHalf(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode, bool top)
{
    // Kinematic halves aren't pushed by what strikes them, so in the simulation they stay where
    // UpdateAngle puts them.
    const b2BodyType type = mode == PhysicsMode::Simulation ? b2_kinematicBody : b2_dynamicBody;
    b2Body* body = ItemBodyUtils::CreateBody(object, world, type);
    if (body == nullptr)
    {
        return;
    }
    const float s = object.size;
    // Maps the artwork's width onto twice the size. With size 0.5, k is 115, and the outline's tip
    // at x = 56.2 lands at about 0.49.
    const float k = ArtworkWidth / (2.0f * s);
    const b2Filter& filter = *CollisionFilters::Dynamic;
    if (top)
    {
        // A Box2D polygon must be convex, so each half is made of two: one reaching forward to the
        // tip at positive x, one behind the pivot.
        ItemBodyUtils::AddFixture(*body,
                                  ItemBodyUtils::Polygon({Scaled(32.5f, 20.0f, k), Scaled(10.2f, 20.0f, k),
                                                          Scaled(-11.7f, 11.0f, k), Scaled(-5.7f, 2.5f, k),
                                                          Scaled(56.2f, 2.5f, k)}),
                                  Blade, filter, 0);
        ItemBodyUtils::AddFixture(
            *body,
            ItemBodyUtils::Polygon({Scaled(-15.7f, 7.0f, k), Scaled(-43.2f, 7.7f, k),
                                    Scaled(-56.2f, -6.0f, k), Scaled(-48.5f, -21.2f, k),
                                    Scaled(-27.2f, -18.5f, k), Scaled(-11.2f, -2.7f, k)}),
            Blade, filter, 0);
    }
    else
    {
        ItemBodyUtils::AddFixture(*body,
                                  ItemBodyUtils::Polygon({Scaled(-5.7f, -0.2f, k), Scaled(-13.7f, -8.5f, k),
                                                          Scaled(11.0f, -22.5f, k), Scaled(37.5f, -22.2f, k),
                                                          Scaled(55.0f, -11.2f, k)}),
                                  Blade, filter, 0);
        ItemBodyUtils::AddFixture(
            *body,
            ItemBodyUtils::Polygon({Scaled(-9.0f, 3.7f, k), Scaled(-20.7f, 16.2f, k),
                                    Scaled(-43.5f, 22.5f, k), Scaled(-54.2f, 9.5f, k),
                                    Scaled(-40.5f, -7.0f, k), Scaled(-16.5f, -8.0f, k)}),
            Blade, filter, 0);
    }
    if (mode == PhysicsMode::Simulation)
    {
        // The blade tips are sharp: a balloon that touches one pops.
        const b2Vec2 tip(TipSensorReach * s, top ? 0.01f : -0.05f);
        // A sensor reports contacts without pushing. Only its forward offset grows with the size;
        // the sideways offsets, 0.01 and -0.05, are fixed.
        ItemBodyUtils::AddSensor(*body, ItemBodyUtils::Circle(TipSensorRadius, tip), Blade,
                                 ItemBodyUtils::WithGroup(filter, ItemBodyUtils::SharpGroup), 0);
    }
}

int NearerNeighbour(const PhysicsObject& rope, int index, const b2Vec2& centre)
{
    if (index == 0)
    {
        return 1;
    }
    if (index == rope.bodyCount - 1)
    {
        return index - 1;
    }
    // Away from both ends of the array the nearer entry wins, and on a tie the one before.
    const float before = b2DistanceSquared(rope.bodies[index - 1]->GetPosition(), centre);
    const float after = b2DistanceSquared(rope.bodies[index + 1]->GetPosition(), centre);
    return before <= after ? index - 1 : index + 1;
}

// Cuts the rope links between the blades; true when there was at least one.
bool CutRopes(const PhysicsObject& object, const HandleManager& handles)
{
    const float s = object.size;
    // The cut line runs from the object's position along its angle for one size, which is the
    // direction both halves take when the opening is zero.
    const b2Vec2 position = ItemBodyUtils::ToB2(object.position);
    const b2Vec2 direction(std::cos(object.angle), std::sin(object.angle));
    const b2Vec2 tip = position + s * direction;
    const b2Vec2 across = tip + CutBoxWidth * b2Vec2(-direction.y, direction.x);
    b2AABB box;
    // Turned scissors can swap the corners, so the bounds are taken per axis. At 45 degrees a
    // blade line of length 1 gives a box of about 0.7 by 0.7, much wider than the line, and the
    // circle below trims it.
    box.lowerBound = b2Min(position, across);
    box.upperBound = b2Max(position, across);
    // The cut line is the circle's diameter: with size 0.4 the centre lies 0.2 ahead and the
    // radius is 0.2.
    const float radius = 0.5f * s;
    ScissorsCutCallback cuts(position + radius * direction, radius * radius);
    object.bodies[TopHalf]->GetWorld()->QueryAABB(&cuts, box);
    // Cutting waits until the query has returned, so ropes don't change while the broad phase is
    // being searched.
    for (int i = 0; i < cuts.count; ++i)
    {
        PhysicsObject& rope = *cuts.objects[i];
        auto* record = static_cast<Rope*>(handles.Get(rope.handle));
        const int index = PhysicsObjectUtils::GetBodyIndex(rope, cuts.bodies[i]);
        // An entry with no record or no index in its rope is skipped, but it still counts towards
        // the result.
        if (record != nullptr && index >= 0)
        {
            RopeUtils::Cut(*record, rope, index, NearerNeighbour(rope, index, cuts.centre));
        }
    }
    return cuts.count > 0;
}

// One timer runs the whole cycle: a pause at frame -1, frames 0 to 4, the glint, then frame -1 and
// a new random pause. At most one change happens per call, and the timer is set afresh, so time
// overshot is dropped.
void Animate(float dt, Scissors& scissors, Random& random)
{
    scissors.timer -= dt;
    if (scissors.glintActive != 0)
    {
        // One full turn per second in the negative direction, about half a turn per glint.
        scissors.glintAngle += dt * (-2.0f * Pi);
        scissors.glintScale += GlintGrowth * dt * scissors.glintDirection;
        if (scissors.glintDirection > 0.0f && scissors.glintScale >= 1.0f)
        {
            scissors.glintDirection = -1.0f;
        }
    }
    if (scissors.timer > 0.0f)
    {
        return;
    }
    if (scissors.glintActive != 0)
    {
        scissors.glintActive = 0;
        scissors.shineFrame = -1;
        scissors.timer = random.GetFloat(IdlePause);
    }
    else if (scissors.shineFrame == LastShineFrame)
    {
        // The shine frame stays at 4 during the glint; because glintActive is tested first, this
        // branch can't start the glint again.
        scissors.glintActive = 1;
        scissors.glintAngle = random.GetFloat(-Pi, Pi);
        scissors.glintScale = GlintStartScale;
        scissors.glintDirection = 1.0f;
        scissors.timer = GlintTime;
    }
    else
    {
        scissors.shineFrame += 1;
        scissors.timer = ShineFrameTime;
    }
}

// Falls back on the object's position when the half has no body.
Vec2 HalfPos(const PhysicsObject& object, int half)
{
    const b2Body* body = ItemBodyUtils::GetBody(object, half);
    return body != nullptr ? ItemBodyUtils::ToVec2(body->GetPosition()) : object.position;
}

} // namespace

void ScissorsUtils::CreatePhysics(const Scissors& scissors, PhysicsObject& object, b2World& world,
                                  PhysicsMode::Enum mode)
{
    AddHalf(object, world, mode, true);
    AddHalf(object, world, mode, false);
    b2Body* top = ItemBodyUtils::GetBody(object, TopHalf);
    if (mode == PhysicsMode::SetUp && top != nullptr)
    {
        // Only the top half carries the selection circle, whose radius is the full size.
        ItemBodyUtils::AddFixture(*top, ItemBodyUtils::Circle(object.size, b2Vec2(0.0f, 0.0f)), Blade,
                                  *CollisionFilters::Selection, 1);
    }
    // Comes after both halves are added, because UpdateAngle does nothing while either is missing.
    UpdateAngle(scissors, object);
}

void ScissorsUtils::UpdateAngle(const Scissors& scissors, PhysicsObject& object)
{
    b2Body* top = ItemBodyUtils::GetBody(object, TopHalf);
    b2Body* bottom = ItemBodyUtils::GetBody(object, BottomHalf);
    if (top == nullptr || bottom == nullptr)
    {
        return;
    }
    // The pivots lie on opposite sides of the position. With size 0.5 and angle 0 the offset is
    // (0, 0.06): the top half goes 0.06 towards negative y and turns by plus the opening, the
    // bottom half does the reverse.
    const Vec2 offset = Rotate(object.angle, {0.0f, PivotOffset * object.size});
    const b2Vec2 position = ItemBodyUtils::ToB2(object.position);
    top->SetTransform(position - ItemBodyUtils::ToB2(offset), object.angle + scissors.opening);
    bottom->SetTransform(position + ItemBodyUtils::ToB2(offset), object.angle - scissors.opening);
}

void ScissorsUtils::SetInitialState(Scissors& scissors)
{
    // Each pair of scissors glints at its own pace.
    Random random;
    // The seed comes from the record's address, so records in one array get different seeds.
    random.SetSeed(static_cast<int32_t>(reinterpret_cast<uintptr_t>(&scissors)));
    scissors.timer = random.GetFloat(IdlePause);
}

void ScissorsUtils::HandleCollision(Scissors& scissors, const PhysicsObject& object, const b2Body& other,
                                    float normalSpeed, ActionQueue& queue)
{
    // Contacts after the first strong one are ignored. Static and kinematic bodies have zero mass
    // in Box2D and so can't trigger. A mass of 0.05 at speed 0.1 gives 0.005 and does nothing; at
    // 0.3 it gives 0.015 and closes the blades.
    if (scissors.state != StateOpen || std::fabs(normalSpeed * other.GetMass()) <= TriggerMomentum)
    {
        return;
    }
    scissors.state = StateClosing;
    ItemActionUtils::QueueSound(queue, scissors.head.handle, object.position, AudioId::ScissorsClose, 1.0f);
}

void ScissorsUtils::Update(float dt, Scissors* first, int count, const HandleManager& handles,
                           PhysicsObjectCollection& collection, Random& random, ActionQueue& queue)
{
    for (int i = 0; i < count; ++i)
    {
        Scissors& scissors = first[i];
        PhysicsObject* object = ItemBodyUtils::GetObject(scissors.head, collection);
        // CutRopes uses the top half's body without a test, so closing goes on only while both
        // halves exist. Otherwise the state and opening stay as they are, and just the animation
        // runs.
        if (scissors.state == StateClosing && object != nullptr && object->bodyCount > BottomHalf)
        {
            scissors.opening -= CloseSpeed * dt;
            if (scissors.opening <= 0.0f)
            {
                // Reached once per closing, because the state moves on to closed just below.
                if (CutRopes(*object, handles))
                {
                    ItemActionUtils::QueueSound(queue, scissors.head.handle, object->position,
                                                AudioId::ScissorsCut, 1.0f);
                }
                scissors.state = StateClosed;
                scissors.opening = 0.0f;
            }
            // Comes after the opening is held at zero, so the halves are never turned past each
            // other.
            UpdateAngle(scissors, *object);
        }
        Animate(dt, scissors, random);
    }
}

void ScissorsUtils::UpdateSetUpMode(float dt, Scissors* first, int count, Random& random)
{
    for (int i = 0; i < count; ++i)
    {
        Animate(dt, first[i], random);
    }
}

Vec2 ScissorsUtils::GetTopHalfPos(const PhysicsObject& object)
{
    return HalfPos(object, TopHalf);
}

Vec2 ScissorsUtils::GetBottomHalfPos(const PhysicsObject& object)
{
    return HalfPos(object, BottomHalf);
}

} // namespace zq

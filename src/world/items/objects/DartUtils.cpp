/*
 * Builds the dart's body, animates its idle wiggle and decides when its tip sticks. CreatePhysics
 * adds a tiny tip fixture outside set-up mode; a touch of that tip leads to HandleStabCollision,
 * which queues an attach action and marks the dart stuck. UpdateSetUpMode reads that mark and
 * leaves stuck darts alone. SetInitialState has to run first, because it gives the timer its first
 * rest period.
 */
#include "world/items/objects/DartUtils.h"

#include "world/base/Action.h"
#include "world/base/ActionQueueUtils.h"
#include "world/base/math/GameMath.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

namespace zq
{

namespace
{

// The dart sticks only when it flies within about 49.5 degrees of its axis.
const float TipFirstCosine = 0.65f;
const float MinRest = 3.0f;
const float MaxRest = 10.0f;
const float WiggleTime = 0.5f;

const ItemBodyUtils::Material Shaft = {0.5f, 0.0f, 5.0f};

// Mirrored darts point the other way: the shaft, the tip and the stab direction turn with them.
Vec2 Axis(const PhysicsObject& object)
{
    // The unit vector from the dart's middle to its tip, in world space.
    return Rotate(object.angle, {ItemBodyUtils::MirrorSign(object), 0.0f});
}

} // namespace

void DartUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum mode)
{
    b2Body* body = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody);
    if (body == nullptr)
    {
        return;
    }
    body->SetLinearDamping(0.01f);
    body->SetAngularDamping(0.01f);
    const float s = object.size;
    const float sign = ItemBodyUtils::MirrorSign(object);
    // Multiplying the points by the sign turns the shaft by half a turn. As the shaft is symmetric
    // about its axis, this gives the same outline as a mirror image.
    const b2PolygonShape shaft =
        ItemBodyUtils::Polygon({sign * b2Vec2(0.95f * s, 0.005f), sign * b2Vec2(-0.95f * s, 0.2f * s),
                                sign * b2Vec2(-0.95f * s, -0.2f * s), sign * b2Vec2(0.95f * s, -0.005f)});
    ItemBodyUtils::AddFixture(*body, shaft, Shaft, *CollisionFilters::Dynamic, 1);
    if (mode == PhysicsMode::SetUp)
    {
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(1.1f * s, 0.7f * s), Shaft,
                                  *CollisionFilters::Selection, 1);
    }
    else
    {
        // The tip sits at a distance of one size, just ahead of the shaft's end at 0.95, so it
        // touches first. GetSharpTipPoint computes this same spot and must change with it.
        ItemBodyUtils::AddFixture(
            *body, ItemBodyUtils::Circle(0.001f, sign * b2Vec2(s, 0.0f)), Shaft,
            ItemBodyUtils::WithGroup(*CollisionFilters::Dynamic, ItemBodyUtils::StabbingGroup), 1);
    }
    // This comes after the fixtures because Box2D recomputes a body's mass when a fixture with
    // density is added, which would overwrite these values.
    ItemBodyUtils::SetMass(*body, 0.05f, sign * b2Vec2(0.2f * s, 0.0f), 0.001f);
}

void DartUtils::SetInitialState(Dart& dart)
{
    // Seeded from the handle, so that the same level wiggles the same way on every run.
    Random random;
    // The handle must be assigned before this call, or darts would share a seed and start wiggling
    // together.
    random.SetSeed(static_cast<int32_t>(dart.head.handle));
    dart.wiggleTimer = random.GetFloat(MinRest, MaxRest);
}

void DartUtils::UpdateSetUpMode(float dt, Dart* records, int count, Random& random)
{
    for (int i = 0; i < count; ++i)
    {
        Dart& dart = records[i];
        if (dart.stuck != 0)
        {
            continue;
        }
        // One timer serves both phases: it counts down the rest of 3 to 10 seconds, then the half
        // second of wiggling.
        dart.wiggleTimer -= dt;
        if (dart.wiggling == 0 && dart.wiggleTimer <= 0.0f)
        {
            dart.wiggling = 1;
            dart.wigglePhase = random.GetFloat(-Pi, Pi);
            dart.wiggleTimer = WiggleTime;
            dart.wiggleAmount = 0.2f;
            dart.wiggleDirection = 1.0f;
        }
        if (dart.wiggling != 0)
        {
            dart.wigglePhase += dt * (-2.0f * Pi);
            // The amount climbs from 0.2 at 4 per second, so it reaches 1 after about 0.2 seconds
            // and shrinks for the rest of the wiggle.
            dart.wiggleAmount += 4.0f * dt * dart.wiggleDirection;
            if (dart.wiggleDirection > 0.0f && dart.wiggleAmount >= 1.0f)
            {
                dart.wiggleDirection = -1.0f;
            }
            if (dart.wiggleTimer <= 0.0f)
            {
                dart.wiggling = 0;
                dart.wiggleTimer = random.GetFloat(MinRest, MaxRest);
            }
        }
    }
}

void DartUtils::HandleStabCollision(Dart& dart, const PhysicsObject& dartObject, const PhysicsObject& other,
                                    int dartBodyIndex, int otherBodyIndex, b2Fixture* tipFixture,
                                    const Vec2& point, const Vec2& relativeVelocity, const Vec2&,
                                    ActionQueue& queue)
{
    const float speed = Length(relativeVelocity);
    // Without this exit the division by speed below could divide by zero.
    if (speed < Epsilon)
    {
        return;
    }
    const Vec2 axis = Axis(dartObject);
    // The quotient is the cosine between flight and axis. With the axis at (1, 0), a velocity of
    // (3, 4) gives 3 / 5 = 0.6 and bounces off, while (4, 3) gives 0.8 and sticks.
    if ((relativeVelocity.x * axis.x + relativeVelocity.y * axis.y) / speed < TipFirstCosine)
    {
        return;
    }
    // Box2D's world is locked during a step and cannot take a new joint, so the attachment is
    // queued. The order of the words is a contract with whoever carries out the action.
    Action action(ActionType::AttachSharpObject, dartObject.handle);
    action.position = point;
    action.words[0].intValue = dartBodyIndex;
    action.words[1].intValue = static_cast<int32_t>(other.handle);
    action.words[2].intValue = otherBodyIndex;
    action.words[3].floatValue = speed;
    ActionQueueUtils::Add(queue, action);
    if (tipFixture != nullptr)
    {
        tipFixture->SetFilterData(*CollisionFilters::NonCollidable);
    }
    dart.stuck = 1;
}

Vec2 DartUtils::GetSharpTipPoint(const PhysicsObject& object)
{
    const Vec2 axis = Axis(object);
    return {object.position.x + object.size * axis.x, object.position.y + object.size * axis.y};
}

Vec2 DartUtils::GetMagneticCenter(const PhysicsObject& object)
{
    // mirrorX goes in unchanged, so its size scales the distance while its sign picks the side. At
    // angle 0 with size 0.5 and mirrorX -1, the centre lies 0.15 to the left.
    const Vec2 offset = Rotate(object.angle, {object.mirrorX, 0.0f});
    return {object.position.x + 0.3f * object.size * offset.x,
            object.position.y + 0.3f * object.size * offset.y};
}

} // namespace zq

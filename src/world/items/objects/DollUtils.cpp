/*
 * Assembles a rag doll from six bodies and chooses the sound of a hit by the body that was struck.
 * CreatePhysics places the bodies in the order of the limb table, then hinges each later one to
 * the torso. That order also fixes the body indices that HandleCollisionSounds tests, so
 * reordering the table changes which parts make a sound. The dimensions are absolute: the object's
 * size plays no part.
 */
#include "world/items/objects/DollUtils.h"

#include "world/base/math/GameMath.h"
#include "world/items/ItemActionUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/physics/CollisionFilters.h"
#include "world/records/AudioId.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <iterator>

namespace zq
{

namespace
{

// Only a hard hit on the torso squeaks.
const float SqueakSpeed = 3.0f;

struct Limb
{
    // Relative to the doll, for an unmirrored doll.
    b2Vec2 offset;
    // Added to the doll's own angle, with the opposite sign when the doll is mirrored.
    float angleDegrees;
    // A circle when halfHeight is 0.
    float halfWidth;
    float halfHeight;
    b2Vec2 shapeCentre;
};

// Torso first: every hinge joins it to one of the others.
const Limb Limbs[] = {
    {b2Vec2(0.0f, 0.0f), 0.0f, 0.06f, 0.08f, b2Vec2(0.0f, -0.015f)},
    {b2Vec2(0.0f, 0.13f), 0.0f, 0.07f, 0.0f, b2Vec2(0.0f, 0.0f)},
    {b2Vec2(-0.06f, 0.015f), -22.5f, 0.015f, 0.05f, b2Vec2(0.0f, 0.0f)},
    {b2Vec2(0.06f, 0.015f), 30.0f, 0.015f, 0.05f, b2Vec2(0.0f, 0.0f)},
    {b2Vec2(-0.04f, -0.15f), -18.0f, 0.025f, 0.07f, b2Vec2(0.0f, 0.0f)},
    {b2Vec2(0.05f, -0.15f), 0.0f, 0.025f, 0.07f, b2Vec2(0.0f, 0.0f)},
};

struct Hinge
{
    // The joint's position relative to the doll, unmirrored like the limb offsets.
    b2Vec2 anchor;
    float lowerDegrees;
    float upperDegrees;
    // The arms hold their pose a little.
    bool motor;
};

// One per limb after the torso, in the order of the limbs.
const Hinge Hinges[] = {
    {b2Vec2(0.0f, 0.09f), -45.0f, 45.0f, false},   {b2Vec2(-0.04f, 0.04f), -22.5f, 120.0f, true},
    {b2Vec2(0.04f, 0.04f), -22.5f, 120.0f, true},  {b2Vec2(-0.04f, -0.05f), -45.0f, 45.0f, false},
    {b2Vec2(0.05f, -0.05f), -45.0f, 45.0f, false},
};

static_assert(std::size(Hinges) + 1 == std::size(Limbs), "every limb but the torso hangs on a hinge");

const ItemBodyUtils::Material Cloth = {0.8f, 0.3f, 9.0f};

// Mirrors the offset first, then turns it with the doll, then moves it to the doll's position.
// Offset (0.05, -0.15) on a mirrored doll at (1, 2) with angle 0 gives (0.95, 1.85).
b2Vec2 DollPoint(const PhysicsObject& object, const b2Vec2& offset, float sign)
{
    const Vec2 turned = Rotate(object.angle, {sign * offset.x, offset.y});
    return b2Vec2(object.position.x + turned.x, object.position.y + turned.y);
}

void AddHinge(const PhysicsObject& object, b2World& world, b2Body& torso, b2Body& limb, const Hinge& hinge,
              float sign)
{
    b2RevoluteJointDef def;
    // Initialize takes the bodies' present pose as joint angle zero, so both must already be
    // placed, and the limits count from the pose in the table.
    def.Initialize(&torso, &limb, DollPoint(object, hinge.anchor, sign));
    def.enableLimit = true;
    // A mirrored doll bends the other way.
    const float lower = hinge.lowerDegrees * DegToRad;
    const float upper = hinge.upperDegrees * DegToRad;
    // Mirroring reverses the sense of rotation, so the limits change sign and also swap places to
    // keep lower below upper: -22.5 to 120 degrees becomes -120 to 22.5.
    def.lowerAngle = sign > 0.0f ? lower : -upper;
    def.upperAngle = sign > 0.0f ? upper : -lower;
    def.enableMotor = hinge.motor;
    // A motor that aims for zero speed with a small torque acts as friction in the joint; where
    // the motor is disabled, the torque has no effect.
    def.motorSpeed = 0.0f;
    def.maxMotorTorque = 0.001f;
    world.CreateJoint(&def);
}

} // namespace

// The mode goes unused: the limbs carry a pickable filter in every mode, with no separate
// selection fixture.
void DollUtils::CreatePhysics(PhysicsObject& object, b2World& world, PhysicsMode::Enum)
{
    const float sign = ItemBodyUtils::MirrorSign(object);
    const b2Filter filter = ItemBodyUtils::Pickable(*CollisionFilters::Dynamic);
    b2Body* bodies[std::size(Limbs)];
    for (size_t i = 0; i < std::size(Limbs); ++i)
    {
        const Limb& limb = Limbs[i];
        b2Body* body =
            ItemBodyUtils::CreateBody(object, world, b2_dynamicBody, DollPoint(object, limb.offset, sign),
                                      object.angle + sign * limb.angleDegrees * DegToRad);
        if (body == nullptr)
        {
            // Leaving here means no hinge is made, so AddHinge never receives an unset body
            // pointer.
            return;
        }
        body->SetAngularDamping(0.1f);
        if (limb.halfHeight > 0.0f)
        {
            ItemBodyUtils::AddFixture(
                *body, ItemBodyUtils::Box(limb.halfWidth, limb.halfHeight, limb.shapeCentre, 0.0f), Cloth,
                filter, 1);
        }
        else
        {
            ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(limb.halfWidth, limb.shapeCentre), Cloth,
                                      filter, 1);
        }
        bodies[i] = body;
    }
    for (size_t i = 0; i < std::size(Hinges); ++i)
    {
        AddHinge(object, world, *bodies[0], *bodies[i + 1], Hinges[i], sign);
    }
}

// Hits on the right arm and the left leg, bodies 3 and 4, stay silent. A knock at speed 2 passes 2
// / 5 = 0.4, and anything under 0.5 is raised to 0.1. A squeak needs more than 3, so its value
// starts near 0.43 and reaches 1 at speed 7.
void DollUtils::HandleCollisionSounds(const PhysicsObject& object, int bodyIndex, float approachSpeed,
                                      ActionQueue& queue)
{
    // The head, the left arm and the right leg knock; the torso squeaks.
    if (bodyIndex == 1 || bodyIndex == 2 || bodyIndex == 5)
    {
        ItemActionUtils::QueueSound(queue, object.handle, object.position, AudioId::DollImpact1,
                                    std::clamp(approachSpeed / 5.0f, 0.1f, 1.0f));
    }
    else if (bodyIndex == 0 && approachSpeed > SqueakSpeed)
    {
        ItemActionUtils::QueueSound(queue, object.handle, object.position, AudioId::DollSqueak,
                                    std::clamp(approachSpeed / 7.0f, 0.1f, 1.0f));
    }
}

} // namespace zq

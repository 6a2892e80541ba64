/*
 * Adds a round wheel to a vehicle as a further body of the same object and hangs it on the chassis
 * by a sprung wheel joint.
 */
#include "world/items/machines/WheelUtils.h"

#include "world/physics/JointUtils.h"

#include <box2d/b2_body.h>
#include <box2d/b2_wheel_joint.h>

namespace zq
{

// The position is relative to the unrotated item, with mirroring already applied by the caller.
// Returns null if the body could not be made.
b2Joint* WheelUtils::AddWheel(PhysicsObject& object, b2World& world, b2Body& chassis,
                              const b2Vec2& localPosition, const Wheel& wheel, const b2Filter& filter,
                              int tag)
{
    const b2Rot rotation(object.angle);
    const b2Vec2 position = ItemBodyUtils::ToB2(object.position) + b2Mul(rotation, localPosition);
    b2Body* body = ItemBodyUtils::CreateBody(object, world, b2_dynamicBody, position, object.angle);
    if (body == nullptr)
    {
        return nullptr;
    }
    body->SetAngularDamping(wheel.angularDamping);
    ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Circle(wheel.radius, b2Vec2(0.0f, 0.0f)), wheel.material,
                              filter, tag);
    // The suspension axis is the item's own downward direction, turned into world space like the
    // position, so a tilted vehicle is sprung along its own height.
    return JointUtils::CreateWheelJoint(world, chassis, *body, b2Mul(rotation, b2Vec2(0.0f, -1.0f)),
                                        wheel.frequency, wheel.dampingRatio, wheel.maxMotorTorque,
                                        wheel.collideConnected);
}

} // namespace zq

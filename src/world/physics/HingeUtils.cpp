/*
 * Builds a limited revolute joint whose motor acts as a brake.
 */
#include "world/physics/HingeUtils.h"

#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

namespace zq
{

b2Joint* HingeUtils::CreateHinge(b2World& world, b2Body& bodyA, b2Body& bodyB, const b2Vec2& anchor,
                                 float lowerAngle, float upperAngle, float friction)
{
    b2RevoluteJointDef hinge;
    // Records the bodies' present relative angle as zero, so both limits, in radians, count from
    // the pose at creation.
    hinge.Initialize(&bodyA, &bodyB, anchor);
    hinge.enableLimit = true;
    hinge.lowerAngle = lowerAngle;
    hinge.upperAngle = upperAngle;
    hinge.enableMotor = true;
    hinge.motorSpeed = 0.0f;
    // The motor aims for speed 0 and resists turning with at most this torque; a stronger load
    // still moves the hinge.
    hinge.maxMotorTorque = friction;
    hinge.collideConnected = false;
    return world.CreateJoint(&hinge);
}

} // namespace zq

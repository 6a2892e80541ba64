/*
 * Creates wheel and distance joints whose springs are given as a frequency and a damping ratio,
 * and converts these into the stiffness and damping that Box2D expects. The conversion needs the
 * mass the spring has to move, so the results hold for the bodies' masses at the time of the call,
 * and the two setters work them out anew for an existing joint. Joints can only be created outside
 * the physics step, while the world is unlocked.
 */
#include "world/physics/JointUtils.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

namespace zq
{

namespace
{

// Far beyond any length in a room a few metres wide: the soft joint never reaches it.
const float UnlimitedLength = 1.0e6f;

// Static bodies report a mass of 0; the result 0 then means that the body cannot be moved.
float InverseMass(const b2Body& body)
{
    const float mass = body.GetMass();
    return mass > 0.0f ? 1.0f / mass : 0.0f;
}

// About the centre of mass; the library reports the inertia about the body origin.
float InverseInertia(const b2Body& body)
{
    if (body.IsFixedRotation())
    {
        return 0.0f;
    }
    const b2Vec2& centre = body.GetLocalCenter();
    // Parallel axis theorem: the mass times the squared distance from origin to centre is taken
    // off again.
    const float inertia = body.GetInertia() - body.GetMass() * b2Dot(centre, centre);
    return inertia > 0.0f ? 1.0f / inertia : 0.0f;
}

// The usual spring formulas, k = m * omega^2 and c = 2 * m * ratio * omega. A mass of 2 at 1 Hz
// with a ratio of 0.5 gives omega = 6.28, a stiffness of about 79 and a damping of about 12.6.
void SpringFromMass(float mass, float frequency, float dampingRatio, float& stiffness, float& damping)
{
    const float omega = 2.0f * b2_pi * frequency;
    stiffness = mass * omega * omega;
    damping = 2.0f * mass * dampingRatio * omega;
}

// Without a spring and free to come as close as it likes; the callers add a length and a spring.
b2DistanceJointDef DistanceDef(b2Body& bodyA, b2Body& bodyB, const b2Vec2& localAnchorA,
                               const b2Vec2& localAnchorB, bool collideConnected)
{
    b2DistanceJointDef def;
    def.bodyA = &bodyA;
    def.bodyB = &bodyB;
    def.localAnchorA = localAnchorA;
    def.localAnchorB = localAnchorB;
    def.minLength = 0.0f;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    def.collideConnected = collideConnected;
    return def;
}

} // namespace

// Computes the effective mass felt along the joint's axis in the present pose, including how
// easily both bodies turn, and derives the spring from it. Call it again when the masses change,
// or the old stiffness will give another frequency.
void JointUtils::SetWheelSpring(b2WheelJoint& joint, float frequency, float dampingRatio)
{
    const b2Body& bodyA = *joint.GetBodyA();
    const b2Body& bodyB = *joint.GetBodyB();
    const b2Rot& rotationA = bodyA.GetTransform().q;
    const b2Rot& rotationB = bodyB.GetTransform().q;
    // The arms run from each centre of mass to its anchor, turned into world space.
    const b2Vec2 armA = b2Mul(rotationA, joint.GetLocalAnchorA() - bodyA.GetLocalCenter());
    const b2Vec2 armB = b2Mul(rotationB, joint.GetLocalAnchorB() - bodyB.GetLocalCenter());
    const b2Vec2 separation = bodyB.GetWorldCenter() + armB - bodyA.GetWorldCenter() - armA;
    const b2Vec2 axis = b2Mul(rotationA, joint.GetLocalAxisA());
    // The lever on the chassis side reaches to the wheel's anchor, not just to its own, because
    // the axis turns with the chassis.
    const float leverA = b2Cross(separation + armA, axis);
    const float leverB = b2Cross(armB, axis);
    const float inverseMass = InverseMass(bodyA) + InverseMass(bodyB) +
                              InverseInertia(bodyA) * leverA * leverA +
                              InverseInertia(bodyB) * leverB * leverB;
    // With both levers at 0 and masses of 1 and 0.25, the inverse is 1 + 4 = 5 and the effective
    // mass 0.2. Two immovable bodies give 0, and so no spring.
    const float mass = inverseMass > 0.0f ? 1.0f / inverseMass : 0.0f;
    float stiffness = 0.0f;
    float damping = 0.0f;
    SpringFromMass(mass, frequency, dampingRatio, stiffness, damping);
    joint.SetStiffness(stiffness);
    joint.SetDamping(damping);
}

b2WheelJoint* JointUtils::CreateWheelJoint(b2World& world, b2Body& chassis, b2Body& wheel, const b2Vec2& axis,
                                           float frequency, float dampingRatio, float maxMotorTorque,
                                           bool collideConnected)
{
    b2WheelJointDef def;
    // Anchoring at the wheel's centre of mass leaves its lever at zero, so suspension forces do
    // not spin it.
    def.Initialize(&chassis, &wheel, wheel.GetWorldCenter(), axis);
    // A torque of 0 leaves the wheel rolling freely. With a positive one the motor brakes towards
    // speed 0 until another speed is set.
    def.enableMotor = maxMotorTorque > 0.0f;
    def.maxMotorTorque = maxMotorTorque;
    def.motorSpeed = 0.0f;
    def.collideConnected = collideConnected;
    auto* joint = static_cast<b2WheelJoint*>(world.CreateJoint(&def));
    // Follows the creation because the spring is worked out from the anchors and axis stored in
    // the joint.
    SetWheelSpring(*joint, frequency, dampingRatio);
    return joint;
}

// Pulls and pushes the anchors towards length like a spring, with no hard stop at a greatest
// length in practice.
b2DistanceJoint* JointUtils::CreateSoftDistanceJoint(b2World& world, b2Body& bodyA, b2Body& bodyB,
                                                     const b2Vec2& localAnchorA, const b2Vec2& localAnchorB,
                                                     float length, float frequency, float dampingRatio,
                                                     bool collideConnected)
{
    b2DistanceJointDef def = DistanceDef(bodyA, bodyB, localAnchorA, localAnchorB, collideConnected);
    def.length = length;
    def.maxLength = UnlimitedLength;
    // Box2D uses the reduced mass of the two bodies here and ignores rotation: masses of 1 and 3
    // count as 0.75.
    b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, &bodyA, &bodyB);
    return static_cast<b2DistanceJoint*>(world.CreateJoint(&def));
}

// Changes only the spring; the rest length and limits stay as they are.
void JointUtils::SetSoftDistanceSpring(b2DistanceJoint& joint, float frequency, float dampingRatio)
{
    float stiffness = 0.0f;
    float damping = 0.0f;
    b2LinearStiffness(stiffness, damping, frequency, dampingRatio, joint.GetBodyA(), joint.GetBodyB());
    joint.SetStiffness(stiffness);
    joint.SetDamping(damping);
}

// Acts like a string: with no stiffness and a minimum below the maximum, the joint does nothing
// while the anchors are closer than maxLength and only stops them from moving further apart.
b2DistanceJoint* JointUtils::CreateMaxLengthJoint(b2World& world, b2Body& bodyA, b2Body& bodyB,
                                                  const b2Vec2& localAnchorA, const b2Vec2& localAnchorB,
                                                  float maxLength, bool collideConnected)
{
    b2DistanceJointDef def = DistanceDef(bodyA, bodyB, localAnchorA, localAnchorB, collideConnected);
    def.length = maxLength;
    def.maxLength = maxLength;
    return static_cast<b2DistanceJoint*>(world.CreateJoint(&def));
}

} // namespace zq

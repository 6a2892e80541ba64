#pragma once

#include <box2d/b2_math.h>

class b2Body;
class b2DistanceJoint;
class b2WheelJoint;
class b2World;

namespace zq
{

// Springs told by frequency and damping ratio, as the items are tuned, turned into the stiffness and
// damping that the physics library's joints take, plus the distance joints the items need.
class JointUtils
{
public:
    // The spring of a wheel joint from the bodies' current masses and geometry: the effective mass along
    // the suspension axis, as a spring of that frequency would see it at this moment. Call again when
    // the masses or the pose change much.
    static void SetWheelSpring(b2WheelJoint& joint, float frequency, float dampingRatio);
    // A wheel on a sprung suspension along the axis (world coordinates), anchored at the wheel's centre
    // of mass; with a maximum torque above 0 its motor holds the wheel at speed 0 until told otherwise.
    static b2WheelJoint* CreateWheelJoint(b2World& world, b2Body& chassis, b2Body& wheel, const b2Vec2& axis,
                                          float frequency, float dampingRatio, float maxMotorTorque,
                                          bool collideConnected);

    // A springy distance joint that pulls towards its length from both sides, without the rigid length
    // that the library's own definition gives it. Anchors are in each body's own coordinates.
    static b2DistanceJoint* CreateSoftDistanceJoint(b2World& world, b2Body& bodyA, b2Body& bodyB,
                                                    const b2Vec2& localAnchorA, const b2Vec2& localAnchorB,
                                                    float length, float frequency, float dampingRatio,
                                                    bool collideConnected);
    // New frequency and damping ratio for a soft distance joint, from the bodies' current masses;
    // also what keeps the spring true after the masses changed.
    static void SetSoftDistanceSpring(b2DistanceJoint& joint, float frequency, float dampingRatio);

    // A joint that only keeps the anchors from moving further apart than the maximum length; it lets
    // them come as close as they like.
    static b2DistanceJoint* CreateMaxLengthJoint(b2World& world, b2Body& bodyA, b2Body& bodyB,
                                                 const b2Vec2& localAnchorA, const b2Vec2& localAnchorB,
                                                 float maxLength, bool collideConnected);
};

} // namespace zq

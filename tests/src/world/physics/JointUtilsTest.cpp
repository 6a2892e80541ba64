/*
 * Checks joints and springs by the motion they produce in small Box2D worlds. AddBall makes bodies
 * that do not collide, so only joints and gravity move them. The distance springs are timed with
 * MeasurePeriod, the maximum-length joint is left to fall taut, and the wheel spring is judged by
 * its sag and by its stiffness. Expected values follow from omega = 2 * pi * frequency and
 * stiffness = mass * omega^2.
 */
#include "world/physics/JointUtils.h"

#include <box2d/box2d.h>

#include <gtest/gtest.h>

#include <cmath>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;

b2Body* AddBall(b2World& world, b2BodyType type, const b2Vec2& position, float mass)
{
    b2BodyDef def;
    def.type = type;
    def.position = position;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.05f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    // An empty mask lets the balls overlap without contacts that would disturb the swing.
    fixture.filter.maskBits = 0;
    body->CreateFixture(&fixture);
    if (type == b2_dynamicBody)
    {
        // Replaces the mass that the density gave. Only dynamic bodies take mass data, so the
        // argument has no effect on a static ball.
        b2MassData data;
        data.mass = mass;
        data.center.SetZero();
        data.I = 0.01f;
        body->SetMassData(&data);
    }
    return body;
}

float Distance(const b2Body& a, const b2Body& b)
{
    // Measured between the body origins, not between joint anchors.
    return (b.GetPosition() - a.GetPosition()).Length();
}

// Seconds between the first two times the body swings back through the rest length.
float MeasurePeriod(b2World& world, const b2Body& anchor, const b2Body& bob, float restLength)
{
    float time = 0.0f;
    float firstCrossing = -1.0f;
    bool longer = Distance(anchor, bob) > restLength;
    for (int i = 0; i < 1200; ++i)
    {
        world.Step(Step, 10, 10);
        time += Step;
        const bool nowLonger = Distance(anchor, bob) > restLength;
        // Only the change from shorter to longer counts, once per swing, so two of them are a full
        // period apart. Times are exact to about one step, 1/120 s.
        if (nowLonger && !longer)
        {
            if (firstCrossing >= 0.0f)
            {
                return time - firstCrossing;
            }
            firstCrossing = time;
        }
        longer = nowLonger;
    }
    // Fewer than two crossings within 1200 steps, or 10 seconds. The negative value then fails the
    // callers' comparison.
    return -1.0f;
}

TEST(JointUtils, SoftDistanceJointSwingsAtItsFrequencyFromBothSides)
{
    // The bob starts at 0.55 or 0.45 from the anchor with rest length 0.5, so the spring has to
    // pull in one case and push in the other.
    for (const float stretch : {0.05f, -0.05f})
    {
        b2World world(b2Vec2(0.0f, 0.0f));
        b2Body* anchor = AddBall(world, b2_staticBody, b2Vec2(0.0f, 0.0f), 0.0f);
        b2Body* bob = AddBall(world, b2_dynamicBody, b2Vec2(0.5f + stretch, 0.0f), 2.0f);
        JointUtils::CreateSoftDistanceJoint(world, *anchor, *bob, b2Vec2_zero, b2Vec2_zero, 0.5f, 3.0f, 0.0f,
                                            false);
        const float period = MeasurePeriod(world, *anchor, *bob, 0.5f);
        EXPECT_NEAR(period, 1.0f / 3.0f, 0.03f) << "stretch " << stretch;
    }
}

TEST(JointUtils, SoftDistanceSpringFollowsNewMass)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    b2Body* anchor = AddBall(world, b2_staticBody, b2Vec2(0.0f, 0.0f), 0.0f);
    b2Body* bob = AddBall(world, b2_dynamicBody, b2Vec2(0.55f, 0.0f), 2.0f);
    b2DistanceJoint* joint = JointUtils::CreateSoftDistanceJoint(world, *anchor, *bob, b2Vec2_zero,
                                                                 b2Vec2_zero, 0.5f, 3.0f, 0.0f, false);
    b2MassData lighter;
    lighter.mass = 0.02f;
    lighter.center.SetZero();
    lighter.I = 0.001f;
    // The mass falls to a hundredth. With the old stiffness the bob would swing ten times as fast,
    // so the spring has to be set again after the mass changes.
    bob->SetMassData(&lighter);
    JointUtils::SetSoftDistanceSpring(*joint, 3.0f, 0.0f);
    EXPECT_NEAR(MeasurePeriod(world, *anchor, *bob, 0.5f), 1.0f / 3.0f, 0.03f);
}

TEST(JointUtils, MaxLengthJointHoldsOnlyWhenTaut)
{
    b2World world(b2Vec2(0.0f, -9.8f));
    b2Body* hook = AddBall(world, b2_staticBody, b2Vec2(0.0f, 2.0f), 0.0f);
    b2Body* weight = AddBall(world, b2_dynamicBody, b2Vec2(0.0f, 1.8f), 1.0f);
    // The hook's anchor is 0.1 below its centre, at height 1.9. A length of 0.5 therefore stops
    // the weight at 1.4.
    JointUtils::CreateMaxLengthJoint(world, *hook, *weight, b2Vec2(0.0f, -0.1f), b2Vec2_zero, 0.5f, true);

    float nearest = Distance(*hook, *weight);
    for (int i = 0; i < 240; ++i)
    {
        world.Step(Step, 10, 10);
        nearest = std::fmin(nearest, Distance(*hook, *weight));
    }
    // It fell freely until the anchors were 0.5 m apart, then hung there.
    EXPECT_NEAR(weight->GetPosition().y, 1.4f, 0.01f);

    weight->SetTransform(b2Vec2(0.0f, 1.85f), 0.0f);
    weight->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    // The weight may have fallen asleep while hanging, and moving it does not wake it.
    weight->SetAwake(true);
    world.Step(Step, 10, 10);
    // Closer than the length is free: nothing pushes the weight away.
    EXPECT_LT(weight->GetPosition().y, 1.85f);
    // One step of free fall covers only 9.8 / 120^2, about 0.0007 m. Falling below 1.84 would mean
    // the joint had pushed.
    EXPECT_GT(weight->GetPosition().y, 1.84f);
}

TEST(JointUtils, WheelSpringSagsAsItsFrequencyTells)
{
    b2World world(b2Vec2(0.0f, -9.8f));
    b2Body* chassis = AddBall(world, b2_staticBody, b2Vec2(1.0f, 1.0f), 0.0f);
    b2Body* wheel = AddBall(world, b2_dynamicBody, b2Vec2(1.2f, 0.9f), 3.0f);
    b2WheelJointDef def;
    // The axis points down, so a sagging wheel gives a positive translation, starting from 0.
    def.Initialize(chassis, wheel, wheel->GetWorldCenter(), b2Vec2(0.0f, -1.0f));
    auto* joint = static_cast<b2WheelJoint*>(world.CreateJoint(&def));
    const float frequency = 2.0f;
    JointUtils::SetWheelSpring(*joint, frequency, 0.8f);
    // Five seconds let the damped spring come to rest. At 2 Hz omega is about 12.57, which gives a
    // sag of about 0.062 m.
    for (int i = 0; i < 600; ++i)
    {
        world.Step(Step, 10, 10);
    }
    // Sag = weight / stiffness = g / omega^2 for any mass.
    const float omega = 2.0f * b2_pi * frequency;
    EXPECT_NEAR(joint->GetJointTranslation(), 9.8f / (omega * omega), 0.003f);
}

TEST(JointUtils, WheelSpringOfAFreeChassisCountsBothBodies)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    b2Body* chassis = AddBall(world, b2_dynamicBody, b2Vec2(0.0f, 1.0f), 1.0f);
    b2Body* wheel = AddBall(world, b2_dynamicBody, b2Vec2(0.0f, 0.8f), 1.0f);
    b2WheelJointDef def;
    def.Initialize(chassis, wheel, wheel->GetWorldCenter(), b2Vec2(0.0f, -1.0f));
    auto* joint = static_cast<b2WheelJoint*>(world.CreateJoint(&def));
    JointUtils::SetWheelSpring(*joint, 5.0f, 0.0f);
    // Two unit masses on one spring: the reduced mass is 0.5 kg.
    const float omega = 2.0f * b2_pi * 5.0f;
    // About 493.5 at 5 Hz; counting one body alone would give twice that. The value is read at
    // once, without a step.
    EXPECT_NEAR(joint->GetStiffness(), 0.5f * omega * omega, 0.01f);
    EXPECT_FLOAT_EQ(joint->GetDamping(), 0.0f);
}

} // namespace
} // namespace zq

#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/base/math/GameMath.h"
#include "world/items/GameItemUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/machines/PaperPlaneUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;

struct GlideCase
{
    float angle;
    float mirrorX;
    b2Vec2 velocity;
    // Expected force over dt.
    b2Vec2 force;
};

class PaperPlaneGlide : public testing::TestWithParam<GlideCase>
{
};

// Without gravity, the velocity change over one step is the glide force over the mass.
TEST_P(PaperPlaneGlide, GetsTheForceOfItsFallingSpeedForOneStep)
{
    const GlideCase& glide = GetParam();
    PhysicsTestWorld test;
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    GameItem& item = test.AddWithoutBodies(ItemType::PaperPlane, {1.0f, 1.0f}, glide.angle);
    PhysicsObject& plane = test.ObjectOf(item);
    plane.mirrorX = glide.mirrorX;
    PhysicsObjectUtils::CreatePhysics(plane, test.Physics(), test.world->handleManager, test.mode);
    b2Body& body = *plane.bodies[0];
    body.SetLinearVelocity(glide.velocity);
    body.SetAngularVelocity(3.0f);
    const float mass = body.GetMass();
    // The solver turns the body about its centre of mass.
    const float inertia = body.GetInertia() - mass * body.GetLocalCenter().LengthSquared();

    PaperPlaneUtils::Update(Step, RecordsOf<GameItem>(test, ItemType::PaperPlane), 1,
                            test.world->handleManager, test.world->physicsObjects, test.queue);
    test.Step();

    const b2Vec2 change = body.GetLinearVelocity() - glide.velocity;
    EXPECT_NEAR(change.x * mass / Step, glide.force.x * Step, 1e-4f);
    EXPECT_NEAR(change.y * mass / Step, glide.force.y * Step, 1e-4f);
    // The spin is damped by a torque of -dt times the angular speed.
    EXPECT_NEAR((body.GetAngularVelocity() - 3.0f) * inertia / Step, -3.0f * Step, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Attitudes, PaperPlaneGlide,
                         testing::Values(GlideCase{0.0f, 1.0f, b2Vec2(0.0f, -2.0f), b2Vec2(20.0f, 40.0f)},
                                         GlideCase{0.0f, -1.0f, b2Vec2(0.0f, -2.0f), b2Vec2(-20.0f, 40.0f)},
                                         // Pointing straight up only the forward speed lifts.
                                         GlideCase{0.5f * Pi, 1.0f, b2Vec2(1.5f, -2.0f), b2Vec2(0.0f, 4.5f)},
                                         // Upside down a fifth of the effect remains.
                                         GlideCase{Pi, 1.0f, b2Vec2(0.0f, -2.0f), b2Vec2(4.0f, 8.0f)},
                                         // Rising speed pushes back and down.
                                         GlideCase{0.0f, 1.0f, b2Vec2(0.0f, 1.0f), b2Vec2(-5.0f, -10.0f)}));

TEST(PaperPlaneUtils, MagnetsPullOnItsNose)
{
    PhysicsTestWorld test;
    PhysicsObject& plane = test.ObjectOf(test.Add(ItemType::PaperPlane, {1.0f, 2.0f}, 0.5f));
    const float s = plane.size;
    for (const float mirror : {1.0f, -1.0f})
    {
        plane.mirrorX = mirror;
        const Vec2 nose = GameItemUtils::GetMagneticCenter(plane);
        EXPECT_NEAR(nose.x, 1.0f + mirror * s * std::cos(0.5f), 1e-5f);
        EXPECT_NEAR(nose.y, 2.0f + mirror * s * std::sin(0.5f), 1e-5f);
    }
}

// A mirrored plane is the same wing facing the other way.
TEST(PaperPlaneUtils, MirroredPlaneHasTheMirroredWing)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    const PhysicsObject& right = test.ObjectOf(test.Add(ItemType::PaperPlane, {1.0f, 1.0f}));
    GameItem& item = test.AddWithoutBodies(ItemType::PaperPlane, {1.0f, 1.0f});
    PhysicsObject& left = test.ObjectOf(item);
    left.mirrorX = -1.0f;
    PhysicsObjectUtils::CreatePhysics(left, test.Physics(), test.world->handleManager, test.mode);

    ASSERT_EQ(right.bodyCount, 1);
    ASSERT_EQ(left.bodyCount, 1);
    // The wing is the first fixture, so the last in the list after the selection box.
    const b2Fixture* rightWing = right.bodies[0]->GetFixtureList()->GetNext();
    const b2Fixture* leftWing = left.bodies[0]->GetFixtureList()->GetNext();
    ASSERT_NE(rightWing, nullptr);
    ASSERT_NE(leftWing, nullptr);
    EXPECT_EQ(rightWing->GetFilterData().categoryBits, 0x0002);
    EXPECT_EQ(right.bodies[0]->GetFixtureList()->GetFilterData().categoryBits, 0x0010);
    b2MassData rightMass;
    b2MassData leftMass;
    rightWing->GetMassData(&rightMass);
    leftWing->GetMassData(&leftMass);
    EXPECT_NEAR(leftMass.mass, rightMass.mass, 1e-6f);
    EXPECT_NEAR(leftMass.center.x, -rightMass.center.x, 1e-6f);
    EXPECT_NEAR(leftMass.center.y, rightMass.center.y, 1e-6f);
}

} // namespace
} // namespace zq

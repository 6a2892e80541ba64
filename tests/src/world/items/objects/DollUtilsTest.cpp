/*
 * Checks how the doll is put together, that it holds together in a fall, and which of its bodies
 * make sounds. CreatePhysics makes six bodies and joins five of them to body 0 with limited
 * hinges, and mirroring flips the offsets, angles and limits. The sound handler works from a body
 * index and an approach speed alone, so those cases call it directly without a collision.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/base/math/GameMath.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/objects/DollUtils.h"

#include <gtest/gtest.h>

#include <box2d/b2_revolute_joint.h>

namespace zq
{
namespace
{

struct HingeLimits
{
    // The index of the body in the doll, which is also how a hinge is matched to its row.
    int limb;
    float lowerDegrees;
    float upperDegrees;
};

struct DollCase
{
    float mirrorX;
    HingeLimits hinges[5];
};

class DollBuild : public testing::TestWithParam<DollCase>
{
};

TEST_P(DollBuild, HasSixBodiesOnFiveLimitedHinges)
{
    const DollCase& c = GetParam();
    PhysicsTestWorld test;
    PhysicsObject& doll = test.ObjectOf(test.AddWithoutBodies(ItemType::Doll, {1.0f, 1.0f}));
    // Has to be set before CreatePhysics, which reads it for positions, angles and hinge limits.
    doll.mirrorX = c.mirrorX;
    DollUtils::CreatePhysics(doll, test.Physics(), test.mode);

    ASSERT_EQ(doll.bodyCount, 6);
    // Body 3 sits 6 cm to one side and is turned by 30 degrees; both change sign in a mirrored
    // doll.
    EXPECT_NEAR(doll.bodies[3]->GetPosition().x, 1.0f + c.mirrorX * 0.06f, 1e-5f);
    EXPECT_NEAR(doll.bodies[3]->GetAngle(), c.mirrorX * 30.0f * DegToRad, 1e-5f);
    ASSERT_EQ(test.Physics().GetJointCount(), 5);
    for (b2Joint* joint = test.Physics().GetJointList(); joint != nullptr; joint = joint->GetNext())
    {
        ASSERT_EQ(joint->GetType(), e_revoluteJoint);
        auto* hinge = static_cast<b2RevoluteJoint*>(joint);
        EXPECT_EQ(hinge->GetBodyA(), doll.bodies[0]);
        EXPECT_TRUE(hinge->IsLimitEnabled());
        // The order of the world's joint list is not relied on. Each hinge is identified by its
        // second body, and its row is then searched for.
        const int limb = PhysicsObjectUtils::GetBodyIndex(doll, hinge->GetBodyB());
        for (const HingeLimits& expected : c.hinges)
        {
            if (expected.limb == limb)
            {
                EXPECT_NEAR(hinge->GetLowerLimit(), expected.lowerDegrees * DegToRad, 1e-5f) << limb;
                EXPECT_NEAR(hinge->GetUpperLimit(), expected.upperDegrees * DegToRad, 1e-5f) << limb;
                // Only the hinges of bodies 2 and 3 have a motor.
                EXPECT_EQ(hinge->IsMotorEnabled(), limb == 2 || limb == 3) << limb;
            }
        }
    }
}

// Mirroring negates a range and swaps its ends, so -22.5 to 120 becomes -120 to 22.5. The ranges
// of -45 to 45 are symmetric and stay as they are.
INSTANTIATE_TEST_SUITE_P(Mirroring, DollBuild,
                         testing::Values(DollCase{1.0f,
                                                  {{1, -45.0f, 45.0f},
                                                   {2, -22.5f, 120.0f},
                                                   {3, -22.5f, 120.0f},
                                                   {4, -45.0f, 45.0f},
                                                   {5, -45.0f, 45.0f}}},
                                         DollCase{-1.0f,
                                                  {{1, -45.0f, 45.0f},
                                                   {2, -120.0f, 22.5f},
                                                   {3, -120.0f, 22.5f},
                                                   {4, -45.0f, 45.0f},
                                                   {5, -45.0f, 45.0f}}}));

// A dropped doll keeps its limbs within their hinges' limits.
TEST(DollUtils, FallingDollStaysInOnePiece)
{
    PhysicsTestWorld test;
    const PhysicsObject& doll = test.ObjectOf(test.Add(ItemType::Doll, {1.0f, 1.0f}));
    PhysicsObject& floor = test.ObjectOf(test.AddWithoutBodies(ItemType::Shelf, {1.0f, 0.0f}));
    // The static box reaches up to y = 0.5, so the doll lands half a metre below its starting
    // height.
    test.AddBox(floor, {1.0f, 0.0f}, 0.5f, b2_staticBody, 0x0001);
    test.Step(240);
    for (int i = 1; i < doll.bodyCount; ++i)
    {
        // If a hinge gave way, its body would drift further than 20 cm from body 0.
        EXPECT_LT((doll.bodies[i]->GetPosition() - doll.bodies[0]->GetPosition()).Length(), 0.2f) << i;
    }
}

struct SoundCase
{
    int bodyIndex;
    float approachSpeed;
    // A negative value means that no sound is expected.
    int sound;
    float volume;
};

class DollSounds : public testing::TestWithParam<SoundCase>
{
};

TEST_P(DollSounds, DependOnTheBodyHit)
{
    const SoundCase& c = GetParam();
    PhysicsTestWorld test;
    const PhysicsObject& doll = test.ObjectOf(test.Add(ItemType::Doll, {1.0f, 1.0f}));
    DollUtils::HandleCollisionSounds(doll, c.bodyIndex, c.approachSpeed, test.queue);

    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    ASSERT_EQ(sounds.size(), c.sound < 0 ? 0u : 1u);
    if (c.sound >= 0)
    {
        EXPECT_EQ(sounds[0].words[0].intValue, c.sound);
        EXPECT_FLOAT_EQ(sounds[0].words[1].floatValue, c.volume);
        EXPECT_EQ(sounds[0].handle, doll.handle);
    }
}

// Bodies 1, 2 and 5 share a sound whose volume is 0.5 at 2.5 m/s, still 0.1 at 0.3 m/s and no more
// than 1 at 9 m/s. Body 0 has its own sound, silent at 3.0 m/s and heard at 3.5. Bodies 3 and 4
// stay silent even at 4 m/s.
INSTANTIATE_TEST_SUITE_P(Bodies, DollSounds,
                         testing::Values(SoundCase{1, 2.5f, 29, 0.5f}, SoundCase{2, 0.3f, 29, 0.1f},
                                         SoundCase{5, 9.0f, 29, 1.0f}, SoundCase{0, 3.0f, -1, 0.0f},
                                         SoundCase{0, 3.5f, 30, 0.5f}, SoundCase{3, 4.0f, -1, 0.0f},
                                         SoundCase{4, 4.0f, -1, 0.0f}));

} // namespace
} // namespace zq

/*
 * Exercises the boxing glove from the knock on its trigger to the punch, the retraction and the
 * sounds. A strong enough knock changes the state, switches off the motor of the sliding joint and
 * queues a sound; the updates and physics steps that follow carry the glove away from its frame.
 * The fixture keeps one glove and one loose box in the same world, and the tests call the
 * collision handlers directly instead of waiting for contacts.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/objects/BoxingGlove.h"
#include "world/items/objects/BoxingGloveUtils.h"

#include <gtest/gtest.h>

#include <box2d/b2_prismatic_joint.h>

#include <cmath>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;

class BoxingGloveTest : public testing::Test
{
protected:
    BoxingGloveTest()
    {
        test.Add(ItemType::BoxingGlove, {1.0f, 1.0f});
        // A side of 0.5 m gives 0.25 square metres, which is 0.25 kg at a density of 1. The
        // trigger cases depend on this mass.
        const float side = 0.5f;
        PhysicsObject& other = test.ObjectOf(test.AddWithoutBodies(ItemType::MediumBox, {3.0f, 1.0f}));
        test.AddBox(other, {3.0f, 1.0f}, 0.5f * side, b2_dynamicBody);
        // The index is kept and the object looked up through it on each use.
        otherIndex = other.index;
    }

    BoxingGlove& Glove() { return *RecordsOf<BoxingGlove>(test, ItemType::BoxingGlove); }
    PhysicsObject& GloveObject() { return test.ObjectOf(Glove().head); }
    PhysicsObject& Other() { return test.world->physicsObjects.objects[otherIndex]; }

    // The other item of 0.25 kg knocks on the trigger.
    void Knock(float approachSpeed)
    {
        BoxingGloveUtils::HandleCollision(Glove(), GloveObject(), Other(), 0, approachSpeed, test.queue);
    }

    // Body 0 is the frame and body 1 the glove, so this grows as the glove slides out.
    float GloveDistance()
    {
        const PhysicsObject& object = GloveObject();
        return (object.bodies[1]->GetPosition() - object.bodies[0]->GetPosition()).Length();
    }

    // Each update runs before its physics step, so what it sets on the joint acts in that same
    // step.
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            BoxingGloveUtils::Update(Step, &Glove(), 1, test.world->physicsObjects);
            test.Step();
        }
    }

    PhysicsTestWorld test;
    int otherIndex;
};

struct KnockCase
{
    float approachSpeed;
    bool fires;
};

class GloveKnocks : public BoxingGloveTest, public testing::WithParamInterface<KnockCase>
{
};

TEST_P(GloveKnocks, FireOnlyFromTheTriggerMomentum)
{
    // The second knock shows that a fired glove does not fire again: one sound is expected, not
    // two.
    Knock(GetParam().approachSpeed);
    Knock(GetParam().approachSpeed);

    const bool fires = GetParam().fires;
    EXPECT_EQ(Glove().state, fires ? 1 : 0);
    // The slide lets go at once, before the next update.
    ASSERT_NE(Glove().joint, nullptr);
    // The motor is what holds the armed glove back, so it stays on after a knock that is too weak.
    EXPECT_EQ(static_cast<b2PrismaticJoint*>(Glove().joint)->IsMotorEnabled(), !fires);
    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    ASSERT_EQ(sounds.size(), fires ? 1u : 0u);
    if (fires)
    {
        EXPECT_EQ(sounds[0].words[0].intValue, 36);
        EXPECT_FLOAT_EQ(sounds[0].words[1].floatValue, 0.4f);
        // With a mask of 0 the trigger no longer accepts any collision category.
        EXPECT_EQ(Glove().triggerFixture->GetFilterData().maskBits, 0);
    }
}

// The threshold is a momentum of 0.2: 0.25 kg at 0.8 m/s just reaches it, while 0.79 m/s gives
// 0.1975. The sign of the speed does not matter, so -0.8 fires too.
INSTANTIATE_TEST_SUITE_P(Momentum, GloveKnocks,
                         testing::Values(KnockCase{0.79f, false}, KnockCase{0.8f, true},
                                         KnockCase{-0.8f, true}, KnockCase{0.1f, false}));

// Half a second armed may move the glove by 1 cm at most. After a knock of momentum 0.5 it must
// travel more than 15 cm, and the arm must open.
TEST_F(BoxingGloveTest, ArmedGloveStaysAndReleasedGlovePunches)
{
    const float start = GloveDistance();
    Run(60);
    EXPECT_NEAR(GloveDistance(), start, 0.01f);
    const float foldedArm = Glove().armAngle;

    Knock(2.0f);
    Run(60);
    EXPECT_GT(GloveDistance(), start + 0.15f);
    EXPECT_GT(Glove().armAngle, foldedArm);
    EXPECT_FLOAT_EQ(Glove().spring.current, 8.0f);
}

TEST_F(BoxingGloveTest, RetractedGloveComesBackPartWay)
{
    Knock(2.0f);
    Run(60);
    const float punched = GloveDistance();
    BoxingGloveUtils::Retract(Glove());
    Run(120);
    EXPECT_LT(GloveDistance(), punched);
}

TEST_F(BoxingGloveTest, OnlyThePunchingGloveSoundsItsHits)
{
    BoxingGloveUtils::HandleCollisionSounds(Glove(), GloveObject(), 1, 4.0f, test.queue);
    Knock(2.0f);
    // The knock queued the firing sound, which would otherwise be counted with the hits.
    test.queue.count = 0;
    GloveObject().bodies[1]->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
    BoxingGloveUtils::HandleCollisionSounds(Glove(), GloveObject(), 0, 4.0f, test.queue);
    // A hit on the frame, body 0, is silent, and so is a glove hit at 3.0 m/s. At 3.5 m/s the
    // glove sounds at half volume.
    BoxingGloveUtils::HandleCollisionSounds(Glove(), GloveObject(), 1, 3.0f, test.queue);
    EXPECT_EQ(test.queue.count, 0);

    BoxingGloveUtils::HandleCollisionSounds(Glove(), GloveObject(), 1, 3.5f, test.queue);
    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].words[0].intValue, 37);
    EXPECT_FLOAT_EQ(sounds[0].words[1].floatValue, 0.5f);
    EXPECT_EQ(sounds[0].handle, Glove().head.handle);
}

// The arm rule reshapes the last fixture of the frame to reach the glove.
TEST(BoxingGloveUtils, ArmSpansFromFrameToGlove)
{
    PhysicsTestWorld test;
    const PhysicsObject& object = test.ObjectOf(test.Add(ItemType::BoxingGlove, {1.0f, 1.0f}));
    const auto* arm = static_cast<const b2PolygonShape*>(object.bodies[0]->GetFixtureList()->GetShape());
    b2AABB box;
    // An identity transform keeps the box in the frame's own coordinates. Box2D widens a polygon's
    // bounds by its radius on both sides, which is why the checks below allow for it twice in the
    // width and once at the left edge.
    arm->ComputeAABB(&box, b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f)), 0);
    const float length = std::sqrt(0.28f * 0.28f + 0.01f * 0.01f);
    EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, length + 2.0f * b2_polygonRadius, 1e-4f);
    EXPECT_NEAR(box.lowerBound.x + b2_polygonRadius, -0.2f, 1e-4f);
}

} // namespace
} // namespace zq

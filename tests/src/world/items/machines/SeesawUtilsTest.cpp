/*
 * Checks that a seesaw sounds only when it tips hard, and once per direction, and that its hinge
 * stops the plank at 40 degrees. The sound test sets the plank's angular speed and lets RunSteps
 * call SeesawUtils::Update before each physics step, so the first update sees exactly the speed
 * that was set. The hinge test drops a box and reads the joint angle.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/base/math/GameMath.h"
#include "world/items/machines/Seesaw.h"
#include "world/items/machines/SeesawUtils.h"

#include <gtest/gtest.h>

#include <box2d/b2_revolute_joint.h>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;
const int32_t SwingSound = 49;

void RunSteps(PhysicsTestWorld& test, int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        SeesawUtils::Update(Step, RecordsOf<Seesaw>(test, ItemType::Seesaw), 1, test.world->physicsObjects,
                            test.queue);
        test.Step();
    }
}

TEST(SeesawUtils, GentleRockingIsSilentAndHardTipsSoundOncePerDirection)
{
    PhysicsTestWorld test;
    const PhysicsObject& seesaw = test.ObjectOf(test.Add(ItemType::Seesaw, {1.5f, 0.5f}));
    ASSERT_EQ(seesaw.bodyCount, 2);
    b2Body& plank = *seesaw.bodies[1];
    for (int swing = 0; swing < 6; ++swing)
    {
        // Alternating at 1 rad/s changes direction often but stays too slow for a sound.
        plank.SetAngularVelocity(swing % 2 == 0 ? 1.0f : -1.0f);
        RunSteps(test, 20);
    }
    EXPECT_EQ(ActionsOfType(test, ActionType::PlaySound).size(), 0u);

    plank.SetAngularVelocity(-4.0f);
    RunSteps(test, 2);
    // The speed is set again in the same direction, which must not sound a second time. Only the
    // reversal to 4 does, so three hard pushes give two sounds.
    plank.SetAngularVelocity(-4.0f);
    RunSteps(test, 2);
    plank.SetAngularVelocity(4.0f);
    RunSteps(test, 2);
    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    ASSERT_EQ(sounds.size(), 2u);
    for (const Action& sound : sounds)
    {
        EXPECT_EQ(sound.words[0].intValue, SwingSound);
        EXPECT_FLOAT_EQ(sound.words[1].floatValue, 0.3f);
        EXPECT_EQ(sound.handle, seesaw.handle);
        EXPECT_FLOAT_EQ(sound.position.x, 1.5f);
    }
}

// A heavy box dropped on one end tips the plank only as far as the hinge allows.
TEST(SeesawUtils, PlankTipsAtMostFortyDegrees)
{
    PhysicsTestWorld test;
    const PhysicsObject& seesaw = test.ObjectOf(test.Add(ItemType::Seesaw, {1.5f, 0.5f}));
    test.Add(ItemType::MediumBox, {1.5f + 0.9f * seesaw.size, 0.8f});
    // Taken after the box went in, which moved the records of later types.
    const Seesaw& record = *RecordsOf<Seesaw>(test, ItemType::Seesaw);
    ASSERT_NE(record.joint, nullptr);
    test.Step(240);
    const float angle = static_cast<const b2RevoluteJoint*>(record.joint)->GetJointAngle();
    // Counter-clockwise angles are positive in Box2D, so a box on the right end turns the plank to
    // the negative limit, about -0.698 rad. The 0.02 allows for the solver's give at the limit.
    EXPECT_NEAR(angle, -40.0f * DegToRad, 0.02f);
}

} // namespace
} // namespace zq

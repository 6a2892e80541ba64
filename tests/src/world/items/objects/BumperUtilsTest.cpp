/*
 * Checks that a bumper kicks what touches it, how hard, and how soon it may kick again. Contact is
 * tested in two ways: a box resting on the bumper while the updates run, and collisions reported
 * by hand. Both end as PushItem actions in the queue, which the tests read without carrying them
 * out.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/objects/Bumper.h"
#include "world/items/objects/BumperUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;

Bumper& FirstBumper(PhysicsTestWorld& test)
{
    return *RecordsOf<Bumper>(test, ItemType::Bumper);
}

// A box rests on top of the bumper; the kicks are counted, not carried out, so it stays there.
TEST(BumperUtils, ItemTouchingItIsKickedAtMostEveryRecoveryTime)
{
    PhysicsTestWorld test;
    const PhysicsObject& bumper = test.ObjectOf(test.Add(ItemType::Bumper, {1.0f, 1.0f}));
    // Puts the box's lower edge at the top of the bumper, the 0.055 being the distance from there
    // to the box's centre.
    const float top = 1.0f + 0.95f * bumper.size + 0.055f;
    const PhysicsObject& box = test.ObjectOf(test.Add(ItemType::MediumBox, {1.0f, top}));

    std::vector<int> kickSteps;
    for (int i = 0; i < 120; ++i)
    {
        BumperUtils::Update(Step, &FirstBumper(test), 1, test.world->physicsObjects, test.queue);
        const std::vector<Action> pushes = ActionsOfType(test, ActionType::PushItem);
        for (const Action& push : pushes)
        {
            kickSteps.push_back(i);
            EXPECT_EQ(push.handle, box.handle);
            EXPECT_NEAR(push.words[0].floatValue, 0.0f, 1e-3f);
            // The strength grows with the logarithm of the mass: 1 kg would give 300 and 3 kg 600.
            // The direction is straight up, so the sideways part is zero.
            EXPECT_NEAR(push.words[1].floatValue, 300.0f * std::log2(1.0f + PhysicsObjectUtils::GetMass(box)),
                        1e-2f);
        }
        test.queue.count = 0;
        test.Step();
    }

    ASSERT_GE(kickSteps.size(), 2u);
    for (size_t i = 1; i < kickSteps.size(); ++i)
    {
        // At 120 steps a second this means at least 22 steps between kicks, since 21 are only
        // 0.175 s.
        EXPECT_GE((kickSteps[i] - kickSteps[i - 1]) * Step, 0.18f);
    }
}

TEST(BumperUtils, HitTwiceWithinTheRecoveryKicksOnce)
{
    PhysicsTestWorld test;
    const PhysicsObject& bumper = test.ObjectOf(test.Add(ItemType::Bumper, {1.0f, 1.0f}));
    const PhysicsObject& ball = test.ObjectOf(test.Add(ItemType::TennisBall, {1.5f, 1.0f}));
    BumperUtils::HandleCollision(FirstBumper(test), bumper, ball, 0, {1.1f, 1.0f}, {1.0f, 0.0f}, test.queue);
    // After 0.17 s the bumper has not recovered, so the next hit adds neither a push nor a sound.
    BumperUtils::Update(0.17f, &FirstBumper(test), 1, test.world->physicsObjects, test.queue);
    BumperUtils::HandleCollision(FirstBumper(test), bumper, ball, 0, {1.1f, 1.0f}, {1.0f, 0.0f}, test.queue);

    const std::vector<Action> pushes = ActionsOfType(test, ActionType::PushItem);
    ASSERT_EQ(pushes.size(), 1u);
    // The push is placed at the ball's centre, not at the contact point of 1.1.
    EXPECT_FLOAT_EQ(pushes[0].position.x, 1.5f);
    EXPECT_EQ(pushes[0].words[2].intValue, 0);
    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].words[0].intValue, 23);

    // This brings the time since the kick to 0.19 s, past the recovery. The queue was not emptied,
    // so the total becomes two.
    BumperUtils::Update(0.02f, &FirstBumper(test), 1, test.world->physicsObjects, test.queue);
    BumperUtils::HandleCollision(FirstBumper(test), bumper, ball, 0, {1.1f, 1.0f}, {1.0f, 0.0f}, test.queue);
    EXPECT_EQ(ActionsOfType(test, ActionType::PushItem).size(), 2u);
}

} // namespace
} // namespace zq

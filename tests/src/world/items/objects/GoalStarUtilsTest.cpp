#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/objects/GoalStar.h"
#include "world/items/objects/GoalStarUtils.h"
#include "world/records/VisualWorldState.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;

class GoalStarTest : public testing::Test
{
protected:
    GoalStar* Stars() { return RecordsOf<GoalStar>(test, ItemType::GoalStar); }

    // One simulation step with the star update after the physics step.
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            test.Step();
            GoalStarUtils::Update(Step, Stars(), test.world->items.count[ItemType::GoalStar], test.goalState,
                                  test.world->handleManager, test.world->physicsObjects, test.queue, *visual);
        }
    }

    PhysicsTestWorld test;
    std::unique_ptr<VisualWorldState> visual = std::make_unique<VisualWorldState>();
};

TEST_F(GoalStarTest, TouchedStarIsCollectedPopsAndLeaves)
{
    const PhysicsObject& star = test.ObjectOf(test.Add(ItemType::GoalStar, {1.0f, 1.0f}));
    test.Add(ItemType::TennisBall, {1.0f, 1.0f});
    test.Add(ItemType::TennisBall, {1.02f, 1.0f});
    Run(1);

    EXPECT_EQ(Stars()[0].state, 1);
    EXPECT_EQ(test.goalState.starsCollected, 1);
    EXPECT_EQ(visual->sparkleEffectCount, 1);
    EXPECT_EQ(visual->sparkleEffects[0].active, 1);
    // The burst starts around the star.
    EXPECT_NEAR(visual->sparkleEffects[0].particles[0].position.x, 1.0f, 0.0101f);
    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].words[0].intValue, 61);
    EXPECT_FLOAT_EQ(sounds[0].words[1].floatValue, 0.5f);
    test.queue.count = 0;

    Run(12);
    EXPECT_NEAR(star.mirrorX, 1.6f, 1e-4f);
    EXPECT_FLOAT_EQ(star.mirrorY, star.mirrorX);
    // 0.4 s after the pick-up, give or take the rounding of the summed steps.
    int steps = 12;
    while (ActionsOfType(test, ActionType::RemoveItem).empty() && steps < 60)
    {
        Run(1);
        ++steps;
    }
    EXPECT_GE(steps, 48);
    EXPECT_LE(steps, 49);
    const std::vector<Action> removes = ActionsOfType(test, ActionType::RemoveItem);
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0].handle, star.handle);
    EXPECT_NEAR(star.mirrorX, 0.0f, 1e-4f);
    EXPECT_EQ(Stars()[0].state, 2);
    Run(10);
    EXPECT_EQ(ActionsOfType(test, ActionType::RemoveItem).size(), 1u);
    EXPECT_EQ(test.goalState.starsCollected, 1);
}

TEST_F(GoalStarTest, EachStarHasItsPickupSound)
{
    for (int i = 0; i < 4; ++i)
    {
        test.Add(ItemType::GoalStar, {0.5f + 0.5f * static_cast<float>(i), 1.0f});
    }
    const PhysicsObject& ball = test.ObjectOf(test.Add(ItemType::TennisBall, {0.5f, 1.0f}));
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    ball.bodies[0]->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    ball.bodies[0]->SetBullet(true);
    Run(80);

    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[0].words[0].intValue, 61);
    EXPECT_EQ(sounds[1].words[0].intValue, 62);
    EXPECT_EQ(sounds[2].words[0].intValue, 63);
    EXPECT_EQ(sounds[3].words[0].intValue, 63);
    EXPECT_EQ(visual->sparkleEffectCount, VisualWorldState::MaxSparkleEffects);
}

TEST_F(GoalStarTest, UntouchedStarWaits)
{
    const PhysicsObject& star = test.ObjectOf(test.Add(ItemType::GoalStar, {1.0f, 1.0f}));
    test.Add(ItemType::TennisBall, {2.0f, 1.0f});
    Run(10);
    EXPECT_EQ(Stars()[0].state, 0);
    EXPECT_EQ(test.queue.count, 0);
    EXPECT_FLOAT_EQ(star.mirrorX, 1.0f);
    EXPECT_EQ(star.bodies[0]->GetType(), b2_staticBody);
}

} // namespace
} // namespace zq

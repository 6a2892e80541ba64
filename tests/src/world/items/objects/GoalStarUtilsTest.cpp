/*
 * Checks goal stars from pick-up to removal and the frame animation of waiting stars. A touched
 * star raises the goal count, starts a sparkle effect and queues a sound, then grows, shrinks to
 * nothing and queues its own removal. The animation lives apart from the records, in a small table
 * of the visual state keyed by handle, and UpdateStars refills it from the records. The tests keep
 * the action queue uncleared where they want to see that something happens once.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/objects/GoalStar.h"
#include "world/items/objects/GoalStarUtils.h"
#include "world/records/VisualWorldState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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
            // The physics step comes first so that the update sees the contacts of this very step;
            // a star is collected in the step in which it is touched.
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
    // Two balls overlap the star at once, yet it must count, sound and sparkle only once.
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
    // After 12 steps, 0.1 s, the star has grown to 1.6 times its size, equally on both axes.
    EXPECT_NEAR(star.mirrorX, 1.6f, 1e-4f);
    EXPECT_FLOAT_EQ(star.mirrorY, star.mirrorX);
    // 0.4 s after the pick-up, give or take the rounding of the summed steps.
    int steps = 12;
    // The step of the pick-up itself is not counted, so 0.4 s should be 48 steps. The limit of 60
    // ends the loop if no removal is ever queued.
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
    // The removal is not carried out here, so the star is still updated. State 2 must keep it from
    // queuing a second one.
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
    // At 3 m/s the ball covers 2 m in 80 steps. It starts at the first star, x = 0.5, and passes
    // the last one at x = 2; without gravity it stays level with them.
    ball.bodies[0]->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    ball.bodies[0]->SetBullet(true);
    Run(80);

    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    ASSERT_EQ(sounds.size(), 4u);
    EXPECT_EQ(sounds[0].words[0].intValue, 61);
    EXPECT_EQ(sounds[1].words[0].intValue, 62);
    // The third sound is also the last: every later star repeats it instead of moving on to 64.
    EXPECT_EQ(sounds[2].words[0].intValue, 63);
    EXPECT_EQ(sounds[3].words[0].intValue, 63);
    // Four pick-ups leave the effect table full, and the count must not go past its size.
    EXPECT_EQ(visual->sparkleEffectCount, VisualWorldState::MaxSparkleEffects);
}

TEST_F(GoalStarTest, UntouchedStarWaits)
{
    const PhysicsObject& star = test.ObjectOf(test.Add(ItemType::GoalStar, {1.0f, 1.0f}));
    test.Add(ItemType::TennisBall, {2.0f, 1.0f});
    Run(10);
    EXPECT_EQ(Stars()[0].state, 0);
    EXPECT_EQ(test.queue.count, 0);
    // Size, state and queue are all untouched while nothing overlaps the star.
    EXPECT_FLOAT_EQ(star.mirrorX, 1.0f);
    EXPECT_EQ(star.bodies[0]->GetType(), b2_staticBody);
}

// Waiting stars of consecutive handles.
std::vector<GoalStar> WaitingStars(int count)
{
    std::vector<GoalStar> stars(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // The handles are not 0, since 0 finds no entry in the table.
        stars[static_cast<size_t>(i)] = {{static_cast<Handle>(0x5C001000 + i), i}, 0, 0.0f};
    }
    return stars;
}

// A frame lasts 1/12 s; the time a step overshoots it is dropped, so at 120 steps a second a frame
// lasts ten steps, or eleven where the float sum falls just short.
TEST(StarPhases, RunAtTwelveFramesASecondEachWithItsOwnPhase)
{
    auto visual = std::make_unique<VisualWorldState>();
    const std::vector<GoalStar> stars = WaitingStars(3);
    // A step of zero length enters the stars in the table without moving the animation, so the
    // starting phases can be checked: each lies within one frame of 1/12 s.
    GoalStarUtils::UpdateStars(0.0f, *visual, stars.data(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_GE(visual->stars[i].frameTimer, 0.0f);
        EXPECT_LT(visual->stars[i].frameTimer, 1.0f / 12.0f);
    }
    std::vector<int> advances[3];
    for (int step = 0; step < 240; ++step)
    {
        int before[3];
        for (int i = 0; i < 3; ++i)
        {
            before[i] = visual->stars[i].frame;
        }
        GoalStarUtils::UpdateStars(1.0f / 120.0f, *visual, stars.data(), 3);
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_EQ(visual->stars[i].handle, stars[static_cast<size_t>(i)].head.handle);
            if (visual->stars[i].frame != before[i])
            {
                // The frame moves on by exactly one and wraps from 11 to 0.
                EXPECT_EQ(visual->stars[i].frame, (before[i] + 1) % 12);
                advances[i].push_back(step);
            }
        }
    }
    for (const std::vector<int>& steps : advances)
    {
        // 240 steps hold at least 21 frames even if each lasts eleven steps, so 20 changes are a
        // safe lower bound.
        ASSERT_GE(steps.size(), 20u);
        for (size_t k = 1; k < steps.size(); ++k)
        {
            const int gap = steps[k] - steps[k - 1];
            EXPECT_TRUE(gap == 10 || gap == 11) << gap;
        }
    }
}

TEST(StarPhases, StarThatStaysKeepsItsFrameAndTheTableHoldsFour)
{
    auto visual = std::make_unique<VisualWorldState>();
    std::vector<GoalStar> stars = WaitingStars(5);
    GoalStarUtils::UpdateStars(0.0f, *visual, stars.data(), 5);
    EXPECT_EQ(GoalStarUtils::GetStarIndexForHandle(visual->stars, stars[3].head.handle), 3);
    // Five stars were given but the table has four entries, so the last one is not found.
    EXPECT_EQ(GoalStarUtils::GetStarIndexForHandle(visual->stars, stars[4].head.handle), -1);
    EXPECT_EQ(GoalStarUtils::GetStarIndexForHandle(visual->stars, 0), -1);

    // The first star is collected; the second moves up to the first entry with its phase.
    visual->stars[1].frameTimer = 1.0f;
    const int frame = visual->stars[1].frame;
    stars.erase(stars.begin());
    GoalStarUtils::UpdateStars(0.01f, *visual, stars.data(), 4);
    EXPECT_EQ(visual->stars[0].handle, stars[0].head.handle);
    EXPECT_EQ(visual->stars[0].frame, frame);
    // The timer counts down, from 1 to 0.99 after 0.01 s, so no new frame is due and the old one
    // must still show.
    EXPECT_FLOAT_EQ(visual->stars[0].frameTimer, 0.99f);
}

} // namespace
} // namespace zq

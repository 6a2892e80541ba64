/*
 * Runs balloons in a small physics world to check their lift, drag, popping and removal. Update
 * puts forces on the bodies and the physics step turns them into velocity, so the two run as a
 * pair in that order. Pop starts a timer on the record and queues a sound and a blast. Later
 * updates queue the removal, so the tests read or empty the shared action queue between calls.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/items/objects/Balloon.h"
#include "world/items/objects/BalloonUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;

Balloon* Balloons(PhysicsTestWorld& test)
{
    return RecordsOf<Balloon>(test, ItemType::Balloon);
}

int BalloonCount(const PhysicsTestWorld& test)
{
    return test.world->items.count[ItemType::Balloon];
}

// Update goes first because Box2D spends the gathered forces in a step and then clears them. The
// other way round, the lift would not show until the following step.
void UpdateAndStep(PhysicsTestWorld& test)
{
    BalloonUtils::Update(Step, Balloons(test), BalloonCount(test), test.world->physicsObjects,
                         test.world->handleManager, test.queue);
    test.Step();
}

struct LiftCase
{
    float height;
    b2Vec2 velocity;
    // The mass hanging on the far end of the balloon's rope, 0 for no rope.
    float load;
    // The velocity one step of lift and drag adds.
    b2Vec2 change;
};

class BalloonLift : public testing::TestWithParam<LiftCase>
{
};

// Without gravity one step shows the force: dt x force x dt / 0.1 kg.
TEST_P(BalloonLift, FollowsLoadHeightAndDrag)
{
    const LiftCase& c = GetParam();
    PhysicsTestWorld test;
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    PhysicsObject& balloon = test.ObjectOf(test.Add(ItemType::Balloon, {1.0f, c.height}));
    // The rope gets no bodies, so the load cannot pull on the balloon. It counts only through the
    // ties, from the balloon to one rope end and from the other end to the load.
    if (c.load > 0.0f)
    {
        PhysicsObject& rope = test.ObjectOf(test.AddWithoutBodies(ItemType::Rope, {1.0f, 0.0f}));
        PhysicsObject& load = test.ObjectOf(test.AddWithoutBodies(ItemType::MediumBox, {3.0f, 0.0f}));
        // A square with a side of sqrt(load) has an area equal to the load, so at a density of 1
        // its mass is the load: 1 gives a half side of 0.5 and 1 kg.
        test.AddBox(load, {3.0f, 0.0f}, 0.5f * std::sqrt(c.load), b2_dynamicBody);
        Tie(balloon, 0, rope, 0);
        Tie(rope, 1, load, 0);
    }
    // The velocity must be in place before the update, since the drag is worked out from it.
    balloon.bodies[0]->SetLinearVelocity(c.velocity);

    UpdateAndStep(test);

    const b2Vec2 change = balloon.bodies[0]->GetLinearVelocity() - c.velocity;
    EXPECT_NEAR(change.x, c.change.x, 1e-3f);
    EXPECT_NEAR(change.y, c.change.y, 1e-3f);
}

// The velocity one unit of force adds, with dt counted twice: 1 / 14400 / 0.1 is about 0.000694,
// so the bare lift of 350 adds about 0.243 m/s.
const float Lift = Step * Step / 0.1f;

// A load of 1 kg multiplies the lift by 4.2 at height 0 and by 3.56 at height 3. Drag works on
// each axis against the motion: 100 at 0.5 m/s but 5000 at 10 m/s, so it is not proportional to
// speed. Falling at 10 m/s therefore gives 350 + 5000 upwards.
INSTANTIATE_TEST_SUITE_P(
    Balloons, BalloonLift,
    testing::Values(LiftCase{1.0f, b2Vec2(0.0f, 0.0f), 0.0f, b2Vec2(0.0f, 350.0f * Lift)},
                    LiftCase{0.0f, b2Vec2(0.0f, 0.0f), 1.0f, b2Vec2(0.0f, 350.0f * 4.2f * Lift)},
                    LiftCase{3.0f, b2Vec2(0.0f, 0.0f), 1.0f, b2Vec2(0.0f, 350.0f * 3.56f * Lift)},
                    LiftCase{1.0f, b2Vec2(0.5f, 0.0f), 0.0f, b2Vec2(-100.0f * Lift, 350.0f * Lift)},
                    LiftCase{1.0f, b2Vec2(10.0f, -10.0f), 0.0f, b2Vec2(-5000.0f * Lift, 5350.0f * Lift)}));

// Gravity stays on here, so rising more than 0.2 m in 120 steps, one second, shows that the bare
// lift beats the balloon's own weight.
TEST(BalloonUtils, BalloonTiedToNothingRises)
{
    PhysicsTestWorld test;
    const PhysicsObject& balloon = test.ObjectOf(test.Add(ItemType::Balloon, {1.0f, 1.0f}));
    for (int i = 0; i < 120; ++i)
    {
        UpdateAndStep(test);
    }
    EXPECT_GT(balloon.position.y, 1.2f);
    EXPECT_NEAR(balloon.position.x, 1.0f, 1e-3f);
}

TEST(BalloonUtils, PopQueuesItsSoundAndABlast)
{
    PhysicsTestWorld test;
    test.Add(ItemType::Balloon, {1.0f, 1.0f});
    BalloonUtils::Pop(Balloons(test)[0], test.ObjectOf(Balloons(test)[0].head), test.queue);

    EXPECT_EQ(Balloons(test)[0].popped, 1);
    EXPECT_FLOAT_EQ(Balloons(test)[0].popTimer, 0.15f);
    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].words[0].intValue, 31);
    EXPECT_FLOAT_EQ(sounds[0].words[1].floatValue, 1.0f);
    const std::vector<Action> blasts = ActionsOfType(test, ActionType::PushInRadius);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_FLOAT_EQ(blasts[0].position.y, 1.0f);
    EXPECT_FLOAT_EQ(blasts[0].words[0].floatValue, 0.5f);
    EXPECT_FLOAT_EQ(blasts[0].words[1].floatValue, 25.0f);
}

TEST(BalloonUtils, PoppedBalloonLosesItsBodiesAndLeavesAfterThePop)
{
    PhysicsTestWorld test;
    const Handle handle = test.Add(ItemType::Balloon, {1.0f, 1.0f}).handle;
    BalloonUtils::Pop(Balloons(test)[0], test.ObjectOf(Balloons(test)[0].head), test.queue);
    // Drops the sound and blast of the pop, so that they are not mixed with what the updates
    // queue.
    test.queue.count = 0;

    UpdateAndStep(test);
    const PhysicsObject& object = test.ObjectOf(Balloons(test)[0].head);
    EXPECT_EQ(object.bodyCount, 0);
    EXPECT_NE(object.stateFlags & PhysicsObject::StateBroken, 0);

    int removedAfter = 0;
    int removals = 0;
    // Starts at 2 because one update has already run. The timer of 0.15 s is 18 steps of 1/120 s,
    // and float rounding may cost one more, hence 18 or 19. Running on to 40 shows that the
    // removal is not queued again.
    for (int i = 2; i <= 40; ++i)
    {
        UpdateAndStep(test);
        const std::vector<Action> removes = ActionsOfType(test, ActionType::RemoveItem);
        if (!removes.empty() && removals == 0)
        {
            removedAfter = i;
            EXPECT_EQ(removes[0].handle, handle);
        }
        removals += static_cast<int>(removes.size());
        test.queue.count = 0;
    }
    EXPECT_EQ(removals, 1);
    EXPECT_GE(removedAfter, 18);
    EXPECT_LE(removedAfter, 19);
}

// A dart's tip pops the balloon; the blast pushes what lies within half a metre and nothing beyond.
TEST(BalloonUtils, PoppedBalloonPushesItemsNearby)
{
    PhysicsTestWorld test;
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    test.Add(ItemType::Balloon, {1.0f, 1.0f});
    // The box centres lie 0.4 m and 0.7 m from the balloon, on either side of the blast's radius
    // of 0.5 m.
    const PhysicsObject& near = test.ObjectOf(test.Add(ItemType::MediumBox, {1.4f, 1.0f}));
    const PhysicsObject& far = test.ObjectOf(test.Add(ItemType::MediumBox, {1.7f, 1.0f}));
    BalloonUtils::Pop(Balloons(test)[0], test.ObjectOf(Balloons(test)[0].head), test.queue);

    // Pop only queued the blast. It has to be carried out first, and the step then lets the push
    // show in the velocities.
    ProcessItemActions(test);
    test.Step();

    EXPECT_GT(near.bodies[0]->GetLinearVelocity().x, 0.01f);
    EXPECT_FLOAT_EQ(far.bodies[0]->GetLinearVelocity().x, 0.0f);
}

} // namespace
} // namespace zq

/*
 * Runs small Box2D scenes and checks which actions the contacts leave in the queue: a dart against
 * a balloon and a box, a ball on a boxing glove and on a bumper, a box on running helicopter
 * blades. Each test places its items, steps the world at 1/120 s, then reads the queue and the
 * item records. The tests never empty the queue or carry out its actions, so counts cover the
 * whole run and a queued push does not move its target.
 */
#include "ItemTestHelpers.h"
#include "PhysicsTestWorld.h"

#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/objects/Balloon.h"
#include "world/items/objects/BalloonUtils.h"
#include "world/items/objects/BoxingGlove.h"
#include "world/items/objects/BoxingGloveUtils.h"
#include "world/items/objects/Dart.h"
#include "world/items/objects/Helicopter.h"
#include "world/items/objects/HelicopterUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

const int32_t BalloonPopSound = 31;

int CountSounds(const PhysicsTestWorld& test, int32_t sound)
{
    int count = 0;
    for (const Action& action : ActionsOfType(test, ActionType::PlaySound))
    {
        count += action.words[0].intValue == sound ? 1 : 0;
    }
    return count;
}

// A dart thrown to the right at the given speed; at angle 0 it flies tip first.
PhysicsObject& ThrowDart(PhysicsTestWorld& test, const Vec2& position, float speed, float angle = 0.0f)
{
    // The angle goes in before CreatePhysics so that it is set when the bodies are built; the
    // velocity has to wait, because bodies[0] exists only afterwards.
    PhysicsObject& dart = test.ObjectOf(test.AddWithoutBodies(ItemType::Dart, position));
    dart.angle = angle;
    PhysicsObjectUtils::CreatePhysics(dart, test.Physics(), test.world->handleManager, test.mode);
    dart.bodies[0]->SetLinearVelocity(b2Vec2(speed, 0.0f));
    return dart;
}

TEST(ItemContacts, DartTipPopsABalloonOnce)
{
    PhysicsTestWorld test;
    // Without gravity the dart flies level at 3 / 120 = 0.025 per step, so it covers the 0.3 to
    // the balloon's centre within 12 of the 60 steps.
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    test.Add(ItemType::Balloon, {1.0f, 1.0f});
    ThrowDart(test, {0.7f, 1.0f}, 3.0f);

    for (int i = 0; i < 60; ++i)
    {
        test.Step();
        BalloonUtils::Update(1.0f / 120.0f, RecordsOf<Balloon>(test, ItemType::Balloon), 1,
                             test.world->physicsObjects, test.world->handleManager, test.queue);
    }

    EXPECT_EQ(RecordsOf<Balloon>(test, ItemType::Balloon)[0].popped, 1);
    // The steps after the hit matter too: a balloon that popped again on a later update would
    // raise this count to 2.
    EXPECT_EQ(CountSounds(test, BalloonPopSound), 1);
    EXPECT_EQ(ActionsOfType(test, ActionType::PushInRadius).size(), 1u);
}

TEST(ItemContacts, DartThrownTipFirstSticksIntoABox)
{
    PhysicsTestWorld test;
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    PhysicsObject& box = test.ObjectOf(test.AddWithoutBodies(ItemType::MediumBox, {1.2f, 1.0f}));
    // A static body keeps the box in place. Its left face is at 1.2 - 0.1 = 1.1, which is 0.2 from
    // the dart's start.
    test.AddBox(box, {1.2f, 1.0f}, 0.1f, b2_staticBody);
    ThrowDart(test, {0.9f, 1.0f}, 3.0f);
    test.Step(60);

    const std::vector<Action> stabs = ActionsOfType(test, ActionType::AttachSharpObject);
    ASSERT_EQ(stabs.size(), 1u);
    EXPECT_EQ(static_cast<Handle>(stabs[0].words[1].intValue), box.handle);
    // The action carries the impact speed, expected close to the throwing speed of 3.
    EXPECT_NEAR(stabs[0].words[3].floatValue, 3.0f, 0.1f);
    EXPECT_EQ(RecordsOf<Dart>(test, ItemType::Dart)[0].stuck, 1);
}

TEST(ItemContacts, FallingBallFiresTheBoxingGlove)
{
    PhysicsTestWorld test;
    test.Add(ItemType::BoxingGlove, {1.0f, 1.0f});
    const PhysicsObject& ball = test.ObjectOf(test.Add(ItemType::BowlingBall, {0.8f, 1.4f}));
    test.Step(60);

    EXPECT_EQ(RecordsOf<BoxingGlove>(test, ItemType::BoxingGlove)[0].state, 1);
    EXPECT_EQ(CountSounds(test, 36), 1);
    EXPECT_GT(PhysicsObjectUtils::GetMass(ball), 0.0f);
}

TEST(ItemContacts, FallingBallIsKickedByTheBumper)
{
    PhysicsTestWorld test;
    const PhysicsObject& bumper = test.ObjectOf(test.Add(ItemType::Bumper, {1.0f, 1.0f}));
    const PhysicsObject& ball = test.ObjectOf(test.Add(ItemType::TennisBall, {1.0f, 1.3f}));
    test.Step(60);

    const std::vector<Action> pushes = ActionsOfType(test, ActionType::PushItem);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].handle, ball.handle);
    // For PushItem, words[0] and words[1] are the x and y of the push, so a positive value throws
    // the ball back up.
    EXPECT_GT(pushes[0].words[1].floatValue, 0.0f);
    EXPECT_NE(bumper.handle, ball.handle);
}

class RunningBlades : public testing::TestWithParam<bool>
{
};

// Which body Box2D makes the contact's first follows the order the items were built in; the blades push
// the box away either way.
TEST_P(RunningBlades, PushWhatTheyHitAway)
{
    const bool boxFirst = GetParam();
    PhysicsTestWorld test;
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    // The box starts 0.36 * 0.225 = 0.081 left of the helicopter's centre and 0.3 above it. At 2
    // per second it could travel 0.5 in the 30 steps, enough to reach the blades.
    const Vec2 above = {1.0f - 0.36f * 0.225f, 1.3f};
    GameItem* boxItem = boxFirst ? &test.Add(ItemType::MediumBox, above) : nullptr;
    const Handle helicopter = test.Add(ItemType::Helicopter, {1.0f, 1.0f}).handle;
    const Handle box = boxFirst ? boxItem->handle : test.Add(ItemType::MediumBox, above).handle;
    // Taken once both items exist, as the reference points into the world's item storage.
    Helicopter& record = RecordsOf<Helicopter>(test, ItemType::Helicopter)[0];
    HelicopterUtils::TurnOn(record, test.ObjectOf(record.head));
    test.ObjectOf(*static_cast<GameItem*>(test.world->handleManager.Get(box)))
        .bodies[0]
        ->SetLinearVelocity(b2Vec2(0.0f, -2.0f));
    test.Step(30);

    const std::vector<Action> pushes = ActionsOfType(test, ActionType::PushItem);
    // One hit gives a pair of opposite pushes, the box upwards first and then the helicopter
    // downwards.
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0].handle, box);
    EXPECT_GT(pushes[0].words[1].floatValue, 0.0f);
    EXPECT_EQ(pushes[1].handle, helicopter);
    EXPECT_LT(pushes[1].words[1].floatValue, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(BuildOrder, RunningBlades, testing::Bool());

} // namespace
} // namespace zq

/*
 * Checks how a helicopter flies, how its blades push what they hit, and how its remote becomes an
 * item of its own. The flight and tilt tests turn one helicopter on and call Fly, which alternates
 * the helicopter update with a step of the physics world. The blade tests call the collision
 * handler directly, read the actions it queued and then carry them out. The last test works in
 * set-up mode and ends a manipulation twice. Flight state is read from the Helicopter record,
 * position and bodies from its PhysicsObject.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/base/math/GameMath.h"
#include "world/items/GameItemUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/machines/RadioController.h"
#include "world/items/objects/Helicopter.h"
#include "world/items/objects/HelicopterUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;

// The pointer is dereferenced unchecked, so a helicopter must have been added before this is
// called.
Helicopter& FirstHelicopter(PhysicsTestWorld& test)
{
    return *RecordsOf<Helicopter>(test, ItemType::Helicopter);
}

// Each round is 1/120 s, so 60 steps are half a second. The update comes before the world step, so
// forces it applies are integrated within the same round, which matters to the test that flies a
// single step.
void Fly(PhysicsTestWorld& test, int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        HelicopterUtils::Update(Step, &FirstHelicopter(test), 1, test.world->physicsObjects,
                                test.world->handleManager, test.queue);
        test.Step();
    }
}

TEST(HelicopterUtils, TurnedOnItLiftsAndSpinsUp)
{
    PhysicsTestWorld test;
    const PhysicsObject& object = test.ObjectOf(test.Add(ItemType::Helicopter, {1.0f, 1.0f}));
    HelicopterUtils::TurnOn(FirstHelicopter(test), test.ObjectOf(FirstHelicopter(test).head));

    // Two seconds of flight. The lowest height is tracked because ending above 1.1 would not show
    // that the helicopter had first sunk to 0.95 or below.
    float lowest = 1.0f;
    for (int i = 0; i < 240; ++i)
    {
        Fly(test, 1);
        lowest = std::min(lowest, object.position.y);
        EXPECT_LE(std::fabs(object.angle), 60.0f * DegToRad);
    }

    EXPECT_GT(object.position.y, 1.1f);
    EXPECT_GT(lowest, 0.95f);
    const Helicopter& helicopter = FirstHelicopter(test);
    EXPECT_GE(helicopter.thrust, 50.0f);
    EXPECT_LE(helicopter.thrust, 100.0f);
    EXPECT_FLOAT_EQ(helicopter.rotorSpeed, 15.0f);
    EXPECT_FLOAT_EQ(helicopter.bladeSpeed, 100.0f);
}

TEST(HelicopterUtils, TurnedOffItFallsAndSpinsDown)
{
    PhysicsTestWorld test;
    const PhysicsObject& object = test.ObjectOf(test.Add(ItemType::Helicopter, {1.0f, 1.0f}));
    Helicopter& helicopter = FirstHelicopter(test);
    HelicopterUtils::TurnOn(helicopter, test.ObjectOf(helicopter.head));
    Fly(test, 60);
    HelicopterUtils::TurnOff(FirstHelicopter(test), test.ObjectOf(FirstHelicopter(test).head));
    // Both are copied as values, since the record and the object go on changing during the next 60
    // steps.
    const float rotorSpeed = FirstHelicopter(test).rotorSpeed;
    const float height = object.position.y;
    Fly(test, 60);

    EXPECT_LT(object.position.y, height);
    // Half a second of running down costs 5, a rate of 10 per second.
    EXPECT_NEAR(FirstHelicopter(test).rotorSpeed, rotorSpeed - 5.0f, 1e-3f);
    // With group 0, Box2D decides by category and mask bits. The tail keeps a negative group,
    // whose members never collide with each other.
    EXPECT_EQ(FirstHelicopter(test).mainRotorFixture->GetFilterData().groupIndex, 0);
    EXPECT_EQ(FirstHelicopter(test).tailFixture->GetFilterData().groupIndex, -2);
}

struct TiltCase
{
    float mirrorX;
    float angleDegrees;
    // The sign of the turn that the first step gives, 0 for none.
    int turn;
};

class HelicopterTilt : public testing::TestWithParam<TiltCase>
{
};

TEST_P(HelicopterTilt, IsCorrectedOnlyWithinTheLimits)
{
    const TiltCase& c = GetParam();
    PhysicsTestWorld test;
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    // Added without bodies so that mirroring and angle can be set first; the bodies made
    // afterwards then start in the tilted pose.
    PhysicsObject& object = test.ObjectOf(test.AddWithoutBodies(ItemType::Helicopter, {1.0f, 1.0f}));
    object.mirrorX = c.mirrorX;
    object.angle = c.angleDegrees * DegToRad;
    HelicopterUtils::CreatePhysics(FirstHelicopter(test), object, test.Physics(), test.mode);
    HelicopterUtils::TurnOn(FirstHelicopter(test), object);

    Fly(test, 1);

    const float turning = object.bodies[0]->GetAngularVelocity();
    // The two comparisons give the sign: 0.2 yields 1 - 0 = 1 and -0.2 yields 0 - 1 = -1. Speeds
    // within 1e-6 count as no turn.
    EXPECT_EQ((turning > 1e-6f) - (turning < -1e-6f), c.turn);
}

// Unmirrored, -30 and 58 degrees are turned back towards level, while 20 is left alone and so is
// 70 to either side. The mirrored cases repeat the two corrections with angle and turn reversed.
INSTANTIATE_TEST_SUITE_P(Limits, HelicopterTilt,
                         testing::Values(TiltCase{1.0f, -30.0f, 1}, TiltCase{1.0f, 58.0f, -1},
                                         TiltCase{1.0f, 20.0f, 0}, TiltCase{1.0f, 70.0f, 0},
                                         TiltCase{1.0f, -70.0f, 0}, TiltCase{-1.0f, 30.0f, -1},
                                         TiltCase{-1.0f, -58.0f, 1}));

enum class Part
{
    MainRotor,
    Tail,
    Skids
};

struct BladeCase
{
    bool on;
    Part part;
    bool staticOther;
    bool pushes;
};

class BladeHits : public testing::TestWithParam<BladeCase>
{
};

TEST_P(BladeHits, PushWhatTheyHitAndTheHelicopterBack)
{
    const BladeCase& c = GetParam();
    PhysicsTestWorld test;
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    const PhysicsObject& helicopter = test.ObjectOf(test.Add(ItemType::Helicopter, {1.0f, 1.0f}));
    PhysicsObject& other = test.ObjectOf(test.AddWithoutBodies(ItemType::MediumBox, {2.0f, 1.0f}));
    const b2Body* otherBody =
        test.AddBox(other, {2.0f, 1.0f}, 0.5f, c.staticOther ? b2_staticBody : b2_dynamicBody);
    Helicopter& record = FirstHelicopter(test);
    if (c.on)
    {
        HelicopterUtils::TurnOn(record, test.ObjectOf(record.head));
    }
    // Box2D lists the last fixture first: the main rotor, then the skids.
    b2Fixture* fixture = c.part == Part::MainRotor ? record.mainRotorFixture
                         : c.part == Part::Tail    ? record.tailFixture
                                                   : helicopter.bodies[0]->GetFixtureList()->GetNext();

    // The contact point lies midway between the two items and the direction runs along +x from
    // helicopter to box, so a positive push drives the box away.
    HelicopterUtils::HandleCollision(record, helicopter, *fixture, other, 0, {1.5f, 1.0f}, {1.0f, 0.0f},
                                     test.queue);

    const std::vector<Action> pushes = ActionsOfType(test, ActionType::PushItem);
    if (!c.pushes)
    {
        // The whole queue has to be empty, so a hit that pushes nothing makes no sound either.
        EXPECT_EQ(test.queue.count, 0);
        return;
    }
    ASSERT_EQ(pushes.size(), 2u);
    // The two pushes split 80 by the mass of the opposite side, and their sizes add up to 80:
    // equal masses would get 40 and -40. A static box counts as 100, which moves more of the push
    // to the helicopter.
    const float own = PhysicsObjectUtils::GetMass(helicopter);
    const float hit = c.staticOther ? 100.0f : 1.0f;
    EXPECT_EQ(pushes[0].handle, other.handle);
    EXPECT_NEAR(pushes[0].words[0].floatValue, 80.0f * own / (hit + own), 1e-3f);
    EXPECT_EQ(pushes[1].handle, helicopter.handle);
    EXPECT_NEAR(pushes[1].words[0].floatValue, -80.0f * hit / (hit + own), 1e-3f);
    EXPECT_EQ(pushes[1].words[2].intValue, 0);
    const std::vector<Action> sounds = ActionsOfType(test, ActionType::PlaySound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].words[0].intValue, 56);
    EXPECT_FLOAT_EQ(sounds[0].words[1].floatValue, 0.1f);

    // Until they are processed the pushes are only requests. A static box is sent one too, but
    // must not move.
    ProcessItemActions(test);
    test.Step();
    EXPECT_EQ(otherBody->GetLinearVelocity().x > 0.0f, !c.staticOther);
    EXPECT_LT(helicopter.bodies[0]->GetLinearVelocity().x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BladeHits,
                         testing::Values(BladeCase{true, Part::MainRotor, false, true},
                                         BladeCase{true, Part::Tail, true, true},
                                         BladeCase{true, Part::Skids, false, false},
                                         BladeCase{false, Part::MainRotor, false, false}));

TEST(HelicopterUtils, PlacedHelicopterHandsItsRemoteToANewController)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    GameItem* added =
        WorldStateUtils::AddNewItem(*test.world, ItemType::Helicopter, {1.0f, 1.0f}, 0.0f, true);
    ASSERT_NE(added, nullptr);
    const Handle handle = added->handle;
    PhysicsObject& object = test.ObjectOf(*added);
    PhysicsObjectUtils::CreatePhysics(object, test.Physics(), test.world->handleManager, test.mode);
    ASSERT_EQ(object.bodyCount, 2);
    // Copied now, because the second body is gone once the manipulation has ended.
    const b2Vec2 remote = object.bodies[1]->GetPosition();

    GameItemUtils::ManipulationEnded(FirstHelicopter(test).head, object, *test.world);

    EXPECT_EQ(object.bodyCount, 1);
    ASSERT_EQ(test.world->items.count[ItemType::RadioController], 1);
    const auto& controller = *RecordsOf<RadioController>(test, ItemType::RadioController);
    const Helicopter& helicopter = *static_cast<const Helicopter*>(test.world->handleManager.Get(handle));
    EXPECT_EQ(helicopter.withRemote, 0);
    EXPECT_EQ(helicopter.controller, controller.head.handle);
    EXPECT_EQ(controller.linkedItem, handle);
    EXPECT_NEAR(test.ObjectOf(controller.head).position.x, remote.x, 1e-5f);
    EXPECT_NEAR(test.ObjectOf(controller.head).position.y, remote.y, 1e-5f);

    // The remote has already been handed over, so ending another manipulation must not add a
    // second controller.
    GameItemUtils::ManipulationEnded(FirstHelicopter(test).head, object, *test.world);
    EXPECT_EQ(test.world->items.count[ItemType::RadioController], 1);
}

} // namespace
} // namespace zq

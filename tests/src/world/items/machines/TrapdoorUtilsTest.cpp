/*
 * Tests the pair of a trapdoor and its lever: turning the stick far enough unlocks the leaves, and
 * a newly placed trapdoor gives its carried lever away as an item of its own. LinkedTrapdoor adds
 * both items and stores each one's handle in the other. RunSteps then alternates the lever update
 * with a physics step, and the tests read the outcome from the body types, leaf angles, lever
 * record and queued sounds. The placing test works in set-up mode and goes through
 * GameItemUtils::ManipulationEnded instead.
 */
#include "../ItemTestHelpers.h"
#include "../PhysicsTestWorld.h"

#include "world/base/math/GameMath.h"
#include "world/items/GameItemUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/machines/Trapdoor.h"
#include "world/items/machines/TrapdoorLever.h"
#include "world/items/machines/TrapdoorLeverUtils.h"
#include "world/items/machines/TrapdoorUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

const float Step = 1.0f / 120.0f;
const int32_t OpenSound = 47;
const int32_t ClickSound = 48;

Trapdoor& TrapdoorOf(PhysicsTestWorld& test, Handle handle)
{
    return *static_cast<Trapdoor*>(test.world->handleManager.Get(handle));
}

TrapdoorLever& LeverOf(PhysicsTestWorld& test, Handle handle)
{
    return *static_cast<TrapdoorLever*>(test.world->handleManager.Get(handle));
}

// A trapdoor restored from a level with its lever, linked both ways.
struct LinkedTrapdoor
{
    Handle trapdoor;
    Handle lever;

    explicit LinkedTrapdoor(PhysicsTestWorld& test)
    {
        // Of the real hinge and leaf sprites: on a trapdoor as small as the test frames make it, the leaf
        // tips would touch as they swing open.
        UseFrameWidths({{144, 17.0f}, {140, 92.0f}});
        // The order matters: the widths are set before the trapdoor is added, and the templates
        // are initialised again before the lever is.
        trapdoor = test.Add(ItemType::Trapdoor, {1.5f, 1.0f}).handle;
        PhysicsTestWorld::InitializeTemplates();
        lever = test.Add(ItemType::TrapdoorLever, {0.5f, 0.5f}).handle;
        // Linked only after both items exist, with each record looked up by its handle instead of
        // through a reference kept from before the second add.
        TrapdoorOf(test, trapdoor).lever = lever;
        LeverOf(test, lever).trapdoor = trapdoor;
    }
};

// Updates exactly one lever, so a test may add no more than that. The trapdoor needs no update of
// its own here, as the lever update releases it.
void RunSteps(PhysicsTestWorld& test, int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        TrapdoorLeverUtils::Update(Step, RecordsOf<TrapdoorLever>(test, ItemType::TrapdoorLever), 1,
                                   test.world->physicsObjects, test.world->handleManager, test.queue);
        test.Step();
    }
}

int CountSounds(const PhysicsTestWorld& test, int32_t sound)
{
    int count = 0;
    for (const Action& action : ActionsOfType(test, ActionType::PlaySound))
    {
        count += action.words[0].intValue == sound ? 1 : 0;
    }
    return count;
}

// Turns the stick about its pivot, its body origin.
void Swing(b2Body& stick, float angularSpeed)
{
    stick.SetAngularVelocity(angularSpeed);
    // Box2D's linear velocity is that of the centre of mass. It must therefore be the angular
    // velocity crossed with the arm from the pivot; with the rotation alone, the stick would start
    // by pulling its pivot off the hinge.
    stick.SetLinearVelocity(b2Cross(angularSpeed, stick.GetWorldCenter() - stick.GetPosition()));
}

// The leaf angle against the frame.
float LeafAngle(const PhysicsObject& trapdoor, int leaf)
{
    // Subtracting the frame's angle keeps the result independent of how the frame itself is
    // turned.
    return trapdoor.bodies[leaf]->GetAngle() - trapdoor.bodies[0]->GetAngle();
}

struct ReleaseCase
{
    // Positive is clockwise: the test negates it, because Box2D counts angles anticlockwise.
    float degrees;
    bool opens;
};

class LeverRelease : public testing::TestWithParam<ReleaseCase>
{
};

// The stick's hinge friction holds it where the player leaves it; it is turned slowly, so it never clicks.
TEST_P(LeverRelease, OpensTheTrapdoorOnlyBeyondEighteenDegrees)
{
    PhysicsTestWorld test;
    const LinkedTrapdoor linked(test);
    const PhysicsObject& trapdoor = test.ObjectOf(TrapdoorOf(test, linked.trapdoor).head);
    const PhysicsObject& lever = test.ObjectOf(LeverOf(test, linked.lever).head);
    ASSERT_EQ(trapdoor.bodyCount, 3);
    ASSERT_EQ(lever.bodyCount, 2);
    // Keeping the position while changing the angle turns the stick about its body origin, which
    // is the pivot, so the hinge stays together.
    lever.bodies[1]->SetTransform(lever.bodies[1]->GetPosition(), -GetParam().degrees * DegToRad);

    RunSteps(test, 240);

    // Locked leaves are static bodies and do not fall; releasing them makes them dynamic.
    const b2BodyType expected = GetParam().opens ? b2_dynamicBody : b2_staticBody;
    EXPECT_EQ(trapdoor.bodies[1]->GetType(), expected);
    EXPECT_EQ(trapdoor.bodies[2]->GetType(), expected);
    EXPECT_EQ(CountSounds(test, OpenSound), GetParam().opens ? 1 : 0);
    EXPECT_EQ(CountSounds(test, ClickSound), 0);
    EXPECT_EQ(LeverOf(test, linked.lever).thrown, GetParam().opens ? 1 : 0);
    if (GetParam().opens)
    {
        // Both leaves swing down under their weight, at most 0.6 pi from closed.
        EXPECT_LT(LeafAngle(trapdoor, 1), -1.0f);
        // 0.6 pi is about 1.885 rad or 108 degrees, and the extra 0.02 allows for a little give in
        // the joint limit. The two leaves turn in opposite directions, hence the mirrored signs.
        EXPECT_GT(LeafAngle(trapdoor, 1), -0.6f * Pi - 0.02f);
        EXPECT_GT(LeafAngle(trapdoor, 2), 1.0f);
        EXPECT_LT(LeafAngle(trapdoor, 2), 0.6f * Pi + 0.02f);
    }
}

// 17 and 19 degrees lie on either side of the 18 degree threshold; -19 shows that the stick works
// in both directions.
INSTANTIATE_TEST_SUITE_P(Angles, LeverRelease,
                         testing::Values(ReleaseCase{17.0f, false}, ReleaseCase{19.0f, true},
                                         ReleaseCase{-19.0f, true}));

TEST(TrapdoorLeverUtils, FastThrowClicksOnceAndUnlocksOnce)
{
    PhysicsTestWorld test;
    const LinkedTrapdoor linked(test);
    const PhysicsObject& lever = test.ObjectOf(LeverOf(test, linked.lever).head);
    Swing(*lever.bodies[1], 12.0f);
    RunSteps(test, 120);
    // Throws the stick back the other way after one second. Neither the click nor the opening may
    // happen a second time.
    Swing(*lever.bodies[1], -12.0f);
    RunSteps(test, 120);

    EXPECT_EQ(CountSounds(test, ClickSound), 1);
    EXPECT_EQ(CountSounds(test, OpenSound), 1);
    for (const Action& sound : ActionsOfType(test, ActionType::PlaySound))
    {
        EXPECT_FLOAT_EQ(sound.words[1].floatValue, 0.5f);
        // The click is attributed to the lever and the opening sound to the trapdoor, both at half
        // volume.
        EXPECT_EQ(sound.handle, sound.words[0].intValue == ClickSound ? linked.lever : linked.trapdoor);
    }
}

TEST(TrapdoorLeverUtils, LeverWithoutTrapdoorIsThrownQuietly)
{
    PhysicsTestWorld test;
    test.Add(ItemType::TrapdoorLever, {0.5f, 0.5f});
    const PhysicsObject& lever = test.ObjectOf(RecordsOf<TrapdoorLever>(test, ItemType::TrapdoorLever)->head);
    // 0.5 rad is about 28.6 degrees, well beyond the threshold. The stick is placed there and not
    // swung, so there is no click, and with no trapdoor linked there is no opening sound either.
    lever.bodies[1]->SetTransform(lever.bodies[1]->GetPosition(), 0.5f);
    RunSteps(test, 1);
    EXPECT_EQ(RecordsOf<TrapdoorLever>(test, ItemType::TrapdoorLever)->thrown, 1);
    EXPECT_EQ(test.queue.count, 0);
}

TEST(TrapdoorUtils, PlacedTrapdoorHandsItsLeverToANewLeverItem)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    // With the last argument true, the new trapdoor carries its lever as a fourth body, half a
    // metre to its left: 1.5 - 0.5 = 1.0.
    GameItem* added = WorldStateUtils::AddNewItem(*test.world, ItemType::Trapdoor, {1.5f, 1.0f}, 0.0f, true);
    ASSERT_NE(added, nullptr);
    const Handle handle = added->handle;
    PhysicsObject& object = test.ObjectOf(*added);
    PhysicsObjectUtils::CreatePhysics(object, test.Physics(), test.world->handleManager, test.mode);
    ASSERT_EQ(TrapdoorOf(test, handle).carriesLever, 1);
    ASSERT_EQ(object.bodyCount, 4);
    const b2Vec2 carried = object.bodies[3]->GetPosition();
    EXPECT_FLOAT_EQ(carried.x, 1.0f);
    EXPECT_FLOAT_EQ(carried.y, 1.0f);

    GameItemUtils::ManipulationEnded(TrapdoorOf(test, handle).head, object, *test.world);
    // The second call must find nothing left to hand over; the single lever counted below proves
    // that it adds no other.
    GameItemUtils::ManipulationEnded(TrapdoorOf(test, handle).head, object, *test.world);

    // Looked up again, because handing over the lever has added an item since the last lookup.
    const Trapdoor& trapdoor = TrapdoorOf(test, handle);
    EXPECT_EQ(trapdoor.carriesLever, 0);
    EXPECT_EQ(object.bodyCount, 3);
    ASSERT_EQ(test.world->items.count[ItemType::TrapdoorLever], 1);
    const TrapdoorLever& lever = *RecordsOf<TrapdoorLever>(test, ItemType::TrapdoorLever);
    EXPECT_EQ(trapdoor.lever, lever.head.handle);
    EXPECT_EQ(lever.trapdoor, handle);
    const PhysicsObject& leverObject = test.ObjectOf(lever.head);
    EXPECT_FLOAT_EQ(leverObject.position.x, 1.0f);
    EXPECT_FLOAT_EQ(leverObject.position.y, 1.0f);
    EXPECT_EQ(leverObject.bodyCount, 2);
    EXPECT_NE(lever.joint, nullptr);
}

} // namespace
} // namespace zq

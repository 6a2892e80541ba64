/*
 * Checks what contacts between bodies lead to: whether two bodies of one item collide, when a
 * touch completes the goal, when an impulse breaks an item and when a sound is played. Each test
 * builds a small PhysicsTestWorld, mostly from plain boxes in place of the items' real bodies, and
 * steps it so that Box2D calls the listener. The listener's answers are read from the action queue
 * or from how the bodies moved. The break tests instead hand an impulse straight to the listener,
 * to hit the limit exactly.
 */
#include "src/world/items/PhysicsTestWorld.h"

#include "world/WorldContactListener.h"
#include "world/WorldContactListenerSetUp.h"
#include "world/base/ActionType.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/bodies/WorldBound.h"
#include "world/items/bodies/WorldBoundUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

// The two categories share no bit: 0x0012 is 0x0010 and 0x0002 together.
const uint16 DynamicCategory = 0x0012;
const uint16 DebrisCategory = 0x0008;

struct SelfContactCase
{
    ItemType::Enum type;
    // Given to the second box only; for some items it decides whether the pair collides.
    int tag;
    PhysicsMode::Enum mode;
    bool pushedApart;
};

class SelfContact : public testing::TestWithParam<SelfContactCase>
{
};

// Two overlapping bodies of one item either push each other apart or pass through each other.
TEST_P(SelfContact, FollowsTheItemsRule)
{
    const SelfContactCase& c = GetParam();
    PhysicsTestWorld test(c.mode);
    // Without gravity only the contact between the boxes can move them.
    test.Physics().SetGravity(b2Vec2(0.0f, 0.0f));
    PhysicsObject& object = test.ObjectOf(test.AddWithoutBodies(c.type, {1.0f, 1.0f}));
    // The centres are 0.05 apart, far less than the boxes' size, so they overlap from the start.
    const b2Body* first = test.AddBox(object, {1.0f, 1.0f}, 0.1f, b2_dynamicBody);
    test.AddBox(object, {1.05f, 1.0f}, 0.1f, b2_dynamicBody, DynamicCategory, c.tag);
    test.Step(60);

    // The second box lies to the right, so a push drives the first to the left, below its starting
    // x of 1.0. The margin of 0.01 ignores tiny shifts.
    EXPECT_EQ(first->GetPosition().x < 0.99f, c.pushedApart);
}

// The pairs differ in one respect at a time: a Spring passes through itself with tag 2 but not
// with tag 1, and a Doll does so in Simulation but not in SetUp.
INSTANTIATE_TEST_SUITE_P(Items, SelfContact,
                         testing::Values(SelfContactCase{ItemType::Doll, 1, PhysicsMode::Simulation, false},
                                         SelfContactCase{ItemType::Spring, 2, PhysicsMode::Simulation, false},
                                         SelfContactCase{ItemType::Spring, 1, PhysicsMode::Simulation, true},
                                         SelfContactCase{ItemType::MediumBox, 1, PhysicsMode::Simulation,
                                                         true},
                                         SelfContactCase{ItemType::Scissors, 1, PhysicsMode::SetUp, false},
                                         SelfContactCase{ItemType::Doll, 1, PhysicsMode::SetUp, true}));

struct GoalCase
{
    // A plain number, so that a type other than the two touch goals can be tried, as 3 is below.
    int32_t goalType;
    uint16 goalCategory;
    uint16 otherCategory;
    bool otherIsSecondGoalItem;
    bool alreadyComplete;
    int expectedActions;
};

class GoalContacts : public testing::TestWithParam<GoalCase>
{
};

// The goal item falls onto another object.
TEST_P(GoalContacts, FollowTheGoalsFilters)
{
    const GoalCase& c = GetParam();
    PhysicsTestWorld test;
    PhysicsObject& goalItem = test.ObjectOf(test.AddWithoutBodies(ItemType::TennisBall, {1.0f, 0.2f}));
    test.AddBox(goalItem, {1.0f, 0.2f}, 0.05f, b2_dynamicBody, c.goalCategory);
    PhysicsObject& other = test.ObjectOf(test.AddWithoutBodies(ItemType::MediumBox, {1.0f, 0.0f}));
    test.AddBox(other, {1.0f, 0.0f}, 0.05f, b2_staticBody, c.otherCategory);
    test.goal.type = c.goalType;
    test.goal.itemCount = 1;
    test.goal.items[0] = goalItem.handle;
    // When the other object is not to count, the list holds a handle that does not belong to it.
    test.goal.secondItems[0] = c.otherIsSecondGoalItem ? other.handle : goalItem.handle + 1;
    test.goalState.complete = c.alreadyComplete ? 1 : 0;

    test.Step(60);

    // Makes sure that the item landed; otherwise an expected 0 would also pass if the two never
    // met.
    ASSERT_TRUE(PhysicsObjectUtils::IsColliding(goalItem));
    EXPECT_EQ(test.CountActions(ActionType::GoalComplete), c.expectedActions);
}

// Touching anything needs a suitable category on both sides: 0x0001 on the other object or
// DebrisCategory on the goal item gives nothing. Touching an item also needs the other object in
// the second list. A goal already complete is not reported again.
INSTANTIATE_TEST_SUITE_P(
    Filters, GoalContacts,
    testing::Values(GoalCase{Goal::TypeTouchAnything, DynamicCategory, 0x0001, false, false, 0},
                    GoalCase{Goal::TypeTouchAnything, DynamicCategory, DynamicCategory, false, false, 1},
                    GoalCase{Goal::TypeTouchAnything, DebrisCategory, DynamicCategory, false, false, 0},
                    GoalCase{Goal::TypeTouchAnything, DynamicCategory, DynamicCategory, false, true, 0},
                    GoalCase{Goal::TypeTouchItem, DynamicCategory, DynamicCategory, true, false, 1},
                    GoalCase{Goal::TypeTouchItem, DynamicCategory, DynamicCategory, false, false, 0},
                    GoalCase{3, DynamicCategory, DynamicCategory, true, false, 0}));

// A breakable object resting on another, with the impulse of the contact given by the test.
class BreakRule : public testing::Test
{
protected:
    // One step is enough for a contact, as the boxes overlap by 0.01: the upper one reaches down
    // to 0.1 - 0.05 = 0.05 and the lower one up to 0.06. With just two bodies, the first contact
    // in the list is theirs.
    BreakRule()
    {
        PhysicsObject& piggy = test.ObjectOf(test.AddWithoutBodies(ItemType::PiggyBank, {1.0f, 0.1f}));
        test.AddBox(piggy, {1.0f, 0.1f}, 0.05f, b2_dynamicBody);
        PhysicsObject& floor = test.ObjectOf(test.AddWithoutBodies(ItemType::WorldBound, {1.0f, 0.0f}));
        test.AddBox(floor, {1.0f, 0.0f}, 0.06f, b2_staticBody, 0x0001);
        test.Step();
        contact = test.Physics().GetContactList();
        piggyIndex = piggy.index;
    }

    // Calls the listener as the solver would for a contact with two points. The remaining fields
    // of the impulse stay zero.
    void Hit(float firstImpulse, float secondImpulse)
    {
        b2ContactImpulse impulse = {};
        impulse.count = 2;
        impulse.normalImpulses[0] = firstImpulse;
        impulse.normalImpulses[1] = secondImpulse;
        test.world->contactListener->PostSolve(contact, &impulse);
    }

    PhysicsTestWorld test;
    // Belongs to the Box2D world, which may free it in a later step, so the tests do not step
    // again.
    b2Contact* contact;
    int piggyIndex;
};

TEST_F(BreakRule, BreaksOnlyAboveTheSummedImpulse)
{
    ASSERT_NE(contact, nullptr);
    // 2.0 + 1.5 = 3.5 is exactly the limit and does not break the object.
    Hit(2.0f, 1.5f);
    EXPECT_EQ(test.CountActions(ActionType::BreakItem), 0);

    Hit(2.0f, 1.51f);
    ASSERT_EQ(test.CountActions(ActionType::BreakItem), 1);
    // The action carries the summed impulse, 2.0 + 1.51 = 3.51, so the earlier hit of 3.5 was not
    // added to it.
    const Action& action = test.queue.actions[0];
    EXPECT_EQ(action.handle, test.world->physicsObjects.objects[piggyIndex].handle);
    EXPECT_FLOAT_EQ(action.words[0].floatValue, 0.0f);
    EXPECT_FLOAT_EQ(action.words[1].floatValue, 3.51f);
}

TEST_F(BreakRule, ABrokenObjectBreaksNoMore)
{
    // The object stays in the world with its contact, and only this flag keeps an impulse of 10
    // from breaking it again.
    test.world->physicsObjects.objects[piggyIndex].stateFlags |= PhysicsObject::StateBroken;
    Hit(10.0f, 0.0f);
    EXPECT_EQ(test.CountActions(ActionType::BreakItem), 0);
}

TEST(WorldContactListener, LastingContactSoundsOnceWhenItBegins)
{
    PhysicsTestWorld test;
    GameItem& bound = test.AddWithoutBodies(ItemType::WorldBound, {0.0f, 0.0f});
    PhysicsObjectUtils::CreatePhysics(test.ObjectOf(bound), test.Physics(), test.world->handleManager,
                                      test.mode);
    const PhysicsObject& box = test.ObjectOf(test.Add(ItemType::MediumBox, {1.0f, 0.2f}));
    // Thrown downwards so that it lands hard enough to be heard.
    box.bodies[0]->SetLinearVelocity(b2Vec2(0.0f, -3.0f));

    int sounds = 0;
    for (int i = 0; i < 240; ++i)
    {
        test.Step();
        sounds += test.CountActions(ActionType::PlaySound);
        // Emptied after each step, so that a sound is counted once and a full queue cannot hide
        // later ones.
        test.queue.count = 0;
    }

    EXPECT_EQ(sounds, 1);
    // Still touching at the end, so the single sound is not due to the contact having ended.
    EXPECT_TRUE(PhysicsObjectUtils::IsColliding(box));
}

} // namespace
} // namespace zq

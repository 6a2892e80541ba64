/*
 * Checks when each numbered goal type counts as complete, using real items in a small physics
 * world. Goals on position or breakage are judged straight from the item records, while floor and
 * container goals need contacts and elapsed time. For those, FloorWorld adds a floor, and its Run
 * method alternates a physics step with a goal update before it asks for the result.
 * GoalStateUtils keeps the running times in the goal state, so successive Run calls continue from
 * each other.
 */
#include "src/world/items/PhysicsTestWorld.h"

#include "world/GoalStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

// The time in seconds handed to each goal update.
const float Step = 1.0f / 120.0f;

struct PlacementCase
{
    int32_t goalType;
    Vec2 position;
    bool broken;
    bool complete;
};

class PlacementGoals : public testing::TestWithParam<PlacementCase>
{
};

// The goal item sits at the position; height and width thresholds are 1.0 and 2.0 m.
TEST_P(PlacementGoals, CompleteOnTheirConditionOnly)
{
    const PlacementCase& c = GetParam();
    PhysicsTestWorld test;
    PhysicsObject& item = test.ObjectOf(test.Add(ItemType::TennisBall, c.position));
    item.stateFlags = c.broken ? PhysicsObject::StateBroken : 0;
    LevelInfo level;
    level.goal.type = c.goalType;
    level.goal.itemCount = 1;
    level.goal.items[0] = item.handle;
    level.goal.height = 1.0f;
    level.goal.width = 2.0f;

    // No step or update comes first, so these types must be decided from the item's current
    // position and flags alone.
    EXPECT_EQ(GoalStateUtils::IsGoalComplete(test.goalState, level, *test.world), c.complete);
}

// All limits are inclusive. Type 6 wants y at or above the height and type 8 at or below it; type
// 9 wants x at or above the width and type 10 at or below it. So y = 0.999 fails type 6 and y =
// 1.001 fails type 8. Type 5 wants a broken item, and types 0, 4 and 11 stay incomplete even with
// one.
INSTANTIATE_TEST_SUITE_P(
    Types, PlacementGoals,
    testing::Values(
        PlacementCase{4, {1.0f, 1.0f}, true, false}, PlacementCase{5, {1.0f, 1.0f}, true, true},
        PlacementCase{5, {1.0f, 1.0f}, false, false}, PlacementCase{6, {1.0f, 1.0f}, false, true},
        PlacementCase{6, {1.0f, 0.999f}, false, false}, PlacementCase{8, {1.0f, 1.0f}, false, true},
        PlacementCase{8, {1.0f, 1.001f}, false, false}, PlacementCase{9, {2.0f, 1.0f}, false, true},
        PlacementCase{9, {1.999f, 1.0f}, false, false}, PlacementCase{10, {2.0f, 1.0f}, false, true},
        PlacementCase{10, {2.001f, 1.0f}, false, false}, PlacementCase{0, {1.0f, 1.0f}, true, false},
        PlacementCase{11, {1.0f, 1.0f}, true, false}));

struct EmptyGoalCase
{
    int32_t goalType;
    // The goal's first item exists; the others of the count do not.
    int32_t itemCount;
    bool complete;
};

class EmptyGoals : public testing::TestWithParam<EmptyGoalCase>
{
};

TEST_P(EmptyGoals, TreatMissingItemsByType)
{
    const EmptyGoalCase& c = GetParam();
    PhysicsTestWorld test;
    PhysicsObject& item = test.ObjectOf(test.Add(ItemType::TennisBall, {2.0f, 2.0f}));
    // Broken and, at y = 2.0, above the height of 1.0, so the existing item meets types 5 and 6
    // and the outcome hangs on the missing ones.
    item.stateFlags = PhysicsObject::StateBroken;
    LevelInfo level;
    level.goal.type = c.goalType;
    level.goal.itemCount = c.itemCount;
    level.goal.items[0] = item.handle;
    // No item has this handle, as the world holds just one.
    level.goal.items[1] = item.handle + 1;
    level.goal.height = 1.0f;

    GoalStateUtils::Update(Step, test.goalState, level, *test.world);
    EXPECT_EQ(GoalStateUtils::IsGoalComplete(test.goalState, level, *test.world), c.complete);
}

// A count of zero or below leaves nothing to fail, so the goal is complete. A missing item counts
// as broken for type 5 but fails types 6 and 7.
INSTANTIATE_TEST_SUITE_P(Counts, EmptyGoals,
                         testing::Values(EmptyGoalCase{3, 0, true}, EmptyGoalCase{6, 0, true},
                                         EmptyGoalCase{7, 0, true}, EmptyGoalCase{6, 1, true},
                                         EmptyGoalCase{6, 2, false}, EmptyGoalCase{5, 2, true},
                                         EmptyGoalCase{5, 50, true}, EmptyGoalCase{7, 50, false},
                                         EmptyGoalCase{6, -3, true}));

// A world with a floor for goals that need contacts.
class FloorWorld : public testing::Test
{
protected:
    FloorWorld()
    {
        GameItem& bound = test.AddWithoutBodies(ItemType::WorldBound, {0.0f, 0.0f});
        PhysicsObjectUtils::CreatePhysics(test.ObjectOf(bound), test.Physics(), test.world->handleManager,
                                          test.mode);
    }

    // An item of the type with its bodies built at the given size.
    PhysicsObject& AddSized(ItemType::Enum type, const Vec2& position, float size)
    {
        PhysicsObject& object = test.ObjectOf(test.AddWithoutBodies(type, position));
        // The size must be set before the bodies are built, because their shapes are made from it.
        object.size = size;
        PhysicsObjectUtils::CreatePhysics(object, test.Physics(), test.world->handleManager, test.mode);
        return object;
    }

    bool Run(int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            // The goal update follows the step so that it sees the contacts the step has just
            // found.
            test.Step();
            GoalStateUtils::Update(Step, test.goalState, level, *test.world);
        }
        return GoalStateUtils::IsGoalComplete(test.goalState, level, *test.world);
    }

    PhysicsTestWorld test;
    LevelInfo level;
};

TEST_F(FloorWorld, FloorGoalNeedsEveryItemOnTheFloor)
{
    const PhysicsObject& falling = test.ObjectOf(test.Add(ItemType::MediumBox, {1.0f, 0.5f}));
    PhysicsObject& shelf = test.ObjectOf(test.AddWithoutBodies(ItemType::Shelf, {2.0f, 0.5f}));
    // A static box built by hand serves as the shelf's body and keeps the second box off the
    // floor.
    test.AddBox(shelf, {2.0f, 0.5f}, 0.1f, b2_staticBody, 0x0001);
    const PhysicsObject& resting = test.ObjectOf(test.Add(ItemType::MediumBox, {2.0f, 0.7f}));
    level.goal.type = 3;
    level.goal.itemCount = 1;
    level.goal.items[0] = falling.handle;
    // After one step the box is still in the air; the 120 steps that follow give it time to land.
    EXPECT_FALSE(Run(1));
    EXPECT_TRUE(Run(120));

    level.goal.itemCount = 2;
    level.goal.items[1] = resting.handle;
    EXPECT_FALSE(Run(1));
    // The second box does touch something, namely the shelf, so the goal failed because contact
    // with the floor is required and not just any contact.
    ASSERT_TRUE(PhysicsObjectUtils::IsColliding(resting));
}

struct ContainerCase
{
    ItemType::Enum container;
    // The container's centre above the floor and the content's below that, in multiples of its size.
    float height;
    // Measured downwards, so a negative value puts the content above the container's centre.
    float contentDepth;
    bool contains;
};

// FloorWorld already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ContainGoals : public FloorWorld, public testing::WithParamInterface<ContainerCase>
{
};

TEST_P(ContainGoals, CompleteAfterTheItemStaysInItsContainer)
{
    const ContainerCase& c = GetParam();
    const float size = 0.25f;
    // For the bucket this gives a centre at 0.71 * 0.25 = 0.1775 and a ball at 0.31 * 0.25 =
    // 0.0775.
    const PhysicsObject& container = AddSized(c.container, {1.0f, c.height * size}, size);
    const PhysicsObject& content =
        AddSized(ItemType::TennisBall, {1.0f, (c.height - c.contentDepth) * size}, 0.03f);
    level.goal.type = 7;
    level.goal.itemCount = 1;
    level.goal.items[0] = container.handle;
    // Container and content are paired by using the same index in both lists.
    level.goal.secondItems[0] = content.handle;

    // The ball has to stay inside for a while: 30 steps, or 0.25 s, are too few, and 90 in all are
    // enough.
    EXPECT_FALSE(Run(30));
    EXPECT_EQ(Run(60), c.contains);
    if (!c.contains)
    {
        return;
    }
    // Resting items sleep; a moved one must wake for its contacts to be looked at again.
    content.bodies[0]->SetTransform(b2Vec2(3.0f, 0.5f), 0.0f);
    content.bodies[0]->SetAwake(true);
    Run(1);
    // Leaving the container sets the pair's time back to zero, so the goal has to be earned again
    // from the start.
    EXPECT_FLOAT_EQ(test.goalState.containTimes[0], 0.0f);
    EXPECT_FALSE(Run(1));
}

// The last row starts the ball 1.5 sizes above the centre of a closed box; 90 steps there must not
// count as being contained.
INSTANTIATE_TEST_SUITE_P(Containers, ContainGoals,
                         testing::Values(ContainerCase{ItemType::Bucket, 0.71f, 0.4f, true},
                                         ContainerCase{ItemType::HangingLamp, 0.63f, 0.3f, true},
                                         ContainerCase{ItemType::LaundryBasket, 0.44f, 0.1f, true},
                                         ContainerCase{ItemType::MediumBox, 0.96f, -1.5f, false}));

} // namespace
} // namespace zq

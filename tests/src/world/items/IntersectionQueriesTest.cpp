/*
 * Covers how a point is turned into the item the player means. The fixture builds a world in
 * set-up mode and offers helpers that add items with their own bodies or with hand-made boxes.
 * Each query returns whether something was hit and writes the object, body, part and any slingshot
 * involved into a result passed by the caller. The cases vary distance, fixed state, permissions
 * and filters around one shared point.
 */
#include "PhysicsTestWorld.h"

#include "world/GamePhysicsUtils.h"
#include "world/GameState.h"
#include "world/items/IntersectionQueries.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/ItemBodyUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/physics/CollisionFilters.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq
{
namespace
{

// Slightly off 1.0 so that distances differ: a body at x = 1.0 is 0.01 away and one at 1.05 is
// 0.04 away.
const Vec2 Point = {1.01f, 1.0f};

// A game state whose world is built for editing, where the player picks items.
class PickWorld : public testing::Test
{
protected:
    PickWorld()
    {
        PhysicsTestWorld::InitializeTemplates();
        GamePhysicsUtils::CreateWorld(*state, queue, PhysicsMode::SetUp);
    }
    // The world is torn down here while the state still exists, since members are released only
    // after the destructor body has run.
    ~PickWorld() override { GamePhysicsUtils::DestroyWorld(state->world); }

    PhysicsObject& AddWithoutBodies(ItemType::Enum type, const Vec2& position)
    {
        GameItem* item = WorldStateUtils::AddNewItem(state->world, type, position, 0.0f, false);
        return state->world.physicsObjects.objects[item->physicsObjectIndex];
    }

    PhysicsObject& Add(ItemType::Enum type, const Vec2& position, bool fixed = false)
    {
        PhysicsObject& object = AddWithoutBodies(type, position);
        PhysicsObjectUtils::CreatePhysics(object, *state->world.physicsWorld, state->world.handleManager,
                                          PhysicsMode::SetUp);
        // The flag is set or cleared explicitly, so the item's own default does not decide whether
        // it counts as fixed.
        object.flags = static_cast<uint8_t>(fixed ? object.flags | PhysicsObject::FlagFixed
                                                  : object.flags & ~PhysicsObject::FlagFixed);
        return object;
    }

    // A pickable box body of the object with the touchable part tag.
    void AddBox(PhysicsObject& object, const Vec2& position, int tag)
    {
        b2Body* body = ItemBodyUtils::CreateBody(object, *state->world.physicsWorld, b2_dynamicBody,
                                                 ItemBodyUtils::ToB2(position), 0.0f);
        ItemBodyUtils::AddFixture(*body, ItemBodyUtils::Box(0.05f, 0.05f), {0.2f, 0.0f, 1.0f},
                                  ItemBodyUtils::Pickable(*CollisionFilters::Dynamic), tag);
    }

    // The queries take the whole game state, so the fixture owns a complete one on the heap and
    // not just a world.
    std::unique_ptr<GameState> state = std::make_unique<GameState>();
    ActionQueue queue;
};

struct PreferenceCase
{
    bool nearFixed;
    bool farFixed;
    bool nearFound;
};

// PickWorld already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class PickPreference : public PickWorld, public testing::WithParamInterface<PreferenceCase>
{
};

// Two boxes both contain the point; the near one's body lies closer to it.
TEST_P(PickPreference, MovableBeforeFixedThenNearest)
{
    const PreferenceCase& c = GetParam();
    const PhysicsObject& near = Add(ItemType::MediumBox, {1.0f, 1.0f}, c.nearFixed);
    const PhysicsObject& far = Add(ItemType::MediumBox, {1.05f, 1.0f}, c.farFixed);

    IntersectionQueries::Result result = {};
    ASSERT_TRUE(IntersectionQueries::GetNearestIntersectingObject(result, Point, *state));
    const PhysicsObject& expected = c.nearFound ? near : far;
    // Compares addresses, so the result must point at the very object in the world and not at a
    // copy.
    EXPECT_EQ(result.physicsObject, &expected);
    EXPECT_EQ(result.bodyIndex, 0);
    EXPECT_EQ(result.part, 0);
    EXPECT_FLOAT_EQ(result.bodyPosition.x, expected.position.x);
    // -1 means that no slingshot is involved.
    EXPECT_EQ(result.slingshotIndex, -1);
}

// The near box loses only when it is fixed and the far one is movable. With both fixed, distance
// decides again.
INSTANTIATE_TEST_SUITE_P(Items, PickPreference,
                         testing::Values(PreferenceCase{false, false, true},
                                         PreferenceCase{true, false, false},
                                         PreferenceCase{false, true, true},
                                         PreferenceCase{true, true, true}));

TEST_F(PickWorld, EditableQuerySkipsFixedItems)
{
    Add(ItemType::MediumBox, {1.0f, 1.0f}, true);

    IntersectionQueries::Result result = {};
    // An arbitrary mark, which shows that a query without a hit leaves the result untouched.
    result.bodyIndex = 7;
    EXPECT_FALSE(IntersectionQueries::GetNearestIntersectingEditableObject(result, Point, *state));
    EXPECT_EQ(result.bodyIndex, 7);
    EXPECT_TRUE(IntersectionQueries::GetNearestIntersectingObject(result, Point, *state));
}

TEST_F(PickWorld, BillboardsAreLeftOutOnlyWhenAsked)
{
    // The billboard sits exactly on the point and the box 0.04 away, so the billboard wins until
    // it is left out.
    const PhysicsObject& billboard = Add(ItemType::Billboard, Point);
    const PhysicsObject& box = Add(ItemType::MediumBox, {1.05f, 1.0f});

    IntersectionQueries::Result result = {};
    ASSERT_TRUE(IntersectionQueries::GetNearestIntersectingObject(result, Point, *state));
    EXPECT_EQ(result.physicsObject, &billboard);
    ASSERT_TRUE(IntersectionQueries::GetNearestIntersectingObjectMinusBillboards(result, Point, *state));
    EXPECT_EQ(result.physicsObject, &box);
    // With a filter that neither item passes there is no hit, although both cover the point.
    EXPECT_FALSE(IntersectionQueries::GetNearestIntersectingObjectWithFilter(result, Point, *state, 0x0001));
}

TEST_F(PickWorld, ShapesMustContainThePointAndMayBePicked)
{
    PhysicsObject& box = Add(ItemType::MediumBox, {1.0f, 1.0f});
    IntersectionQueries::Result result = {};
    // The point lies 0.02 further from the centre than the box's size, so being near is not
    // enough.
    EXPECT_FALSE(
        IntersectionQueries::GetNearestIntersectingObject(result, {1.0f + box.size + 0.02f, 1.0f}, *state));
    // Takes the permission away from body 0 only. The point is inside the box, yet it can no
    // longer be picked.
    box.permissions[0] = static_cast<uint8_t>(box.permissions[0] & ~PhysicsObject::PermissionSelectable);
    EXPECT_FALSE(IntersectionQueries::GetNearestIntersectingObject(result, Point, *state));
}

// An item lying in a slingshot's pouch is picked, and the slingshot is reported with it.
TEST_F(PickWorld, ItemInThePouchIsPickedWithItsSlingshot)
{
    PhysicsObject& slingshot = AddWithoutBodies(ItemType::Slingshot, {1.0f, 1.0f});
    // This box spans y from 0.45 to 0.55 and misses the point. Only the second one contains it,
    // and its tag 2 comes back as part 1.
    AddBox(slingshot, {1.0f, 0.5f}, 1);
    AddBox(slingshot, {1.0f, 1.0f}, 2);
    IntersectionQueries::Result result = {};
    ASSERT_TRUE(IntersectionQueries::GetNearestIntersectingObject(result, Point, *state));
    EXPECT_EQ(result.physicsObject, &slingshot);
    EXPECT_EQ(result.bodyIndex, 1);
    EXPECT_EQ(result.part, 1);

    // The ball lies on the point itself while the slingshot's box is 0.01 away. The ball is picked
    // and the slingshot appears only by its index.
    const PhysicsObject& ball = Add(ItemType::TennisBall, Point);
    ASSERT_TRUE(IntersectionQueries::GetNearestIntersectingObject(result, Point, *state));
    EXPECT_EQ(result.physicsObject, &ball);
    EXPECT_EQ(result.slingshotIndex, slingshot.index);
}

} // namespace
} // namespace zq

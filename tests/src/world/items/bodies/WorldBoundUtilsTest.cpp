/*
 * Checks the static boxes that enclose the room and how balls behave on its two kinds of floor. A
 * background index gives a bound type, the type is written into the item, and CreatePhysics then
 * builds the floor, the ceiling and the side walls from it. Type 0 has one closed floor and type 1
 * two pieces with a gap between them. The last tests drop a ball on each.
 */
#include "../PhysicsTestWorld.h"

#include "world/GamePhysicsUtils.h"
#include "world/items/GameItemCollectionUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/bodies/WorldBound.h"
#include "world/items/bodies/WorldBoundUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq
{
namespace
{

// One expected box, as its centre and its half extents in metres.
struct Wall
{
    float x;
    float y;
    float halfWidth;
    float halfHeight;
};

struct BoundCase
{
    int boundType;
    std::vector<Wall> walls;
};

class WorldBoundBodies : public testing::TestWithParam<BoundCase>
{
};

// Adds the bound without bodies first, because its type has to be written before CreatePhysics
// chooses which boxes to make.
GameItem& AddBound(PhysicsTestWorld& test, int boundType)
{
    GameItem& item = test.AddWithoutBodies(ItemType::WorldBound, {0.0f, 0.0f});
    // An item added as WorldBound is stored as that record, with the game item at its start, so
    // the reference can be read as the larger type.
    reinterpret_cast<WorldBound&>(item).type = boundType;
    PhysicsObjectUtils::CreatePhysics(test.ObjectOf(item), test.Physics(), test.world->handleManager,
                                      test.mode);
    return item;
}

TEST_P(WorldBoundBodies, StandAtTheRoomsCentresAndExtents)
{
    PhysicsTestWorld test;
    const PhysicsObject& bound = test.ObjectOf(AddBound(test, GetParam().boundType));

    const std::vector<Wall>& walls = GetParam().walls;
    ASSERT_EQ(bound.bodyCount, static_cast<int>(walls.size()));
    // Bodies are compared by index, so the order of the expected walls matters: floor pieces
    // first, then ceiling, right wall and left wall.
    for (int i = 0; i < bound.bodyCount; ++i)
    {
        const b2Body* body = bound.bodies[i];
        EXPECT_EQ(body->GetType(), b2_staticBody);
        EXPECT_EQ(PhysicsObjectUtils::GetPhysicsObject(const_cast<b2Body*>(body)), &bound);
        EXPECT_NEAR(body->GetPosition().x, walls[i].x, 1e-6f) << "body " << i;
        EXPECT_NEAR(body->GetPosition().y, walls[i].y, 1e-6f) << "body " << i;
        const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
        // Box2D's SetAsBox puts the upper right corner at index 2, so this vertex holds the half
        // width and half height directly.
        EXPECT_NEAR(box->m_vertices[2].x, walls[i].halfWidth, 1e-6f) << "body " << i;
        EXPECT_NEAR(box->m_vertices[2].y, walls[i].halfHeight, 1e-6f) << "body " << i;
        EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 0x0001);
    }
}

// The inner faces bound the room: the side walls end at -0.5 + 0.5 = 0 and 3.91 - 0.5 = 3.41, and
// the ceiling starts at 30.5 - 0.5 = 30.
const std::vector<Wall> CommonWalls = {
    {1.705f, 30.5f, 1.705f, 0.5f}, {3.91f, 15.0f, 0.5f, 15.0f}, {-0.5f, 15.0f, 0.5f, 15.0f}};

std::vector<Wall> WithFloor(std::vector<Wall> floor)
{
    floor.insert(floor.end(), CommonWalls.begin(), CommonWalls.end());
    return floor;
}

// The closed floor has its top at y = 0. In type 1 the left piece ends at -0.360625 + 1.639375 =
// 1.27875 and the right one starts at 3.770625 - 1.639375 = 2.13125, which leaves a gap of 0.8525.
INSTANTIATE_TEST_SUITE_P(BoundTypes, WorldBoundBodies,
                         testing::Values(BoundCase{0, WithFloor({{1.705f, -0.5f, 2.705f, 0.5f}})},
                                         BoundCase{1, WithFloor({{-0.360625f, -0.5f, 1.639375f, 0.5f},
                                                                 {3.770625f, -0.5f, 1.639375f, 0.5f}})}));

TEST(WorldBoundUtils, OnlyBackgroundThreeHasAFloorWithAGap)
{
    // An index of -1 and the indices past 3 fall back to the closed floor.
    const struct
    {
        int index;
        int type;
    } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 0}, {7, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(WorldBoundUtils::GetTypeForBackgroundIndex(c.index), c.type) << "background " << c.index;
    }
}

TEST(WorldBoundUtils, BallRestsOnTheClosedFloor)
{
    PhysicsTestWorld test;
    AddBound(test, WorldBoundUtils::GetTypeForBackgroundIndex(0));
    const PhysicsObject& ball = test.ObjectOf(test.Add(ItemType::BowlingBall, {1.7f, 0.5f}));
    test.Step();
    EXPECT_FALSE(GamePhysicsUtils::IsFloorCollidingWith(*test.world, ball));
    // 600 steps of 1/120 second are five seconds, enough to fall half a metre and come to rest.
    test.Step(600);

    // At rest the centre is one radius, 0.9 * size, above the floor's top at 0. The tolerance
    // leaves room for the small overlap that Box2D permits.
    EXPECT_NEAR(ball.position.y, 0.9f * ball.size, 0.01f);
    EXPECT_TRUE(GamePhysicsUtils::IsFloorCollidingWith(*test.world, ball));
    EXPECT_FALSE(GamePhysicsUtils::HasMovingObjects(*test.world));
}

TEST(WorldBoundUtils, BallFallsThroughTheGapAndIsStoppedAsARunaway)
{
    PhysicsTestWorld test;
    AddBound(test, WorldBoundUtils::GetTypeForBackgroundIndex(3));
    // x = 1.7 lies almost in the middle of the gap between 1.27875 and 2.13125.
    const PhysicsObject& ball = test.ObjectOf(test.Add(ItemType::BowlingBall, {1.7f, 0.5f}));
    for (int i = 0; i < 240; ++i)
    {
        test.Step();
        // Called after each step, as a runaway can only be noticed once the step has moved it.
        GamePhysicsUtils::StopRunawayObjects(*test.world);
    }

    EXPECT_LT(ball.position.y, -4.24918f);
    // The ball passes the limit of -4.24918 during a step and is stopped after it, so it ends
    // slightly lower. Left falling for the rest of the two seconds, it would be far below -4.5.
    EXPECT_GT(ball.position.y, -4.5f);
    EXPECT_FLOAT_EQ(ball.bodies[0]->GetLinearVelocity().Length(), 0.0f);
}

} // namespace
} // namespace zq

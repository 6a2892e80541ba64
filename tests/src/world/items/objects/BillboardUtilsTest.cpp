/*
 * Drops a tennis ball from half a metre above the billboard's centre and expects it to end well
 * below, so the static body must not stop it.
 */
#include "../PhysicsTestWorld.h"

#include "world/items/objects/BillboardUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

TEST(BillboardUtils, FallingItemPassesThrough)
{
    PhysicsTestWorld test;
    const PhysicsObject& billboard = test.ObjectOf(test.Add(ItemType::Billboard, {1.0f, 1.0f}));
    const PhysicsObject& ball = test.ObjectOf(test.Add(ItemType::TennisBall, {1.0f, 1.5f}));
    test.Step(60);

    EXPECT_EQ(billboard.bodies[0]->GetType(), b2_staticBody);
    EXPECT_LT(ball.position.y, 0.5f);
}

} // namespace
} // namespace zq

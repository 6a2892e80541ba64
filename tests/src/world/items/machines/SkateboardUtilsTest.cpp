#include "../PhysicsTestWorld.h"

#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/machines/Skateboard.h"

#include <box2d/box2d.h>

#include <gtest/gtest.h>

namespace zq
{
namespace
{

// A board of the size of its artwork: the test frames are too small to keep its wheels apart.
PhysicsObject& AddBoard(PhysicsTestWorld& test, const Vec2& position, float mirrorX)
{
    GameItem& item = test.AddWithoutBodies(ItemType::Skateboard, position);
    PhysicsObject& object = test.ObjectOf(item);
    object.size = 0.2f;
    object.mirrorX = mirrorX;
    PhysicsObjectUtils::CreatePhysics(object, test.Physics(), test.world->handleManager, test.mode);
    return object;
}

TEST(SkateboardUtils, RollsFreelyOnItsSprungWheels)
{
    PhysicsTestWorld test(PhysicsMode::Simulation);
    test.Add(ItemType::WorldBound, {0.0f, 0.0f});
    const PhysicsObject& object = AddBoard(test, {1.0f, 0.13f}, 1.0f);
    const Skateboard& board = *static_cast<Skateboard*>(test.world->handleManager.Get(object.handle));
    ASSERT_EQ(object.bodyCount, 3);
    ASSERT_NE(board.rearWheelJoint, nullptr);
    ASSERT_NE(board.frontWheelJoint, nullptr);
    EXPECT_FALSE(static_cast<const b2WheelJoint*>(board.rearWheelJoint)->IsMotorEnabled());

    test.Step(60);
    for (int i = 0; i < object.bodyCount; ++i)
    {
        object.bodies[i]->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    }
    const float start = object.bodies[0]->GetPosition().x;
    test.Step(60);
    EXPECT_GT(object.bodies[0]->GetPosition().x - start, 0.3f);
    // The wheels roll along instead of sliding.
    EXPECT_LT(object.bodies[1]->GetAngularVelocity(), -10.0f);
    // It rests on its wheels, the suspension only a little compressed.
    EXPECT_NEAR(object.bodies[0]->GetPosition().y - object.bodies[1]->GetPosition().y, 0.08f, 0.02f);
}

TEST(SkateboardUtils, MirroredBoardPutsItsWheelsTheOtherWay)
{
    PhysicsTestWorld test(PhysicsMode::SetUp);
    const PhysicsObject& object = AddBoard(test, {1.0f, 1.0f}, -1.0f);
    ASSERT_EQ(object.bodyCount, 3);
    EXPECT_NEAR(object.bodies[1]->GetPosition().x, 1.0f + 0.52f * 0.2f, 1e-5f);
    EXPECT_NEAR(object.bodies[2]->GetPosition().x, 1.0f - 0.56f * 0.2f, 1e-5f);
}

} // namespace
} // namespace zq

/*
 * Measures the forces that a blast and a single push give to bodies. Gravity is off and a body
 * starts at rest, so its velocity after one step, times its mass and divided by the step's length,
 * is the force it received. Tests add items through the fixture, which records their handles in
 * order, apply a force and step the world once. Box2D clears applied forces after a step, so a
 * second one before reading would not add to the result.
 */
#include "../PhysicsTestWorld.h"

#include "world/items/links/ApplyForcesUtils.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

namespace zq
{
namespace
{

// Has to equal the length of the test world's own step, as ForceOn divides by it.
const float Step = 1.0f / 120.0f;

// Weightless, so that a velocity after one step tells the force.
class Pushes : public testing::Test
{
protected:
    Pushes() { test.Physics().SetGravity(b2Vec2(0.0f, 0.0f)); }

    b2Body* AddItem(const Vec2& position, float mass, b2BodyType type = b2_dynamicBody)
    {
        GameItem& item = test.AddWithoutBodies(ItemType::SmallBox, position);
        // Handles are kept in the order of the calls, so handles[1] belongs to the second item a
        // test adds.
        handles.push_back(item.handle);
        b2Body* body = test.AddBox(test.ObjectOf(item), position, 0.02f, type);
        if (type == b2_dynamicBody)
        {
            // Replaces the mass that came from the box. The centre of mass is the body's origin,
            // so a force at the item's position pushes without turning it.
            b2MassData data = {mass, b2Vec2(0.0f, 0.0f), 0.001f};
            body->SetMassData(&data);
        }
        return body;
    }

    // The force that gave the body its velocity in one step.
    b2Vec2 ForceOn(const b2Body* body) const { return (body->GetMass() / Step) * body->GetLinearVelocity(); }

    PhysicsTestWorld test;
    std::vector<Handle> handles;
};

TEST_F(Pushes, BlastFallsOffWithDistanceAndGrowsWithMass)
{
    const b2Body* light = AddItem({1.25f, 1.0f}, 1.0f);
    const b2Body* heavy = AddItem({0.75f, 1.0f}, 3.0f);
    // This body is 0.6 from the blast's centre, beyond the radius of 0.5. The static one below is
    // 0.2 away, so it stays still because of its type and not its distance.
    const b2Body* outside = AddItem({1.0f, 1.6f}, 1.0f);
    const b2Body* fixed = AddItem({1.0f, 1.2f}, 1.0f, b2_staticBody);

    ApplyForcesUtils::ForceToRadius({1.0f, 1.0f}, 0.5f, 25.0f, test.world->handleManager,
                                    test.world->physicsObjects, &test.Physics());
    test.Step();

    // At 0.25, half the radius, half of the 25 is left: 25 * (1 - 0.25 / 0.5) = 12.5.
    EXPECT_NEAR(ForceOn(light).x, 12.5f, 1e-3f);
    EXPECT_NEAR(ForceOn(light).y, 0.0f, 1e-4f);
    // Three times the mass at the same distance gets twice the force, 25 and not 37.5, so the
    // force does not grow in proportion to mass. The sign shows a push away from the centre.
    EXPECT_NEAR(ForceOn(heavy).x, -25.0f, 1e-3f);
    EXPECT_EQ(outside->GetLinearVelocity().Length(), 0.0f);
    EXPECT_EQ(fixed->GetLinearVelocity().Length(), 0.0f);
}

TEST_F(Pushes, BlastPushesAtMostThirtyTwoBodies)
{
    std::vector<b2Body*> bodies;
    for (int i = 0; i < 40; ++i)
    {
        const float column = static_cast<float>(i % 8);
        const float row = static_cast<float>(i / 8);
        // The grid runs from 0.763 to 1.253 across and from 0.863 to 1.143 up. Its farthest corner
        // is about 0.29 from the centre, so all forty bodies are in reach and only the limit can
        // spare eight. Gaps of 0.03 between the boxes keep a pushed one from moving its neighbour.
        bodies.push_back(AddItem({0.763f + 0.07f * column, 0.863f + 0.07f * row}, 1.0f));
    }
    ApplyForcesUtils::ForceToRadius({1.0f, 1.0f}, 0.5f, 25.0f, test.world->handleManager,
                                    test.world->physicsObjects, &test.Physics());
    test.Physics().Step(Step, 1, 1);

    int pushed = 0;
    for (const b2Body* body : bodies)
    {
        pushed += body->GetLinearVelocity().Length() > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(pushed, 32);
}

TEST_F(Pushes, ForceReachesOneDynamicBodyOfALiveItem)
{
    b2Body* body = AddItem({1.0f, 1.0f}, 1.0f);
    // A sleeping body ignores forces unless it is woken, so the push has to wake it.
    body->SetAwake(false);
    const b2Body* fixed = AddItem({2.0f, 1.0f}, 1.0f, b2_staticBody);

    ApplyForcesUtils::ForceToItem(handles[0], 0, {0.0f, 12.0f}, {1.0f, 1.0f}, test.world->handleManager,
                                  test.world->physicsObjects);
    ApplyForcesUtils::ForceToItem(handles[1], 0, {0.0f, 12.0f}, {2.0f, 1.0f}, test.world->handleManager,
                                  test.world->physicsObjects);
    // Adding 1 << 12 changes the handle's serial, so it no longer names a live item. The call
    // after this one asks for body 3 of an item that has one body.
    ApplyForcesUtils::ForceToItem(handles[0] + (1 << 12), 0, {0.0f, 12.0f}, {1.0f, 1.0f},
                                  test.world->handleManager, test.world->physicsObjects);
    ApplyForcesUtils::ForceToItem(handles[0], 3, {0.0f, 12.0f}, {1.0f, 1.0f}, test.world->handleManager,
                                  test.world->physicsObjects);
    EXPECT_TRUE(body->IsAwake());
    test.Step();

    // Exactly 12: had the wrong serial or the wrong body index been accepted for this item, the
    // force would be 24 or more.
    EXPECT_NEAR(ForceOn(body).y, 12.0f, 1e-3f);
    EXPECT_EQ(fixed->GetLinearVelocity().Length(), 0.0f);
}

TEST_F(Pushes, ForceOffTheCentreTurnsTheBody)
{
    b2Body* body = AddItem({1.0f, 1.0f}, 1.0f);
    // The force points up and acts 0.1 to the right of the centre, a torque of 0.1 * 1 = 0.1. With
    // an inertia of 0.001 one step gives about 0.83 radians per second, counter-clockwise.
    ApplyForcesUtils::ForceToItem(handles[0], 0, {0.0f, 1.0f}, {1.1f, 1.0f}, test.world->handleManager,
                                  test.world->physicsObjects);
    test.Step();
    EXPECT_GT(body->GetAngularVelocity(), 0.0f);
}

} // namespace
} // namespace zq

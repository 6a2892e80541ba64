/*
 * Builds and steps the small world that the item tests share. The constructor measures the
 * templates and then creates the Box2D world, after which items can be added and stepped. Add
 * builds an item's bodies at once, while AddWithoutBodies leaves room to change the object first
 * or to give it a plain box through AddBox. Actions raised while stepping gather in the queue,
 * which Step never empties.
 */
#include "PhysicsTestWorld.h"

#include "world/GamePhysicsUtils.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/items/bodies/PhysicsObjectsUtils.h"
#include "world/records/CountedArray.h"
#include "world/records/Frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq
{

PhysicsTestWorld::PhysicsTestWorld(PhysicsMode::Enum physicsMode)
    : world(std::make_unique<WorldState>()), goal{}, mode(physicsMode)
{
    InitializeTemplates();
    GamePhysicsUtils::CreateWorld(*world, goalState, goal, queue, mode);
}

PhysicsTestWorld::~PhysicsTestWorld()
{
    // Runs before the members are destroyed, so the queue and goal state handed to CreateWorld
    // still exist while the physics world is torn down.
    GamePhysicsUtils::DestroyWorld(*world);
}

void PhysicsTestWorld::InitializeTemplates()
{
    const float extent = static_cast<float>(FrameExtent);
    std::vector<Frame> frames(150, Frame{Rect{extent, 0.0f, 0.0f, extent}});
    const CountedArray<Frame> list{static_cast<int>(frames.size()), static_cast<int>(frames.size()),
                                   frames.data()};
    ASSERT_TRUE(PhysicsObjectsUtils::InitializePhysicsObjectTemplates(list));
}

GameItem& PhysicsTestWorld::Add(ItemType::Enum type, const Vec2& position, float angle)
{
    GameItem& item = AddWithoutBodies(type, position, angle);
    PhysicsObjectUtils::CreatePhysics(ObjectOf(item), Physics(), world->handleManager, mode);
    // Looks the item up again by its handle, so the caller gets the record as it stands after the
    // bodies were built.
    return *static_cast<GameItem*>(world->handleManager.Get(item.handle));
}

GameItem& PhysicsTestWorld::AddWithoutBodies(ItemType::Enum type, const Vec2& position, float angle)
{
    GameItem* item = WorldStateUtils::AddNewItem(*world, type, position, angle, false);
    EXPECT_NE(item, nullptr);
    return *item;
}

b2Body* PhysicsTestWorld::AddBox(PhysicsObject& object, const Vec2& position, float halfSize, b2BodyType type,
                                 uint16 category, int tag)
{
    b2BodyDef bodyDef;
    bodyDef.type = type;
    bodyDef.position.Set(position.x, position.y);
    b2Body* body = Physics().CreateBody(&bodyDef);
    b2PolygonShape box;
    // Box2D takes half extents: 0.1 gives a box 0.2 wide. With density 1 a dynamic one weighs
    // 0.04.
    box.SetAsBox(halfSize, halfSize);
    b2FixtureDef fixtureDef;
    // CreateFixture clones the shape, so a local one is enough.
    fixtureDef.shape = &box;
    fixtureDef.density = 1.0f;
    fixtureDef.filter.categoryBits = category;
    fixtureDef.filter.maskBits = 0xFFFF;
    fixtureDef.userData.pointer = static_cast<uintptr_t>(tag);
    body->CreateFixture(&fixtureDef);
    PhysicsObjectUtils::AddBody(object, body);
    return body;
}

PhysicsObject& PhysicsTestWorld::ObjectOf(const GameItem& item)
{
    // The item needs a physics object: a default record carries the index -1, which is no position
    // in this array.
    return world->physicsObjects.objects[item.physicsObjectIndex];
}

void PhysicsTestWorld::Step(int steps)
{
    for (int i = 0; i < steps; ++i)
    {
        // At 120 steps per second, Step(60) simulates half a second.
        Physics().Step(1.0f / 120.0f, 10, 10);
        Physics().ClearForces();
        GamePhysicsUtils::GetStateFromPhysics(*world);
    }
}

int PhysicsTestWorld::CountActions(int type) const
{
    int count = 0;
    for (int i = 0; i < queue.count; ++i)
    {
        count += queue.actions[i].type == type ? 1 : 0;
    }
    return count;
}

} // namespace zq

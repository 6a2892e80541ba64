#pragma once

#include "world/base/ActionQueue.h"
#include "world/items/ItemType.h"
#include "world/items/WorldState.h"
#include "world/levels/Goal.h"
#include "world/levels/GoalState.h"
#include "world/physics/PhysicsMode.h"

#include <box2d/box2d.h>

#include <memory>

namespace zq
{

// A small world built in code: templates measured from frames of one size, a Box2D world of the mode,
// and items added with their bodies.
class PhysicsTestWorld
{
public:
    // Every frame of the test sprite page is this many pixels wide and high.
    static const int FrameExtent = 40;

    explicit PhysicsTestWorld(PhysicsMode::Enum physicsMode = PhysicsMode::Simulation);
    ~PhysicsTestWorld();

    // Fills the templates from frames of FrameExtent pixels.
    static void InitializeTemplates();

    // An item of the type with the bodies its type builds.
    GameItem& Add(ItemType::Enum type, const Vec2& position, float angle = 0.0f);
    // An item whose bodies the test builds itself, for types built elsewhere.
    GameItem& AddWithoutBodies(ItemType::Enum type, const Vec2& position, float angle = 0.0f);
    // A box body of the object.
    b2Body* AddBox(PhysicsObject& object, const Vec2& position, float halfSize, b2BodyType type,
                   uint16 category = 0x0012, int tag = 1);
    PhysicsObject& ObjectOf(const GameItem& item);
    b2World& Physics() { return *world->physicsWorld; }
    // Fixed steps as the simulation runs them, with the poses captured after each.
    void Step(int steps = 1);
    // The actions of the given type queued so far.
    int CountActions(int type) const;

    std::unique_ptr<WorldState> world;
    GoalState goalState;
    Goal goal;
    ActionQueue queue;
    const PhysicsMode::Enum mode;
};

} // namespace zq

#pragma once

#include "world/base/ActionQueue.h"
#include "world/base/HandleManager.h"
#include "world/base/math/Vec2.h"
#include "world/items/WorldState.h"
#include "world/items/objects/Helicopter.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"
#include "world/physics/PhysicsObjectCollection.h"

class b2Fixture;
class b2World;

namespace zq
{

// The radio-controlled helicopter: its radio controller switches it on, it then lifts and keeps
// itself upright, and its spinning blades push what they hit.
class HelicopterUtils
{
public:
    static void CreatePhysics(Helicopter& helicopter, PhysicsObject& object, b2World& world,
                              PhysicsMode::Enum mode);
    // A helicopter from the toolbox carries its remote until it is placed.
    static void SetInitialState(Helicopter& helicopter, bool withRemote);
    // Running blades are sharp: they pop balloons.
    static void TurnOn(Helicopter& helicopter, PhysicsObject& object);
    static void TurnOff(Helicopter& helicopter, PhysicsObject& object);
    // Per simulation step: thrust, tilt correction and the rotor animation.
    static void Update(float dt, Helicopter* records, int count, PhysicsObjectCollection& collection,
                       HandleManager& handles, ActionQueue& queue);
    // A new contact of the helicopter; called from inside the physics step.
    static void HandleCollision(Helicopter& helicopter, const PhysicsObject& helicopterObject,
                                b2Fixture& fixture, const PhysicsObject& other, int otherBodyIndex,
                                const Vec2& point, const Vec2& normal, ActionQueue& queue);
    // The player placed a helicopter that still carries its remote: the remote becomes an item of its
    // own, linked to the helicopter.
    static void ManipulationEnded(Helicopter& helicopter, PhysicsObject& object, WorldState& world);
};

} // namespace zq

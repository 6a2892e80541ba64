#pragma once

#include "world/items/WorldState.h"
#include "world/items/machines/Truck.h"
#include "world/physics/PhysicsMode.h"
#include "world/physics/PhysicsObject.h"

class b2World;

namespace zq
{

// The radio-controlled truck: a chassis on two sprung wheels whose motors hold it braked until its
// remote's button is down. A truck from the toolbox carries its remote until it is first placed.
class TruckUtils
{
public:
    static void CreatePhysics(Truck& truck, PhysicsObject& object, b2World& world, PhysicsMode::Enum mode);
    static void SetInitialState(Truck& truck, bool withRemote);
    // The end of a drag: a carried remote becomes a radio controller of its own.
    static void ManipulationEnded(Truck& truck, PhysicsObject& object, WorldState& world);
    // Per frame: the received signal waves.
    static void UpdateAnimation(float dt, Truck* first, int count, const WorldState& world);
};

} // namespace zq

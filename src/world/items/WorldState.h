#pragma once

#include "world/base/Camera.h"
#include "world/base/HandleManager.h"
#include "world/items/GameItemCollection.h"
#include "world/physics/PhysicsObjectCollection.h"
#include "world/records/Toolbox.h"

class b2World;
class b2ContactListener;

namespace zq
{

// The simulated world of one level as one block of plain data. The controller keeps copies of it (the
// physics objects before the last step, the state drawn), made of the parts in use only; copies never
// own the two physics pointers, and their handle tables still resolve to the records of the world they
// were copied from.
struct WorldState
{
    GameItemCollection items;
    PhysicsObjectCollection physicsObjects;
    Toolbox toolbox;
    HandleManager handleManager;
    Camera camera;
    // Owned by the live world only; null when there is none.
    b2World* physicsWorld;
    b2ContactListener* contactListener;

    WorldState();
};

} // namespace zq

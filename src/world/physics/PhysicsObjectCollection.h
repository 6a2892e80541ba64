#pragma once

#include "world/physics/PhysicsObject.h"

#include <cstdint>

namespace zq
{

// The physics objects of a world in densely used slots: 0 .. count - 1.
struct PhysicsObjectCollection
{
    static constexpr int MaxObjects = 128;

    // Set by the simulation step for the duration of one update.
    uint8_t inUpdate;
    int32_t count;
    // Slots taken since the collection was last emptied; those from here on hold the default physics
    // object, so that a copy can stop here.
    int32_t used;
    // Unused slots past used hold the default physics object.
    PhysicsObject objects[MaxObjects];

    PhysicsObjectCollection();
};

} // namespace zq

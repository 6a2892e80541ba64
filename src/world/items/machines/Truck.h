#pragma once

#include "world/base/Handle.h"
#include "world/items/GameItem.h"
#include "world/items/machines/SignalWave.h"

#include <cstdint>

class b2Joint;

namespace zq
{

// A radio-controlled truck.
struct Truck
{
    GameItem head;
    // The truck still carries the remote it came with.
    uint8_t carriesRemote;
    b2Joint* rearWheelJoint;
    b2Joint* frontWheelJoint;
    // The radio controller that drives it, 0 none.
    Handle controller;
    // Received-signal waves, 0 to 3.
    int32_t waveCount;
    SignalWave waves[3];
};

} // namespace zq

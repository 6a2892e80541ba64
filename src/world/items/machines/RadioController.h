#pragma once

#include "world/base/Handle.h"
#include "world/items/GameItem.h"
#include "world/items/machines/SignalWave.h"

#include <cstdint>

class b2Joint;

namespace zq
{

// The remote control of a truck or a helicopter.
struct RadioController
{
    GameItem head;
    // The truck or helicopter it drives, 0 none.
    Handle linkedItem;
    // Prismatic joint of the button.
    b2Joint* buttonJoint;
    // The button is held down and the linked item runs.
    uint8_t pressed;
    // -1 none.
    int32_t loopSound;
    // The sound playing, 0 none.
    int32_t loopSoundState;
    // Sent-signal waves, 0 to 3.
    int32_t waveCount;
    SignalWave waves[3];
};

} // namespace zq

#pragma once

#include "play/resources/AudioSystem.h"
#include "play/resources/GameResources.h"
#include "world/items/WorldState.h"

namespace zq
{

// The looping sounds of moving items, driven from the world every frame of the simulation: a rolling
// skateboard, an attracting magnet, a running zip-line trolley, and the start, run and stop sounds of
// a remote-controlled truck or helicopter. Handles live in the item records, -1 while nothing plays.
class SoundRenderer
{
public:
    // The resources are not read.
    static void Render(WorldState& world, const GameResources& resources, AudioSystem& audio);
    // Stops every looping sound of the world's items; a remote's sound state stays.
    static void StopLoopingSounds(WorldState& world, AudioSystem& audio);

    // The loops' volumes before the master volume: a skateboard's by its faster wheel's angular speed,
    // a magnet's by the squared distance of the nearest item it pulls, a trolley's by its speed.
    static float SkateboardVolume(float wheelSpeed);
    static float MagnetVolume(float nearest);
    static float ZipLineVolume(float speed);
};

} // namespace zq

#pragma once

#include "play/resources/AudioSystem.h"
#include "play/resources/GameResources.h"
#include "world/items/WorldState.h"

namespace zq
{

// The looping sounds of moving items, driven from the world every frame of the simulation. The sound
// layer plays no looping sound yet, so both do nothing so far.
class SoundRenderer
{
public:
    static void Render(WorldState& world, const GameResources& resources, AudioSystem& audio);
    static void StopLoopingSounds(WorldState& world, AudioSystem& audio);
};

} // namespace zq

#pragma once

#include "play/AudioSystem.h"
#include "world/base/Vec2.h"

namespace zq
{

// One-shot sound effects of the world.
class SoundSystemUtils
{
public:
    // The handle of the clip started, or -1 when nothing plays.
    static int Play(int soundId, float volume, const Vec2& position, AudioSystem& audio);
};

} // namespace zq

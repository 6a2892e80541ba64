#pragma once

#include "play/resources/AudioSystem.h"
#include "world/base/Vec2.h"

namespace zq
{

// One-shot sound effects of the world.
class SoundSystemUtils
{
public:
    // The handle of the clip started, or -1 when nothing plays.
    static int Play(int soundId, float volume, const Vec2& position, AudioSystem& audio);

    // How often each sound was asked for since the last reset; 0 for ids outside the game's sounds.
    static int GetRequestCount(int soundId);
    static void ResetRequestCounts();
};

} // namespace zq

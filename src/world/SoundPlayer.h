#pragma once

#include "world/base/math/Vec2.h"

namespace zq
{

// Plays the sounds that the simulated world asks for. Level play answers with its audio system; a run
// without a screen stays silent.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // A one-shot effect of a sound id at its volume, heard from the world position.
    virtual void PlaySound(int soundId, float volume, const Vec2& position) = 0;
};

} // namespace zq

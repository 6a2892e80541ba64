#pragma once

#include "play/resources/AudioSystem.h"

namespace zq
{

// The sound layer's clip store and audio output. The clip store is not built yet, so the sound system
// keeps no output and every sound request finds nothing to play so far.
class AudioSystemUtils
{
public:
    static void Init(AudioSystem& system);
    static void Shutdown(AudioSystem& system);
};

} // namespace zq

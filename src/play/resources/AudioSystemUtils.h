#pragma once

#include "play/resources/AudioSystem.h"

namespace zq
{

// The sound layer's clip store and audio output. The clip store is not built yet, so the sound system
// has its output but every sound request finds nothing to play so far.
class AudioSystemUtils
{
public:
    // Creates the audio output in the game's format (2 channels, 16 bits, 16000 Hz) and starts it;
    // lang::Exception when the output's Java peer cannot be made.
    static void Init(AudioSystem& system);
    // Stops and releases the output.
    static void Shutdown(AudioSystem& system);
};

} // namespace zq

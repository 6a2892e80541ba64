#pragma once

#include "lang/Array.h"

namespace audio
{
class AudioOutput;
}

namespace zq
{

// The game's sound output: the mixer's output while the sound layer runs, the master volume, and the
// sound effects started and not yet found finished.
struct AudioSystem
{
    // Owned by the clip store; null before Init and after Shutdown.
    audio::AudioOutput* output;
    // 1 unmuted, 0 muted.
    float masterVolume;
    // Clip handles in start order.
    lang::Array<int> playing;

    // No output, full volume, nothing playing.
    AudioSystem();
};

} // namespace zq

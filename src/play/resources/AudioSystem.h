#pragma once

namespace audio
{
class AudioOutput;
}

namespace zq
{

// The game's sound output: the mixer's output, when there is one, and the master volume.
struct AudioSystem
{
    audio::AudioOutput* output;
    float masterVolume;

    // No output, full volume.
    AudioSystem();
};

} // namespace zq

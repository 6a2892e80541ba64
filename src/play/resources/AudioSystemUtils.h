#pragma once

#include "play/resources/AudioSystem.h"

namespace game
{
class Resources;
}

namespace zq
{

// The sound layer's clip store, which owns the audio output and every clip by its file name, and the
// master volume.
class AudioSystemUtils
{
public:
    // The process-wide clip store, null outside Init and Shutdown.
    static game::Resources* audioClips;

    // Creates the clip store and its output (stereo, 16 bits, 16000 samples a second) and starts it.
    static void Init(AudioSystem& system);
    // Stops and releases the output and deletes the clip store.
    static void Shutdown(AudioSystem& system);
    static void Mute(AudioSystem& system);
    static void Unmute(AudioSystem& system);
    // Never on this platform: the "_low" sounds and the low rate.
    static bool IsHighQualityAudio();
    // Registers the clip "{folder}/{name}" of the asset tree under its name, streamed from its file or
    // decoded whole; nothing without a clip store. Errors of reading and decoding pass.
    static void Load(const char* name, const char* folder, bool stream);
    static void Unload(const char* name);
};

} // namespace zq

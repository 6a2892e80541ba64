#pragma once

#include "play/resources/AudioSystem.h"
#include "world/base/math/Vec2.h"

namespace zq
{

// Sound effects and looping sounds of the world, played by sound id through the clip store on mixer
// track 0 at their volume times the master volume. Sounds farther than 1 m outside the playing field,
// and effects beyond the 20 still tracked, are not played; without a clip store nothing is.
class SoundSystemUtils
{
public:
    static constexpr int MaxTrackedEffects = 20;

    // A one-shot effect, tracked until Update finds it finished: its clip handle, or -1.
    static int Play(int soundId, float volume, const Vec2& position, AudioSystem& audio);
    // A looping sound, not tracked: its clip handle, or -1.
    static int PlayLooping(int soundId, float volume, const Vec2& position, AudioSystem& audio);
    // The volume as given; callers apply the master volume themselves.
    static void SetClipVolume(int handle, float volume, AudioSystem& audio);
    // One playing clip.
    static void Stop(int handle, AudioSystem& audio);
    // Every playing instance of a sound.
    static void Stop(int soundId);
    // Forgets the tracked effects that have finished.
    static void Update(AudioSystem& audio);

    // How often each sound was asked for since the last reset, played or not; 0 for ids outside the
    // game's sounds. Tests of the world's sound requests read it.
    static int GetRequestCount(int soundId);
    static void ResetRequestCounts();
};

} // namespace zq

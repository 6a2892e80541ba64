#pragma once

#include "play/resources/AudioSystem.h"
#include "play/resources/BackgroundMusic.h"

namespace zq
{

// The two music tracks, each looping on the mixer track of its own id: a request for the other track
// fades the playing one out first, and the track volumes follow the master volume.
class BackgroundMusicUtils
{
public:
    // Starts the track, or requests it after a fade-out of the playing one (the latest request wins);
    // nothing when disabled or when it is the current track.
    static void Play(BackgroundMusic& music, AudioId::Enum id, AudioSystem& audio);
    // Stops the music at once.
    static void Stop(BackgroundMusic& music, AudioSystem& audio);
    // Once a frame: the master volume onto the tracks, and the fade-out towards the requested track.
    static void Update(float dt, BackgroundMusic& music, AudioSystem& audio);
};

} // namespace zq

#pragma once

#include "world/records/AudioId.h"

namespace zq
{

// The music: one of the two tracks playing, or the current one fading out before the requested one
// starts.
struct BackgroundMusic
{
    enum State
    {
        Stopped = 0,
        Playing = 1,
        FadingOut = 2,
    };

    bool enabled;
    int state;
    // The playing track, None for none.
    AudioId::Enum current;
    // The track to start after the fade, None for none.
    AudioId::Enum requested;

    // Disabled, stopped, no tracks.
    BackgroundMusic();
};

} // namespace zq

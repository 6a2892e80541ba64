#include "play/resources/SoundSystemUtils.h"

namespace zq
{

namespace
{

// Above every sound id of the game.
const int SoundIdLimit = 128;

int requestCounts[SoundIdLimit] = {};

bool IsKnown(int soundId)
{
    return soundId >= 0 && soundId < SoundIdLimit;
}

} // namespace

int SoundSystemUtils::Play(int soundId, float, const Vec2&, AudioSystem&)
{
    if (IsKnown(soundId))
    {
        ++requestCounts[soundId];
    }
    // Without a mixer output there is nothing to play on.
    return -1;
}

int SoundSystemUtils::GetRequestCount(int soundId)
{
    return IsKnown(soundId) ? requestCounts[soundId] : 0;
}

void SoundSystemUtils::ResetRequestCounts()
{
    for (int& count : requestCounts)
    {
        count = 0;
    }
}

} // namespace zq

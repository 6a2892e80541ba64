#include "play/SoundSystemUtils.h"

namespace zq
{

int SoundSystemUtils::Play(int, float, const Vec2&, AudioSystem&)
{
    // Without a mixer output there is nothing to play on.
    return -1;
}

} // namespace zq

#include "play/resources/AudioSystemUtils.h"

namespace zq
{

void AudioSystemUtils::Init(AudioSystem& system)
{
    system.output = nullptr;
}

void AudioSystemUtils::Shutdown(AudioSystem& system)
{
    system.output = nullptr;
}

} // namespace zq

#include "play/resources/AudioSystemUtils.h"

#include "audio/AudioConfiguration.h"
#include "audio/AudioOutput.h"

namespace zq
{

namespace
{

// The game's sound format; the high-quality rate of 44100 Hz is never chosen.
const audio::AudioConfiguration SoundFormat = {2, 16, 16000};

} // namespace

void AudioSystemUtils::Init(AudioSystem& system)
{
    system.output = new audio::AudioOutput(SoundFormat);
    system.output->addReference();
    system.output->startOutput();
}

void AudioSystemUtils::Shutdown(AudioSystem& system)
{
    if (system.output != nullptr)
    {
        system.output->stopOutput();
        system.output->release();
        system.output = nullptr;
    }
}

} // namespace zq

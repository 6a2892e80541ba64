/*
 * Validates a PCM format before a sound object is built on it. The three fields are tested in a
 * fixed order and the first bad one throws, so a caller sees one error even when several fields
 * are wrong.
 */
#include "audio/AudioConfiguration.h"

#include "lang/Exception.h"

namespace audio
{

namespace
{

const int SUPPORTED_RATES[] = {8000,  11025, 12000, 16000, 22050, 24000,
                               32000, 44100, 48000, 64000, 88200, 96000};

bool isSupportedRate(int samplesPerSecond)
{
    for (const int rate : SUPPORTED_RATES)
    {
        if (rate == samplesPerSecond)
        {
            return true;
        }
    }
    return false;
}

// Being noreturn, it lets the checks below run on without else branches.
[[noreturn]] void refuse(const char* what, const char* creator)
{
    throw lang::Exception(lang::Format("Unsupported {0} while creating {1}", what, creator));
}

} // namespace

void checkAudioConfiguration(const AudioConfiguration& configuration, const char* creator)
{
    if (configuration.channels != 1 && configuration.channels != 2)
    {
        refuse("count of channels", creator);
    }
    if (configuration.bitsPerSample != 8 && configuration.bitsPerSample != 16)
    {
        refuse("bits per sample", creator);
    }
    // The rate must match an entry exactly: 44100 passes, 44000 is refused.
    if (!isSupportedRate(configuration.samplesPerSecond))
    {
        refuse("samples per second", creator);
    }
}

} // namespace audio

/*
 * Runs checkAudioConfiguration over a table of configurations and compares the resulting error
 * text, or "no error" where the configuration is accepted. The name passed to the check, here
 * "Device", ends the message.
 */
#include "audio/AudioConfiguration.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct ConfigurationCase
{
    // Given in the order channels, bits per sample, samples per second.
    audio::AudioConfiguration configuration;
    const char* error;
};

class AudioConfigurationCheck : public testing::TestWithParam<ConfigurationCase>
{
};

// Channels are checked first, then the width, then the rate.
TEST_P(AudioConfigurationCheck, NamesTheFirstUnsupportedField)
{
    EXPECT_EQ(GetParam().error,
              audiotest::errorOf([] { audio::checkAudioConfiguration(GetParam().configuration, "Device"); }));
}

// Rows with several bad fields prove the order of the checks: {3, 24, 44000} is wrong in all three
// but is reported for its channels. A rate of 44000 is refused although 32000 and 44100 pass, so
// rates must match exact values and not just lie in a range.
INSTANTIATE_TEST_SUITE_P(
    Configurations, AudioConfigurationCheck,
    testing::Values(
        ConfigurationCase{{3, 24, 44000}, "Unsupported count of channels while creating Device"},
        ConfigurationCase{{0, 16, 16000}, "Unsupported count of channels while creating Device"},
        ConfigurationCase{{2, 24, 44000}, "Unsupported bits per sample while creating Device"},
        ConfigurationCase{{1, 32, 16000}, "Unsupported bits per sample while creating Device"},
        ConfigurationCase{{2, 16, 44000}, "Unsupported samples per second while creating Device"},
        ConfigurationCase{{2, 16, 0}, "Unsupported samples per second while creating Device"},
        ConfigurationCase{{1, 8, 8000}, "no error"}, ConfigurationCase{{2, 16, 11025}, "no error"},
        ConfigurationCase{{2, 16, 12000}, "no error"}, ConfigurationCase{{2, 16, 16000}, "no error"},
        ConfigurationCase{{2, 16, 22050}, "no error"}, ConfigurationCase{{2, 16, 24000}, "no error"},
        ConfigurationCase{{2, 16, 32000}, "no error"}, ConfigurationCase{{2, 16, 44100}, "no error"},
        ConfigurationCase{{2, 16, 48000}, "no error"}, ConfigurationCase{{2, 16, 64000}, "no error"},
        ConfigurationCase{{2, 16, 88200}, "no error"}, ConfigurationCase{{2, 8, 96000}, "no error"}));

} // namespace

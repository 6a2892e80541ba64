/*
 * Records through an AudioInput and checks what its listeners receive. recordClip takes a length
 * in seconds and returns a handle, and stopRecord with that handle delivers the sound to the
 * listeners before it returns. The other test checks that the constructor refuses an unsupported
 * configuration.
 */
#include "audio/AudioInput.h"

#include "AudioTestSupport.h"
#include "audio/AudioConfiguration.h"
#include "audio/AudioInputListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using audiotest::errorOf;

// Notes every recording it is handed: its handle, its length and whether it was all silence.
class RecordingListener : public audio::AudioInputListener
{
public:
    void recordStopped(const void* data, int bytes, const audio::AudioConfiguration& configuration,
                       int handle) override
    {
        const std::string sound(static_cast<const char*>(data), static_cast<size_t>(bytes));
        handles.push_back(handle);
        lengths.push_back(bytes);
        // Once a recording holds a nonzero byte this stays false. An empty recording counts as
        // silent.
        silent = silent && sound.find_first_not_of('\0') == std::string::npos;
        channels = configuration.channels;
    }

    std::vector<int> handles;
    std::vector<int> lengths;
    bool silent = true;
    int channels = 0;
};

// Handles are process-wide, so this is the only test that starts recordings.
TEST(AudioInput, RecordsSilenceAndHandsItToEachListener)
{
    audio::AudioInput input(audiotest::MONO16);
    EXPECT_TRUE(input.startInput());
    EXPECT_FALSE(input.isStarted());
    RecordingListener first;
    RecordingListener second;
    input.addListener(&first);
    input.addListener(&second);
    // Adding a listener twice must not deliver twice: first.handles holds a single 0 after the
    // first stop.
    input.addListener(&first);

    // At 32000 bytes a second, 0.5 s gives 16000 bytes and 0.25 s gives 8000. Both recordings are
    // open at once, so the handle decides which one is stopped.
    EXPECT_EQ(0, input.recordClip(0.5f));
    EXPECT_EQ(1, input.recordClip(0.25f));
    input.stopRecord(0);
    EXPECT_EQ(std::vector<int>{0}, first.handles);
    EXPECT_EQ(std::vector<int>{16000}, first.lengths);
    EXPECT_TRUE(first.silent);
    EXPECT_EQ(1, first.channels);
    EXPECT_EQ(std::vector<int>{0}, second.handles);

    input.stopRecord(0);
    input.stopRecord(7);
    EXPECT_EQ(1u, first.handles.size()) << "a stopped or unknown recording is not handed out again";

    input.removeListener(&first);
    input.stopRecord(1);
    EXPECT_EQ(1u, first.handles.size());
    EXPECT_EQ((std::vector<int>{0, 1}), second.handles);
    EXPECT_EQ((std::vector<int>{16000, 8000}), second.lengths);

    // Lengths that are no number of bytes give empty recordings.
    const int negative = input.recordClip(-1.0f);
    input.stopRecord(negative);
    // So many seconds would need far more bytes than an int can count. The result is an empty
    // recording, not one cut to some largest length.
    const int endless = input.recordClip(1e30f);
    input.stopRecord(endless);
    EXPECT_EQ((std::vector<int>{16000, 8000, 0, 0}), second.lengths);

    input.removeListener(nullptr);
    input.stopRecord(input.recordClip(0.1f));
    EXPECT_EQ(4u, second.handles.size()) << "a null listener removes them all";
}

TEST(AudioInput, RefusesConfigurationsInItsOwnName)
{
    EXPECT_EQ("Unsupported bits per sample while creating AudioInput",
              errorOf(
                  [] {
                      // Channels and rate are valid here, so the width is the one field that can
                      // be named.
                      audio::AudioInput input(audio::AudioConfiguration{2, 24, 16000});
                  }));
}

} // namespace

#pragma once

#include "play/resources/AudioSystem.h"
#include "support/ActivityFixture.h"

#include <string>

namespace test
{

// The sound layer started over the real host: its asset folder as the application package, the
// playback peer bound to the library's mix entry point without a sound device, recording to
// "sound.wav" in the data folder. The clip store and the output exist from set-up to tear-down.
class SoundFixture : public ActivityFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A short tone clip, 16000 Hz mono, registered under the name of a sound id.
    void PutClip(int soundId);
    // Waits, at most a few seconds, until the clip no longer plays.
    bool WaitUntilFinished(int handle) const;
    // The sound layer started again, recording to a new file of the data folder; no clips registered.
    void RecordAnew(const std::string& name);

    static std::string ToneFile();

    zq::AudioSystem audio;
};

} // namespace test

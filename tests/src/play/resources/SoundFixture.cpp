/*
 * Runs the sound layer in the host's Java VM without a sound device, so that the mix goes to a WAV
 * file the tests can read. The native mix method and the system properties are in place before
 * Init starts the output.
 */
#include "SoundFixture.h"

#include "audio/AudioOutput.h"
#include "audio/AudioOutputImpl.h"
#include "play/resources/AudioSystemUtils.h"
#include "support/Jvm.h"
#include "world/records/AudioId.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace test
{

void SoundFixture::SetUp()
{
    ActivityFixture::SetUp();
    const JNINativeMethod mix[] = {{const_cast<char*>("nativeMixData"), const_cast<char*>("(J[BI)V"),
                                    reinterpret_cast<void*>(&Java_com_kelto_lu4m_AudioOutput_nativeMixData)}};
    Jvm::registerNatives("com/kelto/lu4m/AudioOutput", mix, 1);
    Jvm::setSystemProperty("lu4m.audio.device", "none");
    Jvm::setSystemProperty("lu4m.audio.wav", data.file("sound.wav"));
    zq::AudioSystemUtils::Init(audio);
}

void SoundFixture::TearDown()
{
    zq::AudioSystemUtils::Shutdown(audio);
    ActivityFixture::TearDown();
}

std::string SoundFixture::ToneFile()
{
    std::ifstream in(std::string(LU4M_AUDIO_FIXTURES_DIR) + "/sine_16000_mono.mp3", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void SoundFixture::PutClip(int soundId)
{
    assets.write(std::string("Data/Sounds_low/") + zq::AudioFilenames[soundId], ToneFile());
    zq::AudioSystemUtils::Load(zq::AudioFilenames[soundId], "Sounds_low", false);
}

// Polls 500 times at 10 ms, about 5 seconds, and returns false if the clip still plays then.
bool SoundFixture::WaitUntilFinished(int handle) const
{
    for (int i = 0; i < 500; ++i)
    {
        if (!audio.output->isClipPlaying(handle))
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Shuts down first so that the earlier recording is no longer written, and sets the property
// before Init, as SetUp does.
void SoundFixture::RecordAnew(const std::string& name)
{
    zq::AudioSystemUtils::Shutdown(audio);
    Jvm::setSystemProperty("lu4m.audio.wav", data.file(name));
    zq::AudioSystemUtils::Init(audio);
}

} // namespace test

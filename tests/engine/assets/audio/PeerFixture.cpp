/*
 * Prepares the JVM for each playback test: SetUp binds the native mix function and chooses the
 * device and recording through system properties, and TearDown resets s_env and checks for Java
 * exceptions.
 */
#include "PeerFixture.h"

#include "JniRecords.h"
#include "audio/AudioOutputImpl.h"
#include "support/HostLog.h"
#include "support/Jvm.h"

namespace audiotest
{

void PeerFixture::SetUp()
{
    env = test::Jvm::env();
    s_env = env;
    const JNINativeMethod mix[] = {{const_cast<char*>("nativeMixData"), const_cast<char*>("(J[BI)V"),
                                    reinterpret_cast<void*>(&Java_com_kelto_lu4m_AudioOutput_nativeMixData)}};
    test::Jvm::registerNatives("com/kelto/lu4m/AudioOutput", mix, 1);
    test::Jvm::setSystemProperty("lu4m.audio.device", "none");
    recordTo(recordingPath());
    // Comes last so that nothing logged during the set-up remains.
    test::clearHostLog();
}

void PeerFixture::TearDown()
{
    s_env = nullptr;
    EXPECT_TRUE(test::Jvm::checkNoException());
}

void PeerFixture::recordTo(const std::string& path)
{
    test::Jvm::setSystemProperty("lu4m.audio.wav", path);
}

} // namespace audiotest

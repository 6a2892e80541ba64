#include "support/Jvm.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace
{

// What the host's playback thread asked of the library.
struct MixLog
{
    std::mutex mutex;
    int calls = 0;
    jlong handle = 0;
    int length = 0;
    std::thread::id thread;
};

MixLog s_mixLog;

// Stands in for the library's mix: every byte of buffer n is n, so the recording shows the order.
void JNICALL recordMix(JNIEnv* env, jobject, jlong handle, jbyteArray buffer, jint length)
{
    int call = 0;
    {
        std::lock_guard<std::mutex> lock(s_mixLog.mutex);
        call = ++s_mixLog.calls;
        s_mixLog.handle = handle;
        s_mixLog.length = length;
        s_mixLog.thread = std::this_thread::get_id();
    }
    jbyte* bytes = env->GetByteArrayElements(buffer, nullptr);
    for (jint i = 0; i < length; ++i)
        bytes[i] = static_cast<jbyte>(call);
    env->ReleaseByteArrayElements(buffer, bytes, 0);
}

int mixCalls()
{
    std::lock_guard<std::mutex> lock(s_mixLog.mutex);
    return s_mixLog.calls;
}

void callVoid(JNIEnv* env, jobject object, const char* name)
{
    jclass cls = env->GetObjectClass(object);
    jmethodID method = env->GetMethodID(cls, name, "()V");
    env->DeleteLocalRef(cls);
    env->CallVoidMethod(object, method);
    test::Jvm::checkNoException();
}

std::uint32_t littleEndian32(const std::string& bytes, size_t at)
{
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}

// The playback peer pulls buffers on its own thread only between start and stop, and without a sound
// device records them to a WAV file.
TEST(AudioOutputPeer, PullsMixedBuffersOnItsOwnThreadBetweenStartAndStop)
{
    test::TempDir temp;
    JNIEnv* env = test::Jvm::env();
    const JNINativeMethod natives[] = {{const_cast<char*>("nativeMixData"), const_cast<char*>("(J[BI)V"),
                                        reinterpret_cast<void*>(&recordMix)}};
    test::Jvm::registerNatives("com/kelto/lu4m/AudioOutput", natives, 1);
    test::Jvm::setSystemProperty("lu4m.audio.device", "none");
    test::Jvm::setSystemProperty("lu4m.audio.wav", temp.file("out.wav"));

    // 8 kHz, mono, 8 bits: a 1024-byte buffer lasts 128 ms.
    jclass peerClass = env->FindClass("com/kelto/lu4m/AudioOutput");
    jmethodID constructor = env->GetMethodID(peerClass, "<init>", "(JIIII)V");
    jobject peer =
        env->NewObject(peerClass, constructor, static_cast<jlong>(0x1234567890LL), 8000, 1, 8, 1024);
    test::Jvm::checkNoException();
    env->DeleteLocalRef(peerClass);
    EXPECT_EQ(mixCalls(), 0) << "nothing is pulled before start";

    callVoid(env, peer, "startOutput");
    callVoid(env, peer, "startOutput");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    callVoid(env, peer, "stopOutput");
    const int pulled = mixCalls();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    callVoid(env, peer, "stopOutput");
    env->DeleteLocalRef(peer);

    EXPECT_GE(pulled, 1);
    EXPECT_EQ(mixCalls(), pulled) << "nothing is pulled after stop returned";
    {
        std::lock_guard<std::mutex> lock(s_mixLog.mutex);
        EXPECT_EQ(s_mixLog.handle, 0x1234567890LL);
        EXPECT_EQ(s_mixLog.length, 1024);
        EXPECT_NE(s_mixLog.thread, std::this_thread::get_id());
    }

    const std::string wav = test::TempDir::read(temp.file("out.wav"));
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");
    const std::uint32_t dataSize = littleEndian32(wav, 40);
    EXPECT_EQ(dataSize, wav.size() - 44);
    EXPECT_EQ(dataSize % 1024, 0u);
    // Buffers are recorded whole and in the order they were mixed.
    for (size_t at = 44; at < wav.size(); at += 1024)
        EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(wav[at])),
                  static_cast<int>((at - 44) / 1024 + 1));
}

} // namespace

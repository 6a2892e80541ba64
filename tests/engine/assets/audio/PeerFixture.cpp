#include "PeerFixture.h"

#include "JniRecords.h"
#include "audio/AudioOutputImpl.h"
#include "support/Jvm.h"

namespace audiotest
{

namespace
{

jclass hostLogClass(JNIEnv* env)
{
    return env->FindClass("com/kelto/lu4m/desktop/HostLog");
}

} // namespace

void PeerFixture::SetUp()
{
    env = test::Jvm::env();
    s_env = env;
    const JNINativeMethod mix[] = {{const_cast<char*>("nativeMixData"), const_cast<char*>("(J[BI)V"),
                                    reinterpret_cast<void*>(&Java_com_kelto_lu4m_AudioOutput_nativeMixData)}};
    test::Jvm::registerNatives("com/kelto/lu4m/AudioOutput", mix, 1);
    test::Jvm::setSystemProperty("lu4m.audio.device", "none");
    recordTo(recordingPath());
    jclass log = hostLogClass(env);
    env->CallStaticVoidMethod(log, env->GetStaticMethodID(log, "clear", "()V"));
    env->DeleteLocalRef(log);
    test::Jvm::checkNoException();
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

std::vector<std::string> PeerFixture::hostLog()
{
    JNIEnv* const jni = test::Jvm::env();
    jclass log = hostLogClass(jni);
    jobject lines =
        jni->CallStaticObjectMethod(log, jni->GetStaticMethodID(log, "lines", "()Ljava/util/List;"));
    test::Jvm::checkNoException();
    jclass list = jni->FindClass("java/util/List");
    const jint size = jni->CallIntMethod(lines, jni->GetMethodID(list, "size", "()I"));
    test::Jvm::checkNoException();
    const jmethodID get = jni->GetMethodID(list, "get", "(I)Ljava/lang/Object;");
    std::vector<std::string> result;
    for (jint i = 0; i < size; ++i)
    {
        jobject line = jni->CallObjectMethod(lines, get, i);
        test::Jvm::checkNoException();
        result.push_back(test::Jvm::string(static_cast<jstring>(line)));
        jni->DeleteLocalRef(line);
    }
    jni->DeleteLocalRef(list);
    jni->DeleteLocalRef(lines);
    jni->DeleteLocalRef(log);
    return result;
}

std::vector<std::string> PeerFixture::hostLog(const std::string& prefix)
{
    std::vector<std::string> matching;
    for (const std::string& line : hostLog())
    {
        if (line.compare(0, prefix.size(), prefix) == 0)
        {
            matching.push_back(line);
        }
    }
    return matching;
}

} // namespace audiotest

/*
 * Points the library's environment and activity object at the test's renderer before each test and
 * clears them afterwards. Scripted answers reach the Java renderer through a JNI call.
 */
#include "ActivityFixture.h"

#include "HostLog.h"
#include "JniRecords.h"

namespace test
{

// The two folders are declared before the renderer, so they exist when it is built over their
// paths.
ActivityFixture::ActivityFixture() : renderer(assets.path(), data.path()) {}

void ActivityFixture::SetUp()
{
    s_env = renderer.env();
    s_activityObject = renderer.object();
    // Drops what building the renderer may have logged, so a test sees only its own calls.
    clearHostLog();
}

void ActivityFixture::TearDown()
{
    s_env = nullptr;
    s_activityObject = nullptr;
    EXPECT_TRUE(Jvm::checkNoException()) << "no Java exception is left pending";
}

void ActivityFixture::setAnswer(const char* name, const std::u16string& value)
{
    JNIEnv* const env = renderer.env();
    jclass rendererClass = env->GetObjectClass(renderer.object());
    const jmethodID set =
        env->GetMethodID(rendererClass, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
    jstring javaName = env->NewStringUTF(name);
    // The length is passed along, so the text needs no terminator and may hold any UTF-16 unit.
    jstring javaValue =
        env->NewString(reinterpret_cast<const jchar*>(value.data()), static_cast<jsize>(value.size()));
    env->CallVoidMethod(renderer.object(), set, javaName, javaValue);
    Jvm::checkNoException();
    // The test does not return to Java after each call, so local references are released by hand.
    env->DeleteLocalRef(javaValue);
    env->DeleteLocalRef(javaName);
    env->DeleteLocalRef(rendererClass);
}

} // namespace test

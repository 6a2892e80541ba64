/*
 * Checks the activity methods that native code calls on the host's renderer, and one native method
 * called through the JVM. callObject finds a method by name and signature and calls it; readFile
 * builds on it and turns the byte array it gets into a string. The fixture gives its renderer two
 * temporary directories, one for assets and one for data, in which a test places files before
 * asking for them.
 */
#include "EntryLayer.h"
#include "support/Jvm.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Calls an object-returning activity method on a renderer, as the library does from native code.
jobject callObject(const test::Renderer& renderer, const char* name, const char* signature,
                   jstring argument = nullptr)
{
    JNIEnv* env = renderer.env();
    jclass cls = env->GetObjectClass(renderer.object());
    jmethodID method = env->GetMethodID(cls, name, signature);
    env->DeleteLocalRef(cls);
    EXPECT_NE(method, nullptr) << name << signature;
    if (method == nullptr)
    {
        // A failed GetMethodID leaves a Java exception pending, which has to be dealt with before
        // other JNI calls.
        test::Jvm::checkNoException();
        return nullptr;
    }
    // A null argument selects the call without arguments, so this helper cannot pass a Java null.
    jobject result = argument != nullptr ? env->CallObjectMethod(renderer.object(), method, argument)
                                         : env->CallObjectMethod(renderer.object(), method);
    test::Jvm::checkNoException();
    // A local reference, which the caller has to delete.
    return result;
}

// The renderer's activity methods, called from native code as the library does.
class MyRendererTest : public ::testing::Test
{
protected:
    MyRendererTest() : renderer(assets.path(), data.path()) {}

    // readFile as the asset reader calls it; false when the host answers null.
    bool readFile(const std::string& name, std::string& content)
    {
        JNIEnv* env = renderer.env();
        jstring jname = env->NewStringUTF(name.c_str());
        auto bytes =
            static_cast<jbyteArray>(callObject(renderer, "readFile", "(Ljava/lang/String;)[B", jname));
        env->DeleteLocalRef(jname);
        // Null alone means that there is no such file; an empty file gives an empty array and
        // returns true.
        if (bytes == nullptr)
            return false;
        std::vector<char> buffer(static_cast<size_t>(env->GetArrayLength(bytes)));
        env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(buffer.size()),
                                reinterpret_cast<jbyte*>(buffer.data()));
        env->DeleteLocalRef(bytes);
        content.assign(buffer.begin(), buffer.end());
        return true;
    }

    test::TempDir assets;
    test::TempDir data;
    // Declared after the directories because it is built from their paths, and so it is also
    // destroyed before them.
    test::Renderer renderer;
};

TEST_F(MyRendererTest, ReadFileServesAssetTreeByNameUnchanged)
{
    // The length is given because the text begins with a zero byte, where a plain C string would
    // end: 3 bytes and the 6 of " plist" make 9.
    const std::string binary("\x00\x01\xff plist", 9);
    assets.write("Data/Common/Settings.plist", binary);
    std::string content;
    ASSERT_TRUE(readFile("Data/Common/Settings.plist", content));
    EXPECT_EQ(content, binary);
}

TEST_F(MyRendererTest, ReadFileGivesNullForMissingOrEscapingNames)
{
    assets.write("Data/a.txt", "a");
    data.write("secret.txt", "s");
    // Climbs out of the asset directory into the data directory beside it: for a data path ending
    // in /d this is "../d/secret.txt".
    const std::string outside = "../" + data.path().substr(data.path().rfind('/') + 1) + "/secret.txt";
    std::string content;
    for (const std::string& name : {std::string("Data/missing.txt"), outside, data.file("secret.txt"),
                                    std::string("Data/../../etc/passwd")})
        EXPECT_FALSE(readFile(name, content)) << name;
}

TEST_F(MyRendererTest, NativeMethodsBindAndRunThroughTheJvm)
{
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeGetPossibleOrientations"), const_cast<char*>("()I"),
         reinterpret_cast<void*>(&Java_com_kelto_lu4m_MyRenderer_nativeGetPossibleOrientations)},
    };
    test::Jvm::registerNatives("com/kelto/lu4m/MyRenderer", natives, 1);
    JNIEnv* env = renderer.env();
    jclass cls = env->GetObjectClass(renderer.object());
    jmethodID method = env->GetMethodID(cls, "nativeGetPossibleOrientations", "()I");
    env->DeleteLocalRef(cls);
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(env->CallIntMethod(renderer.object(), method), 1);
    test::Jvm::checkNoException();
    // The direct call has to agree with the one made through the JVM above.
    EXPECT_EQ(renderer.call(&Java_com_kelto_lu4m_MyRenderer_nativeGetPossibleOrientations), 1);
}

TEST_F(MyRendererTest, UniqueIdIsStableAcrossRenderersOnOneDataDirectory)
{
    auto id = [](const test::Renderer& r)
    {
        auto text = static_cast<jstring>(callObject(r, "getUniqueId", "()Ljava/lang/String;"));
        std::string result = test::Jvm::string(text);
        r.env()->DeleteLocalRef(text);
        return result;
    };
    const std::string first = id(renderer);
    // Made while the first renderer still exists; the data directory is what the two share.
    test::Renderer second(assets.path(), data.path());
    // Two empty ids would be equal as well, so that is ruled out first.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(id(second), first);
}

} // namespace

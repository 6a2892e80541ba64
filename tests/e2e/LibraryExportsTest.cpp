#include "support/Jvm.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace
{

const std::string LIBRARY = std::string(LU4M_LIB_DIR) + "/liblu4m.so";

// The built library loaded into the test's JVM by the host's own loader, so that the host classes'
// native methods resolve by their names in it.
class LibraryExportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env = test::Jvm::env();
        test::Jvm::setSystemProperty("lu4m.libdir", LU4M_LIB_DIR);
        jclass host = env->FindClass("com/kelto/lu4m/desktop/DesktopHost");
        auto failure = static_cast<jstring>(env->CallStaticObjectMethod(
            host, env->GetStaticMethodID(host, "loadLibraries", "()Ljava/lang/String;")));
        ASSERT_TRUE(test::Jvm::checkNoException());
        EXPECT_EQ(test::Jvm::string(failure), "");
        env->DeleteLocalRef(failure);
        env->DeleteLocalRef(host);
    }

    JNIEnv* env = nullptr;
};

TEST_F(LibraryExportsTest, TheWebViewsNativeMethodsResolveInTheLibrary)
{
    jclass wrapperClass = env->FindClass("com/kelto/lu4m/WebViewWrapper");
    jobject wrapper = env->NewObject(wrapperClass, env->GetMethodID(wrapperClass, "<init>", "(IIIIJ)V"), 0, 0, 1, 1,
                                     jlong(0));
    ASSERT_TRUE(test::Jvm::checkNoException());
    jstring url = env->NewStringUTF("http://127.0.0.1/");
    // An unresolved native method throws UnsatisfiedLinkError.
    EXPECT_EQ(env->CallIntMethod(wrapper,
                                 env->GetMethodID(wrapperClass, "linkClickedCallback", "(JLjava/lang/String;)I"),
                                 jlong(0), url),
              -1);
    EXPECT_TRUE(test::Jvm::checkNoException());
    env->CallVoidMethod(wrapper, env->GetMethodID(wrapperClass, "urlLoadedCallback", "(JZLjava/lang/String;)V"),
                        jlong(0), JNI_TRUE, url);
    EXPECT_TRUE(test::Jvm::checkNoException());
    env->CallVoidMethod(wrapper, env->GetMethodID(wrapperClass, "callLuaFunction", "(JLjava/lang/String;)V"),
                        jlong(0), url);
    EXPECT_TRUE(test::Jvm::checkNoException());
    env->DeleteLocalRef(url);
    env->DeleteLocalRef(wrapper);
    env->DeleteLocalRef(wrapperClass);
}

// The ad network's wrapper class is not part of this host; its callback is exported all the same.
TEST_F(LibraryExportsTest, TheAdWrappersCallbackIsExported)
{
    void* const library = dlopen(LIBRARY.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << dlerror();
    using Callback = void (*)(JNIEnv*, jobject, jlong, jboolean);
    const auto callback = reinterpret_cast<Callback>(
        dlsym(library, "Java_com_kelto_burstly_InterstitialAdWrapper_onInterstitialAdRequestCompleted"));
    ASSERT_NE(callback, nullptr);
    callback(env, nullptr, jlong(1), JNI_TRUE);
    dlclose(library);
}

} // namespace

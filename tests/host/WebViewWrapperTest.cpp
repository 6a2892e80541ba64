/*
 * Checks the host's web view wrapper by itself, with recordLoad bound as its native load callback.
 * The fixture makes a wrapper that carries the number 77 as its view, a test has it load a page
 * from a loopback server, and the report lands in s_loads, where waitForLoad looks for it. s_loads
 * is shared by the tests of the process and is not reset, so each test compares the count with the
 * one taken when its fixture was built.
 */
#include "support/Jvm.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace
{

// The page loads the host reported to the library.
struct LoadLog
{
    std::mutex mutex;
    std::condition_variable changed;
    // Grows over the whole run; a test looks at the increase since loadsBefore.
    int count = 0;
    jlong view = 0;
    bool ok = false;
    // The page's title after a successful load, its address after a failed one.
    std::string url;
};

LoadLog s_loads;

void JNICALL recordLoad(JNIEnv* env, jobject, jlong view, jboolean ok, jstring url)
{
    const char* chars = env->GetStringUTFChars(url, nullptr);
    std::lock_guard<std::mutex> lock(s_loads.mutex);
    ++s_loads.count;
    s_loads.view = view;
    s_loads.ok = ok == JNI_TRUE;
    // Copies the text, so the JVM's characters can be released right after.
    s_loads.url = chars != nullptr ? chars : "";
    env->ReleaseStringUTFChars(url, chars);
    s_loads.changed.notify_all();
}

class WebViewWrapperTest : public ::testing::Test
{
protected:
    WebViewWrapperTest() : env(test::Jvm::env())
    {
        const JNINativeMethod natives[] = {{const_cast<char*>("urlLoadedCallback"),
                                            const_cast<char*>("(JZLjava/lang/String;)V"),
                                            reinterpret_cast<void*>(&recordLoad)}};
        // Bound before the wrapper exists, so the callback has an implementation by the time a
        // load ends.
        test::Jvm::registerNatives("com/kelto/lu4m/WebViewWrapper", natives, 1);
        jclass cls = env->FindClass("com/kelto/lu4m/WebViewWrapper");
        jmethodID constructor = env->GetMethodID(cls, "<init>", "(IIIIJ)V");
        // The callback merely stores the view number, so a recognisable value does instead of an
        // address. It has to be a jlong, as variadic arguments are not converted to the signature.
        jobject local = env->NewObject(cls, constructor, 10, 20, 300, 200, static_cast<jlong>(77));
        test::Jvm::checkNoException();
        // The global reference keeps the wrapper usable until the destructor deletes it, so the
        // local one can go at once.
        view = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
        env->DeleteLocalRef(cls);
        std::lock_guard<std::mutex> lock(s_loads.mutex);
        loadsBefore = s_loads.count;
    }

    // Gives up the reference without calling the wrapper's destroy, which a test calls itself if
    // it needs it.
    ~WebViewWrapperTest() override { env->DeleteGlobalRef(view); }

    // Calls a method that takes one string. An object it returns is a local reference for the
    // caller to delete.
    jobject call(const char* name, const char* signature, const std::string& argument)
    {
        jclass cls = env->GetObjectClass(view);
        jmethodID method = env->GetMethodID(cls, name, signature);
        env->DeleteLocalRef(cls);
        jstring text = env->NewStringUTF(argument.c_str());
        jobject result = env->CallObjectMethod(view, method, text);
        test::Jvm::checkNoException();
        env->DeleteLocalRef(text);
        return result;
    }

    void loadUrl(const std::string& url) { call("loadUrl", "(Ljava/lang/String;)V", url); }

    void destroy()
    {
        jclass cls = env->GetObjectClass(view);
        jmethodID method = env->GetMethodID(cls, "destroy", "()V");
        env->DeleteLocalRef(cls);
        env->CallVoidMethod(view, method);
        test::Jvm::checkNoException();
    }

    // Waits (bounded) for one more load report than there were when the view was made.
    bool waitForLoad(int milliseconds)
    {
        std::unique_lock<std::mutex> lock(s_loads.mutex);
        // The predicate also covers a report that came before the wait began.
        return s_loads.changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                        [this] { return s_loads.count > loadsBefore; });
    }

    JNIEnv* env;
    jobject view = nullptr;
    int loadsBefore = 0;
    test::LoopbackHttpServer server;
};

TEST_F(WebViewWrapperTest, ReportsLoadedPageAndAnswersItsTitle)
{
    server.respond({200, "text/html", "<html><head><title>News of the week</title></head><body/></html>", 0});
    const std::string url = server.url("/content/embed/pauseMenu/?d=android");
    loadUrl(url);
    ASSERT_TRUE(waitForLoad(5000));
    {
        std::lock_guard<std::mutex> lock(s_loads.mutex);
        EXPECT_TRUE(s_loads.ok);
        EXPECT_EQ(s_loads.view, 77);
        EXPECT_EQ(s_loads.url, "News of the week") << "the loaded page is reported by its title";
    }
    EXPECT_NE(server.lastRequest().find("GET /content/embed/pauseMenu/?d=android"), std::string::npos);
    auto title = static_cast<jstring>(
        call("executeJavaScript", "(Ljava/lang/String;)Ljava/lang/String;", "document.title"));
    EXPECT_EQ(test::Jvm::string(title), "News of the week");
    env->DeleteLocalRef(title);
}

TEST_F(WebViewWrapperTest, ReportsFailedLoadForErrorStatus)
{
    server.respond({404, "text/html", "missing", 0});
    loadUrl(server.url("/missing"));
    ASSERT_TRUE(waitForLoad(5000));
    std::lock_guard<std::mutex> lock(s_loads.mutex);
    // The server did answer, so it is the status that makes this load a failure.
    EXPECT_FALSE(s_loads.ok);
    EXPECT_EQ(s_loads.url, server.url("/missing")) << "a failed load is reported by its address";
}

TEST_F(WebViewWrapperTest, NeverReportsToADestroyedView)
{
    server.respond({200, "text/html", "<title>late</title>", 300});
    loadUrl(server.url("/slow"));
    // Called right after the load was started, while the answer is still to come.
    destroy();
    // Waits well beyond the 300 given to the response, so a late report would be noticed.
    EXPECT_FALSE(waitForLoad(800));
    // The page was requested all the same: what destroy holds back is the report.
    EXPECT_EQ(server.requestCount(), 1);
}

} // namespace

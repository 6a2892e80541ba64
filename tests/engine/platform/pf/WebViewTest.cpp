/*
 * Checks the web view and its native callbacks against the host's web view class running in the
 * JVM. A page event leaves the host through a native method that carries the view's address, is
 * matched to a living view and goes on to that view's observer. The tests drive this path with
 * real loads from a loopback server and by calling the native methods directly. RecordingObserver
 * keeps what it hears under its mutex, because a load is reported on the fetch thread while the
 * test thread waits. An observer has to outlive the view it is set on, so the tests declare it
 * first.
 */
#include "pf/WebView.h"

#include "JniRecords.h"
#include "lang/Exception.h"
#include "pf/WebViewImpl.h"
#include "pf/WebViewObserver.h"
#include "support/ActivityFixture.h"
#include "support/ErrorMessage.h"
#include "support/HostLog.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebViewNatives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

// What a view's page did, recorded from whichever thread the host reports it on.
struct RecordingObserver : pf::WebViewObserver
{
    struct Load
    {
        bool ok;
        std::string text;
        pf::WebView* view;
        // The thread the report came on, so that a test can tell the fetch thread from its own.
        std::thread::id thread;
    };

    void onUrlLoadCompleted(bool ok, const lang::String& url, pf::WebView* view) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        loads.push_back({ok, url.c_str(), view, std::this_thread::get_id()});
        // Wakes waitForLoad now, although this callback may linger. The wait below releases the
        // mutex, so the test thread can go on while the report is still in flight.
        changed.notify_all();
        // A slow observer shows whether the view's destruction waits for it.
        changed.wait_for(lock, std::chrono::milliseconds(holdMilliseconds));
        // Set after the hold, so a test that reads true knows that the callback got past its wait.
        left = true;
    }
    int onLinkClicked(const lang::String& url, pf::WebView*) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        links.push_back(url.c_str());
        // 2 differs from the 1 of a view without an observer and from the -1 for an unknown
        // address, so the answer tells which path was taken.
        return 2;
    }
    void callLuaFunction(const lang::String& call) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(call.c_str());
    }

    // Waits (bounded) for a page load.
    bool waitForLoad()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate also covers a load recorded before the wait began. The result is false
        // after 5 s without one.
        return changed.wait_for(lock, std::chrono::seconds(5), [this] { return !loads.empty(); });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Load> loads;
    Lines links;
    Lines calls;
    // How long onUrlLoadCompleted lingers after recording; with 0 it returns at once.
    int holdMilliseconds = 0;
    bool left = false;
};

int64_t addressOf(const pf::WebViewImpl* view)
{
    // Goes through intptr_t because a pointer may be narrower than the 64-bit number the host
    // carries.
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(view));
}

// The host's web view class bound to the library's callbacks, as loading the library binds it.
class WebViewTest : public test::ActivityFixture
{
protected:
    void SetUp() override
    {
        test::ActivityFixture::SetUp();
        test::bindWebViewNatives();
    }

    // A host wrapper of the test's own, to report page events with any address.
    jobject newWrapper(int64_t address)
    {
        JNIEnv* env = renderer.env();
        jclass wrapperClass = env->FindClass("com/kelto/lu4m/WebViewWrapper");
        // The arguments after the method ID are variadic, so nothing converts them to the Java
        // signature: the address has to be a jlong to match the J.
        jobject wrapper = env->NewObject(wrapperClass, env->GetMethodID(wrapperClass, "<init>", "(IIIIJ)V"),
                                         0, 0, 1, 1, static_cast<jlong>(address));
        env->DeleteLocalRef(wrapperClass);
        test::Jvm::checkNoException();
        // A local reference, which the caller has to delete.
        return wrapper;
    }

    // Calls one of the wrapper's native methods as the host does.
    jint report(const char* method, int64_t address, const char* text)
    {
        JNIEnv* env = renderer.env();
        jobject wrapper = newWrapper(address);
        jclass wrapperClass = env->GetObjectClass(wrapper);
        jstring javaText = env->NewStringUTF(text);
        jint answer = 0;
        // The three callbacks have different signatures, so each branch looks up its own. Just
        // linkClickedCallback has a result; for the other two the answer stays 0.
        if (std::string(method) == "linkClickedCallback")
            answer =
                env->CallIntMethod(wrapper, env->GetMethodID(wrapperClass, method, "(JLjava/lang/String;)I"),
                                   static_cast<jlong>(address), javaText);
        else if (std::string(method) == "urlLoadedCallback")
            env->CallVoidMethod(wrapper, env->GetMethodID(wrapperClass, method, "(JZLjava/lang/String;)V"),
                                static_cast<jlong>(address), JNI_TRUE, javaText);
        else
            env->CallVoidMethod(wrapper, env->GetMethodID(wrapperClass, method, "(JLjava/lang/String;)V"),
                                static_cast<jlong>(address), javaText);
        test::Jvm::checkNoException();
        env->DeleteLocalRef(javaText);
        env->DeleteLocalRef(wrapperClass);
        env->DeleteLocalRef(wrapper);
        return answer;
    }

    // A fixture member, so it outlives the views that the test bodies create.
    test::LoopbackHttpServer server;
};

TEST_F(WebViewTest, TheHostsViewLivesAsLongAsTheWebView)
{
    EXPECT_TRUE(pf::WebView::isWebViewSupported());
    {
        // The inner scope destroys the view before the log is read, which is why the destroy entry
        // can be expected at the end.
        pf::WebView view(10, 20, 300, 200);
        view.show();
        view.hide();
        // Has no entry in the expected log, which goes straight from hide to
        // asyncExecuteJavaScript.
        view.loadLocalUrl("news.html");
        view.asyncExecuteJavaScript("start()");
        view.reload();
    }
    EXPECT_EQ(test::hostLog(), (Lines{"WebViewWrapper.<init> 10 20 300 200", "WebViewWrapper.show",
                                      "WebViewWrapper.hide", "WebViewWrapper.asyncExecuteJavaScript start()",
                                      "WebViewWrapper.reload", "WebViewWrapper.destroy"}));
}

TEST_F(WebViewTest, AViewTheHostCannotMakeIsAnError)
{
    // Without a JNI environment the constructor cannot make its host object and has to throw.
    s_env = nullptr;
    EXPECT_EQ(test::errorOf<lang::Exception>([] { pf::WebView(0, 0, 10, 10); }),
              "Failed to create com.kelto.lu4m.WebViewWrapper object");
}

TEST_F(WebViewTest, ALoadedPageIsReportedWithItsTitleOnTheFetchThread)
{
    server.respond({200, "text/html", "<html><head><title>lu4m news marker</title></head></html>", 0});
    const std::string url = server.url("/content/embed/pauseMenu/?d=android&i=ab");
    RecordingObserver observer;
    pf::WebView view(0, 0, 320, 240);
    view.setObserver(&observer);
    view.loadUrl(url.c_str());
    ASSERT_TRUE(observer.waitForLoad());
    {
        std::lock_guard<std::mutex> lock(observer.mutex);
        ASSERT_EQ(observer.loads.size(), 1u);
        EXPECT_TRUE(observer.loads[0].ok);
        EXPECT_EQ(observer.loads[0].text, "lu4m news marker");
        EXPECT_EQ(observer.loads[0].view, &view);
        EXPECT_NE(observer.loads[0].thread, std::this_thread::get_id());
    }
    EXPECT_STREQ(view.executeJavaScript("document.title").c_str(), "lu4m news marker");
    // An expression other than document.title is expected to give an empty string, not its value.
    EXPECT_STREQ(view.executeJavaScript("1 + 1").c_str(), "");
    EXPECT_NE(server.lastRequest().find("GET /content/embed/pauseMenu/?d=android&i=ab"), std::string::npos);
    EXPECT_EQ(test::hostLog("WebViewWrapper.loadUrl"), Lines{"WebViewWrapper.loadUrl " + url});
}

TEST_F(WebViewTest, ANullObserverKeepsTheCurrentOne)
{
    RecordingObserver observer;
    pf::WebView view(0, 0, 1, 1);
    EXPECT_EQ(view.getObserver(), nullptr);
    view.setObserver(&observer);
    // Null does not detach an observer: the one set before stays, and so does its link back to the
    // view.
    view.setObserver(nullptr);
    EXPECT_EQ(view.getObserver(), &observer);
    EXPECT_EQ(observer.webView(), &view);
}

// Only the address of a view that exists reaches an observer; any other is never read (sanitizer build).
TEST_F(WebViewTest, PageEventsReachOnlyAViewThatExists)
{
    RecordingObserver observer;
    lang::Ptr<pf::WebViewImpl> view = new pf::WebViewImpl(0, 0, 1, 1);
    // Kept as a number so that it can still be reported once the view is gone.
    const int64_t live = addressOf(view.ptr());
    EXPECT_EQ(report("linkClickedCallback", live, "http://127.0.0.1/a"), 1) << "no observer";
    view->setObserver(&observer);
    EXPECT_EQ(report("linkClickedCallback", live, "http://127.0.0.1/b"), 2) << "the observer's answer";
    report("callLuaFunction", live, "share()");
    report("urlLoadedCallback", live, "title");
    EXPECT_EQ(report("linkClickedCallback", 0, "http://127.0.0.1/c"), -1);
    report("callLuaFunction", 0, "ignored()");
    report("urlLoadedCallback", 0, "ignored");
    const lang::Ptr<pf::WebViewImpl> other = new pf::WebViewImpl(0, 0, 1, 1);
    // An address 8 bytes into a living view: close to a valid one, but not the start of a view, so
    // it has to be refused too.
    const int64_t neverMade = addressOf(other.ptr()) + 8;
    EXPECT_EQ(report("linkClickedCallback", neverMade, "http://127.0.0.1/d"), -1);
    report("callLuaFunction", neverMade, "ignored()");
    // Drops the reference, which destroys the view. From here on live is an address that belongs
    // to no view.
    view = nullptr;
    EXPECT_EQ(report("linkClickedCallback", live, "http://127.0.0.1/e"), -1) << "destroyed";
    report("callLuaFunction", live, "ignored()");
    report("urlLoadedCallback", live, "ignored");
    std::lock_guard<std::mutex> lock(observer.mutex);
    // Of the twelve reports, three reached the observer: those made with the live address while it
    // was set.
    EXPECT_EQ(observer.links, Lines{"http://127.0.0.1/b"});
    EXPECT_EQ(observer.calls, Lines{"share()"});
    ASSERT_EQ(observer.loads.size(), 1u);
    EXPECT_EQ(observer.loads[0].text, "title");
}

// The host's destroy waits for a report it is making, so the observer may go right after the view.
TEST_F(WebViewTest, DestructionWaitsForAReportInFlight)
{
    server.respond({200, "text/html", "<title>t</title>", 0});
    RecordingObserver observer;
    observer.holdMilliseconds = 300;
    auto* view = new pf::WebView(0, 0, 1, 1);
    view->setObserver(&observer);
    view->loadUrl(server.url("/").c_str());
    // Returns as soon as the load is recorded, while the callback is still in its 300 ms hold.
    ASSERT_TRUE(observer.waitForLoad());
    // Has to block until the callback has returned; otherwise left would still be false below.
    delete view;
    std::lock_guard<std::mutex> lock(observer.mutex);
    EXPECT_TRUE(observer.left);
}

TEST_F(WebViewTest, LeavesNoLocalReferenceBehind)
{
    // The rounds expect nothing themselves. They repeat creation, calls and destruction, so that
    // one reference leaked per round would add up to 40.
    for (int i = 0; i < 40; ++i)
    {
        pf::WebView view(0, 0, 1, 1);
        view.show();
        view.executeJavaScript("document.title");
        view.asyncExecuteJavaScript("x()");
    }
}

} // namespace

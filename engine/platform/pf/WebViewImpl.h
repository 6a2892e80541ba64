#pragma once

#include "jni/JavaObject.h"
#include "lang/Object.h"
#include "lang/String.h"

#include <cstdint>

namespace pf
{

class WebViewObserver;

// A web view through the host's com.kelto.lu4m.WebViewWrapper, which is given this object's address and
// hands it back with every page event. The host may report from any thread and with any address: only
// the address of a view that exists reaches an observer.
class WebViewImpl : public lang::Object
{
public:
    // Throws lang::Exception "Failed to create com.kelto.lu4m.WebViewWrapper object" when the host's
    // wrapper cannot be made.
    WebViewImpl(int x, int y, int width, int height);
    // Page events stop before the host's view is destroyed.
    ~WebViewImpl() override;

    void loadUrl(const lang::String& url);
    void reload();
    void show();
    void hide();
    lang::String executeJavaScript(const lang::String& script);
    void asyncExecuteJavaScript(const lang::String& script);
    void setObserver(WebViewObserver* observer);
    WebViewObserver* getObserver() const;

    // The host's page events, on whatever thread it reports them. An address of no existing view is
    // ignored; a link click then answers -1, and with no observer 1.
    static void urlLoaded(int64_t address, bool ok, const lang::String& url);
    static int linkClicked(int64_t address, const lang::String& url);
    static void callLuaFunction(int64_t address, const lang::String& call);

private:
    // The observer of the view at the address; false when no view is there.
    static bool observerAt(int64_t address, WebViewObserver*& observer);

    WebViewObserver* m_observer;
    jni::JavaObject m_wrapper;
};

} // namespace pf

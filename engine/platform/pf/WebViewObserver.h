#pragma once

#include "lang/String.h"

namespace pf
{

class WebView;

// The receiver of a web view's page loads, link clicks and script calls. They arrive on whatever
// thread the host reports them from, so an observer guards what it shares with the render thread.
class WebViewObserver
{
public:
    WebViewObserver() : m_webView(nullptr) {}
    virtual ~WebViewObserver() {}

    virtual void onUrlLoadCompleted(bool ok, const lang::String& url, WebView* view) = 0;
    // The answer is the host's to interpret.
    virtual int onLinkClicked(const lang::String& url, WebView* view) = 0;
    virtual void callLuaFunction(const lang::String& call) = 0;

    // The view this observes; null until a view takes it.
    WebView* webView() const { return m_webView; }

private:
    friend class WebView;

    WebView* m_webView;
};

} // namespace pf

#pragma once

#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace pf
{

class WebViewImpl;
class WebViewObserver;

// A web page in a native view that the host lays over the game at a rectangle of its own pixels. Made,
// used and destroyed on the render thread; what the page does arrives at the observer.
class WebView : public lang::Object
{
public:
    // Throws lang::Exception when the host cannot make the view.
    WebView(int x, int y, int width, int height);
    ~WebView() override;

    void loadUrl(const lang::String& url);
    // Pages inside the application are not shown on this platform.
    void loadLocalUrl(const lang::String& path);
    void reload();
    void show();
    void hide();
    // The script's answer as text; empty when it gives none.
    lang::String executeJavaScript(const lang::String& script);
    void asyncExecuteJavaScript(const lang::String& script);

    // Null keeps the current observer; any other observer is told it observes this view.
    void setObserver(WebViewObserver* observer);
    WebViewObserver* getObserver() const;

    static bool isWebViewSupported();

private:
    lang::Ptr<WebViewImpl> m_impl;
};

} // namespace pf

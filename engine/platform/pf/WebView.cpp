/*
 * A thin front for WebViewImpl, which holds the Java view and receives its page events;
 * loadLocalUrl() does nothing.
 */
#include "pf/WebView.h"

#include "pf/WebViewImpl.h"
#include "pf/WebViewObserver.h"

namespace pf
{

WebView::WebView(int x, int y, int width, int height) : m_impl(new WebViewImpl(x, y, width, height)) {}

WebView::~WebView() = default;

void WebView::loadUrl(const lang::String& url)
{
    m_impl->loadUrl(url);
}

void WebView::loadLocalUrl(const lang::String&) {}

void WebView::reload()
{
    m_impl->reload();
}

void WebView::show()
{
    m_impl->show();
}

void WebView::hide()
{
    m_impl->hide();
}

lang::String WebView::executeJavaScript(const lang::String& script)
{
    return m_impl->executeJavaScript(script);
}

void WebView::asyncExecuteJavaScript(const lang::String& script)
{
    m_impl->asyncExecuteJavaScript(script);
}

void WebView::setObserver(WebViewObserver* observer)
{
    if (!observer)
    {
        return;
    }
    // The back pointer is set before the observer becomes reachable: a page event may come from
    // another thread at once and pass webView() along, which in the other order could still be
    // null.
    observer->m_webView = this;
    m_impl->setObserver(observer);
}

WebViewObserver* WebView::getObserver() const
{
    return m_impl->getObserver();
}

bool WebView::isWebViewSupported()
{
    return true;
}

} // namespace pf

/*
 * Drives a Java web view and routes its page events back to observers. The constructor gives the
 * Java object this view's address and then lists it in liveViews(); the static event handlers pass
 * the address they receive to observerAt(), which succeeds only for a listed view. The destructor
 * unlists the address before it has Java destroy the view. One mutex guards both the list and each
 * view's m_observer.
 */
#include "pf/WebViewImpl.h"

#include "lang/Array.h"
#include "lang/Exception.h"
#include "lang/Mutex.h"
#include "lang/ScopedLock.h"
#include "pf/WebViewObserver.h"

namespace pf
{

namespace
{

const char* const WRAPPER_CLASS = "com/kelto/lu4m/WebViewWrapper";

int64_t addressOf(const WebViewImpl* view)
{
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(view));
}

// The views that exist, by address, and their observers: the host's page events come from other
// threads. Nobody calls into Java while holding the lock.
lang::Mutex& liveLock()
{
    static lang::Mutex lock;
    return lock;
}

lang::Array<int64_t>& liveViews()
{
    static lang::Array<int64_t> views;
    return views;
}

} // namespace

WebViewImpl::WebViewImpl(int x, int y, int width, int height)
    : m_observer(nullptr), m_wrapper(WRAPPER_CLASS, "(IIIIJ)V", {x, y, width, height, jlong(addressOf(this))})
{
    // Throwing here leaves no entry to undo: the address is not listed yet, and the destructor
    // does not run when the constructor throws.
    if (m_wrapper.isNull())
    {
        lang::throwError(
            lang::Exception(lang::Format("Failed to create com.kelto.lu4m.WebViewWrapper object")));
    }
    const lang::ScopedLock lock(liveLock());
    liveViews().add(addressOf(this));
}

WebViewImpl::~WebViewImpl()
{
    {
        // The inner block releases the lock before destroy is called: destroy waits for a running
        // event, which may itself need the lock in observerAt(), so holding it could deadlock.
        const lang::ScopedLock lock(liveLock());
        lang::Array<int64_t>& views = liveViews();
        const int index = views.indexOf(addressOf(this));
        if (index >= 0)
        {
            views.remove(index);
        }
    }
    // The host's destroy waits for an event it is reporting, and none reaches this view afterwards.
    m_wrapper.callVoidMethod("destroy", "()V");
}

void WebViewImpl::loadUrl(const lang::String& url)
{
    m_wrapper.callVoidMethod("loadUrl", "(Ljava/lang/String;)V", {url});
}

void WebViewImpl::reload()
{
    m_wrapper.callVoidMethod("reload", "()V");
}

void WebViewImpl::show()
{
    m_wrapper.callVoidMethod("show", "()V");
}

void WebViewImpl::hide()
{
    m_wrapper.callVoidMethod("hide", "()V");
}

lang::String WebViewImpl::executeJavaScript(const lang::String& script)
{
    return m_wrapper.callObjectMethod("executeJavaScript", "(Ljava/lang/String;)Ljava/lang/String;", {script})
        .text();
}

void WebViewImpl::asyncExecuteJavaScript(const lang::String& script)
{
    m_wrapper.callVoidMethod("asyncExecuteJavaScript", "(Ljava/lang/String;)V", {script});
}

void WebViewImpl::setObserver(WebViewObserver* observer)
{
    const lang::ScopedLock lock(liveLock());
    m_observer = observer;
}

WebViewObserver* WebViewImpl::getObserver() const
{
    const lang::ScopedLock lock(liveLock());
    return m_observer;
}

void WebViewImpl::urlLoaded(int64_t address, bool ok, const lang::String& url)
{
    WebViewObserver* observer = nullptr;
    // The lock is already released here, so the callback may call setObserver() or getObserver()
    // without blocking on it.
    if (observerAt(address, observer) && observer)
    {
        observer->onUrlLoadCompleted(ok, url, observer->webView());
    }
}

int WebViewImpl::linkClicked(int64_t address, const lang::String& url)
{
    WebViewObserver* observer = nullptr;
    if (!observerAt(address, observer))
    {
        return -1;
    }
    return observer ? observer->onLinkClicked(url, observer->webView()) : 1;
}

void WebViewImpl::callLuaFunction(int64_t address, const lang::String& call)
{
    WebViewObserver* observer = nullptr;
    if (observerAt(address, observer) && observer)
    {
        observer->callLuaFunction(call);
    }
}

bool WebViewImpl::observerAt(int64_t address, WebViewObserver*& observer)
{
    const lang::ScopedLock lock(liveLock());
    // The address is first looked up as a plain number; it is dereferenced only when listed, under
    // the lock the destructor needs to unlist it.
    if (address == 0 || liveViews().indexOf(address) < 0)
    {
        return false;
    }
    observer = reinterpret_cast<const WebViewImpl*>(static_cast<intptr_t>(address))->m_observer;
    return true;
}

} // namespace pf

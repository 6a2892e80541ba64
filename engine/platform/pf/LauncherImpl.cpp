/*
 * Requests go to Java methods of the host's activity, and only openEmail and openSMS report a
 * result to the delegate, through report(). The return value is a separate signal: openURL and
 * openEmail return true even when the Java call did not go through, while open, openProgram and
 * openSMS refuse every request.
 */
#include "pf/LauncherImpl.h"

#include "jni/JavaObject.h"
#include "lang/Debug.h"

namespace pf
{

LauncherImpl::LauncherImpl() : m_delegate(nullptr) {}

bool LauncherImpl::open(const lang::String&)
{
    return false;
}

bool LauncherImpl::openProgram(const lang::String&)
{
    return false;
}

bool LauncherImpl::openSMS(const lang::String&, const lang::String&, const lang::String&, const lang::String&)
{
    report(LauncherDelegate::RESULT_FAILED);
    return false;
}

void LauncherImpl::setDelegate(LauncherDelegate* delegate)
{
    // The pointer is kept raw and report() calls through it, so a delegate that goes away first
    // must be replaced or cleared with null.
    m_delegate = delegate;
}

bool LauncherImpl::canOpenEmail() const
{
    lang::Debug::printf("J: canOpenEmail\n");
    const bool supported = jni::JavaObject::activity().callBooleanMethod("canOpenEmail", "()Z");
    lang::Debug::printf("J: %s\n", supported ? "Email supported" : "No email support");
    return supported;
}

bool LauncherImpl::canOpenProgram(const lang::String& name) const
{
    return jni::JavaObject::activity().callBooleanMethod("canOpenProgram", "(Ljava/lang/String;)Z", {name});
}

bool LauncherImpl::openURL(const lang::String& url)
{
    jni::JavaObject::activity().callVoidMethod("openURL", "(Ljava/lang/String;)V", {url});
    return true;
}

bool LauncherImpl::openEmail(const lang::String& recipient, const lang::String& subject,
                             const lang::String& body)
{
    lang::Debug::printf("J: openEmail\n");
    // A void Java method gives no answer of its own, so the flag tells only whether the call went
    // through.
    const bool opened = jni::JavaObject::activity().callVoidMethod(
        "openEmail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", {recipient, subject, body});
    lang::Debug::printf("J: %s\n", opened ? "Done" : "Failed");
    report(opened ? LauncherDelegate::RESULT_LAUNCHED : LauncherDelegate::RESULT_FAILED);
    return true;
}

void LauncherImpl::report(LauncherDelegate::ResultValue result)
{
    if (m_delegate)
    {
        m_delegate->LauncherCompleted(result);
    }
}

} // namespace pf

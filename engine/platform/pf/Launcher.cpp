/*
 * Forwards launch requests to an owned LauncherImpl, which also receives the delegate. Each
 * launcher has its own implementation object, so a delegate set on one is unknown to another.
 */
#include "pf/Launcher.h"

#include "pf/LauncherImpl.h"

namespace pf
{

Launcher::Launcher() : m_impl(new LauncherImpl) {}

Launcher::~Launcher() = default;

bool Launcher::open(const lang::String& path)
{
    return m_impl->open(path);
}

bool Launcher::openProgram(const lang::String& name)
{
    return m_impl->openProgram(name);
}

bool Launcher::openSMS(const lang::String& recipient, const lang::String& subject, const lang::String& body,
                       const lang::String& attachment)
{
    return m_impl->openSMS(recipient, subject, body, attachment);
}

// Call this before openSMS or openEmail on the same launcher: the outcome is reported during the
// request, so a delegate set afterwards misses it.
void Launcher::setDelegate(LauncherDelegate* delegate)
{
    m_impl->setDelegate(delegate);
}

bool Launcher::canOpenEmail() const
{
    return m_impl->canOpenEmail();
}

bool Launcher::canOpenProgram(const lang::String& name) const
{
    return m_impl->canOpenProgram(name);
}

bool Launcher::openURL(const lang::String& url)
{
    return m_impl->openURL(url);
}

bool Launcher::openEmail(const lang::String& recipient, const lang::String& subject, const lang::String& body)
{
    return m_impl->openEmail(recipient, subject, body);
}

} // namespace pf

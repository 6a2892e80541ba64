#pragma once

#include "lang/Object.h"
#include "lang/String.h"
#include "pf/LauncherDelegate.h"

namespace pf
{

// The launcher through the host's activity methods. A call whose method the host lacks is dropped:
// queries answer false, and an e-mail counts as failed.
class LauncherImpl : public lang::Object
{
public:
    LauncherImpl();

    bool open(const lang::String& path);
    bool openProgram(const lang::String& name);
    bool openSMS(const lang::String& recipient, const lang::String& subject, const lang::String& body,
                 const lang::String& attachment);
    void setDelegate(LauncherDelegate* delegate);
    bool canOpenEmail() const;
    bool canOpenProgram(const lang::String& name) const;
    bool openURL(const lang::String& url);
    bool openEmail(const lang::String& recipient, const lang::String& subject, const lang::String& body);

private:
    void report(LauncherDelegate::ResultValue result);

    LauncherDelegate* m_delegate;
};

} // namespace pf

#pragma once

#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"

namespace pf
{

class LauncherDelegate;
class LauncherImpl;

// Hands web addresses and e-mails to the host's applications. Only the render thread uses it; a
// launcher may be made for one call and dropped right after it.
class Launcher : public lang::Object
{
public:
    Launcher();
    ~Launcher() override;

    // Files and programs cannot be opened on this platform: false.
    bool open(const lang::String& path);
    bool openProgram(const lang::String& name);
    // Nor can a text message be sent: the delegate is told RESULT_FAILED, and the answer is false.
    bool openSMS(const lang::String& recipient, const lang::String& subject, const lang::String& body,
                 const lang::String& attachment);
    // Null clears the delegate.
    void setDelegate(LauncherDelegate* delegate);

    bool canOpenEmail() const;
    bool canOpenProgram(const lang::String& name) const;
    // Always true: the host is asked to open the address, and nothing comes back.
    bool openURL(const lang::String& url);
    // Asks the host to compose the e-mail; the delegate learns RESULT_LAUNCHED, or RESULT_FAILED when the
    // host failed. Always true.
    bool openEmail(const lang::String& recipient, const lang::String& subject, const lang::String& body);

private:
    lang::Ptr<LauncherImpl> m_impl;
};

} // namespace pf

#pragma once

#include "gr/Context.h"
#include "lang/Array.h"
#include "lang/String.h"

namespace framework
{

// What the application may ask of the operating system it runs on; one implementation per platform.
class OSInterface
{
public:
    virtual ~OSInterface();

    virtual void loadShaders(const lang::String& path, bool reload) = 0;
    // The base path of the read-only asset tree.
    virtual lang::String getDefaultDataPath() = 0;
    virtual void setResolution(int width, int height) = 0;
    virtual void setOrientation(gr::Context::OrientationType orientation) = 0;
    virtual void allowSleep(bool allowed) = 0;
    // Whether the device is set to make no sound.
    virtual bool isSilentProfile() = 0;
    virtual void startUpdate() = 0;
    virtual void stopUpdate() = 0;
    virtual void setFullscreen(bool fullscreen) = 0;
    virtual bool isFullscreen() const = 0;
    virtual bool captureMouse(bool capture) = 0;
    virtual bool isMouseCaptured() const = 0;
    virtual bool setMousePosition(int x, int y) = 0;
    virtual void setCursor(const lang::String& name) = 0;

    // The arguments the program was started with; a host that starts it with none leaves them empty.
    const lang::Array<lang::String>& arguments() const { return m_arguments; }

protected:
    OSInterface() = default;

private:
    lang::Array<lang::String> m_arguments;
};

} // namespace framework

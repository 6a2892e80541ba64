#pragma once

#include "framework/OSInterface.h"

namespace framework
{

// The operating-system interface of the phone host: the host owns the window, the surface and the
// pointer, so most requests have nothing to do; the sound profile is the host's to tell.
class AndroidOSInterface : public OSInterface
{
public:
    void loadShaders(const lang::String& path, bool reload) override;
    // Empty: assets are named relative to the host's asset tree.
    lang::String getDefaultDataPath() override;
    void setResolution(int width, int height) override;
    void setOrientation(gr::Context::OrientationType orientation) override;
    void allowSleep(bool allowed) override;
    // Asks the host's renderer of the current call; false when it cannot be asked.
    bool isSilentProfile() override;
    void startUpdate() override;
    void stopUpdate() override;
    void setFullscreen(bool fullscreen) override;
    // Always: the host's surface fills the screen.
    bool isFullscreen() const override;
    // Reports success whatever is asked: a touch screen has no pointer to hold.
    bool captureMouse(bool capture) override;
    bool isMouseCaptured() const override;
    // Nothing moves a finger.
    bool setMousePosition(int x, int y) override;
    void setCursor(const lang::String& name) override;
};

} // namespace framework

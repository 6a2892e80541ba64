/*
 * Answers the engine's operating-system requests on Android with constants or empty bodies, since
 * it keeps no state between calls. Only the silent-profile query leaves this class, through a call
 * on the host's activity object.
 */
#include "framework/AndroidOSInterface.h"

#include "jni/JavaObject.h"

namespace framework
{

void AndroidOSInterface::loadShaders(const lang::String&, bool) {}

lang::String AndroidOSInterface::getDefaultDataPath()
{
    return lang::String();
}

void AndroidOSInterface::setResolution(int, int) {}

void AndroidOSInterface::setOrientation(gr::Context::OrientationType) {}

void AndroidOSInterface::allowSleep(bool) {}

// The signature "()Z" names a Java method that takes no arguments and returns a boolean.
bool AndroidOSInterface::isSilentProfile()
{
    return jni::JavaObject::activity().callBooleanMethod("isSilentProfile", "()Z");
}

void AndroidOSInterface::startUpdate() {}

void AndroidOSInterface::stopUpdate() {}

void AndroidOSInterface::setFullscreen(bool) {}

bool AndroidOSInterface::isFullscreen() const
{
    return true;
}

bool AndroidOSInterface::captureMouse(bool)
{
    return true;
}

// Stays false even after captureMouse has returned true.
bool AndroidOSInterface::isMouseCaptured() const
{
    return false;
}

bool AndroidOSInterface::setMousePosition(int, int)
{
    return false;
}

void AndroidOSInterface::setCursor(const lang::String&) {}

} // namespace framework

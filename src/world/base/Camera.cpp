/*
 * Starts the camera at the middle of the 1024 x 638 space.
 */
#include "world/base/Camera.h"

namespace zq
{

Camera::Camera(int32_t width)
    : nativeScreenWidth(width), reserved(0), center{512.0f, 319.0f}, zoom(1.0f), edgeTimer(0.0f), corner(0)
{
}

} // namespace zq

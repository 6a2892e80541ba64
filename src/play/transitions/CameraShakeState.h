#pragma once

#include "world/base/math/Vec2.h"

namespace zq
{

// A shake of the camera; nothing starts one.
struct CameraShakeState
{
    // Seconds.
    float timeLeft;
    float amplitude;
    Vec2 offset;
};

} // namespace zq

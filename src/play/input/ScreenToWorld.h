#pragma once

#include "world/base/math/Vec2.h"
#include "world/items/WorldState.h"

namespace zq
{

// The world position in metres of a native screen pixel (y upwards), through the world's camera.
Vec2 screenToWorld(const WorldState& world, const Vec2& pixel);
// The native screen pixel (y upwards) of a world position, through the world's camera: the inverse of
// screenToWorld.
Vec2 worldToScreen(const WorldState& world, const Vec2& position);
// A distance in native screen pixels as metres: 3.41 m across the screen width, whatever the camera.
Vec2 pixelSizeToWorld(const Vec2& pixels);

} // namespace zq

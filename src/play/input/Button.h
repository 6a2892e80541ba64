#pragma once

#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// A push button of the level screen, hit-tested in native screen pixels with y upwards. The touch
// handlers name a button by its index in its array.
struct Button
{
    static constexpr int ControllerButtonCount = 11;

    uint8_t enabled;
    uint8_t visible;
    // A third gate beside enabled and visible.
    uint8_t active;
    // A touch holds the button down.
    uint8_t pressed;
    // Seconds since pressed last changed.
    float animationTime;
    // The press animation runs only for animated buttons.
    uint8_t animated;
    // Given at construction; nothing reads them.
    int32_t firstValue;
    int32_t secondValue;
    // The centre.
    Vec2 position;
    Vec2 offset;
    int32_t width;
    int32_t height;
    // Written by the press animation.
    float scale;
    // A new touch is taken only above 0.5.
    float alpha;
    // Sound ids; 0 none.
    int32_t pressSound;
    int32_t releaseSound;

    // Disabled and hidden.
    Button();
    // Shown when enabled, 10 pixels square, opaque.
    Button(bool enabled, int firstValue, int secondValue);
    Button(bool enabled, int firstValue, Vec2 position, int width, int height, int secondValue, float alpha);
};

} // namespace zq

#pragma once

#include <cstdint>

namespace zq
{

// A value eased from one number to another over a duration: transitions, buttons and the boxing
// glove's spring.
struct CubicInterpolator
{
    uint8_t running;
    float from;
    float to;
    float duration;
    float elapsed;
    float current;

    // Idle, at 0, with a duration of 1.
    CubicInterpolator();

    // A duration too short to ease jumps straight to the target and stays idle.
    void Start(float from, float to, float duration);
    // The current value, or the target while idle. The target is reached in the step that crosses the
    // duration; the interpolator turns idle one step later.
    float Update(float dt);
};

} // namespace zq

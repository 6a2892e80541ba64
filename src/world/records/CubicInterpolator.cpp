/*
 * Eases a value by elapsed time: Start sets the range and Update, called once per step, advances
 * it.
 */
#include "world/records/CubicInterpolator.h"

#include "world/base/math/GameMath.h"

#include <algorithm>

namespace zq
{

CubicInterpolator::CubicInterpolator()
    : running(0), from(0.0f), to(0.0f), duration(1.0f), elapsed(0.0f), current(0.0f)
{
}

void CubicInterpolator::Start(float startValue, float targetValue, float length)
{
    from = startValue;
    to = targetValue;
    duration = length;
    elapsed = 0.0f;
    // Also keeps Update from dividing by a zero duration.
    running = length > Epsilon ? 1 : 0;
    current = running != 0 ? startValue : targetValue;
}

float CubicInterpolator::Update(float dt)
{
    if (running == 0)
    {
        return to;
    }
    // Tested before advancing, so the step that reaches the target still counts as running.
    if (elapsed / duration >= 1.0f)
    {
        running = 0;
        current = to;
        return to;
    }
    elapsed += dt;
    current = CubicInterp(from, to, std::min(elapsed / duration, 1.0f));
    return current;
}

} // namespace zq

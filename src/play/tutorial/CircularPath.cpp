/*
 * Computes points on an arc from the time since its start.
 */
#include "play/tutorial/CircularPath.h"

#include <cmath>

namespace zq
{

CircularPath::CircularPath(float duration, const Vec2& centre, float radius, float startAngle, float sweep)
    : m_startAngle(startAngle), m_radius(radius), m_centre(centre), m_sweep(sweep), m_duration(duration)
{
}

Vec2 CircularPath::path(float t) const
{
    // A negative sweep runs clockwise with y upwards. The duration is a divisor and must not be
    // zero.
    const float angle = m_startAngle + m_sweep * t / m_duration;
    return {m_centre.x + m_radius * std::cos(angle), m_centre.y + m_radius * std::sin(angle)};
}

float CircularPath::getDuration() const
{
    return m_duration;
}

} // namespace zq

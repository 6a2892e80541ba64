/*
 * Interpolates between two points over a time derived from their distance and the speed.
 */
#include "play/tutorial/LinearPath.h"

namespace zq
{

LinearPath::LinearPath(float speed, const Vec2& from, const Vec2& to) : m_from(from), m_to(to), m_speed(speed)
{
}

Vec2 LinearPath::path(float t) const
{
    const float duration = getDuration();
    // Avoids dividing by zero; written as a negation, it also catches NaN.
    if (!(duration > 0.0f))
    {
        return m_to;
    }
    const float f = t / duration;
    return {m_from.x + (m_to.x - m_from.x) * f, m_from.y + (m_to.y - m_from.y) * f};
}

float LinearPath::getDuration() const
{
    return Length({m_to.x - m_from.x, m_to.y - m_from.y}) / m_speed;
}

} // namespace zq

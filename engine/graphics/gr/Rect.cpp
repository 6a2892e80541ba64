/*
 * Implements rectangle comparison, intersection, union, edge trimming and the overlap test on four
 * integer edges. No result is normalised, so a caller that needs a real area checks for inversion
 * or asks isOverlapping first.
 */
#include "gr/Rect.h"

#include <algorithm>

namespace gr
{

bool Rect::operator==(const Rect& other) const
{
    return m_left == other.m_left && m_top == other.m_top && m_right == other.m_right &&
           m_bottom == other.m_bottom;
}

Rect Rect::operator&(const Rect& other) const
{
    return Rect(std::max(m_left, other.m_left), std::max(m_top, other.m_top),
                std::min(m_right, other.m_right), std::min(m_bottom, other.m_bottom));
}

Rect& Rect::operator&=(const Rect& other)
{
    return *this = *this & other;
}

Rect Rect::operator|(const Rect& other) const
{
    return Rect(std::min(m_left, other.m_left), std::min(m_top, other.m_top),
                std::max(m_right, other.m_right), std::max(m_bottom, other.m_bottom));
}

Rect& Rect::operator|=(const Rect& other)
{
    return *this = *this | other;
}

Rect Rect::difference(const Rect& other) const
{
    // Every test reads this rectangle's edges as they were before the call.
    Rect result(*this);
    // Each axis is trimmed by itself. (0, 0, 10, 10) against (6, 6, 20, 20) gives (0, 0, 6, 6),
    // and against (3, 3, 5, 5), which lies wholly inside, it gives the inverted (5, 5, 3, 3).
    if (m_left < other.m_right && other.m_right < m_right)
    {
        result.m_left = other.m_right;
    }
    if (m_left < other.m_left && other.m_left < m_right)
    {
        result.m_right = other.m_left;
    }
    if (m_top < other.m_bottom && other.m_bottom < m_bottom)
    {
        result.m_top = other.m_bottom;
    }
    if (m_top < other.m_top && other.m_top < m_bottom)
    {
        result.m_bottom = other.m_top;
    }
    return result;
}

bool Rect::isOverlapping(const Rect& other) const
{
    return other.m_left < m_right && m_left < other.m_right && other.m_top < m_bottom &&
           m_top < other.m_bottom;
}

} // namespace gr

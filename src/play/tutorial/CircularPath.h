#pragma once

#include "play/tutorial/Path.h"

namespace zq
{

// An arc around a centre, swept evenly over the duration.
class CircularPath final : public Path
{
public:
    // Duration in seconds; angles in radians.
    CircularPath(float duration, const Vec2& centre, float radius, float startAngle, float sweep);

    Vec2 path(float t) const override;
    float getDuration() const override;

private:
    float m_startAngle;
    float m_radius;
    Vec2 m_centre;
    float m_sweep;
    float m_duration;
};

} // namespace zq

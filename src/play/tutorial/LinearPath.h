#pragma once

#include "play/tutorial/Path.h"

namespace zq
{

// A straight line travelled at a constant speed.
class LinearPath final : public Path
{
public:
    // Speed in metres per second.
    LinearPath(float speed, const Vec2& from, const Vec2& to);

    // A path whose ends coincide stays at its end point.
    Vec2 path(float t) const override;
    // 0 when the ends coincide.
    float getDuration() const override;

private:
    Vec2 m_from;
    Vec2 m_to;
    float m_speed;
};

} // namespace zq

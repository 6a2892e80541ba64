#pragma once

#include "world/base/math/Vec2.h"

namespace zq
{

// A way for the hand to travel, as a point at each second from 0 to the path's duration.
class Path
{
public:
    // The move step that owns a path deletes it through this type.
    virtual ~Path() = default;
    virtual Vec2 path(float t) const = 0;
    virtual float getDuration() const = 0;
};

} // namespace zq

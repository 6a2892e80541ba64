#pragma once

#include "world/base/Handle.h"
#include "world/base/math/Vec2.h"

namespace zq
{

// One item of a type drawn in visibility order.
struct VisibilityItem
{
    Handle handle;
    Vec2 position;
    // Not used by the ordering.
    float size;
    // Unit vector; items lying ahead along it are drawn beneath this one.
    Vec2 facing;
};

} // namespace zq

#pragma once

#include "world/base/math/Color.h"
#include "world/base/math/Vec4.h"

namespace zq
{

// Something that draws coloured line segments, for the debug drawing of shapes and transforms.
class ILineDrawer
{
public:
    virtual ~ILineDrawer() = default;

    // A segment between the x, y and z of the two points.
    virtual void DrawLine(Vec4 from, Vec4 to, Color color) = 0;
};

} // namespace zq

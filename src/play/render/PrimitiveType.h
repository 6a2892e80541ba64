#pragma once

namespace zq
{

// What the vertices of a vertex-buffer draw make; any other value draws points.
struct PrimitiveType
{
    // Fixed to int, so that any number is a value of the type.
    enum Enum : int
    {
        TriangleList = 0,
        TriangleStrip = 1,
        LineList = 2,
        PointList = 3,
    };
};

} // namespace zq

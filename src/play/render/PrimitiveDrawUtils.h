#pragma once

#include "play/render/ILineDrawer.h"
#include "play/render/Texture.h"
#include "world/base/math/Color.h"
#include "world/base/math/Mat4.h"
#include "world/base/math/Rect.h"

namespace zq
{

// Debug drawing of shapes and transforms through a line drawer, and textured quads from client memory.
class PrimitiveDrawUtils
{
public:
    // Floats that WriteQuadToVertexBuffer writes: six vertices of x, y, u and v.
    static constexpr int QuadFloats = 24;

    // The four edges at z 0.
    static void DrawRectangle(ILineDrawer& drawer, const Rect& rect, const Color& color);
    // The transform's first three columns, length long from its translation, in red, green and blue.
    static void DrawPivot(ILineDrawer& drawer, const Mat4& transform, float length);
    // Columns by rows cells of the spacing in the plane of the transform's first two columns, centred
    // on its translation. No line for a negative count.
    static void DrawGrid(ILineDrawer& drawer, int columns, int rows, float spacing, const Mat4& transform,
                         const Color& color);
    // A textured strip of four vertices, modulated by the current colour.
    static void DrawQuad(const float (&positions)[12], const float (&texcoords)[8], const Texture& texture);
    // Two triangles over the rectangle, left-top, right-top, left-bottom, then left-bottom, right-top,
    // right-bottom, into QuadFloats floats at out; returns the float after them.
    static float* WriteQuadToVertexBuffer(float* out, const Rect& position, const Rect& uv);
};

} // namespace zq

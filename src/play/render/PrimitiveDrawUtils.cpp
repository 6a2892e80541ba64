/*
 * Breaks rectangles, transform axes and grids into single lines for an ILineDrawer, and handles
 * textured quads in two separate ways. DrawQuad draws at once through fixed-function GL from the
 * caller's arrays, while WriteQuadToVertexBuffer makes no GL call and only fills floats for a
 * later draw.
 */
#include "play/render/PrimitiveDrawUtils.h"

#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"

namespace zq
{

namespace
{

Vec4 Point(float x, float y)
{
    return Vec4{x, y, 0.0f, 1.0f};
}

// The matrix is stored by columns, so elements 12 to 14 hold the translation.
Vec4 Translation(const Mat4& transform)
{
    return Vec4{transform.m[12], transform.m[13], transform.m[14], 1.0f};
}

// The point at (x, y) in the plane of the transform's first two columns.
Vec4 InPlane(const Mat4& transform, float x, float y)
{
    const Vec4 origin = Translation(transform);
    const Vec4 u = transform.GetCol(0);
    const Vec4 v = transform.GetCol(1);
    return Vec4{origin.x + x * u.x + y * v.x, origin.y + x * u.y + y * v.y, origin.z + x * u.z + y * v.z,
                1.0f};
}

float* WriteVertex(float* out, float x, float y, float u, float v)
{
    out[0] = x;
    out[1] = y;
    out[2] = u;
    out[3] = v;
    return out + 4;
}

} // namespace

void PrimitiveDrawUtils::DrawRectangle(ILineDrawer& drawer, const Rect& r, const Color& color)
{
    drawer.DrawLine(Point(r.left, r.top), Point(r.right, r.top), color);
    drawer.DrawLine(Point(r.right, r.top), Point(r.right, r.bottom), color);
    drawer.DrawLine(Point(r.right, r.bottom), Point(r.left, r.bottom), color);
    drawer.DrawLine(Point(r.left, r.bottom), Point(r.left, r.top), color);
}

void PrimitiveDrawUtils::DrawPivot(ILineDrawer& drawer, const Mat4& transform, float length)
{
    const Color colors[3] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    const Vec4 origin = Translation(transform);
    for (int axis = 0; axis < 3; ++axis)
    {
        const Vec4 direction = transform.GetCol(axis);
        const Vec4 end{origin.x + length * direction.x, origin.y + length * direction.y,
                       origin.z + length * direction.z, 1.0f};
        drawer.DrawLine(origin, end, colors[axis]);
    }
}

void PrimitiveDrawUtils::DrawGrid(ILineDrawer& drawer, int columns, int rows, float spacing,
                                  const Mat4& transform, const Color& color)
{
    // Without this, -1 columns and 2 rows would still draw three row lines across a negative
    // width.
    if (columns < 0 || rows < 0)
    {
        return;
    }
    const float halfWidth = 0.5f * static_cast<float>(columns) * spacing;
    const float halfHeight = 0.5f * static_cast<float>(rows) * spacing;
    // Both ends are included, so 4 columns at spacing 0.5 give five lines at x -1, -0.5, 0, 0.5
    // and 1. A count of 0 leaves one line through the centre.
    for (int column = 0; column <= columns; ++column)
    {
        const float x = -halfWidth + static_cast<float>(column) * spacing;
        drawer.DrawLine(InPlane(transform, x, -halfHeight), InPlane(transform, x, halfHeight), color);
    }
    for (int row = 0; row <= rows; ++row)
    {
        const float y = -halfHeight + static_cast<float>(row) * spacing;
        drawer.DrawLine(InPlane(transform, -halfWidth, y), InPlane(transform, halfWidth, y), color);
    }
}

void PrimitiveDrawUtils::DrawQuad(const float (&positions)[12], const float (&texcoords)[8],
                                  const Texture& texture)
{
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    EGL_State::bindTexture(0, texture.name);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    // GL takes this as a client address only while no buffer is bound to GL_ARRAY_BUFFER. The
    // arrays are read during glDrawArrays, so they need not outlive the call.
    gl.glVertexPointer(3, GL_FLOAT, 0, positions);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The arrays and texturing are switched off again, but the bound texture and the modulate mode
    // stay set for whatever draws next.
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisable(GL_TEXTURE_2D);
}

float* PrimitiveDrawUtils::WriteQuadToVertexBuffer(float* out, const Rect& p, const Rect& uv)
{
    // Each call returns the place for the next vertex, so six calls advance out by 24 floats. The
    // left-bottom to right-top diagonal is written twice because there are no indices, and both
    // triangles wind the same way.
    out = WriteVertex(out, p.left, p.top, uv.left, uv.top);
    out = WriteVertex(out, p.right, p.top, uv.right, uv.top);
    out = WriteVertex(out, p.left, p.bottom, uv.left, uv.bottom);
    out = WriteVertex(out, p.left, p.bottom, uv.left, uv.bottom);
    out = WriteVertex(out, p.right, p.top, uv.right, uv.top);
    return WriteVertex(out, p.right, p.bottom, uv.right, uv.bottom);
}

} // namespace zq

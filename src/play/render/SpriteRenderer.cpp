/*
 * Turns page frames into vertices and indices in a caller's batch, then draws the batch with one
 * indexed call. The placements work out corner positions and pass them to EmitQuad, which adds
 * texture coordinates and two triangles; the wipe builds its own fan of triangles instead. The
 * caller's two arrays are the only state carried between calls, and their counts say where the
 * next shape goes. A batch has one texture, so it must be drawn before frames of another page are
 * added.
 */
#include "play/render/SpriteRenderer.h"

#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"
#include "play/render/GraphicsDevice.h"
#include "world/base/math/GameMath.h"

#include <cmath>
#include <cstddef>

namespace zq
{

namespace
{

const float HalfPi = Pi / 2.0f;
const float QuarterPi = Pi / 4.0f;

// Final output coordinates with y growing upwards, after k and any scale have been applied.
struct Edges
{
    float left;
    float right;
    float bottom;
    float top;
};

float Width(const Rect& r)
{
    return r.right - r.left;
}

// The first y edge less the second: the frame's height in pixels.
float Height(const Rect& r)
{
    return r.top - r.bottom;
}

// The colour starts at zero, so a caller using RenderWithColor has to fill it in after adding the
// quad and before drawing.
SpriteVertex Vertex(float x, float y, float u, float v)
{
    return SpriteVertex{x, y, {0, 0, 0, 0}, u, v};
}

// Four corners in the order left-bottom, right-bottom, left-top, right-top, sampling the source
// rectangle with its first y edge at the bottom; swapped, the picture is flipped vertically.
void EmitQuad(SpriteRenderer::Vertices& vertices, SpriteRenderer::Indices& indices, const Vec2 (&corners)[4],
              const Rect& source, const Texture& texture, bool swapV)
{
    const float w = static_cast<float>(texture.width);
    const float h = static_cast<float>(texture.height);
    const float left = source.left / w;
    const float right = source.right / w;
    // The larger y edge goes to the bottom of the quad. With a texture 256 high and a source from
    // 64 to 32, the bottom samples 0.25 and the top 0.125; swapV exchanges the two and leaves the
    // corners where they are.
    const float bottom = (swapV ? source.bottom : source.top) / h;
    const float top = (swapV ? source.top : source.bottom) / h;
    const int v = vertices.count;
    SpriteVertex* const out = vertices.elements + v;
    out[0] = Vertex(corners[0].x, corners[0].y, left, bottom);
    out[1] = Vertex(corners[1].x, corners[1].y, right, bottom);
    out[2] = Vertex(corners[2].x, corners[2].y, left, top);
    out[3] = Vertex(corners[3].x, corners[3].y, right, top);
    vertices.count += 4;
    unsigned short* const index = indices.elements + indices.count;
    const unsigned short base = static_cast<unsigned short>(v);
    // Both triangles share the diagonal from right-bottom to left-top but wind in opposite
    // directions, so they rely on Render switching culling off. The numbers are offsets from the
    // quad's first vertex: a second quad, starting at vertex 4, gets 4, 5, 6, 5, 6, 7.
    const unsigned short pattern[6] = {0, 1, 2, 1, 2, 3};
    for (int i = 0; i < 6; ++i)
    {
        index[i] = static_cast<unsigned short>(base + pattern[i]);
    }
    indices.count += 6;
}

void EmitRect(SpriteRenderer::Vertices& vertices, SpriteRenderer::Indices& indices, const Edges& e,
              const Rect& source, const Texture& texture)
{
    const Vec2 corners[4] = {{e.left, e.bottom}, {e.right, e.bottom}, {e.left, e.top}, {e.right, e.top}};
    EmitQuad(vertices, indices, corners, source, texture, false);
}

// The index is not checked, so it must be below the page's frame count.
const Rect& FrameRect(const SpritePage& page, int frame)
{
    return page.frames.elements[frame].rect;
}

// Corners are first laid out around the anchor as origin, then turned, then moved to the position.
// That order keeps the anchor fixed at the position for any angle, and makes the scale act along
// the frame's own axes, not the screen's.
void EmitRotated(SpriteRenderer::Vertices& vertices, SpriteRenderer::Indices& indices, int frame,
                 const Vec2& anchor, const Vec2& position, float angle, const Vec2& scale,
                 const SpritePage& page, float k, bool swapV)
{
    const Rect& source = FrameRect(page, frame);
    // With k 0.5, scale 1, a frame 40 wide and an anchor at 10, the corners lie at -5 and 15
    // before the turn.
    const float left = -k * anchor.x * scale.x;
    const float right = k * (Width(source) - anchor.x) * scale.x;
    const float bottom = -k * anchor.y * scale.y;
    const float top = k * (Height(source) - anchor.y) * scale.y;
    const Vec2 local[4] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i)
    {
        const Vec2 turned = Rotate(angle, local[i]);
        corners[i] = Vec2{turned.x + position.x, turned.y + position.y};
    }
    EmitQuad(vertices, indices, corners, source, page.texture, swapV);
}

} // namespace

// Drawing

void SpriteRenderer::Render(Vertices& vertices, Indices& indices, const Texture& texture,
                            BlendingType::Enum blending, GraphicsDevice& device)
{
    if (vertices.count == 0)
    {
        return;
    }
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_CULL_FACE);
    // Depth test and culling are switched off here and not restored, so a later draw that needs
    // them must enable them itself.
    device.SetBlendingMode(blending);
    gl.glEnable(GL_TEXTURE_2D);
    EGL_State::bindTexture(0, texture.name);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    // Positions and texture coordinates are interleaved in the same array, hence the stride of a
    // whole vertex and the two start addresses. They point into the caller's memory, which must
    // not move before the draw call.
    gl.glVertexPointer(2, GL_FLOAT, sizeof(SpriteVertex), &vertices.elements[0].x);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof(SpriteVertex), &vertices.elements[0].u);
    gl.glDrawElements(GL_TRIANGLES, indices.count, GL_UNSIGNED_SHORT, indices.elements);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisable(GL_TEXTURE_2D);
    // The GL has finished reading the client arrays once glDrawElements returns, so the same
    // storage can be refilled at once. Both counts must go back together, since new indices are
    // based on the vertex count.
    vertices.count = 0;
    indices.count = 0;
}

void SpriteRenderer::RenderWithColor(Vertices& vertices, Indices& indices, const Texture& texture,
                                     BlendingType::Enum blending, GraphicsDevice& device)
{
    // Render has the same test, but here it keeps the colour array from being touched for nothing,
    // and its address from being taken in an empty batch.
    if (vertices.count == 0)
    {
        return;
    }
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    // Render neither sets nor clears the colour array, so enabling it around the call is enough to
    // add colours. Left enabled, it would make later draws read colours from this batch.
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(SpriteVertex), vertices.elements[0].color);
    Render(vertices, indices, texture, blending, device);
    gl.glDisableClientState(GL_COLOR_ARRAY);
}

// Placements

void SpriteRenderer::AddQuadCenteredAt(Vertices& vertices, Indices& indices, int frame, const Vec2& position,
                                       const SpritePage& page, float k)
{
    AddQuadCenteredAtWithSrcRect(vertices, indices, position, FrameRect(page, frame), page, k);
}

void SpriteRenderer::AddQuadCenteredAtWithSrcRect(Vertices& vertices, Indices& indices, const Vec2& position,
                                                  const Rect& source, const SpritePage& page, float k)
{
    // A 32 by 16 frame with k 0.5 at (100, 50) has half sizes 8 and 4, so it covers x 92 to 108
    // and y 46 to 54.
    const float hw = k * Width(source) / 2.0f;
    const float hh = k * Height(source) / 2.0f;
    EmitRect(vertices, indices, Edges{position.x - hw, position.x + hw, position.y - hh, position.y + hh},
             source, page.texture);
}

void SpriteRenderer::AddQuadCenteredAtWithScale(Vertices& vertices, Indices& indices, int frame,
                                                const Vec2& position, const Vec2& scale,
                                                const SpritePage& page, float k, bool snap)
{
    const Rect& source = FrameRect(page, frame);
    float hw = k * Width(source) / 2.0f;
    float hh = k * Height(source) / 2.0f;
    if (snap)
    {
        // Truncation comes before the scale: a frame 33 wide with k 0.5 goes from 8.25 to 8, and a
        // scale of 1.5 then makes it 12. A fractional scale or position can still put the edges
        // between whole units.
        hw = std::trunc(hw);
        hh = std::trunc(hh);
    }
    // A negative scale exchanges the opposite edges and so mirrors the picture along that axis.
    EmitRect(vertices, indices,
             Edges{position.x - scale.x * hw, position.x + scale.x * hw, position.y - scale.y * hh,
                   position.y + scale.y * hh},
             source, page.texture);
}

void SpriteRenderer::AddQuadWithAnchorPoint(Vertices& vertices, Indices& indices, int frame,
                                            const Vec2& anchor, const Vec2& position, const SpritePage& page,
                                            float k)
{
    AddQuadWithAnchorPointWithScale(vertices, indices, frame, anchor, position, Vec2{1.0f, 1.0f}, page, k);
}

void SpriteRenderer::AddQuadWithAnchorPointWithScale(Vertices& vertices, Indices& indices, int frame,
                                                     const Vec2& anchor, const Vec2& position,
                                                     const Vec2& scale, const SpritePage& page, float k)
{
    // The anchor's point of the frame lands on the position. With k 1, scale 2, a frame 32 wide
    // and an anchor at 8, a position of 100 gives edges at 84 and 148.
    const Rect& source = FrameRect(page, frame);
    EmitRect(vertices, indices,
             Edges{position.x - scale.x * k * anchor.x, position.x + scale.x * k * (Width(source) - anchor.x),
                   position.y - scale.y * k * anchor.y,
                   position.y + scale.y * k * (Height(source) - anchor.y)},
             source, page.texture);
}

void SpriteRenderer::AddQuadWithAnchorPointWithRotation(Vertices& vertices, Indices& indices, int frame,
                                                        const Vec2& anchor, const Vec2& position, float angle,
                                                        const Vec2& scale, const SpritePage& page, float k)
{
    EmitRotated(vertices, indices, frame, anchor, position, angle, scale, page, k, false);
}

void SpriteRenderer::AddQuadWithAnchorPointWithRotationAndMirror(Vertices& vertices, Indices& indices,
                                                                 int frame, const Vec2& anchor,
                                                                 const Vec2& position, float angle,
                                                                 const Vec2& scale, bool mirror,
                                                                 const SpritePage& page, float k)
{
    // The angle is compared as given, without wrapping, so the test suits angles from 0 to 2 pi.
    // Pi flips the picture, while exactly half pi does not.
    const bool upsideDown = mirror && angle > HalfPi && angle < 3.0f * HalfPi;
    EmitRotated(vertices, indices, frame, anchor, position, angle, scale, page, k, upsideDown);
}

// One call adds at most 9 vertices and 12 indices: the centre, then two vertices and one triangle
// for each edge the sweep has entered. An angle of 0 adds the centre alone and draws nothing.
void SpriteRenderer::AddQuadWithWipe(Vertices& vertices, Indices& indices, int frame, const Vec2& position,
                                     float angle, const SpritePage& page, float k)
{
    const Rect& source = FrameRect(page, frame);
    const float hw = k * Width(source) / 2.0f;
    const float hh = k * Height(source) / 2.0f;
    const float w = static_cast<float>(page.texture.width);
    const float h = static_cast<float>(page.texture.height);
    // A point of the quad, as offsets from its centre in units of the half sizes (-1 to 1).
    const auto point = [&](float sx, float sy)
    {
        // Position and texture coordinate come from the same offsets, so the picture stays still
        // while the wipe uncovers it. An sy of -1 samples source.top and 1 samples source.bottom,
        // matching the other placements.
        return Vertex(position.x + sx * hw, position.y + sy * hh,
                      (source.left + (sx + 1.0f) / 2.0f * Width(source)) / w,
                      (source.top - (sy + 1.0f) / 2.0f * Height(source)) / h);
    };
    // Each edge as its start corner and the direction along it, clockwise from the top-left corner.
    struct Edge
    {
        float startX;
        float startY;
        float alongX;
        float alongY;
    };
    // In half sizes an edge is 2 long, so its start plus one direction step is its middle.
    static const Edge edges[4] = {{-1, 1, 1, 0}, {1, 1, 0, -1}, {1, -1, -1, 0}, {-1, -1, 0, 1}};
    const unsigned short centre = static_cast<unsigned short>(vertices.count);
    vertices.elements[vertices.count++] = point(0.0f, 0.0f);
    for (int e = 0; e < 4 && angle > static_cast<float>(e) * HalfPi; ++e)
    {
        // This is the angle left from the sweep to the edge's middle, each edge spanning a quarter
        // turn. At 3/4 pi, edge 0 gets -pi/2, which is clamped to -pi/4 and gives along 1, a full
        // edge; edge 1 gets 0 and stops at its middle. Without the clamp the tangent would run
        // past the corner. Angles are measured as on a square, then stretched to the frame's
        // shape.
        float c = (2.0f * static_cast<float>(e) + 1.0f) * QuarterPi - angle;
        c = c < -QuarterPi ? -QuarterPi : (c > QuarterPi ? QuarterPi : c);
        // From the edge's middle: -1 at its start, 1 at its end.
        const float along = -std::tan(c);
        const Edge& edge = edges[e];
        const float middleX = edge.startX + edge.alongX;
        const float middleY = edge.startY + edge.alongY;
        const unsigned short start = static_cast<unsigned short>(vertices.count);
        // The start corner is added afresh for each edge, not shared with the end of the one
        // before, so the triangle's indices are simply the centre, start and start + 1.
        vertices.elements[vertices.count++] = point(edge.startX, edge.startY);
        vertices.elements[vertices.count++] =
            point(middleX + along * edge.alongX, middleY + along * edge.alongY);
        indices.elements[indices.count++] = centre;
        indices.elements[indices.count++] = start;
        indices.elements[indices.count++] = static_cast<unsigned short>(start + 1);
    }
}

} // namespace zq

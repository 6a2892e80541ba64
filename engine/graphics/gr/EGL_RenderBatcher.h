#pragma once

#include "gr/RenderState2D.h"
#include "lang/Array.h"
#include "lang/Ptr.h"
#include "math/float2.h"
#include "math/float3.h"
#include "math/float4.h"

namespace gr
{

class Context;
class Image;
class Shader;

// Collects consecutive compatible 2D items (lines, coloured quads, textured quads of one image), already
// in clip space, and draws each batch with one dynamic primitive of the context. A batch keeps its own
// copy of the 2D render state: its clip rectangle and alpha factor apply when it is drawn.
class EGL_RenderBatcher
{
public:
    enum Type : int
    {
        TYPE_LINES = 0,
        TYPE_QUADS = 1,
        TYPE_TEXTURED_QUADS = 2
    };

    // Every 2D vertex lies at this depth.
    static constexpr float DEPTH = 0.001f;

    explicit EGL_RenderBatcher(Context* context);
    // Drops the pending batch without drawing it.
    ~EGL_RenderBatcher();
    EGL_RenderBatcher(const EGL_RenderBatcher&) = delete;
    EGL_RenderBatcher& operator=(const EGL_RenderBatcher&) = delete;

    // Adds one item: two points for lines, four corners (0, 0), (w, 0), (0, h), (w, h) for quads, drawing
    // the pending batch first when the item does not fit it. The shader must not be null; texture
    // coordinates and colours (0 to 255) may be. lineWidth is the GL line width of lines, 1 otherwise.
    void render(Type type, Shader* shader, const math::float3* positions, const math::float2* texCoords,
                const math::float4* colours, Image* image, int lineWidth);
    // Appends without the compatibility test.
    void add(Type type, Shader* shader, const math::float3* positions, const math::float2* texCoords,
             const math::float4* colours, Image* image, int lineWidth);
    // True when no batch is open, or the item has the batch's type, line width (lines), image, clip
    // rectangle and alpha factor.
    bool isBatchable(Type type, Image* image, int lineWidth, const RenderState2D& state) const;
    // Draws and empties the open batch; nothing while flushing is disabled.
    void flush();
    // Empties the open batch without drawing it.
    void reset();
    void enableFlushing(bool enabled);
    // The image of the open batch, without a reference.
    Image* getImage() const { return m_image.ptr(); }
    // The vertices waiting to be drawn.
    int vertexCount() const { return m_positions.size(); }

    // ---- The pixel-to-clip mapping of every 2D shape.
    // The pixel position of the local point (u, v) of a shape placed at (x, y): turned about the pivot by
    // the state's rotation, then translated.
    static math::float2 toPixels(const RenderState2D& state, float x, float y, float u, float v);
    // The pixel position in clip space of a width x height screen, scaled by the state, y upwards.
    static math::float3 toClip(const RenderState2D& state, const math::float2& pixels, int width, int height);
    // False when the points lie wholly off the screen, or there are none.
    static bool isOnScreen(const math::float3* points, int count);

private:
    bool isOpen() const { return m_shader.ptr() != nullptr; }

    RenderState2D m_state;
    Type m_type;
    Context* m_context;
    lang::Ptr<Image> m_image;
    lang::Ptr<Shader> m_shader;
    int m_lineWidth;
    lang::Array<math::float3> m_positions;
    lang::Array<math::float2> m_texCoords;
    lang::Array<math::float4> m_colours;
    bool m_flushing;
};

} // namespace gr

/*
 * Gathers 2D lines and quads into growing vertex arrays and draws each run of compatible items
 * with a single primitive. render flushes the open batch when the new item differs in state or
 * shader, then add appends the item's vertices; the first item fixes the state the whole batch is
 * drawn with. flush copies the arrays into a dynamic primitive, runs the shader's passes over it
 * and empties the batch. The static helpers need no batch: they take shape points to pixels, then
 * to clip space, and test them against the screen.
 */
#include "gr/EGL_RenderBatcher.h"

#include "gr/Context.h"
#include "gr/Image.h"
#include "gr/Shader.h"
#include "gr/Texture.h"

#include <cfloat>

namespace gr
{

namespace
{

// The corners of a quad as two triangles.
const int QUAD_ORDER[] = {0, 1, 2, 2, 1, 3};

// Expands four corners to six vertices, 0 1 2 and 2 1 3, so the two triangles share the edge
// between corners 1 and 2; lines keep their two points. Null items add nothing, so a stream that
// no item supplies stays empty and flush leaves it out of the vertex format.
template <class T> void append(lang::Array<T>& array, const T* items, EGL_RenderBatcher::Type type)
{
    if (!items)
    {
        return;
    }
    if (type == EGL_RenderBatcher::TYPE_LINES)
    {
        array.add(items[0]);
        array.add(items[1]);
        return;
    }
    for (const int corner : QUAD_ORDER)
    {
        array.add(items[corner]);
    }
}

} // namespace

EGL_RenderBatcher::EGL_RenderBatcher(Context* context)
    : m_type(TYPE_TEXTURED_QUADS), m_context(context), m_lineWidth(1), m_flushing(true)
{
}

EGL_RenderBatcher::~EGL_RenderBatcher() = default;

void EGL_RenderBatcher::render(Type type, Shader* shader, const math::float3* positions,
                               const math::float2* texCoords, const math::float4* colours, Image* image,
                               int lineWidth)
{
    if (type == TYPE_TEXTURED_QUADS)
    {
        ++m_context->statistics().texturedRectsRequested;
    }
    // isBatchable does not look at the shader, so a change of shader is tested here.
    if (!isBatchable(type, image, lineWidth, m_context->getRenderState2D()) ||
        (isOpen() && m_shader.ptr() != shader))
    {
        flush();
    }
    add(type, shader, positions, texCoords, colours, image, lineWidth);
}

void EGL_RenderBatcher::add(Type type, Shader* shader, const math::float3* positions,
                            const math::float2* texCoords, const math::float4* colours, Image* image,
                            int lineWidth)
{
    if (m_positions.size() == 0)
    {
        m_type = type;
        m_shader = shader;
        m_image = image;
        m_state = m_context->getRenderState2D();
        m_lineWidth = lineWidth;
    }
    append(m_positions, positions, type);
    append(m_texCoords, texCoords, type);
    append(m_colours, colours, type);
}

bool EGL_RenderBatcher::isBatchable(Type type, Image* image, int lineWidth, const RenderState2D& state) const
{
    if (!isOpen())
    {
        return true;
    }
    // Pivot, rotation, translation and scale are not compared because the positions arrive already
    // in clip space.
    return type == m_type && (type != TYPE_LINES || lineWidth == m_lineWidth) && image == m_image.ptr() &&
           state.clipRect == m_state.clipRect && state.alphaFactor == m_state.alphaFactor;
}

void EGL_RenderBatcher::flush()
{
    if (!m_flushing || !isOpen())
    {
        return;
    }
    if (m_type == TYPE_TEXTURED_QUADS)
    {
        ++m_context->statistics().texturedBatchesFlushed;
    }
    // The shader's begin and the context calls below would flush again.
    m_flushing = false;
    // Counts vertices, not items: two quads give 12, drawn without indices as four triangles.
    const int count = m_positions.size();
    VertexFormat format;
    format.addPosition(VertexFormat::DF_V3_32);
    if (m_texCoords.size() > 0)
    {
        format.addTextureCoordinate(VertexFormat::DF_V2_32);
    }
    if (m_colours.size() > 0)
    {
        format.addDiffuse(VertexFormat::DF_V4_8);
    }
    Primitive* const primitive = m_context->getDynamicPrimitive(
        m_type == TYPE_LINES ? Primitive::PRIM_LINE : Primitive::PRIM_TRI, format, count, 0);
    {
        // The inner scope ends the lock before the primitive is drawn.
        const ContextObject::Lock lock(primitive, ContextObject::LOCK_WRITE);
        primitive->setVertexData(VertexFormat::DT_POSITION, 0, m_positions.data(), VertexFormat::DF_V3_32,
                                 count);
        if (m_texCoords.size() > 0)
        {
            primitive->setVertexData(VertexFormat::DT_TEX0, 0, m_texCoords.data(), VertexFormat::DF_V2_32,
                                     m_texCoords.size());
        }
        if (m_colours.size() > 0)
        {
            primitive->setVertexData(VertexFormat::DT_DIFFUSE, 0, m_colours.data(), VertexFormat::DF_V4_32,
                                     m_colours.size());
        }
        primitive->setVertexRangeBegin(0);
        primitive->setVertexRangeEnd(count);
    }
    m_context->setClipRect(m_state.clipRect);
    m_context->setOrthographicProjection();
    Shader& shader = *m_shader;
    if (m_type == TYPE_LINES)
    {
        shader.setFloat("LINE_WIDTH", static_cast<float>(m_lineWidth));
    }
    shader.setFloat("ALPHA_FACTOR", m_state.alphaFactor);
    if (m_image)
    {
        shader.setTexture("BASEMAP", m_image->getTexture());
    }
    primitive->setShader(&shader);
    const int passes = shader.begin();
    // The positions are already in clip space, so the world and view matrices must leave them
    // alone. They are set before beginPass, where the shader turns its parameters into GL state.
    const math::float4x4 identity(1.0f);
    shader.setMatrix(Shader::PARAM_WORLDTM, identity);
    shader.setMatrix(Shader::PARAM_VIEWTM, identity);
    for (int pass = 0; pass < passes; ++pass)
    {
        shader.beginPass(pass);
        primitive->render();
        shader.endPass();
    }
    shader.end();
    // Comes last because it drops the batch's reference on the shader used above.
    reset();
    m_flushing = true;
}

void EGL_RenderBatcher::reset()
{
    m_flushing = false;
    m_positions.clear();
    m_texCoords.clear();
    m_colours.clear();
    m_image = nullptr;
    // isOpen looks at the shader alone, so this is what closes the batch.
    m_shader = nullptr;
    m_flushing = true;
}

void EGL_RenderBatcher::enableFlushing(bool enabled)
{
    m_flushing = enabled;
}

math::float2 EGL_RenderBatcher::toPixels(const RenderState2D& state, float x, float y, float u, float v)
{
    const float du = u - state.pivot.x;
    const float dv = v - state.pivot.y;
    // The offset from the pivot is rotated, then the pivot is added back. With x, y = (100, 50),
    // pivot (10, 10), no translation and A, B, C, D = 0, 1, -1, 0, the point (20, 10) has du = 10,
    // dv = 0 and lands at (110, 70).
    return math::float2(x + state.pivot.x + state.translation.x + state.rotationA * du + state.rotationC * dv,
                        y + state.pivot.y + state.translation.y + state.rotationB * du +
                            state.rotationD * dv);
}

math::float3 EGL_RenderBatcher::toClip(const RenderState2D& state, const math::float2& pixels, int width,
                                       int height)
{
    // At scale 1 on an 800 x 600 screen, pixel (0, 0) becomes (-1, 1) and (400, 300) becomes (0,
    // 0). Width and height must not be zero.
    return math::float3(pixels.x * (2.0f * state.scale.x / static_cast<float>(width)) - 1.0f,
                        pixels.y * (-2.0f * state.scale.y / static_cast<float>(height)) + 1.0f, DEPTH);
}

bool EGL_RenderBatcher::isOnScreen(const math::float3* points, int count)
{
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;
    for (int i = 0; i < count; ++i)
    {
        minX = points[i].x < minX ? points[i].x : minX;
        minY = points[i].y < minY ? points[i].y : minY;
        maxX = points[i].x > maxX ? points[i].x : maxX;
        maxY = points[i].y > maxY ? points[i].y : maxY;
    }
    // Tests the bounding box, so a slanted shape that only passes near a corner can still count as
    // on screen. With no points the maxima stay at -FLT_MAX and the result is false.
    return maxX >= -1.0f && maxY >= -1.0f && minX < 1.0f && minY < 1.0f;
}

} // namespace gr

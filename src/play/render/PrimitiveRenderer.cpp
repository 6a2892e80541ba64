/*
 * Collects coloured lines in a vertex buffer that stays mapped between draws, and draws them
 * together as a line list. DrawLine writes at the buffer's draw count, which doubles as the write
 * position, and calls Render itself when full. Render unmaps, draws, resets the count and maps
 * again for the next lines.
 */
#include "play/render/PrimitiveRenderer.h"

#include "play/render/GraphicsDevice.h"
#include "world/base/math/ColorUtils.h"

#include <cstdint>

namespace zq
{

namespace
{

// One end of a line as the buffer holds it.
struct LineVertex
{
    float x;
    float y;
    float z;
    uint8_t rgba[4];
};

static_assert(sizeof(LineVertex) == 16, "the declaration reads line vertices 16 bytes apart");

VertexDecl LineVertexDecl()
{
    // The elements must follow LineVertex's field order: 12 bytes of position, then 4 of colour.
    VertexDecl decl;
    decl.Add(3, VertexElementType::Float, VertexElementUsage::Position);
    decl.Add(4, VertexElementType::Byte, VertexElementUsage::Color);
    return decl;
}

LineVertex MakeVertex(const Vec4& at, const uint8_t (&rgba)[4])
{
    return LineVertex{at.x, at.y, at.z, {rgba[0], rgba[1], rgba[2], rgba[3]}};
}

} // namespace

PrimitiveRenderer::PrimitiveRenderer(GraphicsDevice& graphicsDevice)
    : device(graphicsDevice), vertices(MaxVertices, LineVertexDecl(), nullptr), mapped(nullptr)
{
    vertices.SetDrawCount(0);
    mapped = vertices.Lock();
}

PrimitiveRenderer::~PrimitiveRenderer()
{
    // Lines added since the last Render are discarded here, not drawn.
    if (mapped != nullptr)
    {
        vertices.Unlock();
    }
}

void PrimitiveRenderer::DrawLine(Vec4 from, Vec4 to, Color color)
{
    // With room for 6 vertices, the fourth line finds 6 + 2 over the limit, so the first three are
    // drawn and it starts the buffer afresh.
    if (vertices.GetDrawCount() + 2 > MaxVertices)
    {
        Render();
    }
    if (mapped == nullptr)
    {
        mapped = vertices.Lock();
        // A failed mapping drops this line only; the next call tries again.
        if (mapped == nullptr)
        {
            return;
        }
    }
    uint8_t rgba[4];
    ColorUtils::ConvertToRGBA(rgba, color);
    LineVertex* const end = static_cast<LineVertex*>(mapped) + vertices.GetDrawCount();
    end[0] = MakeVertex(from, rgba);
    end[1] = MakeVertex(to, rgba);
    vertices.SetDrawCount(vertices.GetDrawCount() + 2);
}

void PrimitiveRenderer::Render()
{
    // A count above zero implies a mapped buffer, since DrawLine raises it only after writing, so
    // Unlock below needs no null test.
    if (vertices.GetDrawCount() == 0)
    {
        return;
    }
    // Lines are only appended while the buffer is mapped. One whose contents the GL lost while it was
    // mapped would draw garbage: its lines are dropped.
    const bool kept = vertices.Unlock();
    if (kept)
    {
        device.Render(PrimitiveType::LineList, vertices,
                      GraphicsState{Color{1.0f, 1.0f, 1.0f, 1.0f}, true, true, BlendingType::Opaque});
    }
    vertices.SetDrawCount(0);
    mapped = vertices.Lock();
}

int PrimitiveRenderer::GetVertexCount() const
{
    return vertices.GetDrawCount();
}

} // namespace zq

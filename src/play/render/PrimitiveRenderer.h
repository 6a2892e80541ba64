#pragma once

#include "play/render/ILineDrawer.h"
#include "play/render/VertexBuffer.h"

namespace zq
{

class GraphicsDevice;

// A batch of coloured lines in one vertex buffer that stays mapped between draws, drawn in white with
// culling and depth test on and no blending.
class PrimitiveRenderer : public ILineDrawer
{
public:
    static constexpr int MaxVertices = 2048;

    explicit PrimitiveRenderer(GraphicsDevice& device);
    ~PrimitiveRenderer() override;
    PrimitiveRenderer(const PrimitiveRenderer&) = delete;
    PrimitiveRenderer& operator=(const PrimitiveRenderer&) = delete;

    // Appends a line; a full batch is drawn first to make room. Refused while the GL cannot map the
    // buffer, which is tried again with the next line.
    void DrawLine(Vec4 from, Vec4 to, Color color) override;
    // Draws the lines appended and empties the batch.
    void Render();

    // The vertices waiting to be drawn, two a line.
    int GetVertexCount() const;

private:
    GraphicsDevice& device;
    VertexBuffer vertices;
    // Null while the buffer is not mapped.
    void* mapped;
};

} // namespace zq

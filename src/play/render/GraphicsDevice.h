#pragma once

#include "play/render/BlendingType.h"
#include "play/render/GraphicsState.h"
#include "play/render/IndexBuffer.h"
#include "play/render/PrimitiveType.h"
#include "play/render/Texture.h"
#include "play/render/VertexBuffer.h"
#include "world/base/MemoryHeap.h"
#include "world/base/math/Color.h"
#include "world/base/math/Mat4.h"
#include "world/base/math/Rect.h"

#include <cstdint>

namespace zq
{

// Bytes of the level screen's textures, vertex buffers and index copies.
extern MemoryHeap g_textureHeap;
extern MemoryHeap g_vertexHeap;
extern MemoryHeap g_indexHeap;

// The level screen's own thin layer over the GL: four framebuffer slots (the window and render
// targets), the current viewport and the per-draw render state. It keeps no cache of GL state: every
// request issues its GL calls, and what it leaves set stays set for the next user of the context.
// Textures alone are bound through the engine's state cache and stay bound after a draw, so that the
// next draw of the same sheet binds nothing; the world renderer unbinds once at the end of its frame.
class GraphicsDevice
{
public:
    static constexpr int MaxFrameBuffers = 4;

    // One slot.
    struct FrameBuffer
    {
        bool inUse;
        // 0 is the window's default framebuffer.
        uint32_t framebuffer;
        uint32_t colorRenderbuffer;
        uint32_t depthRenderbuffer;
        int width;
        int height;
        // Applied to width and height when the slot's viewport is set.
        float scale;

        FrameBuffer();
        // The window's default framebuffer of that size, in use.
        static FrameBuffer Window(int width, int height, float scale);
    };

    // Four free slots, none current; no GL call.
    GraphicsDevice();
    // Destroys every slot in use.
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // The lowest free slot, -1 when all are in use.
    int GetIndexOfFirstAvailableFrameBuffer() const;
    // Adopts an existing framebuffer such as the window's into the lowest free slot, which becomes
    // current with its viewport; no framebuffer is bound. -1, with nothing changed, when no slot is free.
    int CreateFrameBuffer(const FrameBuffer& frameBuffer);
    // A framebuffer that draws into the texture, in the lowest free slot, which becomes current and
    // stays bound with the viewport unchanged; -1, with nothing changed, when no slot is free.
    int CreateFrameBuffer(const Texture& texture);
    // An offscreen framebuffer with its own colour and depth renderbuffers, current with a viewport of
    // its size; -1, with nothing changed, when no slot is free.
    int CreateFrameBuffer(int width, int height);
    // Deletes a slot's GL objects and frees it; one outside the four is ignored. A current slot leaves
    // none current, and nothing is bound in its place.
    void DestroyFrameBuffer(int slot);
    // Binds a slot in use and sets its viewport; the current slot or a negative one changes nothing.
    void SetFrameBuffer(int slot);
    // -1 for none.
    int GetFrameBuffer() const;
    // The current slot's scale, 1 with none current.
    float GetScale() const;

    const Rect& GetViewport() const;
    // Stores the rectangle and sets the GL viewport from it: origin at its left and top, sizes from the
    // absolute differences of its edges.
    void SetViewport(const Rect& viewport);

    void SetBlendingMode(BlendingType::Enum mode);
    // Colour, face culling and depth test, then the blending mode.
    void SetState(const GraphicsState& state);
    // Colour and depth buffers.
    void Clear(const Color& color);
    void ClearDepth();
    void SetModelViewTransform(const Mat4& transform);
    void SetProjectionTransform(const Mat4& transform);

    // Draws a vertex buffer's first draw-count vertices, or those its indices name, in the render state;
    // a texture is modulated by the state's colour. Indices that reach past the vertex buffer draw
    // nothing.
    void Render(PrimitiveType::Enum type, const VertexBuffer& vertices, const GraphicsState& state);
    void Render(PrimitiveType::Enum type, const VertexBuffer& vertices, const IndexBuffer& indices,
                const GraphicsState& state);
    void Render(PrimitiveType::Enum type, const VertexBuffer& vertices, const Texture& texture,
                const GraphicsState& state);
    void Render(PrimitiveType::Enum type, const VertexBuffer& vertices, const IndexBuffer& indices,
                const Texture& texture, const GraphicsState& state);
    // Binds the buffer and points the GL's client arrays at its elements, leaving texture unit 0 active.
    // Short positions are drawn at 1/8192 of their value: the model-view matrix is pushed and scaled
    // until the unbind. Point sizes turn on point sprites, their sizes falling off with the distance.
    void BindVertexBuffer(const VertexBuffer& vertices);
    // Undoes BindVertexBuffer for the same buffer and binds none.
    void UnbindVertexBuffer(const VertexBuffer& vertices);

private:
    void SetViewportFromSlot(const FrameBuffer& slot);
    void Draw(PrimitiveType::Enum type, const VertexBuffer& vertices, const IndexBuffer* indices,
              const Texture* texture, const GraphicsState& state);

    FrameBuffer frameBuffers[MaxFrameBuffers];
    int32_t current;
    Rect viewport;
};

} // namespace zq

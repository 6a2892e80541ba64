#pragma once

#include "play/render/Texture.h"
#include "world/base/Rect.h"

#include <cstdint>

namespace zq
{

// The level screen's own thin layer over the GL: four framebuffer slots (the window and render
// targets) and the current viewport. So far it only keeps the records; it issues no GL call.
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
    };

    // Four free slots, none current.
    GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // The lowest free slot, -1 when all are in use.
    int GetIndexOfFirstAvailableFrameBuffer() const;
    // Adopts an existing framebuffer such as the window's into the lowest free slot, which becomes
    // current with its viewport; -1, with nothing changed, when no slot is free.
    int CreateFrameBuffer(const FrameBuffer& frameBuffer);
    // A framebuffer that draws into the texture, in the lowest free slot, which becomes current with the
    // viewport unchanged; -1, with nothing changed, when no slot is free.
    int CreateFrameBuffer(const Texture& texture);
    // Frees a slot; one outside the four is ignored. A current slot leaves none current.
    void DestroyFrameBuffer(int slot);
    // A slot in use becomes current with its viewport; the current slot or a negative one changes nothing.
    void SetFrameBuffer(int slot);
    // -1 for none.
    int GetFrameBuffer() const;
    const Rect& GetViewport() const;
    void SetViewport(const Rect& viewport);

private:
    void SetViewportFromSlot(const FrameBuffer& slot);

    FrameBuffer frameBuffers[MaxFrameBuffers];
    int32_t current;
    Rect viewport;
};

} // namespace zq

#include "play/render/GraphicsDevice.h"

namespace zq
{

GraphicsDevice::FrameBuffer::FrameBuffer()
    : inUse(false), framebuffer(0), colorRenderbuffer(0), depthRenderbuffer(0), width(0), height(0),
      scale(1.0f)
{
}

GraphicsDevice::GraphicsDevice() : frameBuffers(), current(-1), viewport{0.0f, 0.0f, 0.0f, 0.0f} {}

int GraphicsDevice::GetIndexOfFirstAvailableFrameBuffer() const
{
    for (int i = 0; i < MaxFrameBuffers; ++i)
    {
        if (!frameBuffers[i].inUse)
        {
            return i;
        }
    }
    return -1;
}

int GraphicsDevice::CreateFrameBuffer(const FrameBuffer& frameBuffer)
{
    const int slot = GetIndexOfFirstAvailableFrameBuffer();
    if (slot < 0)
    {
        return -1;
    }
    frameBuffers[slot] = frameBuffer;
    SetViewportFromSlot(frameBuffers[slot]);
    current = slot;
    return slot;
}

int GraphicsDevice::CreateFrameBuffer(const Texture& texture)
{
    const int slot = GetIndexOfFirstAvailableFrameBuffer();
    if (slot < 0)
    {
        return -1;
    }
    FrameBuffer& frameBuffer = frameBuffers[slot];
    frameBuffer.inUse = true;
    frameBuffer.width = texture.width;
    frameBuffer.height = texture.height;
    frameBuffer.colorRenderbuffer = 0;
    frameBuffer.depthRenderbuffer = 0;
    current = slot;
    return slot;
}

void GraphicsDevice::DestroyFrameBuffer(int slot)
{
    if (slot < 0 || slot >= MaxFrameBuffers)
    {
        return;
    }
    frameBuffers[slot].inUse = false;
    if (slot == current)
    {
        current = -1;
    }
}

void GraphicsDevice::SetFrameBuffer(int slot)
{
    if (slot == current || slot < 0 || slot >= MaxFrameBuffers || !frameBuffers[slot].inUse)
    {
        return;
    }
    SetViewportFromSlot(frameBuffers[slot]);
    current = slot;
}

int GraphicsDevice::GetFrameBuffer() const
{
    return current;
}

const Rect& GraphicsDevice::GetViewport() const
{
    return viewport;
}

void GraphicsDevice::SetViewport(const Rect& r)
{
    viewport = r;
}

void GraphicsDevice::SetViewportFromSlot(const FrameBuffer& slot)
{
    SetViewport(Rect{0.0f, static_cast<float>(slot.height) * slot.scale, 0.0f,
                     static_cast<float>(slot.width) * slot.scale});
}

} // namespace zq

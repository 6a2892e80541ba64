/*
 * Wraps the OpenGL ES 1.x fixed-function pipeline: a fixed table of framebuffer slots, the
 * viewport, the matrices and the drawing of vertex buffers. Creating a framebuffer takes the
 * lowest free slot and makes it current; selecting another slot binds its framebuffer and derives
 * the viewport from its size and scale. The Render overloads all end in Draw, which sets the
 * render state, points the GL at the buffer according to its vertex declaration, draws, and
 * switches the same arrays off again. Binding and unbinding must see the same declaration, because
 * short positions push a matrix that has to be popped. Texture and buffer bindings go through
 * EGL_State, while other state is set directly and partly stays in force after a draw.
 */
#include "play/render/GraphicsDevice.h"

#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"
#include "play/render/VertexDeclUtils.h"
#include "world/base/math/ColorUtils.h"

#include <cmath>
#include <cstdint>

namespace zq
{

MemoryHeap g_textureHeap = {0, 0};
MemoryHeap g_vertexHeap = {0, 0};
MemoryHeap g_indexHeap = {0, 0};

namespace
{

// Short positions are fixed-point values of 13 fraction bits.
const float ShortPositionScale = 1.0f / 8192.0f;
// Constant, linear and quadratic terms of the GL's formula, size * sqrt(1 / (a + b*d + c*d*d)).
// With only the quadratic term, size falls off in proportion to 1/d: at eye distance 10 the sum is
// 10, the factor about 0.316, and a size of 32 is drawn at about 10 pixels.
const GLfloat PointSizeAttenuation[] = {0.0f, 0.0f, 0.1f};

const gr::GLFunctions& GL()
{
    return gr::GLFunctions::load();
}

// Any type other than Byte and Short is treated as float, so a new element type needs its own case
// here. Colours and normals do not pass through this; their GL types are fixed in
// BindVertexBuffer.
GLenum ElementGlType(VertexElementType::Enum type)
{
    return type == VertexElementType::Byte ? GL_BYTE : type == VertexElementType::Short ? GL_SHORT : GL_FLOAT;
}

GLenum PrimitiveMode(PrimitiveType::Enum type)
{
    switch (type)
    {
    case PrimitiveType::TriangleList:
        return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType::LineList:
        return GL_LINES;
    // Every remaining value is drawn as points, including one added to the enum later without a
    // case here.
    default:
        return GL_POINTS;
    }
}

// An offset into the bound buffer, where the GL takes a pointer.
const void* BufferOffset(const VertexDecl& decl, VertexElementUsage::Enum usage)
{
    // The GL reads this as a byte offset only while a buffer is bound to GL_ARRAY_BUFFER; with
    // none bound it would be taken as a real address.
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(VertexDeclUtils::GetOffset(decl, usage)));
}

// Anything but TexCoord0 maps to the second unit, so call it only for the two texture coordinate
// usages.
GLenum TextureUnit(VertexElementUsage::Enum texCoordUsage)
{
    return texCoordUsage == VertexElementUsage::TexCoord0 ? GL_TEXTURE0 : GL_TEXTURE1;
}

// Binding and unbinding both ask this, which keeps the matrix push and pop paired.
bool IsShortPosition(const VertexDeclElement& element)
{
    return element.usage == VertexElementUsage::Position && element.type == VertexElementType::Short;
}

} // namespace

// A renderbuffer name of 0 means the slot has none; SetFrameBuffer and DestroyFrameBuffer test for
// that.
GraphicsDevice::FrameBuffer::FrameBuffer()
    : inUse(false), framebuffer(0), colorRenderbuffer(0), depthRenderbuffer(0), width(0), height(0),
      scale(1.0f)
{
}

// With no slot current, the first SetFrameBuffer on a used slot cannot be mistaken for a repeat
// and really binds.
GraphicsDevice::GraphicsDevice() : frameBuffers(), current(-1), viewport{0.0f, 0.0f, 0.0f, 0.0f} {}

// Deletes GL objects, so the context that owns them must still be current when the device goes
// away.
GraphicsDevice::~GraphicsDevice()
{
    for (int i = 0; i < MaxFrameBuffers; ++i)
    {
        if (frameBuffers[i].inUse)
        {
            DestroyFrameBuffer(i);
        }
    }
}

// Framebuffer slots

int GraphicsDevice::GetIndexOfFirstAvailableFrameBuffer() const
{
    for (int i = 0; i < MaxFrameBuffers; ++i)
    {
        if (!frameBuffers[i].inUse)
        {
            return i;
        }
    }
    // The table is full; the CreateFrameBuffer overloads pass this -1 on without having changed
    // anything.
    return -1;
}

// Describes framebuffer 0, the one the window system provides, for adoption into a slot. It makes
// no GL call itself.
GraphicsDevice::FrameBuffer GraphicsDevice::FrameBuffer::Window(int width, int height, float scale)
{
    FrameBuffer window;
    window.inUse = true;
    window.framebuffer = 0;
    window.width = width;
    window.height = height;
    window.scale = scale;
    return window;
}

// Adopts a framebuffer that already exists. It is not bound here, only recorded as current, so it
// must be the one bound already. The description's inUse must be true, as Window sets it, or the
// slot would still count as free.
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

// Makes the texture the colour target, at mip level 0 and without a depth buffer, so depth testing
// has no effect while drawing into it. The texture is only referenced: destroying the slot does
// not delete it. The viewport stays that of the previous target until it is set.
int GraphicsDevice::CreateFrameBuffer(const Texture& texture)
{
    const int slot = GetIndexOfFirstAvailableFrameBuffer();
    if (slot < 0)
    {
        return -1;
    }
    const gr::GLFunctions& gl = GL();
    FrameBuffer& frameBuffer = frameBuffers[slot];
    frameBuffer.width = texture.width;
    frameBuffer.height = texture.height;
    frameBuffer.inUse = true;
    gl.glGenFramebuffersOES(1, &frameBuffer.framebuffer);
    frameBuffer.colorRenderbuffer = 0;
    frameBuffer.depthRenderbuffer = 0;
    EGL_State::bindTexture(0, texture.name);
    gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, frameBuffer.framebuffer);
    gl.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture.name,
                                 0);
    // The status is not acted on: an incomplete target draws nothing, which is all a caller could do.
    gl.glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
    // Unbinds the texture so that later drawing into the target does not sample the image it is
    // writing.
    EGL_State::bindTexture(0, 0);
    current = slot;
    return slot;
}

// Makes an offscreen target with its own colour and depth storage, both released by
// DestroyFrameBuffer. The contents are undefined at first, so clear it before drawing.
int GraphicsDevice::CreateFrameBuffer(int width, int height)
{
    const int slot = GetIndexOfFirstAvailableFrameBuffer();
    if (slot < 0)
    {
        return -1;
    }
    const gr::GLFunctions& gl = GL();
    FrameBuffer& frameBuffer = frameBuffers[slot];
    frameBuffer.inUse = true;
    frameBuffer.width = width;
    frameBuffer.height = height;
    gl.glGenFramebuffersOES(1, &frameBuffer.framebuffer);
    gl.glGenRenderbuffersOES(1, &frameBuffer.colorRenderbuffer);
    gl.glGenRenderbuffersOES(1, &frameBuffer.depthRenderbuffer);
    gl.glBindRenderbufferOES(GL_RENDERBUFFER_OES, frameBuffer.colorRenderbuffer);
    // This format keeps a single alpha bit, so partial transparency is not preserved in the
    // target's own alpha.
    gl.glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGB5_A1_OES, width, height);
    gl.glBindRenderbufferOES(GL_RENDERBUFFER_OES, frameBuffer.depthRenderbuffer);
    // Renderbuffer storage goes to whichever one is bound, hence the bind before each call. Both
    // must have the same size for the framebuffer to be complete.
    gl.glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, width, height);
    gl.glBindRenderbufferOES(GL_RENDERBUFFER_OES, frameBuffer.colorRenderbuffer);
    gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, frameBuffer.framebuffer);
    gl.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                    frameBuffer.colorRenderbuffer);
    gl.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                    frameBuffer.depthRenderbuffer);
    SetViewport(Rect{0.0f, static_cast<float>(height), 0.0f, static_cast<float>(width)});
    current = slot;
    return slot;
}

void GraphicsDevice::DestroyFrameBuffer(int slot)
{
    if (slot < 0 || slot >= MaxFrameBuffers)
    {
        return;
    }
    const gr::GLFunctions& gl = GL();
    FrameBuffer& frameBuffer = frameBuffers[slot];
    // Name 0, the adopted window, is ignored by the GL.
    gl.glDeleteFramebuffersOES(1, &frameBuffer.framebuffer);
    if (frameBuffer.colorRenderbuffer != 0)
    {
        gl.glDeleteRenderbuffersOES(1, &frameBuffer.colorRenderbuffer);
    }
    if (frameBuffer.depthRenderbuffer != 0)
    {
        gl.glDeleteRenderbuffersOES(1, &frameBuffer.depthRenderbuffer);
    }
    // The slot can be handed out again from here on, so an index kept by a caller may later name a
    // different framebuffer.
    frameBuffer.inUse = false;
    if (slot == current)
    {
        // Deleting the bound framebuffer makes the GL fall back to framebuffer 0, so no slot
        // describes the target any more. Select one explicitly before drawing on.
        current = -1;
    }
}

// An invalid or unused slot is ignored and the current target stays, so restoring a saved -1 does
// nothing. Selecting the current slot again also returns early, and therefore does not undo a
// viewport set in between.
void GraphicsDevice::SetFrameBuffer(int slot)
{
    if (slot == current || slot < 0 || slot >= MaxFrameBuffers || !frameBuffers[slot].inUse)
    {
        return;
    }
    const gr::GLFunctions& gl = GL();
    const FrameBuffer& frameBuffer = frameBuffers[slot];
    gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, frameBuffer.framebuffer);
    if (frameBuffer.colorRenderbuffer != 0)
    {
        gl.glBindRenderbufferOES(GL_RENDERBUFFER_OES, frameBuffer.colorRenderbuffer);
    }
    SetViewportFromSlot(frameBuffer);
    current = slot;
}

// Returns -1 when no slot is current. Read it before creating a framebuffer, since creation
// changes the current slot.
int GraphicsDevice::GetFrameBuffer() const
{
    return current;
}

float GraphicsDevice::GetScale() const
{
    return current >= 0 ? frameBuffers[current].scale : 1.0f;
}

// Viewport

const Rect& GraphicsDevice::GetViewport() const
{
    return viewport;
}

// Fractions are cut off towards zero. The extents are taken as absolute differences, so it does
// not matter which of top and bottom is larger. The slot is not updated: selecting another slot
// and coming back restores the slot's own size.
void GraphicsDevice::SetViewport(const Rect& r)
{
    viewport = r;
    GL().glViewport(static_cast<GLint>(r.left), static_cast<GLint>(r.top),
                    static_cast<GLsizei>(std::fabs(r.right - r.left)),
                    static_cast<GLsizei>(std::fabs(r.top - r.bottom)));
}

// A slot of 1024 by 768 with scale 0.5 gives a viewport of 512 by 384.
void GraphicsDevice::SetViewportFromSlot(const FrameBuffer& slot)
{
    SetViewport(Rect{0.0f, static_cast<float>(slot.height) * slot.scale, 0.0f,
                     static_cast<float>(slot.width) * slot.scale});
}

// Render state

void GraphicsDevice::SetBlendingMode(BlendingType::Enum mode)
{
    struct Factors
    {
        GLenum source;
        GLenum destination;
    };
    // Alpha to Multiply.
    static const Factors factors[] = {
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {GL_SRC_ALPHA, GL_ONE},  {GL_ONE, GL_ONE_MINUS_SRC_COLOR},
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA},       {GL_DST_COLOR, GL_ZERO},
    };
    const gr::GLFunctions& gl = GL();
    // The table has no row for Opaque, so mode 1 reads row 0. The rows must follow the enum's
    // order, and a mode added after Multiply needs both a row and a new upper bound. A value
    // outside the range leaves blending as it was.
    const int value = static_cast<int>(mode);
    if (value == BlendingType::Opaque)
    {
        gl.glDisable(GL_BLEND);
    }
    else if (value > 0 && value <= BlendingType::Multiply)
    {
        gl.glEnable(GL_BLEND);
        gl.glBlendFunc(factors[value - 1].source, factors[value - 1].destination);
    }
}

// Sets each switch both ways, so a draw does not inherit culling or depth testing from the one
// before. Nothing is restored afterwards.
void GraphicsDevice::SetState(const GraphicsState& state)
{
    const gr::GLFunctions& gl = GL();
    uint8_t rgba[4];
    ColorUtils::ConvertToRGBA(rgba, state.color);
    // The colour applies to vertices without a colour array; where the declaration has one, the
    // array replaces it.
    gl.glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
    if (state.cullFace)
    {
        gl.glEnable(GL_CULL_FACE);
    }
    else
    {
        gl.glDisable(GL_CULL_FACE);
    }
    if (state.depthTest)
    {
        gl.glEnable(GL_DEPTH_TEST);
    }
    else
    {
        gl.glDisable(GL_DEPTH_TEST);
    }
    SetBlendingMode(state.blending);
}

// The GL clears the whole target whatever the viewport is; only the scissor box and the write
// masks limit it.
void GraphicsDevice::Clear(const Color& c)
{
    const gr::GLFunctions& gl = GL();
    gl.glClearColor(c.red, c.green, c.blue, c.alpha);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GraphicsDevice::ClearDepth()
{
    GL().glClear(GL_DEPTH_BUFFER_BIT);
}

// Replaces the current matrix instead of multiplying onto it, and leaves the model-view mode
// selected.
void GraphicsDevice::SetModelViewTransform(const Mat4& transform)
{
    const gr::GLFunctions& gl = GL();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadMatrixf(transform.m);
}

void GraphicsDevice::SetProjectionTransform(const Mat4& transform)
{
    const gr::GLFunctions& gl = GL();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(transform.m);
}

// Vertex buffers: they bind through the graphics engine's GL state cache, as their own writing does;
// textures, client arrays and texture units are set directly, like the rest of the world drawing, after
// which the in-game view resets the cache.

void GraphicsDevice::Render(PrimitiveType::Enum type, const VertexBuffer& vertices,
                            const GraphicsState& state)
{
    Draw(type, vertices, nullptr, nullptr, state);
}

void GraphicsDevice::Render(PrimitiveType::Enum type, const VertexBuffer& vertices,
                            const IndexBuffer& indices, const GraphicsState& state)
{
    Draw(type, vertices, &indices, nullptr, state);
}

void GraphicsDevice::Render(PrimitiveType::Enum type, const VertexBuffer& vertices, const Texture& texture,
                            const GraphicsState& state)
{
    Draw(type, vertices, nullptr, &texture, state);
}

void GraphicsDevice::Render(PrimitiveType::Enum type, const VertexBuffer& vertices,
                            const IndexBuffer& indices, const Texture& texture, const GraphicsState& state)
{
    Draw(type, vertices, &indices, &texture, state);
}

// Null indices mean the vertices are drawn in order; a null texture means untextured. With a
// capacity of 100 the highest index allowed is 99: a single 100 drops the whole draw before any
// state has changed.
void GraphicsDevice::Draw(PrimitiveType::Enum type, const VertexBuffer& vertices, const IndexBuffer* indices,
                          const Texture* texture, const GraphicsState& state)
{
    // The GL does not check indices against the buffer: it would read past it.
    if (indices != nullptr && indices->GetMaxIndex() >= vertices.GetCapacity())
    {
        return;
    }
    const gr::GLFunctions& gl = GL();
    // Comes before the vertex arrays are set up, and runs for each draw because the GL leaves the
    // current colour undefined after drawing with a colour array.
    SetState(state);
    if (texture != nullptr)
    {
        EGL_State::bindTexture(0, texture->name);
        gl.glEnable(GL_TEXTURE_2D);
        // Multiplies the texture by the vertex or state colour, so opaque white shows the texture
        // unchanged.
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    BindVertexBuffer(vertices);
    if (indices != nullptr)
    {
        gl.glDrawElements(PrimitiveMode(type), indices->GetCount(), GL_UNSIGNED_SHORT, indices->GetIndices());
    }
    else
    {
        gl.glDrawArrays(PrimitiveMode(type), 0, vertices.GetDrawCount());
    }
    UnbindVertexBuffer(vertices);
    if (texture != nullptr)
    {
        // An untextured draw does not touch this switch, so it relies on the textured ones turning
        // it off. The texture itself stays bound.
        gl.glDisable(GL_TEXTURE_2D);
    }
}

void GraphicsDevice::BindVertexBuffer(const VertexBuffer& vertices)
{
    const gr::GLFunctions& gl = GL();
    const VertexDecl& decl = vertices.GetDecl();
    const GLsizei stride = VertexDeclUtils::GetSizeInBytes(decl);
    // Must come before the pointer calls: each of them records the buffer bound at that moment.
    EGL_State::bindBuffer(GL_ARRAY_BUFFER, vertices.GetName());
    for (const VertexDeclElement& element : decl)
    {
        const void* const offset = BufferOffset(decl, element.usage);
        switch (element.usage)
        {
        case VertexElementUsage::Position:
            gl.glEnableClientState(GL_VERTEX_ARRAY);
            gl.glVertexPointer(element.components, ElementGlType(element.type), stride, offset);
            if (IsShortPosition(element))
            {
                gl.glMatrixMode(GL_MODELVIEW);
                gl.glPushMatrix();
                // The scale is multiplied on the right, so it acts on the positions before the
                // model-view transform. A stored 8192 becomes 1.0, and the range of a short covers
                // -4 to just under 4.
                gl.glScalef(ShortPositionScale, ShortPositionScale, ShortPositionScale);
            }
            break;
        case VertexElementUsage::Normal:
            gl.glEnableClientState(GL_NORMAL_ARRAY);
            gl.glNormalPointer(GL_FLOAT, stride, offset);
            break;
        case VertexElementUsage::TexCoord0:
        case VertexElementUsage::TexCoord1:
            // The enable and pointer calls below act on the selected client unit, so the unit has
            // to be chosen first.
            gl.glClientActiveTexture(TextureUnit(element.usage));
            gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            gl.glTexCoordPointer(element.components, ElementGlType(element.type), stride, offset);
            break;
        case VertexElementUsage::Color:
            gl.glEnableClientState(GL_COLOR_ARRAY);
            gl.glColorPointer(element.components, GL_UNSIGNED_BYTE, stride, offset);
            break;
        case VertexElementUsage::PointSize:
            gl.glEnable(GL_POINT_SPRITE_OES);
            // Lets texture coordinates run across each point, so a point shows the whole texture
            // instead of one texel.
            gl.glTexEnvi(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, GL_TRUE);
            gl.glEnableClientState(GL_POINT_SIZE_ARRAY_OES);
            gl.glPointSizePointerOES(GL_FLOAT, stride, offset);
            gl.glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, PointSizeAttenuation);
            break;
        default:
            break;
        }
    }
    // The loop may end on the second unit; later calls, here and elsewhere, expect the first.
    gl.glClientActiveTexture(GL_TEXTURE0);
    gl.glActiveTexture(GL_TEXTURE0);
}

// Undoes BindVertexBuffer element by element. An array left enabled would be read by the next
// draw, even one whose declaration lacks it.
void GraphicsDevice::UnbindVertexBuffer(const VertexBuffer& vertices)
{
    const gr::GLFunctions& gl = GL();
    for (const VertexDeclElement& element : vertices.GetDecl())
    {
        switch (element.usage)
        {
        case VertexElementUsage::Position:
            gl.glDisableClientState(GL_VERTEX_ARRAY);
            if (IsShortPosition(element))
            {
                // The pop acts on the selected matrix stack, so the mode is chosen again here to
                // match the push.
                gl.glMatrixMode(GL_MODELVIEW);
                gl.glPopMatrix();
            }
            break;
        case VertexElementUsage::Normal:
            gl.glDisableClientState(GL_NORMAL_ARRAY);
            break;
        case VertexElementUsage::TexCoord0:
        case VertexElementUsage::TexCoord1:
            gl.glClientActiveTexture(TextureUnit(element.usage));
            gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            break;
        case VertexElementUsage::Color:
            gl.glDisableClientState(GL_COLOR_ARRAY);
            break;
        case VertexElementUsage::PointSize:
            gl.glDisableClientState(GL_POINT_SIZE_ARRAY_OES);
            gl.glDisable(GL_POINT_SPRITE_OES);
            break;
        default:
            break;
        }
    }
    gl.glClientActiveTexture(GL_TEXTURE0);
    gl.glActiveTexture(GL_TEXTURE0);
    // With a buffer still bound, code that passes arrays from client memory would have its
    // pointers read as offsets.
    EGL_State::bindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace zq

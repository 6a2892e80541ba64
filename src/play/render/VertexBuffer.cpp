#include "play/render/VertexBuffer.h"

#include "gr/EGL_State.h"
#include "gr/GLFunctions.h"
#include "play/render/GraphicsDevice.h"
#include "play/render/VertexDeclUtils.h"

#include <algorithm>
#include <limits>

namespace zq
{

namespace
{

// The vertices asked for, as many as fit the byte counts of the GL and the heap.
int Capacity(int count, const VertexDecl& decl)
{
    const int stride = std::max(VertexDeclUtils::GetSizeInBytes(decl), 1);
    return std::clamp(count, 0, std::numeric_limits<int32_t>::max() / stride);
}

int32_t ByteSize(int capacity, const VertexDecl& decl)
{
    return capacity * VertexDeclUtils::GetSizeInBytes(decl);
}

} // namespace

// Buffers bind through the graphics engine's GL state cache, as its own primitives do: they may be made
// and written between the engine's frames, and a binding behind its back would turn its next bind of
// the same name into nothing.

VertexBuffer::VertexBuffer(int count, const VertexDecl& vertexDecl, const void* data)
    : name(0), capacity(Capacity(count, vertexDecl)), decl(vertexDecl), drawCount(capacity)
{
    const gr::GLFunctions& gl = gr::GLFunctions::load();
    gl.glGenBuffers(1, &name);
    EGL_State::bindBuffer(GL_ARRAY_BUFFER, name);
    gl.glBufferData(GL_ARRAY_BUFFER, ByteSize(capacity, decl), data, GL_DYNAMIC_DRAW);
    EGL_State::bindBuffer(GL_ARRAY_BUFFER, 0);
    g_vertexHeap.Add(ByteSize(capacity, decl));
}

VertexBuffer::~VertexBuffer()
{
    gr::GLFunctions::load().glDeleteBuffers(1, &name);
    EGL_State::forgetBuffer(name);
    g_vertexHeap.Remove(ByteSize(capacity, decl));
}

void* VertexBuffer::Lock()
{
    EGL_State::bindBuffer(GL_ARRAY_BUFFER, name);
    void* const memory = gr::GLFunctions::load().glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
    EGL_State::bindBuffer(GL_ARRAY_BUFFER, 0);
    return memory;
}

bool VertexBuffer::Unlock()
{
    EGL_State::bindBuffer(GL_ARRAY_BUFFER, name);
    const bool kept = gr::GLFunctions::load().glUnmapBufferOES(GL_ARRAY_BUFFER) == GL_TRUE;
    EGL_State::bindBuffer(GL_ARRAY_BUFFER, 0);
    return kept;
}

uint32_t VertexBuffer::GetName() const
{
    return name;
}

int VertexBuffer::GetCapacity() const
{
    return capacity;
}

const VertexDecl& VertexBuffer::GetDecl() const
{
    return decl;
}

int VertexBuffer::GetDrawCount() const
{
    return drawCount;
}

void VertexBuffer::SetDrawCount(int count)
{
    drawCount = std::clamp(count, 0, capacity);
}

} // namespace zq

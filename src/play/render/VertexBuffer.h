#pragma once

#include "play/render/VertexDecl.h"

#include <cstdint>

namespace zq
{

// A GL buffer of vertices of one declaration, written by mapping it; its bytes count in the vertex
// heap while it lives.
class VertexBuffer
{
public:
    // Room for count vertices (none for a negative count, at most as many as 2 GiB hold), copied from
    // data unless it is null; all of them are drawn until SetDrawCount says otherwise.
    VertexBuffer(int count, const VertexDecl& decl, const void* data);
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // The buffer's memory to write, null when the GL cannot map it (it is mapped already, say). Unlock
    // before drawing.
    void* Lock();
    // False when the GL lost what was written while the buffer was mapped.
    bool Unlock();

    uint32_t GetName() const;
    int GetCapacity() const;
    const VertexDecl& GetDecl() const;
    int GetDrawCount() const;
    // Kept within 0 and the capacity, so that a draw never reads past the buffer.
    void SetDrawCount(int count);

private:
    uint32_t name;
    int capacity;
    VertexDecl decl;
    int drawCount;
};

} // namespace zq

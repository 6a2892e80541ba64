#pragma once

#include <cstdint>
#include <memory>

namespace zq
{

// A heap copy of 16-bit vertex indices drawn from client memory; its bytes count in the index heap
// while it lives.
class IndexBuffer
{
public:
    // Copies count indices (none for a negative count, one above the heap counter's 2 GiB or null
    // indices). When the copy cannot be allocated the buffer holds none, and draws nothing.
    IndexBuffer(int count, const unsigned short* indices);
    ~IndexBuffer();
    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;

    // The indices held, the number drawn.
    int GetCount() const;
    const unsigned short* GetIndices() const;
    // The largest index held, -1 for none: a draw needs a vertex buffer of more vertices than that.
    int GetMaxIndex() const;

private:
    int count;
    int maxIndex;
    std::unique_ptr<unsigned short[]> indices;
};

} // namespace zq

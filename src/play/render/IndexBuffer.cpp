/*
 * Copies 16-bit indices to the heap, notes their largest value, and keeps the index heap's byte
 * count in step: the destructor removes exactly what the constructor added.
 */
#include "play/render/IndexBuffer.h"

#include "play/render/GraphicsDevice.h"

#include <algorithm>
#include <limits>
#include <new>

namespace zq
{

namespace
{

const int32_t IndexBytes = static_cast<int32_t>(sizeof(unsigned short));

} // namespace

IndexBuffer::IndexBuffer(int indexCount, const unsigned short* source) : count(0), maxIndex(-1), indices()
{
    // 1073741823 is the largest count accepted, as twice that still fits 32 bits; a refused or
    // failed copy leaves count 0, so the destructor removes nothing.
    if (indexCount <= 0 || indexCount > std::numeric_limits<int32_t>::max() / IndexBytes || source == nullptr)
    {
        return;
    }
    indices.reset(new (std::nothrow) unsigned short[static_cast<size_t>(indexCount)]);
    if (!indices)
    {
        return;
    }
    std::copy(source, source + indexCount, indices.get());
    count = indexCount;
    maxIndex = *std::max_element(indices.get(), indices.get() + count);
    g_indexHeap.Add(count * IndexBytes);
}

IndexBuffer::~IndexBuffer()
{
    if (count > 0)
    {
        g_indexHeap.Remove(count * IndexBytes);
    }
}

int IndexBuffer::GetCount() const
{
    return count;
}

const unsigned short* IndexBuffer::GetIndices() const
{
    return indices.get();
}

int IndexBuffer::GetMaxIndex() const
{
    return maxIndex;
}

} // namespace zq

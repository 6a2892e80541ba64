#include "world/base/SequentialAllocator.h"

namespace zq
{

SequentialAllocator::SequentialAllocator(lang::Array<uint8_t>* buffer) : buffer(buffer), bytesUsed(0) {}

void SequentialAllocator::SetBuffer(lang::Array<uint8_t>* newBuffer)
{
    buffer = newBuffer;
    bytesUsed = 0;
}

void SequentialAllocator::Reset()
{
    bytesUsed = 0;
}

void* SequentialAllocator::Allocate(int size, int alignment)
{
    if (buffer == nullptr || size < 0)
    {
        return nullptr;
    }
    const int remainder = bytesUsed & (alignment - 1);
    const int start = remainder == 0 ? bytesUsed : bytesUsed + (alignment - remainder);
    // Sizes come from file headers, so a block that would pass the array's end is refused.
    if (start > buffer->size() || size > buffer->size() - start)
    {
        return nullptr;
    }
    bytesUsed = start + size;
    return buffer->data() + start;
}

int SequentialAllocator::GetCapacity() const
{
    return buffer != nullptr ? buffer->size() : 0;
}

} // namespace zq

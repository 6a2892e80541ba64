/*
 * Copies bytes into a fixed buffer at a position that only moves forward and stops at the buffer's
 * size.
 */
#include "GameApp/console/MemoryDataSink.h"

#include <algorithm>
#include <cstring>

namespace zq
{

MemoryDataSink::MemoryDataSink(unsigned char* target, int capacity)
    : buffer(target), size(target == nullptr ? 0 : std::max(capacity, 0)), position(0)
{
}

int MemoryDataSink::Write(const unsigned char* data, int length)
{
    // With size 10 and position 8, a write of 5 bytes copies 2; a negative length copies nothing.
    const int n = std::min(std::max(length, 0), size - position);
    if (n <= 0)
    {
        return 0;
    }
    std::memcpy(buffer + position, data, static_cast<size_t>(n));
    position += n;
    return n;
}

int32_t MemoryDataSink::GetCurrentPos() const
{
    return position;
}

int32_t MemoryDataSink::GetBytesLeft() const
{
    return size - position;
}

} // namespace zq

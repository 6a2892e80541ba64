/*
 * Copies bytes out of a fixed buffer from a position that Read advances and that Seek or
 * SetPosition places.
 */
#include "GameApp/console/MemoryDataSource.h"

#include <algorithm>
#include <cstring>

namespace zq
{

// A null buffer gets size 0, so Read never copies from it.
MemoryDataSource::MemoryDataSource(const unsigned char* data, int capacity)
    : buffer(data), size(data == nullptr ? 0 : std::max(capacity, 0)), position(0)
{
}

int MemoryDataSource::Read(unsigned char* target, int length)
{
    const int n = std::min(std::max(length, 0), GetBytesLeft());
    if (n <= 0)
    {
        return 0;
    }
    std::memcpy(target, buffer + position, static_cast<size_t>(n));
    position += n;
    return n;
}

void MemoryDataSource::Seek(int to)
{
    position = std::min(std::max(to, 0), size);
}

bool MemoryDataSource::IsValid() const
{
    return buffer != nullptr;
}

int32_t MemoryDataSource::GetCurrentPos() const
{
    return position;
}

int32_t MemoryDataSource::GetBytesLeft() const
{
    // SetPosition may have gone past the end: size 10 and position 12 give 0 here and not -2, so
    // Read copies nothing.
    return std::max(size - position, 0);
}

void MemoryDataSource::SetPosition(int to)
{
    position = std::max(to, 0);
}

} // namespace zq

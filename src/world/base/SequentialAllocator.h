#pragma once

#include "lang/Array.h"

#include <cstdint>

namespace zq
{

// Hands out aligned blocks of one preallocated byte array, for loading that needs scratch memory
// without allocating. It does not own the array; each user resets it before it starts.
class SequentialAllocator
{
public:
    explicit SequentialAllocator(lang::Array<uint8_t>* buffer);

    void SetBuffer(lang::Array<uint8_t>* buffer);
    void Reset();
    // The alignment is a power of two. Null without an array or when the block would not fit.
    void* Allocate(int size, int alignment);

    int GetBytesUsed() const { return bytesUsed; }
    int GetCapacity() const;
    bool HasBuffer() const { return buffer != nullptr; }

private:
    lang::Array<uint8_t>* buffer;
    int32_t bytesUsed;
};

} // namespace zq

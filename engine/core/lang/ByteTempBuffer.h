#pragma once

#include "lang/lang_Globals.h"

namespace lang
{

// A short-lived scratch block from the process-wide pool, returned when the object ends. Blocks are
// meant to live in nested scopes, so that they are returned in the order opposite to taking them.
class ByteTempBuffer
{
public:
    // No block.
    ByteTempBuffer();
    // At least n bytes (n rounded up to a multiple of 16); throws lang::OutOfMemoryException when the
    // pool cannot serve them.
    explicit ByteTempBuffer(int n);
    ByteTempBuffer(const ByteTempBuffer&) = delete;
    ByteTempBuffer& operator=(const ByteTempBuffer&) = delete;
    ~ByteTempBuffer();

    char* data() const { return m_block.data; }
    int size() const { return m_block.size; }

private:
    lang_Globals::Slot m_block;
};

} // namespace lang

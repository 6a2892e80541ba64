#pragma once

#include "io/InputStream.h"
#include "lang/Array.h"

namespace io
{

// Reads from its own copy of a byte block. Positions stay inside the content: seeks are clamped to it,
// and negative counts read and skip nothing.
class ByteArrayInputStream : public InputStream
{
public:
    // Empty; filled later with reset.
    ByteArrayInputStream();
    // A null data pointer gives size zero bytes.
    ByteArrayInputStream(const void* data, int size);
    // Takes every byte left in source and its name.
    explicit ByteArrayInputStream(InputStream& source);

    // Replaces the content and rewinds; the name stays.
    void reset(const void* data, int size);
    // The content, writable, so that a loader can fill it in place.
    char* data() { return m_content.data(); }

    int read(void* data, int size) override;
    int skip(int count) override;
    // Always true.
    bool seek(int offset, SeekMode mode) override;
    int available() const override;
    // The name, or "ByteArrayInputStream" when there is none.
    lang::String toString() const override;

private:
    lang::Array<char> m_content;
    lang::String m_name;
    int m_position;
};

} // namespace io

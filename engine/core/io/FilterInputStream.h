#pragma once

#include "io/InputStream.h"

namespace io
{

// Forwards to another stream, which it does not own, and counts the bytes that pass.
class FilterInputStream : public InputStream
{
public:
    // The source must outlive the filter.
    explicit FilterInputStream(InputStream* source);

    int read(void* data, int size) override;
    int skip(int count) override;
    // A seek from the start sets the count, one from the current position moves it, one from the end
    // leaves it.
    bool seek(int offset, SeekMode mode) override;
    int available() const override;
    lang::String toString() const override;

    int bytesRead() const { return m_bytesRead; }

private:
    InputStream* m_source;
    int m_bytesRead;
};

} // namespace io

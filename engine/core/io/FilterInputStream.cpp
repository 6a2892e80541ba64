/*
 * Forwards each call to the source stream and keeps m_bytesRead in step with what reads and skips
 * report.
 */
#include "io/FilterInputStream.h"

namespace io
{

FilterInputStream::FilterInputStream(InputStream* source) : m_source(source), m_bytesRead(0) {}

int FilterInputStream::read(void* data, int size)
{
    const int count = m_source->read(data, size);
    // Adds the source's result, not the requested size, so a short read counts just what arrived.
    m_bytesRead += count;
    return count;
}

int FilterInputStream::skip(int count)
{
    const int skipped = m_source->skip(count);
    m_bytesRead += skipped;
    return skipped;
}

bool FilterInputStream::seek(int offset, SeekMode mode)
{
    const bool done = m_source->seek(offset, mode);
    // A seek the source refuses leaves the count alone.
    if (done && mode == SEEK_FROM_START)
    {
        m_bytesRead = offset;
    }
    else if (done && mode == SEEK_FROM_CURRENT)
    {
        m_bytesRead += offset;
    }
    return done;
}

int FilterInputStream::available() const
{
    return m_source->available();
}

lang::String FilterInputStream::toString() const
{
    return m_source->toString();
}

} // namespace io

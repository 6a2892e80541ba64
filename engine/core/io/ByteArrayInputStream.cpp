#include "io/ByteArrayInputStream.h"

#include <cstring>

namespace io
{

namespace
{

// Sources that cannot tell their length are read in steps of this size.
const int READ_STEP = 1024;

} // namespace

ByteArrayInputStream::ByteArrayInputStream() : m_position(0) {}

ByteArrayInputStream::ByteArrayInputStream(const void* data, int size) : m_position(0)
{
    reset(data, size);
}

ByteArrayInputStream::ByteArrayInputStream(InputStream& source) : m_name(source.toString()), m_position(0)
{
    // A short read need not be the end of the source, so reading goes on until the source has given what
    // it announced or has nothing more; one that cannot tell its length is read in steps.
    const int announced = source.available();
    int filled = 0;
    int got = 0;
    do
    {
        const int wanted = announced >= 0 ? announced - filled : READ_STEP;
        if (wanted <= 0)
        {
            break;
        }
        m_content.resize(filled + wanted);
        got = source.read(m_content.data() + filled, wanted);
        filled += got > 0 ? got : 0;
        m_content.resize(filled);
    } while (got > 0);
}

void ByteArrayInputStream::reset(const void* data, int size)
{
    m_content.resize(size > 0 ? size : 0);
    if (data && size > 0)
    {
        std::memcpy(m_content.data(), data, size);
    }
    m_position = 0;
}

int ByteArrayInputStream::read(void* data, int size)
{
    const int count = size < available() ? size : available();
    if (count <= 0)
    {
        return 0;
    }
    std::memcpy(data, m_content.data() + m_position, count);
    m_position += count;
    return count;
}

int ByteArrayInputStream::skip(int count)
{
    const int skipped = count < available() ? count : available();
    if (skipped <= 0)
    {
        return 0;
    }
    m_position += skipped;
    return skipped;
}

bool ByteArrayInputStream::seek(int offset, SeekMode mode)
{
    long long position = m_position;
    switch (mode)
    {
    case SEEK_FROM_START:
        position = offset;
        break;
    case SEEK_FROM_CURRENT:
        position += offset;
        break;
    case SEEK_FROM_END:
        position = static_cast<long long>(m_content.size()) + offset;
        break;
    default:
        break;
    }
    const long long length = m_content.size();
    m_position = static_cast<int>(position < 0 ? 0 : position > length ? length : position);
    return true;
}

int ByteArrayInputStream::available() const
{
    return m_content.size() - m_position;
}

lang::String ByteArrayInputStream::toString() const
{
    return m_name.length() > 0 ? m_name : lang::String("ByteArrayInputStream");
}

} // namespace io

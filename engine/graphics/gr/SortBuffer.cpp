/*
 * Keeps one byte block for both sorting runs and places the two pointers into it anew on each
 * reset.
 */
#include "gr/SortBuffer.h"

#include "lang/throw_OutOfMemoryException.h"

#include <cstring>
#include <new>

namespace gr
{

SortBuffer::SortBuffer() : m_data(nullptr), m_size(0), m_capacity(0), m_order(nullptr), m_distances(nullptr)
{
}

SortBuffer::~SortBuffer()
{
    delete[] m_data;
}

void SortBuffer::reset(int shortCount, int floatCount)
{
    // Four spare bytes beyond the two runs.
    const int needed = floatCount * 4 + shortCount * 2 + 4;
    if (needed > m_capacity)
    {
        // Doubling keeps regrowth rare. From empty, 10 floats and 10 shorts need 64 bytes, which
        // beats the minimum of 32.
        int capacity = m_capacity * 2 > 32 ? m_capacity * 2 : 32;
        capacity = needed > capacity ? needed : capacity;
        // The new block is obtained before the old one is freed, so a failed allocation leaves the
        // buffer as it was.
        unsigned char* const block = new (std::nothrow) unsigned char[capacity];
        if (!block)
        {
            lang::throw_OutOfMemoryException();
        }
        if (m_data)
        {
            std::memcpy(block, m_data, static_cast<size_t>(m_size));
        }
        delete[] m_data;
        m_data = block;
        m_capacity = capacity;
    }
    if (needed > m_size)
    {
        std::memset(m_data + m_size, 0, static_cast<size_t>(needed - m_size));
    }
    else
    {
        std::memset(m_data + needed, 0, static_cast<size_t>(m_size - needed));
    }
    m_size = needed;
    // The floats come first because they need the stricter alignment. Both pointers are set every
    // time, as the block or floatCount may have changed.
    m_distances = reinterpret_cast<float*>(m_data);
    m_order = reinterpret_cast<unsigned short*>(m_data + floatCount * 4);
}

} // namespace gr

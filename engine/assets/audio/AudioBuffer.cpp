/*
 * Moves a clip's bytes through a ring, wrapping both positions at the capacity. The positions are
 * equal when the ring is empty and when it is full, so m_filled tells the two apart. Filling and
 * taking lock the same mutex, and get calls fillBuffer while holding it, so the mutex must allow
 * its owner to lock it again.
 */
#include "audio/AudioBuffer.h"

#include "audio/AudioBufferPump.h"
#include "audio/AudioClip.h"
#include "lang/ScopedLock.h"

#include <cstring>

namespace audio
{

AudioBuffer::AudioBuffer(AudioBufferPump* pump, AudioClip* clip, int capacity, AudioClipCursor* cursor)
    : m_pump(pump), m_capacity(capacity > 0 ? capacity : 0), m_filled(0), m_readPosition(0),
      m_writePosition(0), m_end(false), m_cursor(cursor), m_clip(clip)
{
    m_data.resize(m_capacity);
    if (m_pump)
    {
        // Comes last, since the worker may fill the buffer as soon as it is registered.
        m_pump->addBuffer(this);
    }
}

AudioBuffer::~AudioBuffer()
{
    if (m_pump)
    {
        // Waits for a filling round in progress, so the worker no longer uses this buffer when its
        // members are destroyed.
        m_pump->removeBuffer(this);
    }
}

void AudioBuffer::fillBuffer()
{
    const lang::ScopedLock lock(m_mutex);
    const int free = m_capacity - m_filled;
    if (free == 0 || m_end)
    {
        return;
    }
    unsigned char* const ring = m_data.data();
    const int toEnd = m_capacity - m_writePosition;
    // With capacity 100, write position 80 and 50 bytes filled, 50 are free: 20 go to the end, 30
    // to the start, and the write position becomes 30.
    const int first = toEnd < free ? toEnd : free;
    int total = m_clip->getData(ring + m_writePosition, first, m_cursor);
    if (total == first && free > first)
    {
        total += m_clip->getData(ring, free - first, m_cursor);
    }
    m_writePosition = (m_writePosition + total) % m_capacity;
    m_filled += total;
    if (total < free)
    {
        m_end = true;
    }
}

int AudioBuffer::get(void* buffer, int bytes)
{
    const lang::ScopedLock lock(m_mutex);
    // A full ring cannot take more, so a request beyond the capacity gets what the ring holds.
    while (bytes > m_filled && !m_end && m_filled < m_capacity)
    {
        // One pass is enough: it either fills the ring or sets m_end.
        fillBuffer();
    }
    const int count = bytes < m_filled ? bytes : m_filled;
    if (count <= 0)
    {
        return 0;
    }
    unsigned char* const out = static_cast<unsigned char*>(buffer);
    const int toEnd = m_capacity - m_readPosition;
    const int first = count < toEnd ? count : toEnd;
    std::memcpy(out, m_data.data() + m_readPosition, static_cast<size_t>(first));
    // Copies nothing when the bytes taken do not wrap.
    std::memcpy(out + first, m_data.data(), static_cast<size_t>(count - first));
    m_readPosition = (m_readPosition + count) % m_capacity;
    m_filled -= count;
    return count;
}

int AudioBuffer::getData(void* buffer, int bytes)
{
    unsigned char* const out = static_cast<unsigned char*>(buffer);
    int total = 0;
    while (total < bytes)
    {
        const int missing = bytes - total;
        // Asks for at most one ringful at a time: 250 bytes from a ring of 100 are taken as 100,
        // 100 and 50.
        const int wanted = missing < m_capacity ? missing : m_capacity;
        const int got = get(out + total, wanted);
        total += got;
        // The test for 0 ends the loop when the capacity is 0, where wanted and got are equal.
        if (got < wanted || got == 0)
        {
            break;
        }
    }
    const lang::ScopedLock lock(m_mutex);
    m_end = false;
    return total;
}

} // namespace audio

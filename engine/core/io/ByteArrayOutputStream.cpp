/*
 * Writes append to the end of the array behind m_target, so both constructors share the same code,
 * and toString gives a fixed name.
 */
#include "io/ByteArrayOutputStream.h"

#include "lang/throw_OutOfMemoryException.h"

#include <climits>
#include <cstring>

namespace io
{

ByteArrayOutputStream::ByteArrayOutputStream(lang::Array<unsigned char>* target) : m_target(target)
{
    m_target->resize(0);
}

ByteArrayOutputStream::ByteArrayOutputStream(int initialCapacity) : m_target(&m_ownBytes)
{
    // Reserves the room; the stream still starts empty.
    if (initialCapacity > 0)
    {
        m_ownBytes.setNewCapacity(initialCapacity);
    }
}

void ByteArrayOutputStream::write(const void* data, int size)
{
    if (size <= 0)
    {
        return;
    }
    const int end = m_target->size();
    // Compared by subtraction because end + size could overflow: with end at 2147483600, 47 more
    // bytes fit and 48 are refused.
    if (size > INT_MAX - end)
    {
        lang::throw_OutOfMemoryException();
    }
    m_target->resize(end + size);
    // The pointer is taken after resize, which may move the storage.
    std::memcpy(m_target->data() + end, data, size);
}

void ByteArrayOutputStream::reset()
{
    m_target->resize(0);
}

lang::String ByteArrayOutputStream::toString() const
{
    return "ByteArrayOutputStream";
}

} // namespace io

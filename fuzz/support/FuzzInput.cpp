/*
 * Moves one cursor forward through bytes the caller owns, which must outlive this object. Every
 * take starts where the last one stopped, so the order of calls decides what each byte means.
 */
#include "support/FuzzInput.h"

namespace fuzz
{

FuzzInput::FuzzInput(const uint8_t* data, size_t size) : m_next(data), m_end(data + size) {}

uint8_t FuzzInput::takeByte()
{
    return empty() ? 0 : *m_next++;
}

bool FuzzInput::takeBool()
{
    return (takeByte() & 1) != 0;
}

int FuzzInput::takeInt(int low, int high)
{
    // The 64-bit range holds even the full int span. For 0 to 9 the range is 10, so one byte is
    // taken: 23 gives 3. When low equals high, none is.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    uint64_t value = 0;
    for (uint64_t span = 1; span < range && !empty(); span <<= 8)
    {
        value = value << 8 | takeByte();
    }
    return static_cast<int>(static_cast<int64_t>(low) + static_cast<int64_t>(value % range));
}

std::string FuzzInput::takePart(char separator)
{
    const uint8_t* const start = m_next;
    while (m_next != m_end && *m_next != static_cast<uint8_t>(separator))
    {
        ++m_next;
    }
    std::string part(reinterpret_cast<const char*>(start), static_cast<size_t>(m_next - start));
    if (m_next != m_end)
    {
        ++m_next;
    }
    return part;
}

std::string FuzzInput::takeRest()
{
    std::string rest(reinterpret_cast<const char*>(m_next), remaining());
    m_next = m_end;
    return rest;
}

} // namespace fuzz

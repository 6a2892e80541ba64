#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz
{

// Hands out the parts of one fuzz input in turn, so that a target draws its choices and its data from
// the same bytes. Past the end every part is zero or empty, so any input is a valid script.
class FuzzInput
{
public:
    FuzzInput(const uint8_t* data, size_t size);

    bool empty() const { return m_next == m_end; }
    size_t remaining() const { return static_cast<size_t>(m_end - m_next); }

    uint8_t takeByte();
    bool takeBool();
    // A value from low to high, both included, from as few bytes as the range needs.
    int takeInt(int low, int high);
    // The bytes up to the next separator byte, which is consumed, or up to the end: a part that mutations
    // can grow and shrink without moving the parts after it.
    std::string takePart(char separator);
    std::string takeRest();

private:
    const uint8_t* m_next;
    const uint8_t* m_end;
};

} // namespace fuzz

#pragma once

#include <cstdint>

namespace zq
{

// One character of a bitmap font, as the characters block of a binary BMFont file holds it.
struct FontChar
{
    uint32_t id;
    uint16_t x;
    uint16_t y;
    uint16_t width;
    uint16_t height;
    int16_t xOffset;
    int16_t yOffset;
    int16_t xAdvance;
    uint8_t page;
    uint8_t channel;
};

// The characters of a bitmap font.
struct Font
{
    // Every byte value once, with room for a file that lists some twice.
    static constexpr int MaxChars = 512;

    int32_t count;
    FontChar chars[MaxChars];
};

// One corner of a laid-out character: screen position and texture position.
struct DisplayCharPoint
{
    int16_t x;
    int16_t y;
    int16_t u;
    int16_t v;
};

} // namespace zq

/*
 * Unpacks one row of a compressed 4 x 4 block per call. getBlockRowDecoder picks the function for
 * a type, and getBlockBytes gives the size of its blocks. The decoders keep no state, so rows may
 * be asked for in any order, and each call works out the block's colours again. DXT3 and DXT5 take
 * colours from the second eight bytes, then alpha from the first eight.
 */
#include "gr/BlockRowDecoder.h"

#include <algorithm>

namespace gr
{

namespace
{

using std::uint32_t;
using std::uint8_t;

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

void decodeDxtColorRow(const uint8_t* block, int y, uint32_t out[4])
{
    const uint32_t c0 = block[0] | (static_cast<uint32_t>(block[1]) << 8);
    const uint32_t c1 = block[2] | (static_cast<uint32_t>(block[3]) << 8);
    uint32_t r[4];
    uint32_t g[4];
    uint32_t b[4];
    // Scales 5 or 6 bits to 0..255, rounding down: a red of 16 gives 4080 / 31 = 131.
    r[0] = ((c0 >> 11) & 31) * 255 / 31;
    g[0] = ((c0 >> 5) & 63) * 255 / 63;
    b[0] = (c0 & 31) * 255 / 31;
    r[1] = ((c1 >> 11) & 31) * 255 / 31;
    g[1] = ((c1 >> 5) & 63) * 255 / 63;
    b[1] = (c1 & 31) * 255 / 31;
    uint32_t colors[4];
    colors[0] = argb(255, r[0], g[0], b[0]);
    colors[1] = argb(255, r[1], g[1], b[1]);
    // Compares the packed 16-bit values, so the order of the two end colours in the block selects
    // the mode.
    if (c0 > c1)
    {
        // Adding 1 rounds the thirds to nearest: ends 100 and 0 give 67 and 33.
        colors[2] =
            argb(255, (2 * r[0] + r[1] + 1) / 3, (2 * g[0] + g[1] + 1) / 3, (2 * b[0] + b[1] + 1) / 3);
        colors[3] =
            argb(255, (r[0] + 2 * r[1] + 1) / 3, (g[0] + 2 * g[1] + 1) / 3, (b[0] + 2 * b[1] + 1) / 3);
    }
    else
    {
        colors[2] = argb(255, (r[0] + r[1]) / 2, (g[0] + g[1]) / 2, (b[0] + b[1]) / 2);
        // Transparent black in DXT1; under DXT3 and DXT5 the alpha is replaced afterwards and only
        // the black remains.
        colors[3] = 0;
    }
    const uint32_t indices = block[4 + y];
    for (int x = 0; x < 4; ++x)
    {
        // The lowest bits belong to the leftmost texel: 0xE4 selects colours 0, 1, 2, 3.
        out[x] = colors[(indices >> (2 * x)) & 3];
    }
}

void replaceAlpha(uint32_t& color, uint32_t alpha)
{
    color = (color & 0x00FFFFFFu) | (alpha << 24);
}

void decodeDxt3Row(const uint8_t* block, int y, uint32_t out[4])
{
    // Must come before the alpha loop, because it writes whole texels, alpha included.
    decodeDxtColorRow(block + 8, y, out);
    const uint32_t row = block[2 * y] | (static_cast<uint32_t>(block[2 * y + 1]) << 8);
    for (int x = 0; x < 4; ++x)
    {
        replaceAlpha(out[x], ((row >> (4 * x)) & 15) * 17);
    }
}

void decodeDxt5Row(const uint8_t* block, int y, uint32_t out[4])
{
    decodeDxtColorRow(block + 8, y, out);
    const uint32_t a0 = block[0];
    const uint32_t a1 = block[1];
    uint32_t alphas[8] = {a0, a1};
    if (a0 > a1)
    {
        for (uint32_t i = 1; i < 7; ++i)
        {
            // Six steps between the ends, rounded: 255 and 0 give 219 at index 2 down to 36 at
            // index 7.
            alphas[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
        }
    }
    else
    {
        for (uint32_t i = 1; i < 5; ++i)
        {
            // Equal ends come here too. Only four steps are made, which leaves indices 6 and 7 for
            // fully clear and fully opaque.
            alphas[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        }
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // Gathered into one number because 3-bit indices cross bytes: texel 2 uses bits 6 to 8. Row y
    // starts at bit 12 * y.
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
    {
        bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    }
    for (int x = 0; x < 4; ++x)
    {
        replaceAlpha(out[x], alphas[(bits >> (3 * (4 * y + x))) & 7]);
    }
}

const int ETC1_MODIFIERS[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                  {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// The 3-bit field as a two's complement number: 5 means -3.
const int ETC1_DELTAS[8] = {0, 1, 2, 3, -4, -3, -2, -1};

uint32_t expand5(uint32_t value)
{
    // Repeats the top bits at the bottom, so 31 gives 255; 16 gives 132, not the 131 of the DXT
    // scaling.
    return (value << 3) | (value >> 2);
}

uint32_t clampChannel(int value)
{
    return static_cast<uint32_t>(std::min(255, std::max(0, value)));
}

void decodeEtc1Row(const uint8_t* block, int y, uint32_t out[4])
{
    const uint32_t high = (static_cast<uint32_t>(block[0]) << 24) | (static_cast<uint32_t>(block[1]) << 16) |
                          (static_cast<uint32_t>(block[2]) << 8) | block[3];
    const uint32_t low = (static_cast<uint32_t>(block[4]) << 24) | (static_cast<uint32_t>(block[5]) << 16) |
                         (static_cast<uint32_t>(block[6]) << 8) | block[7];
    const bool differential = (high & 2u) != 0;
    const bool flipped = (high & 1u) != 0;
    // Base colours of the two sub-blocks, as red, green, blue.
    int base[2][3];
    for (int channel = 0; channel < 3; ++channel)
    {
        const int position = 24 - 8 * channel;
        if (differential)
        {
            const uint32_t first = (high >> (position + 3)) & 31u;
            // A negative delta wraps in unsigned arithmetic and the mask brings it back to 5 bits:
            // 1 with delta -3 gives 30.
            const uint32_t second = (first + ETC1_DELTAS[(high >> position) & 7u]) & 31u;
            base[0][channel] = static_cast<int>(expand5(first));
            base[1][channel] = static_cast<int>(expand5(second));
        }
        else
        {
            base[0][channel] = static_cast<int>(((high >> (position + 4)) & 15u) * 17);
            base[1][channel] = static_cast<int>(((high >> position) & 15u) * 17);
        }
    }
    const uint32_t codewords[2] = {(high >> 5) & 7u, (high >> 2) & 7u};
    for (int x = 0; x < 4; ++x)
    {
        const int subBlock = flipped ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
        // Texels count down the columns: x = 2, y = 1 is pixel 9, with its index in bits 25 and 9
        // of low.
        const int pixel = 4 * x + y;
        const uint32_t index = (((low >> (16 + pixel)) & 1u) << 1) | ((low >> pixel) & 1u);
        // Bit 0 of the index picks the magnitude and bit 1 the sign: codeword 0 gives 2, 8, -2, -8
        // for indices 0 to 3.
        const int magnitude = ETC1_MODIFIERS[codewords[subBlock]][index & 1u];
        const int modifier = (index & 2u) ? -magnitude : magnitude;
        const int* color = base[subBlock];
        out[x] = argb(255, clampChannel(color[0] + modifier), clampChannel(color[1] + modifier),
                      clampChannel(color[2] + modifier));
    }
}

} // namespace

BlockRowDecoder getBlockRowDecoder(SurfaceFormat::SurfaceFormatType type)
{
    switch (type)
    {
    case SurfaceFormat::SURFACE_DXT1:
        return decodeDxtColorRow;
    case SurfaceFormat::SURFACE_DXT3:
        return decodeDxt3Row;
    case SurfaceFormat::SURFACE_DXT5:
        return decodeDxt5Row;
    case SurfaceFormat::SURFACE_ETC1_RGB_4BPP:
        return decodeEtc1Row;
    default:
        return nullptr;
    }
}

int getBlockBytes(SurfaceFormat::SurfaceFormatType type)
{
    // Types without a decoder also get 8, so support has to be tested with getBlockRowDecoder.
    return type == SurfaceFormat::SURFACE_DXT3 || type == SurfaceFormat::SURFACE_DXT5 ? 16 : 8;
}

} // namespace gr

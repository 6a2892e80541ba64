#include "gr/BlockDecoder.h"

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

// ---- DXT

// The colour block: two R5G6B5 end colours and a 2-bit index per texel, bits 2x and 2x + 1 of byte 4 + y.
// The three-colour mode (c0 <= c1) holds for the colour blocks of DXT3 and DXT5 too.
void decodeDxtColors(const uint8_t* block, uint32_t texels[16])
{
    const uint32_t c0 = block[0] | (static_cast<uint32_t>(block[1]) << 8);
    const uint32_t c1 = block[2] | (static_cast<uint32_t>(block[3]) << 8);
    const uint32_t r0 = ((c0 >> 11) & 31) * 255 / 31;
    const uint32_t g0 = ((c0 >> 5) & 63) * 255 / 63;
    const uint32_t b0 = (c0 & 31) * 255 / 31;
    const uint32_t r1 = ((c1 >> 11) & 31) * 255 / 31;
    const uint32_t g1 = ((c1 >> 5) & 63) * 255 / 63;
    const uint32_t b1 = (c1 & 31) * 255 / 31;
    uint32_t colors[4];
    colors[0] = argb(255, r0, g0, b0);
    colors[1] = argb(255, r1, g1, b1);
    if (c0 > c1)
    {
        colors[2] = argb(255, (2 * r0 + r1 + 1) / 3, (2 * g0 + g1 + 1) / 3, (2 * b0 + b1 + 1) / 3);
        colors[3] = argb(255, (r0 + 2 * r1 + 1) / 3, (g0 + 2 * g1 + 1) / 3, (b0 + 2 * b1 + 1) / 3);
    }
    else
    {
        colors[2] = argb(255, (r0 + r1) / 2, (g0 + g1) / 2, (b0 + b1) / 2);
        colors[3] = 0;
    }
    for (int y = 0; y < 4; ++y)
    {
        const uint32_t indices = block[4 + y];
        for (int x = 0; x < 4; ++x)
        {
            texels[4 * y + x] = colors[(indices >> (2 * x)) & 3];
        }
    }
}

void replaceAlpha(uint32_t& color, uint32_t alpha)
{
    color = (color & 0x00FFFFFFu) | (alpha << 24);
}

// Four 16-bit rows of 4-bit alphas, widened by 17.
void decodeDxt3(const uint8_t* block, uint32_t texels[16])
{
    decodeDxtColors(block + 8, texels);
    for (int y = 0; y < 4; ++y)
    {
        const uint32_t row = block[2 * y] | (static_cast<uint32_t>(block[2 * y + 1]) << 8);
        for (int x = 0; x < 4; ++x)
        {
            replaceAlpha(texels[4 * y + x], ((row >> (4 * x)) & 15) * 17);
        }
    }
}

// Two end alphas and a 3-bit index per texel into the eight values they span.
void decodeDxt5(const uint8_t* block, uint32_t texels[16])
{
    decodeDxtColors(block + 8, texels);
    const uint32_t a0 = block[0];
    const uint32_t a1 = block[1];
    uint32_t alphas[8] = {a0, a1};
    if (a0 > a1)
    {
        for (uint32_t i = 1; i < 7; ++i)
        {
            alphas[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
        }
    }
    else
    {
        for (uint32_t i = 1; i < 5; ++i)
        {
            alphas[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        }
        alphas[6] = 0;
        alphas[7] = 255;
    }
    std::uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
    {
        bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i)
    {
        replaceAlpha(texels[i], alphas[(bits >> (3 * i)) & 7]);
    }
}

// ---- ETC1

const int ETC1_MODIFIERS[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                  {18, 60}, {24, 80}, {33, 106}, {47, 183}};
const int ETC1_DELTAS[8] = {0, 1, 2, 3, -4, -3, -2, -1};

uint32_t expand5(uint32_t value)
{
    return (value << 3) | (value >> 2);
}

uint32_t clampChannel(int value)
{
    return static_cast<uint32_t>(std::min(255, std::max(0, value)));
}

// The published 64-bit big-endian block: individual or differential base colours of two sub-blocks side
// by side or, flipped, one above the other, each with a table codeword; the texel index's high bits lie in
// the upper half of the low word, texels counted down the columns. The second differential base colour is
// (first + delta) modulo 32 per channel.
void decodeEtc1(const uint8_t* block, uint32_t texels[16])
{
    const uint32_t high = (static_cast<uint32_t>(block[0]) << 24) | (static_cast<uint32_t>(block[1]) << 16) |
                          (static_cast<uint32_t>(block[2]) << 8) | block[3];
    const uint32_t low = (static_cast<uint32_t>(block[4]) << 24) | (static_cast<uint32_t>(block[5]) << 16) |
                         (static_cast<uint32_t>(block[6]) << 8) | block[7];
    const bool differential = (high & 2u) != 0;
    const bool flipped = (high & 1u) != 0;
    int base[2][3];
    for (int channel = 0; channel < 3; ++channel)
    {
        const int position = 24 - 8 * channel;
        if (differential)
        {
            const uint32_t first = (high >> (position + 3)) & 31u;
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
    // The four colours of each sub-block, by texel index: +a, +b, -a, -b.
    uint32_t colors[2][4];
    for (int sub = 0; sub < 2; ++sub)
    {
        const int* const modifiers = ETC1_MODIFIERS[(high >> (sub == 0 ? 5 : 2)) & 7u];
        for (int index = 0; index < 4; ++index)
        {
            const int modifier = index < 2 ? modifiers[index] : -modifiers[index - 2];
            colors[sub][index] =
                argb(255, clampChannel(base[sub][0] + modifier), clampChannel(base[sub][1] + modifier),
                     clampChannel(base[sub][2] + modifier));
        }
    }
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 4; ++y)
        {
            const int sub = flipped ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
            const int texel = 4 * x + y;
            const uint32_t index = (((low >> (16 + texel)) & 1u) << 1) | ((low >> texel) & 1u);
            texels[4 * y + x] = colors[sub][index];
        }
    }
}

} // namespace

BlockDecoder getBlockDecoder(SurfaceFormat::SurfaceFormatType type)
{
    switch (type)
    {
    case SurfaceFormat::SURFACE_DXT1:
        return decodeDxtColors;
    case SurfaceFormat::SURFACE_DXT3:
        return decodeDxt3;
    case SurfaceFormat::SURFACE_DXT5:
        return decodeDxt5;
    case SurfaceFormat::SURFACE_ETC1_RGB_4BPP:
        return decodeEtc1;
    default:
        return nullptr;
    }
}

int getBlockBytes(SurfaceFormat::SurfaceFormatType type)
{
    return type == SurfaceFormat::SURFACE_DXT3 || type == SurfaceFormat::SURFACE_DXT5 ? 16 : 8;
}

} // namespace gr

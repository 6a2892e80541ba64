/*
 * Describes pixel formats through one table of sizes and channel masks, and converts pixels
 * between them. A run of pixels goes through a PixelConverter, which repacks whole-byte integer
 * pixels directly and takes float and paletted ones pixel by pixel. Block-compressed sources are
 * first decoded to A8R8G8B8 and then follow the same route; they are never a destination of a
 * conversion. Reading a single pixel also ends in A8R8G8B8, before it is scaled to floats.
 */
#include "gr/SurfaceFormat.h"

#include "gr/BlockDecoder.h"
#include "gr/GraphicsException.h"
#include "lang/Format.h"
#include "math/half.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace gr
{

namespace
{

using std::uint32_t;
using std::uint8_t;

// One row of the type table: masks of red, green, blue and alpha in a pixel read as a little-endian
// integer of the pixel's size.
struct FormatInfo
{
    const char* name;
    // Bits per pixel. It is 0 for the DXT formats, whose size is worked out per block instead.
    int bits;
    // All zero where the pixel is not made of integer channels, as in paletted, compressed, float
    // and depth formats.
    uint32_t masks[4];
};

// Indexed directly by SurfaceFormatType, so the rows must keep the order of the enum.
const FormatInfo FORMATS[SurfaceFormat::SURFACE_COUNT] = {
    {"UNKNOWN", 0, {0, 0, 0, 0}},
    {"R8G8B8", 24, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
    {"B8G8R8", 24, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}},
    {"A8R8G8B8", 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
    {"X8R8G8B8", 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
    {"X8B8G8R8", 32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}},
    {"A8B8G8R8", 32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}},
    {"R5G6B5", 16, {0xF800, 0x07E0, 0x001F, 0}},
    {"R5G5B5", 16, {0x7C00, 0x03E0, 0x001F, 0}},
    {"R6G6B6", 32, {0x0003F000, 0x00000FC0, 0x0000003F, 0}},
    {"P4", 4, {0, 0, 0, 0}},
    {"P8", 8, {0, 0, 0, 0}},
    {"L8", 8, {0xFF, 0xFF, 0xFF, 0}},
    {"A8L8", 16, {0x00FF, 0x00FF, 0x00FF, 0xFF00}},
    {"A1R5G5B5", 16, {0x7C00, 0x03E0, 0x001F, 0x8000}},
    {"X4R4G4B4", 16, {0x0F00, 0x00F0, 0x000F, 0}},
    {"A4R4G4B4", 16, {0x0F00, 0x00F0, 0x000F, 0xF000}},
    {"A4B4G4R4", 16, {0x000F, 0x00F0, 0x0F00, 0xF000}},
    {"R4G4B4A4", 16, {0xF000, 0x0F00, 0x00F0, 0x000F}},
    {"A1B5G5R5", 16, {0x001F, 0x03E0, 0x7C00, 0x8000}},
    {"R5G5B5A1", 16, {0xF800, 0x07C0, 0x003E, 0x0001}},
    {"R3G3B2", 8, {0xE0, 0x1C, 0x03, 0}},
    {"R3G2B3", 8, {0xE0, 0x18, 0x07, 0}},
    {"A8", 8, {0, 0, 0, 0xFF}},
    {"A8R3G3B2", 16, {0x00E0, 0x001C, 0x0003, 0xFF00}},
    {"A8R3G2B3", 16, {0x00E0, 0x0018, 0x0007, 0xFF00}},
    {"DXT1", 0, {0, 0, 0, 0}},
    {"DXT3", 0, {0, 0, 0, 0}},
    {"DXT5", 0, {0, 0, 0, 0}},
    {"RGB_PVRTC_GL_2BPP", 2, {0, 0, 0, 0}},
    {"RGBA_PVRTC_GL_2BPP", 2, {0, 0, 0, 0}},
    {"RGB_PVRTC_GL_4BPP", 4, {0, 0, 0, 0}},
    {"RGBA_PVRTC_GL_4BPP", 4, {0, 0, 0, 0}},
    {"ETC1_RGB_4BPP", 4, {0, 0, 0, 0}},
    {"R16F", 16, {0, 0, 0, 0}},
    {"G16R16F", 32, {0, 0, 0, 0}},
    {"A16B16G16R16F", 64, {0, 0, 0, 0}},
    {"R32F", 32, {0, 0, 0, 0}},
    {"G32R32F", 64, {0, 0, 0, 0}},
    {"A32B32G32R32F", 128, {0, 0, 0, 0}},
    {"D32", 32, {0, 0, 0, 0}},
    {"D24", 24, {0, 0, 0, 0}},
    {"D16", 16, {0, 0, 0, 0}},
    {"D24S8", 32, {0, 0, 0, 0}},
};

// 1/255 in single precision, the scale from 8-bit channels to the unit range.
const float BYTE_TO_UNIT = 0.003921569f;

const FormatInfo& info(SurfaceFormat::SurfaceFormatType type)
{
    return FORMATS[type];
}

bool isPaletted(SurfaceFormat::SurfaceFormatType type)
{
    return type == SurfaceFormat::SURFACE_P4 || type == SurfaceFormat::SURFACE_P8;
}

bool isBlockCompressed(SurfaceFormat::SurfaceFormatType type)
{
    // Relies on the compressed types being consecutive in the enum, from DXT1 to ETC1; a type
    // inserted between them counts as compressed.
    return type >= SurfaceFormat::SURFACE_DXT1 && type <= SurfaceFormat::SURFACE_ETC1_RGB_4BPP;
}

// Float formats are read and written by component index; -1 marks a missing component.
struct FloatLayout
{
    int componentBits;
    int index[4];
};

// Returns false for a format that is not float and then leaves the layout unwritten, so callers
// must test the result before they use it.
bool getFloatLayout(SurfaceFormat::SurfaceFormatType type, FloatLayout* layout)
{
    switch (type)
    {
    case SurfaceFormat::SURFACE_R16F:
        *layout = {16, {0, -1, -1, -1}};
        return true;
    case SurfaceFormat::SURFACE_G16R16F:
        *layout = {16, {0, 1, -1, -1}};
        return true;
    case SurfaceFormat::SURFACE_A16B16G16R16F:
        *layout = {16, {0, 1, 2, 3}};
        return true;
    case SurfaceFormat::SURFACE_R32F:
        *layout = {32, {0, -1, -1, -1}};
        return true;
    case SurfaceFormat::SURFACE_G32R32F:
        *layout = {32, {0, 1, -1, -1}};
        return true;
    case SurfaceFormat::SURFACE_A32B32G32R32F:
        *layout = {32, {0, 1, 2, 3}};
        return true;
    default:
        return false;
    }
}

int countBits(uint32_t mask)
{
    int count = 0;
    // Each round clears the lowest set bit, so the loop runs once per set bit: 0x07E0 takes six
    // rounds.
    for (; mask != 0; mask &= mask - 1)
    {
        ++count;
    }
    return count;
}

// Where each channel lies in an integer pixel. An empty mask gets shift 0: its channel reads and
// writes nothing either way, and no shift by the full width is ever made.
struct ChannelLayout
{
    uint32_t mask[4];
    int shift[4];
    int bits[4];

    explicit ChannelLayout(const FormatInfo& format)
    {
        for (int channel = 0; channel < 4; ++channel)
        {
            const uint32_t m = format.masks[channel];
            mask[channel] = m;
            bits[channel] = countBits(m);
            int s = 0;
            // Finds the lowest set bit. The test for zero comes first because an empty mask would
            // otherwise never end the loop.
            while (m != 0 && ((m >> s) & 1u) == 0)
            {
                ++s;
            }
            shift[channel] = s;
        }
    }
};

// ---- Little-endian pixel access

uint32_t readColor(const uint8_t* p, int bits)
{
    switch (bits)
    {
    case 16:
        return p[0] | (static_cast<uint32_t>(p[1]) << 8);
    case 24:
        return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
    case 32:
        return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[3]) << 24);
    default:
        return p[0];
    }
}

// Pixels are little-endian integers, as the processors the engine runs on store them, so whole 16- and
// 32-bit pixels move as single words.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read as little-endian words");

// Reads one pixel of a size known at compile time. The memcpy calls allow unaligned addresses,
// which rows of pixels may well have.
template <int Bytes> uint32_t load(const uint8_t* p)
{
    if constexpr (Bytes == 4)
    {
        uint32_t word;
        std::memcpy(&word, p, 4);
        return word;
    }
    else if constexpr (Bytes == 2)
    {
        std::uint16_t word;
        std::memcpy(&word, p, 2);
        return word;
    }
    else
    {
        return readColor(p, Bytes * 8);
    }
}

template <int Bytes> void store(uint8_t* p, uint32_t value)
{
    if constexpr (Bytes == 4)
    {
        std::memcpy(p, &value, 4);
    }
    else if constexpr (Bytes == 2)
    {
        const std::uint16_t word = static_cast<std::uint16_t>(value);
        std::memcpy(p, &word, 2);
    }
    else
    {
        for (int i = 0; i < Bytes; ++i)
        {
            p[i] = static_cast<uint8_t>(value >> (8 * i));
        }
    }
}

// Four-bit pixels fill the low nibble of a byte first.
void storeColor(uint8_t* p, int bitPosition, int bits, uint32_t value)
{
    switch (bits)
    {
    case 32:
        store<4>(p, value);
        break;
    case 24:
        store<3>(p, value);
        break;
    case 16:
        store<2>(p, value);
        break;
    case 8:
        store<1>(p, value);
        break;
    case 4:
        // Both branches keep the other nibble of the byte, since it belongs to the neighbouring
        // pixel.
        if (bitPosition == 0)
        {
            p[0] = static_cast<uint8_t>((p[0] & 0xF0u) | (value & 0x0Fu));
        }
        else
        {
            p[0] = static_cast<uint8_t>((p[0] & 0x0Fu) | ((value & 0x0Fu) << 4));
        }
        break;
    default:
        break;
    }
}

float readComponent(const uint8_t* pixel, int componentBits, int index)
{
    if (componentBits == 16)
    {
        unsigned short half;
        std::memcpy(&half, pixel + 2 * index, sizeof(half));
        return math::halfToFloat(half);
    }
    float value;
    std::memcpy(&value, pixel + 4 * index, sizeof(value));
    return value;
}

void writeComponent(uint8_t* pixel, int componentBits, int index, float value)
{
    if (componentBits == 16)
    {
        const unsigned short half = math::floatToHalf(value);
        std::memcpy(pixel + 2 * index, &half, sizeof(half));
    }
    else
    {
        std::memcpy(pixel + 4 * index, &value, sizeof(value));
    }
}

// ---- Channel values: 8 bits, left-aligned

void extractChannels(const ChannelLayout& layout, uint32_t color, uint32_t values[4])
{
    for (int channel = 0; channel < 4; ++channel)
    {
        // The value is moved up to 8 bits without filling the low ones: full red in R5G6B5 is 31,
        // which becomes 248 and not 255. An empty mask gives 0.
        values[channel] = ((color & layout.mask[channel]) >> layout.shift[channel])
                          << (8 - layout.bits[channel]);
    }
}

// Moves an integer colour from one channel layout to another with a mask and two shifts per group of
// channels that move alike. The result is that of writing the channels one after another in the order red,
// green, blue, alpha: start from all bits set (bits outside every mask stay 1), clear the channel's
// destination mask and put its value, left-aligned to 8 bits and cut to the destination's bits; a channel
// the source has no bits for sets its whole destination mask. Where masks are shared (L8, A8L8), the last
// channel written decides.
class Repacker
{
public:
    // Works out the base colour and the moves once, so that a pixel costs only masks and shifts.
    // For R5G6B5 to A8R8G8B8 red moves left by 8, green by 5 and blue by 3, and the absent alpha
    // goes into the base as 0xFF000000; the pixel 0xFFFF therefore becomes 0xFFF8FCF8.
    Repacker(const ChannelLayout& src, const ChannelLayout& dst) : m_moves{}, m_moveCount(0)
    {
        uint32_t allMasks = 0;
        for (int channel = 0; channel < 4; ++channel)
        {
            allMasks |= dst.mask[channel];
        }
        m_base = ~allMasks;
        for (int channel = 0; channel < 4; ++channel)
        {
            // The part of the destination mask that no later channel writes over.
            uint32_t later = 0;
            for (int next = channel + 1; next < 4; ++next)
            {
                later |= dst.mask[next];
            }
            // With L8 as the destination all three colour masks are 0xFF, so red and green keep
            // nothing and blue alone decides.
            const uint32_t kept = dst.mask[channel] & ~later;
            if (src.mask[channel] == 0)
            {
                m_base |= kept;
                continue;
            }
            // The destination has no such channel, so the source bits are dropped.
            if (dst.bits[channel] == 0)
            {
                continue;
            }
            // Source bits below the destination's precision are dropped; the rest moves by one net shift.
            const int dropped =
                src.bits[channel] > dst.bits[channel] ? src.bits[channel] - dst.bits[channel] : 0;
            // The shift that brings the top bit of the source channel onto the top bit of the
            // destination channel. Red from A8R8G8B8 to R5G6B5 gives 11 + 5 - 8 - 16 = -8, a move
            // to the right by 8.
            const int net = dst.shift[channel] + dst.bits[channel] - src.bits[channel] - src.shift[channel];
            // In that example dropped is 3, and the mask 0x00FF0000 shrinks to 0x00F80000. At
            // least one destination bit exists here, so the shift count stays below 32 even for a
            // channel at the top of the word.
            Move move = {src.mask[channel] & ~((1u << (src.shift[channel] + dropped)) - 1u), 0, 0};
            if (net >= 0)
            {
                // The kept destination bits are moved back to source positions, so the selection
                // takes only bits that end up where this channel may write.
                move.select &= kept >> net;
                move.left = net;
            }
            else
            {
                move.select &= static_cast<uint32_t>(static_cast<std::uint64_t>(kept) << -net);
                move.right = -net;
            }
            add(move);
        }
    }

    // Or-ing is enough to combine the moves, because each one writes only to destination bits that
    // the base left clear.
    uint32_t repack(uint32_t color) const
    {
        uint32_t out = m_base;
        for (int i = 0; i < m_moveCount; ++i)
        {
            out |= ((color & m_moves[i].select) >> m_moves[i].right) << m_moves[i].left;
        }
        return out;
    }

    // Whole pixels of SrcBytes and DstBytes bytes, several at once.
    template <int SrcBytes, int DstBytes> void repack(uint8_t* dst, const uint8_t* src, int count) const
    {
        // Turns the number of moves into a template argument, so the inner loop has a fixed
        // length. One move per channel makes four the maximum.
        switch (m_moveCount)
        {
        case 0:
            repackRun<0, SrcBytes, DstBytes>(dst, src, count);
            break;
        case 1:
            repackRun<1, SrcBytes, DstBytes>(dst, src, count);
            break;
        case 2:
            repackRun<2, SrcBytes, DstBytes>(dst, src, count);
            break;
        case 3:
            repackRun<3, SrcBytes, DstBytes>(dst, src, count);
            break;
        default:
            repackRun<4, SrcBytes, DstBytes>(dst, src, count);
            break;
        }
    }

private:
    struct Move
    {
        uint32_t select;
        int right;
        int left;
    };

    // Channels with equal shifts share one move. From A8R8G8B8 to A8B8G8R8 green and alpha both
    // stay in place, so three moves do the work of four.
    void add(const Move& move)
    {
        for (int i = 0; i < m_moveCount; ++i)
        {
            if (m_moves[i].right == move.right && m_moves[i].left == move.left)
            {
                m_moves[i].select |= move.select;
                return;
            }
        }
        m_moves[m_moveCount++] = move;
    }

    // The moves are copied into locals, apart from the pixels, so that the compiler keeps them in registers
    // across the run.
    template <int Moves, int SrcBytes, int DstBytes>
    void repackRun(uint8_t* dst, const uint8_t* src, int count) const
    {
        // An array of length zero is not allowed, so a run without moves still declares one
        // element.
        Move moves[Moves > 0 ? Moves : 1];
        for (int i = 0; i < Moves; ++i)
        {
            moves[i] = m_moves[i];
        }
        const uint32_t base = m_base;
        for (int i = 0; i < count; ++i)
        {
            const uint32_t color = load<SrcBytes>(src + static_cast<long long>(i) * SrcBytes);
            uint32_t out = base;
            for (int m = 0; m < Moves; ++m)
            {
                out |= ((color & moves[m].select) >> moves[m].right) << moves[m].left;
            }
            store<DstBytes>(dst + static_cast<long long>(i) * DstBytes, out);
        }
    }

    Move m_moves[4];
    int m_moveCount;
    // The bits set in every output pixel: those outside all destination masks, and those of
    // channels the source lacks.
    uint32_t m_base;
};

uint32_t unitToChannel(float value)
{
    // Values are clamped to the unit range and then cut, not rounded, so 0.5 gives 127. A NaN
    // fails both comparisons and ends as 0.
    if (value > 1.0f)
    {
        return 255;
    }
    if (value >= 0.0f)
    {
        return static_cast<uint32_t>(value * 255.0f);
    }
    return 0;
}

// The palette entry nearest to the channel values; the first of equally near entries wins.
int nearestEntry(const uint8_t* palette, const FormatInfo& format, const ChannelLayout& layout, int entries,
                 const uint32_t values[4])
{
    if (!palette)
    {
        // The caller stores this as an index with all bits set, which makes it 255 in P8 and 15 in
        // P4.
        return -1;
    }
    int best = -1;
    // Above any possible sum, as four channels differ by at most 4 * 255 * 255 = 260100, so the
    // first entry is always taken.
    int bestSum = 0x40000000;
    const int stride = format.bits / 8;
    for (int i = 0; i < entries; ++i)
    {
        uint32_t entry[4];
        extractChannels(layout, readColor(palette + i * stride, format.bits), entry);
        int sum = 0;
        for (int channel = 0; channel < 4; ++channel)
        {
            const int difference = static_cast<int>(entry[channel]) - static_cast<int>(values[channel]);
            sum += difference * difference;
        }
        // The strict comparison lets the earlier of two equal entries win, and that is why the
        // search can stop at an exact match.
        if (sum < bestSum)
        {
            best = i;
            bestSum = sum;
            if (sum == 0)
            {
                break;
            }
        }
    }
    return best;
}

// Integer pixels of whole bytes on both sides: the path every image file takes.
template <int SrcBytes>
void convertDirectTo(int dstBytes, uint8_t* dst, const uint8_t* src, int count, const Repacker& repacker)
{
    switch (dstBytes)
    {
    case 1:
        repacker.repack<SrcBytes, 1>(dst, src, count);
        break;
    case 2:
        repacker.repack<SrcBytes, 2>(dst, src, count);
        break;
    case 3:
        repacker.repack<SrcBytes, 3>(dst, src, count);
        break;
    default:
        repacker.repack<SrcBytes, 4>(dst, src, count);
        break;
    }
}

bool isWholeBytes(int bits)
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// A float source goes to integer destinations as an A8R8G8B8 colour, every channel present.
const ChannelLayout& floatSourceLayout()
{
    static const ChannelLayout layout(FORMATS[SurfaceFormat::SURFACE_A8R8G8B8]);
    return layout;
}

// Converts runs of pixels between two formats that are not block-compressed. Paletted sides read and
// write their colours through the palette format.
class PixelConverter
{
public:
    // Looks up everything that stays the same for a whole run. A paletted side takes its colour
    // layout from the palette format, since its own masks are empty. The layouts are built before
    // the repacker, which reads them.
    PixelConverter(SurfaceFormat::SurfaceFormatType dstType, SurfaceFormat::SurfaceFormatType dstPaletteType,
                   const void* dstPalette, SurfaceFormat::SurfaceFormatType srcType,
                   SurfaceFormat::SurfaceFormatType srcPaletteType, const void* srcPalette)
        : m_dst(info(dstType)), m_src(info(srcType)),
          m_dstColor(info(isPaletted(dstType) ? dstPaletteType : dstType)),
          m_srcColor(info(isPaletted(srcType) ? srcPaletteType : srcType)), m_dstLayout(m_dstColor),
          m_srcLayout(m_srcColor), m_dstPaletted(isPaletted(dstType)), m_srcPaletted(isPaletted(srcType)),
          m_dstPalette(m_dstPaletted ? static_cast<const uint8_t*>(dstPalette) : nullptr),
          m_srcPalette(m_srcPaletted ? static_cast<const uint8_t*>(srcPalette) : nullptr),
          m_dstEntries(SurfaceFormat(dstType).paletteEntries()),
          m_srcEntries(SurfaceFormat(srcType).paletteEntries()),
          m_dstFloat(getFloatLayout(dstType, &m_dstFloatLayout)),
          m_srcFloat(getFloatLayout(srcType, &m_srcFloatLayout)),
          m_repacker(m_srcFloat ? floatSourceLayout() : m_srcLayout, m_dstLayout)
    {
    }

    // The source starts srcBitPosition bits into its first byte (0 or 4 for four-bit pixels).
    void convert(uint8_t* dst, const uint8_t* src, int srcBitPosition, int count) const
    {
        // Paletted and float pixels need a lookup or a component read, so they take the loop
        // below.
        const bool direct = !m_srcPaletted && !m_dstPaletted && !m_srcFloat && !m_dstFloat &&
                            isWholeBytes(m_src.bits) && isWholeBytes(m_dst.bits);
        if (direct)
        {
            convertDirect(dst, src, count);
            return;
        }
        int dstBitPosition = 0;
        for (int i = 0; i < count; ++i)
        {
            convertPixel(dst, dstBitPosition, src, srcBitPosition);
            // Positions are counted in bits, so four-bit pixels move on by a byte after every
            // second pixel, while wider ones always stay at bit 0.
            srcBitPosition += m_src.bits;
            src += srcBitPosition / 8;
            srcBitPosition %= 8;
            dstBitPosition += m_dst.bits;
            dst += dstBitPosition / 8;
            dstBitPosition %= 8;
        }
    }

private:
    void convertDirect(uint8_t* dst, const uint8_t* src, int count) const
    {
        const int dstBytes = m_dst.bits / 8;
        switch (m_src.bits / 8)
        {
        case 1:
            convertDirectTo<1>(dstBytes, dst, src, count, m_repacker);
            break;
        case 2:
            convertDirectTo<2>(dstBytes, dst, src, count, m_repacker);
            break;
        case 3:
            convertDirectTo<3>(dstBytes, dst, src, count, m_repacker);
            break;
        default:
            convertDirectTo<4>(dstBytes, dst, src, count, m_repacker);
            break;
        }
    }

    uint32_t readSourceColor(const uint8_t* src, int bitPosition) const
    {
        if (!m_srcPaletted)
        {
            return readColor(src, m_srcColor.bits);
        }
        // The first pixel of a four-bit byte is its high nibble.
        const int shift = (((8 - m_src.bits) % 8 - bitPosition) % 8 + 8) % 8;
        // The number of entries is 16 or 256, so entries - 1 is the mask that cuts the index to
        // the palette's range.
        const int index = (src[0] >> shift) & (m_srcEntries - 1);
        // Without a palette every index reads as colour 0.
        return m_srcPalette ? readColor(m_srcPalette + index * (m_srcColor.bits / 8), m_srcColor.bits) : 0;
    }

    // Takes one pixel through the forms its destination may need: floats for a float format, 8-bit
    // values for the palette search, and an integer colour for the repacker.
    void convertPixel(uint8_t* dst, int dstBitPosition, const uint8_t* src, int srcBitPosition) const
    {
        // The source as unit floats, as 8-bit channel values and as a colour of the repacker's source layout.
        float units[4];
        uint32_t values[4];
        uint32_t color;
        if (m_srcFloat)
        {
            for (int channel = 0; channel < 4; ++channel)
            {
                // A component the format lacks reads as 0, except alpha, which reads as 1. An R16F
                // pixel of 0.5 thus becomes (0.5, 0, 0, 1).
                const int index = m_srcFloatLayout.index[channel];
                units[channel] = index >= 0 ? readComponent(src, m_srcFloatLayout.componentBits, index)
                                            : (channel == 3 ? 1.0f : 0.0f);
                values[channel] = unitToChannel(units[channel]);
            }
            // Packed as A8R8G8B8, the layout the repacker was given for float sources.
            color = (values[3] << 24) | (values[0] << 16) | (values[1] << 8) | values[2];
        }
        else
        {
            color = readSourceColor(src, srcBitPosition);
            extractChannels(m_srcLayout, color, values);
            for (int channel = 0; channel < 4; ++channel)
            {
                units[channel] = static_cast<float>(values[channel]) * BYTE_TO_UNIT;
            }
        }

        // The unit floats are written unclamped, so a conversion from float to float keeps values
        // outside 0 to 1.
        if (m_dstFloat)
        {
            for (int channel = 0; channel < 4; ++channel)
            {
                const int index = m_dstFloatLayout.index[channel];
                if (index >= 0)
                {
                    writeComponent(dst, m_dstFloatLayout.componentBits, index, units[channel]);
                }
            }
            return;
        }
        const uint32_t out = m_dstPaletted ? static_cast<uint32_t>(nearestEntry(
                                                 m_dstPalette, m_dstColor, m_dstLayout, m_dstEntries, values))
                                           : m_repacker.repack(color);
        storeColor(dst, dstBitPosition, m_dst.bits, out);
    }

    // Members are initialised in this order, whatever the constructor's list says. The palette
    // flags must come before the palette pointers, and the layouts and float flags before the
    // repacker, because the later ones read the earlier.
    const FormatInfo& m_dst;
    const FormatInfo& m_src;
    const FormatInfo& m_dstColor;
    const FormatInfo& m_srcColor;
    const ChannelLayout m_dstLayout;
    const ChannelLayout m_srcLayout;
    const bool m_dstPaletted;
    const bool m_srcPaletted;
    const uint8_t* const m_dstPalette;
    const uint8_t* const m_srcPalette;
    const int m_dstEntries;
    const int m_srcEntries;
    FloatLayout m_dstFloatLayout;
    FloatLayout m_srcFloatLayout;
    // Initialising this flag also fills the float layout declared above it, so the layout has to
    // stay in front.
    const bool m_dstFloat;
    const bool m_srcFloat;
    const Repacker m_repacker;
};

} // namespace

// ---- Construction

SurfaceFormat::SurfaceFormat(SurfaceFormatType type)
    : m_type(type >= 0 && type < SURFACE_COUNT ? type : SURFACE_UNKNOWN)
{
}

SurfaceFormat::SurfaceFormat(int bitsPerPixel, unsigned int redMask, unsigned int greenMask,
                             unsigned int blueMask, unsigned int alphaMask)
    : m_type(SURFACE_UNKNOWN)
{
    // The search runs downwards, so the later row wins where several share size and masks: 16 bits
    // with four empty masks gives D16, not R16F. Without a match the type stays unknown and
    // nothing is thrown.
    for (int type = SURFACE_COUNT - 1; type > 0; --type)
    {
        const FormatInfo& row = FORMATS[type];
        if (row.bits == bitsPerPixel && row.masks[0] == redMask && row.masks[1] == greenMask &&
            row.masks[2] == blueMask && row.masks[3] == alphaMask)
        {
            m_type = static_cast<SurfaceFormatType>(type);
            return;
        }
    }
}

SurfaceFormat::SurfaceFormat(const char* name) : m_type(SURFACE_UNKNOWN)
{
    const char* const text = name ? name : "";
    // Starts behind the first row, so the text "UNKNOWN" is refused like any name that is not in
    // the table. The comparison is exact, including case.
    for (int type = 1; type < SURFACE_COUNT; ++type)
    {
        if (std::strcmp(FORMATS[type].name, text) == 0)
        {
            m_type = static_cast<SurfaceFormatType>(type);
            return;
        }
    }
    lang::throwError(GraphicsException(lang::Format("Unknown surface format: {0}", text)));
}

// ---- Queries

int SurfaceFormat::bitsPerPixel() const
{
    return info(m_type).bits;
}

bool SurfaceFormat::hasAlpha() const
{
    // The compressed formats are listed by hand because their masks are empty.
    switch (m_type)
    {
    case SURFACE_DXT1:
    case SURFACE_DXT3:
    case SURFACE_DXT5:
    case SURFACE_RGBA_PVRTC_GL_2BPP:
    case SURFACE_RGBA_PVRTC_GL_4BPP:
        return true;
    default:
        return info(m_type).masks[3] != 0;
    }
}

unsigned int SurfaceFormat::getChannelMask(int channel) const
{
    return channel >= 0 && channel < 4 ? info(m_type).masks[channel] : 0;
}

int SurfaceFormat::getChannelBitCount(int channel) const
{
    return countBits(getChannelMask(channel));
}

int SurfaceFormat::paletteEntries() const
{
    switch (m_type)
    {
    case SURFACE_P8:
        return 256;
    case SURFACE_P4:
        return 16;
    default:
        return 0;
    }
}

const char* SurfaceFormat::toString() const
{
    return info(m_type).name;
}

// The number of bytes a width x height picture takes. Block formats round both sides up to whole
// blocks, so a 5 x 5 DXT1 picture has 2 x 2 blocks of 8 bytes, 32 in all.
int SurfaceFormat::getMemoryUsage(int width, int height) const
{
    const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (m_type)
    {
    case SURFACE_DXT1:
    case SURFACE_ETC1_RGB_4BPP:
        return blocks * 8;
    case SURFACE_DXT3:
    case SURFACE_DXT5:
        return blocks * 16;
    case SURFACE_RGB_PVRTC_GL_2BPP:
    case SURFACE_RGBA_PVRTC_GL_2BPP:
        // PVRTC data has a minimum size, 16 x 8 pixels at 2 bits and 8 x 8 at 4 bits; both come to
        // 32 bytes, even for a 1 x 1 picture.
        return std::max(height, 8) * 2 * std::max(width, 16) / 8;
    case SURFACE_RGB_PVRTC_GL_4BPP:
    case SURFACE_RGBA_PVRTC_GL_4BPP:
        return std::max(height, 8) * 4 * std::max(width, 8) / 8;
    default:
        // The product is formed in 64 bits, because width * height * bits can pass the int range
        // before the division by 8.
        return static_cast<int>(static_cast<long long>(width) * height * info(m_type).bits / 8);
    }
}

// ---- Conversion

void SurfaceFormat::copyPixels(void* dst, const SurfaceFormat& dstPaletteFormat, const void* dstPalette,
                               const SurfaceFormat& srcFormat, const void* src,
                               const SurfaceFormat& srcPaletteFormat, const void* srcPalette, int count) const
{
    if (count <= 0)
    {
        return;
    }
    // Equal types are copied as raw bytes. Paletted pixels keep their indices here, and neither
    // palette is consulted.
    if (m_type == srcFormat.m_type)
    {
        // Whole bytes, so that an odd run of four-bit pixels keeps its last pixel.
        std::memcpy(dst, src, (static_cast<size_t>(info(m_type).bits) * count + 7) / 8);
        return;
    }
    // A single run of pixels cannot be cut out of 4 x 4 blocks; only the overload with pitches
    // decodes them.
    if (isBlockCompressed(m_type) || isBlockCompressed(srcFormat.m_type))
    {
        return;
    }
    const PixelConverter converter(m_type, dstPaletteFormat.m_type, dstPalette, srcFormat.m_type,
                                   srcPaletteFormat.m_type, srcPalette);
    converter.convert(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), 0, count);
}

void SurfaceFormat::copyPixels(void* dst, int dstPitch, const SurfaceFormat& dstPaletteFormat,
                               const void* dstPalette, const SurfaceFormat& srcFormat, const void* src,
                               int srcPitch, const SurfaceFormat& srcPaletteFormat, const void* srcPalette,
                               int width, int height) const
{
    uint8_t* dstRow = static_cast<uint8_t*>(dst);
    // Uncompressed rows are converted one by one, and each starts at its own pitch offset, so
    // padding at the end of a row is neither read nor written.
    if (!isBlockCompressed(srcFormat.m_type))
    {
        const uint8_t* srcRow = static_cast<const uint8_t*>(src);
        for (int row = 0; row < height; ++row)
        {
            copyPixels(dstRow, dstPaletteFormat, dstPalette, srcFormat, srcRow, srcPaletteFormat, srcPalette,
                       width);
            dstRow += dstPitch;
            srcRow += srcPitch;
        }
        return;
    }
    const BlockDecoder decode = getBlockDecoder(srcFormat.m_type);
    // Decoded texels go out in whole bytes per pixel; a destination of fewer bits or another block
    // format cannot take them.
    if (!decode || bitsPerPixel() < 8 || isBlockCompressed(m_type))
    {
        return;
    }
    const PixelConverter converter(m_type, dstPaletteFormat.m_type, dstPalette, SURFACE_A8R8G8B8,
                                   SURFACE_UNKNOWN, nullptr);
    const int bytes = getBlockBytes(srcFormat.m_type);
    const int dstBytes = bitsPerPixel() / 8;
    // ETC1 data is a run of whole 4 x 4 blocks, one row of blocks after the other, whatever the pitch.
    const int blockRowBytes =
        srcFormat.m_type == SURFACE_ETC1_RGB_4BPP ? ((width + 3) / 4) * bytes : srcPitch;
    // A chunk of blocks at a time is decoded into four rows of A8R8G8B8 texels and converted row by row.
    const int CHUNK = 256;
    // CHUNK is a multiple of 4, so a block never crosses from one chunk into the next, and the
    // whole last block fits even when the run ends inside it.
    uint8_t staging[4][CHUNK * 4];
    for (int top = 0; top < height; top += 4)
    {
        const uint8_t* const blocks =
            static_cast<const uint8_t*>(src) + static_cast<long long>(top / 4) * blockRowBytes;
        // The last row of blocks may reach below the picture: at height 6 the second one gives
        // only two rows.
        const int rows = std::min(4, height - top);
        for (int first = 0; first < width; first += CHUNK)
        {
            const int run = std::min(CHUNK, width - first);
            // Whole blocks are decoded even at the right edge. At width 6 the staging rows receive
            // 8 texels, and the conversion below takes only 6 of them.
            for (int x = 0; x < run; x += 4)
            {
                uint32_t texels[16];
                decode(blocks + static_cast<long long>((first + x) / 4) * bytes, texels);
                for (int y = 0; y < 4; ++y)
                {
                    std::memcpy(staging[y] + 4 * x, texels + 4 * y, 16);
                }
            }
            for (int y = 0; y < rows; ++y)
            {
                converter.convert(dstRow + static_cast<long long>(y) * dstPitch +
                                      static_cast<long long>(first) * dstBytes,
                                  staging[y], 0, run);
            }
        }
        dstRow += 4LL * dstPitch;
    }
}

// Reads one pixel as red, green, blue and alpha from 0 to 1. Compressed formats decode the whole
// block around it. If a compressed format has no decoder, the colour stays 0 and all four results
// are 0.
void SurfaceFormat::getPixel(int x, int y, const void* pixels, int pitch, const SurfaceFormat& paletteFormat,
                             const void* palette, float* rgba) const
{
    const uint8_t* const base = static_cast<const uint8_t*>(pixels);
    uint32_t color = 0;
    const BlockDecoder decode = getBlockDecoder(m_type);
    if (decode)
    {
        const uint8_t* block;
        if (m_type == SURFACE_ETC1_RGB_4BPP)
        {
            // The pitch is taken as the bytes of one pixel row at 4 bits per pixel. A pitch of 8
            // means 16 pixels or 4 blocks across, so pixel (5, 6) lies in block 1 + 4 * 1 = 5, at
            // byte 40.
            const int width = pitch * 8 / 4;
            block = base +
                    (static_cast<long long>(x / 4) + static_cast<long long>((width + 3) / 4) * (y / 4)) * 8;
        }
        else
        {
            // Here the pitch is the length of a whole row of blocks, so it is multiplied by y / 4.
            block = base + static_cast<long long>(pitch) * (y / 4) +
                    static_cast<long long>(x / 4) * getBlockBytes(m_type);
        }
        uint32_t texels[16];
        decode(block, texels);
        // The 16 texels lie row by row, so pixel (5, 6) is texel 4 * 2 + 1 = 9 of its block.
        color = texels[4 * (y % 4) + x % 4];
    }
    else if (!isBlockCompressed(m_type))
    {
        // Four-bit pixels start in the middle of a byte at odd x.
        const long long bit = static_cast<long long>(x) * bitsPerPixel();
        const uint8_t* const pixel = base + bit / 8 + static_cast<long long>(y) * pitch;
        uint8_t out[4] = {};
        const PixelConverter converter(SURFACE_A8R8G8B8, SURFACE_UNKNOWN, nullptr, m_type,
                                       paletteFormat.m_type, palette);
        // Bit 4 occurs only for four-bit pixels. At x = 3 the bit offset is 12, which gives byte 1
        // and bit position 4. Float sources are clamped to 0 to 1 on this path, as the result has
        // 8 bits per channel.
        converter.convert(out, pixel, static_cast<int>(bit % 8), 1);
        color = load<4>(out);
    }
    rgba[0] = static_cast<float>((color >> 16) & 255u) * BYTE_TO_UNIT;
    rgba[1] = static_cast<float>((color >> 8) & 255u) * BYTE_TO_UNIT;
    rgba[2] = static_cast<float>(color & 255u) * BYTE_TO_UNIT;
    rgba[3] = static_cast<float>(color >> 24) * BYTE_TO_UNIT;
}

} // namespace gr

/*
 * Parses a binary font file into a fixed table of characters and turns text into textured
 * triangles from that table. Load walks the file block by block until it meets the characters
 * block or runs out of data. GetDisplayCharPoints then looks up each byte of the text and moves
 * the pen along by the character's advance.
 */
#include "play/render/FontUtils.h"

namespace zq
{

namespace
{

const int HeaderBytes = 4;
const int BlockHeaderBytes = 5;
const int CharRecordBytes = 20;
const unsigned char CharsBlock = 4;

uint32_t Little32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Little16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

FontChar ReadChar(const unsigned char* p)
{
    FontChar c;
    c.id = Little32(p);
    c.x = Little16(p + 4);
    c.y = Little16(p + 6);
    c.width = Little16(p + 8);
    c.height = Little16(p + 10);
    // Offsets and advance are signed: the bytes FD FF read as 65533 and become -3.
    c.xOffset = static_cast<int16_t>(Little16(p + 12));
    c.yOffset = static_cast<int16_t>(Little16(p + 14));
    c.xAdvance = static_cast<int16_t>(Little16(p + 16));
    c.page = p[18];
    c.channel = p[19];
    return c;
}

const FontChar* Find(const Font& font, unsigned char id)
{
    // The first match wins where a file lists a character twice.
    for (int i = 0; i < font.count; ++i)
    {
        if (font.chars[i].id == id)
        {
            return &font.chars[i];
        }
    }
    return nullptr;
}

DisplayCharPoint Point(int x, int y, int u, int v)
{
    return DisplayCharPoint{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(u),
                            static_cast<int16_t>(v)};
}

} // namespace

int FontUtils::Load(Font& font, const unsigned char* data, int size)
{
    // Refused data leaves the font as it was, because the count is cleared only after this test.
    if (data == nullptr || size < HeaderBytes || data[0] != 'B' || data[1] != 'M' || data[2] != 'F' ||
        data[3] != 3)
    {
        return 0;
    }
    font.count = 0;
    // Wider than the 32-bit block size, so adding a huge size from the file cannot overflow.
    long long offset = HeaderBytes;
    while (offset + BlockHeaderBytes <= size)
    {
        const unsigned char type = data[offset];
        const long long blockSize = Little32(data + offset + 1);
        const long long body = offset + BlockHeaderBytes;
        if (type == CharsBlock)
        {
            // Only whole records that lie within the data.
            const long long inData = (size - body) / CharRecordBytes;
            // With a block size of 1900 but 1000 bytes left, 95 records shrink to 50.
            long long records = blockSize / CharRecordBytes;
            records = records < inData ? records : inData;
            records = records < Font::MaxChars ? records : Font::MaxChars;
            for (long long i = 0; i < records; ++i)
            {
                font.chars[i] = ReadChar(data + body + i * CharRecordBytes);
            }
            font.count = static_cast<int32_t>(records);
            return 1;
        }
        if (body + blockSize >= size)
        {
            return 1;
        }
        offset = body + blockSize;
    }
    return 1;
}

int FontUtils::GetDisplayCharPoints(DisplayCharPoint* points, int capacity, const char* text, int x, int y,
                                    const Font& font)
{
    int written = 0;
    // Stopping below capacity - 5 keeps room for six points: a capacity of 6 takes one character,
    // 5 takes none.
    for (const char* c = text; *c != '\0' && written < capacity - 5; ++c)
    {
        const FontChar* const glyph = Find(font, static_cast<unsigned char>(*c));
        if (glyph == nullptr)
        {
            continue;
        }
        const int left = x + glyph->xOffset;
        const int right = left + glyph->width;
        // Screen y grows upwards here: with y 100, yOffset 4 and height 10, top is 96 and bottom
        // 86.
        const int top = y - glyph->yOffset;
        const int bottom = top - glyph->height;
        const int u = glyph->x;
        const int v = glyph->y;
        const DisplayCharPoint a = Point(left, bottom, u, v + glyph->height);
        const DisplayCharPoint b = Point(right, bottom, u + glyph->width, v + glyph->height);
        const DisplayCharPoint c2 = Point(left, top, u, v);
        const DisplayCharPoint d = Point(right, top, u + glyph->width, v);
        // The two triangles share the edge from b to c2 and wind in opposite directions, so face
        // culling would drop one of them.
        points[written++] = a;
        points[written++] = b;
        points[written++] = c2;
        points[written++] = b;
        points[written++] = c2;
        points[written++] = d;
        x += glyph->xAdvance;
    }
    return written;
}

} // namespace zq

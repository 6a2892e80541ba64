#include "game/BitmapFont.h"

#include "game/FontChunk.h"
#include "game/ResourceFile.h"
#include "gr/Context.h"
#include "lang/ByteTempBuffer.h"
#include "lang/UTFConverter.h"
#include "lang/lang_Globals.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <vector>

namespace game
{

namespace
{

// A text as UTF-16 code units in a scratch block of the pool, which measuring and drawing use instead
// of allocating. A text longer than the pool is meant to serve goes to a block of its own, so a label
// handed any text from outside measures and draws it.
class Utf16Text
{
public:
    explicit Utf16Text(const lang::String& text) : m_units(nullptr), m_count(0)
    {
        const long long units = text.length() + 1LL;
        if (units * 2 <= MaxPoolBytes)
        {
            m_buffer.emplace(static_cast<int>(units * 2));
            m_units = reinterpret_cast<unsigned short*>(m_buffer->data());
        }
        else
        {
            m_heap.resize(static_cast<size_t>(units));
            m_units = m_heap.data();
        }
        m_count = text.getUTF16(reinterpret_cast<short*>(m_units), text.length() + 1);
    }

    const unsigned short* units() const { return m_units; }
    int count() const { return m_count; }

    // Cuts a range of a call to the units: a count past the end ends at the end, a start past the end
    // leaves nothing, and a range that starts before the text starts at its first unit.
    void clamp(int& start, int& count) const
    {
        long long first = start;
        long long end = first + count;
        first = std::max(first, 0LL);
        end = std::min(std::max(end, first), std::max<long long>(m_count, first));
        start = static_cast<int>(first);
        count = static_cast<int>(end - first);
    }

private:
    // A quarter of the pool's default size, so that nested scratch blocks still find room.
    static constexpr int MaxPoolBytes = lang::lang_Globals::DEFAULT_SIZE / 4;

    std::optional<lang::ByteTempBuffer> m_buffer;
    std::vector<unsigned short> m_heap;
    unsigned short* m_units;
    int m_count;
};

const Anchor AT_PIVOT = {Anchor::VPIVOT, Anchor::HPIVOT};

} // namespace

BitmapFont::BitmapFont(gr::Context* context, const lang::String& path)
    : m_tracking(0), m_maxAscending(0), m_maxDescending(0), m_leading(0)
{
    ResourceFile file(path);
    FontChunk chunk;
    file.forEachBody(ResourceFile::TAG_FONT, FontChunk::VERSION,
                     [&]
                     {
                         chunk.read(file.in());
                         read(context, file.siblingPath(chunk.image), chunk);
                     });
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::read(gr::Context* context, const lang::String& imagePath, const FontChunk& chunk)
{
    // Every chunk makes a whole new font, so no glyph of an earlier chunk outlives its sheet.
    const lang::Ptr<gr::Image> image = context->createImage(imagePath);
    const lang::Ptr<SpriteSheet> sheet = new SpriteSheet(image.ptr());
    GlyphTable glyphs;
    int ascending = 0;
    int descending = 0;
    for (const FontChunk::Glyph& glyph : chunk.glyphs)
    {
        descending = std::max(descending, glyph.height - glyph.baseline);
        ascending = std::max(ascending, static_cast<int>(glyph.baseline));
        char name[8];
        std::snprintf(name, sizeof name, "%u", static_cast<unsigned int>(glyph.code));
        glyphs.put(glyph.code,
                   sheet->createSprite(name, glyph.x, glyph.y, glyph.width, glyph.height, 0, glyph.baseline));
    }
    m_glyphs = glyphs;
    m_sheet = sheet;
    m_leading = chunk.leading;
    m_tracking = chunk.tracking;
    m_maxAscending = ascending;
    m_maxDescending = descending;
}

void BitmapFont::drawString(gr::Context* context, const lang::String& text, float x, float y,
                            Anchor anchor) const
{
    drawString(context, text, 0, INT_MAX, x, y, anchor);
}

void BitmapFont::drawString(gr::Context* context, const lang::String& text, int start, int count, float x,
                            float y, Anchor anchor) const
{
    if (text.length() == 0)
    {
        return;
    }
    const Utf16Text units(text);
    units.clamp(start, count);
    drawString(context, units.units(), start, count, x, y, anchor);
}

void BitmapFont::drawString(gr::Context* context, const unsigned short* text, int start, int count, float x,
                            float y, Anchor anchor) const
{
    y += static_cast<float>(m_maxAscending -
                            anchor.verticalOffset(m_maxAscending + m_maxDescending, m_maxAscending));
    if (anchor.horizontal == Anchor::HCENTER || anchor.horizontal == Anchor::RIGHT)
    {
        x -= static_cast<float>(anchor.horizontalOffset(getStringWidth(text, start, count), 0));
    }
    for (int i = 0; i < count; ++i)
    {
        const Sprite* const sprite = glyph(text[start + i]);
        if (sprite)
        {
            sprite->draw(context, x, y, AT_PIVOT);
            x += static_cast<float>(sprite->getWidth() + m_tracking);
        }
    }
}

lang::String BitmapFont::filter(const lang::String& text) const
{
    if (text.length() == 0)
    {
        return lang::String();
    }
    const Utf16Text units(text);
    std::vector<unsigned short> kept(static_cast<size_t>(units.count()) + 1);
    unsigned short* const out = kept.data();
    int keptCount = 0;
    for (int i = 0; i < units.count(); ++i)
    {
        if (glyph(units.units()[i]))
        {
            out[keptCount++] = units.units()[i];
        }
    }
    return lang::String(out, keptCount * 2, lang::UTFConverter(lang::UTFConverter::ENCODING_UTF16));
}

int BitmapFont::getStringWidth(const lang::String& text, int start, int count) const
{
    if (text.length() == 0)
    {
        return 0;
    }
    const Utf16Text units(text);
    units.clamp(start, count);
    return getStringWidth(units.units(), start, count);
}

int BitmapFont::getStringWidth(const unsigned short* text, int start, int count) const
{
    long long width = 0;
    for (int i = 0; i < count; ++i)
    {
        const Sprite* const sprite = glyph(text[start + i]);
        if (sprite)
        {
            width += sprite->getWidth();
        }
    }
    width += static_cast<long long>(std::max(count, 0) - 1) * m_tracking;
    return static_cast<int>(std::min<long long>(std::max<long long>(width, INT_MIN), INT_MAX));
}

bool BitmapFont::isCharacterSupported(short code) const
{
    return glyph(static_cast<unsigned short>(code)) != nullptr;
}

} // namespace game

#pragma once

#include "game/IFont.h"
#include "game/SpriteSheet.h"
#include "lang/Hash.h"
#include "lang/Hashtable.h"
#include "lang/Ptr.h"

namespace game
{

class FontChunk;

// A font of glyph pictures in one image, read from the "FONT" chunk of a resource file. Each glyph is a
// sprite of a sheet over the font image, named by its code in decimal, with its pivot on its left edge at
// the baseline, so a string is a run of quads from one image.
class BitmapFont : public IFont
{
public:
    // Reads the resource file at path and loads the font image beside it through the context. A second
    // "FONT" chunk is read as a new font. Throws as a sprite sheet does; nothing read survives a failure.
    BitmapFont(gr::Context* context, const lang::String& path);
    ~BitmapFont() override;

    void drawString(gr::Context* context, const lang::String& text, float x, float y,
                    Anchor anchor) const override;
    void drawString(gr::Context* context, const lang::String& text, int start, int count, float x, float y,
                    Anchor anchor) const override;
    lang::String filter(const lang::String& text) const override;
    // The glyph widths plus (count - 1) x tracking: every character counts for the tracking, glyph or
    // not, so an empty range of a non-empty text measures -tracking. An empty text measures 0.
    int getStringWidth(const lang::String& text, int start, int count) const override;
    int getMaxAscending() const override { return m_maxAscending; }
    int getMaxDescending() const override { return m_maxDescending; }
    int getLeading() const override { return m_leading; }
    int getTracking() const override { return m_tracking; }

    // The drawing core over UTF-16 text: the anchor puts the baseline at y; the caller keeps the range
    // inside the text.
    void drawString(gr::Context* context, const unsigned short* text, int start, int count, float x, float y,
                    Anchor anchor) const;
    // The measuring core over UTF-16 text, with the same range rule.
    int getStringWidth(const unsigned short* text, int start, int count) const;
    // True only for a code (taken as an unsigned 16-bit unit) that has a glyph.
    bool isCharacterSupported(short code) const;
    // The sheet over the font image whose sprites are the glyphs; null before a "FONT" chunk was read.
    SpriteSheet* getSheet() const { return m_sheet.ptr(); }

private:
    using GlyphTable = lang::Hashtable<unsigned short, Sprite*, lang::Hash<unsigned short>>;

    void read(gr::Context* context, const lang::String& imagePath, const FontChunk& chunk);
    Sprite* glyph(unsigned short code) const { return m_glyphs.get(code); }

    // Not counted: the sheet owns the glyph sprites.
    GlyphTable m_glyphs;
    lang::Ptr<SpriteSheet> m_sheet;
    int m_tracking;
    int m_maxAscending;
    int m_maxDescending;
    int m_leading;
};

} // namespace game

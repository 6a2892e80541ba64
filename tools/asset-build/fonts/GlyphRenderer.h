#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace assetbuild
{

// Renders the glyphs of one face at one size with FreeType, the face found through fontconfig.
class GlyphRenderer
{
public:
    // Coverage of one glyph: rows of width bytes, 0 to 255, placed relative to the pen on the baseline
    // (left to the right of it, top above it).
    struct Glyph
    {
        int advance = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        std::vector<std::uint8_t> coverage;
    };

    // The face that the fontconfig pattern names, at pixelSize pixels per em. A pattern that matches
    // only a face of another family is a BuildError.
    GlyphRenderer(const std::string& pattern, double pixelSize);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // The face's metrics at this size, whole pixels: above and below the baseline, and the line height.
    int ascender() const;
    int descender() const;
    int lineHeight() const;
    bool has(std::uint32_t code) const;
    // The glyph of a character, grown by stroke pixels on every side when stroke is above 0 (the outline
    // of FreeType's stroker around the filled glyph).
    Glyph render(std::uint32_t code, int stroke) const;

private:
    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
    std::string m_pattern;
};

} // namespace assetbuild

// The bitmap-font reader as the game meets a font asset: the input is the resource file, and every image
// it names is a 200 x 100 picture. An accepted font measures a text as its glyphs and its tracking say,
// draws one glyph per supported character, shifted by the measured width for the centred and right
// anchors, and filters the text down to exactly its supported characters.

#include "ResourceFuzz.h"
#include "game/BitmapFont.h"
#include "lang/Throwable.h"
#include "support/FuzzTarget.h"
#include "support/require.h"

#include <climits>
#include <vector>

namespace
{

const char* const TEXT = "The quick brown fox, 0123456789!\xc3\xa9\xe2\x82\xac";

std::vector<unsigned short> unitsOf(const lang::String& text)
{
    std::vector<short> units(static_cast<size_t>(text.length()) + 1);
    units.resize(static_cast<size_t>(text.getUTF16(units.data(), static_cast<int>(units.size()))));
    return std::vector<unsigned short>(units.begin(), units.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gametest::RecordingContext& context = fuzz::ResourceFuzz::prepare(data, size);
    lang::Ptr<game::BitmapFont> font;
    try
    {
        font = new game::BitmapFont(&context, fuzz::ResourceFuzz::File);
    }
    catch (const lang::Throwable&)
    {
        return 0;
    }
    const lang::String text(TEXT);
    const std::vector<unsigned short> units = unitsOf(text);
    const lang::String kept = font->filter(text);
    const std::vector<unsigned short> keptUnits = unitsOf(kept);
    size_t next = 0;
    long long glyphWidths = 0;
    for (unsigned short unit : units)
    {
        if (font->isCharacterSupported(static_cast<short>(unit)))
        {
            fuzz::require(next < keptUnits.size() && keptUnits[next] == unit,
                          "filter keeps the supported characters in order");
            ++next;
            const short single[2] = {static_cast<short>(unit), 0};
            glyphWidths += font->getStringWidth(lang::String::fromUTF16(single), 0, 1);
        }
    }
    fuzz::require(next == keptUnits.size(), "filter keeps nothing else");
    const int width = font->getStringWidth(text, 0, INT_MAX);
    fuzz::require(width == glyphWidths + static_cast<long long>(units.size() - 1) * font->getTracking(),
                  "the width is the glyphs' widths and the tracking of every character");

    const game::Anchor left = {game::Anchor::BASELINE, game::Anchor::LEFT};
    font->drawString(&context, text, 0.0f, 0.0f, left);
    const std::vector<gametest::Draw> atLeft = context.draws;
    fuzz::require(atLeft.size() == keptUnits.size(), "one glyph per supported character");
    for (const game::Anchor& anchor : fuzz::ResourceFuzz::everyAnchor())
    {
        context.draws.clear();
        font->drawString(&context, text, 0.0f, 0.0f, anchor);
        fuzz::require(context.draws.size() == atLeft.size(), "every anchor draws the same glyphs");
        const float shift = static_cast<float>(anchor.horizontalOffset(width, 0));
        for (size_t i = 0; i < atLeft.size(); ++i)
        {
            const bool shifts =
                anchor.horizontal == game::Anchor::HCENTER || anchor.horizontal == game::Anchor::RIGHT;
            fuzz::require(context.draws[i].x == atLeft[i].x - (shifts ? shift : 0.0f),
                          "the anchor shifts the line by its width");
        }
        fuzz::ResourceFuzz::requireFiniteDraws(context);
    }
    return 0;
}

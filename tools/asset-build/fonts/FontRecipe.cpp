/*
 * Reads the font table line by line into recipes. A "font" line opens a recipe, and the statements
 * after it fill that one, in any order, until the next "font" or the end of the table. Whether a
 * recipe is complete can therefore be checked only when it is closed, which finish does. Names of
 * main and outline fonts go into one set, because both become file names in the same profile
 * folder.
 */
#include "asset-build/fonts/FontRecipe.h"

#include "asset-build/BuildError.h"
#include "asset-build/texts/SourceText.h"

#include <cstdlib>
#include <set>

namespace assetbuild
{

namespace
{

using Line = SourceText::Line;

std::uint32_t colourOf(const SourceText& source, const Line& line, const std::string& word)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(word.c_str(), &end, 16);
    // strtoul stops at the first character it cannot use, so a stray letter leaves end short of
    // the terminator; the length check refuses short forms such as "FFF".
    if (word.size() != 6 || *end != 0)
    {
        source.fail(line, "a colour is six hexadecimal digits RRGGBB, not \"" + word + "\"");
    }
    return static_cast<std::uint32_t>(value);
}

// Reports against the line that opened the font, as a missing statement has no line of its own. A
// size of 0 means none was given, since parse accepts only 4 to 200; the colour may be left out
// and stays white.
void finish(const SourceText& source, const Line& line, const FontRecipe& font)
{
    if (font.face.empty() || font.size <= 0.0 || font.characters.empty())
    {
        source.fail(line, "font " + font.name + " needs its \"face\", \"size\" and \"characters\"");
    }
}

} // namespace

std::vector<FontRecipe> FontRecipe::parse(const std::string& name, const std::string& text)
{
    const SourceText source(name, text);
    std::vector<FontRecipe> fonts;
    std::set<std::string> names;
    // The "font" line of the recipe being filled; still null after the loop if the table has no
    // font.
    const Line* opened = nullptr;
    for (const Line& line : source.lines())
    {
        const std::string& word = line.words[0];
        if (word == "font")
        {
            source.expectArguments(line, 1, 1);
            // Must come before emplace_back, while fonts.back() is still the previous font.
            if (opened != nullptr)
            {
                finish(source, *opened, fonts.back());
            }
            fonts.emplace_back();
            fonts.back().name = line.words[1];
            opened = &line;
            if (!names.insert(line.words[1]).second)
            {
                source.fail(line, "a second font named " + line.words[1]);
            }
            continue;
        }
        if (fonts.empty())
        {
            source.fail(line, "\"" + word + "\" before the first \"font\"");
        }
        FontRecipe& font = fonts.back();
        if (word == "face")
        {
            // The face may contain spaces, so the rest of the line is taken: "DejaVu
            // Sans:style=Bold" arrives as two words.
            source.expectArguments(line, 1, 100);
            font.face = source.rest(line, 1);
        }
        else if (word == "size")
        {
            source.expectArguments(line, 1, 1);
            font.size = source.number(line, 1, 4.0, 200.0);
        }
        else if (word == "colour")
        {
            source.expectArguments(line, 1, 1);
            font.colour = colourOf(source, line, line.words[1]);
        }
        else if (word == "characters")
        {
            source.expectArguments(line, 1, 1);
            // An empty result is how characterSet reports an unknown name.
            font.characters = characterSet(line.words[1]);
            if (font.characters.empty())
            {
                source.fail(line, "no character set \"" + line.words[1] + "\" (text or counter)");
            }
        }
        else if (word == "outline")
        {
            // Name, stroke and colour, in that order: "2 000000" after the name is a black outline
            // of 2 pixels at 1024X768.
            source.expectArguments(line, 3, 3);
            font.outlined = true;
            font.outline.name = line.words[1];
            font.outline.stroke = source.number(line, 2, 0.5, 20.0);
            font.outline.colour = colourOf(source, line, line.words[3]);
            if (!names.insert(font.outline.name).second)
            {
                source.fail(line, "a second font named " + font.outline.name);
            }
        }
        else
        {
            source.fail(line, "\"" + word + "\" is not a statement of a font");
        }
    }
    if (opened == nullptr)
    {
        throw BuildError(name + ": no fonts");
    }
    // No further "font" line closes the last recipe, so it is checked here.
    finish(source, *opened, fonts.back());
    return fonts;
}

// "text" yields 95 + 96 + 11 = 202 codes and "counter" 17, and their order becomes the order of
// glyphs in the font. Codes must stay within 16 bits, which is what a glyph record holds, and the
// face must have each of them, as GlyphRenderer::render throws for a missing one.
std::vector<std::uint32_t> FontRecipe::characterSet(const std::string& name)
{
    std::vector<std::uint32_t> codes;
    if (name == "text")
    {
        for (std::uint32_t code = 0x20; code <= 0x7E; ++code)
        {
            codes.push_back(code);
        }
        for (std::uint32_t code = 0xA0; code <= 0xFF; ++code)
        {
            codes.push_back(code);
        }
        // Dashes, quotation marks, the ellipsis, the bullet and the euro sign that texts use.
        for (const std::uint32_t code : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du,
                                         0x201Eu, 0x2022u, 0x2026u, 0x20ACu})
        {
            codes.push_back(code);
        }
    }
    else if (name == "counter")
    {
        for (const char c : std::string(" %+-/0123456789:x"))
        {
            codes.push_back(static_cast<std::uint32_t>(c));
        }
    }
    return codes;
}

} // namespace assetbuild

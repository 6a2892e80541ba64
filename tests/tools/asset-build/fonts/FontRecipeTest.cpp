/*
 * Parses font recipes from text and checks the fields they fill, the named character sets they
 * draw on and the message for each kind of mistake. Messages carry the table's name as passed to
 * the parser and, where a line is to blame, its number.
 */
#include "asset-build/fonts/FontRecipe.h"

#include "../BuildErrorMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using assetbuild::FontRecipe;
using assetbuildtest::buildErrorOf;

TEST(FontRecipe, ReadsFontsWithTheirFacesSizesColoursCharactersAndOutlines)
{
    const std::vector<FontRecipe> fonts =
        FontRecipe::parse("fonts.txt", "font BODY\n"
                                       "  face DejaVu Sans:style=Book\n"
                                       "  size 18\n"
                                       "  characters text\n"
                                       "font TITLE   # with an outline\n"
                                       "  face DejaVu Sans:style=Bold\n"
                                       "  size 28.5\n"
                                       "  colour FFF4C8\n"
                                       "  characters counter\n"
                                       "  outline TITLE_OUTLINES 2 3B2414\n");
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].face, "DejaVu Sans:style=Book");
    // BODY gives no colour, so this is the default, white.
    EXPECT_EQ(fonts[0].colour, 0xFFFFFFu);
    EXPECT_FALSE(fonts[0].outlined);
    EXPECT_DOUBLE_EQ(fonts[1].size, 28.5);
    EXPECT_EQ(fonts[1].colour, 0xFFF4C8u);
    EXPECT_EQ(fonts[1].characters, FontRecipe::characterSet("counter"));
    EXPECT_TRUE(fonts[1].outlined);
    EXPECT_EQ(fonts[1].outline.name, "TITLE_OUTLINES");
    // The outline statement gives name, stroke and colour in that order.
    EXPECT_DOUBLE_EQ(fonts[1].outline.stroke, 2);
    EXPECT_EQ(fonts[1].outline.colour, 0x3B2414u);
}

TEST(FontRecipe, CharacterSetsHoldTextAndCounterSigns)
{
    const std::vector<std::uint32_t> text = FontRecipe::characterSet("text");
    // These codes probe the ends and the gaps: printable ASCII from 0x20 to 0x7E, Latin-1 letters
    // up to 0xFF, and two punctuation marks beyond Latin-1. The control code 0x7F between the
    // ranges must stay out.
    for (const std::uint32_t code : {0x20u, 0x41u, 0x7Eu, 0xC4u, 0xDFu, 0xFCu, 0xFFu, 0x201Eu, 0x2026u})
    {
        EXPECT_NE(std::find(text.begin(), text.end(), code), text.end()) << code;
    }
    EXPECT_EQ(std::find(text.begin(), text.end(), 0x7Fu), text.end());
    const std::vector<std::uint32_t> counter = FontRecipe::characterSet("counter");
    // All counter signs are ASCII, so each code fits a char. Comparing the whole string also pins
    // their order and rules out duplicates.
    EXPECT_EQ(std::string(counter.begin(), counter.end()), " %+-/0123456789:x");
    // An unknown set comes back empty and raises no error here; it is the parser that reports the
    // name, with its line.
    EXPECT_TRUE(FontRecipe::characterSet("emoji").empty());
}

TEST(FontRecipe, NamesTheTableAndLineOfEveryMistake)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "f.txt: no fonts"},
        {"size 3\n", "f.txt:1: \"size\" before the first \"font\""},
        {"font A\n  size 18\n  characters text\n",
         "f.txt:1: font A needs its \"face\", \"size\" and \"characters\""},
        {"font A\n  colour white\n", "f.txt:2: a colour is six hexadecimal digits RRGGBB, not \"white\""},
        {"font A\n  characters emoji\n", "f.txt:2: no character set \"emoji\" (text or counter)"},
        {"font A\nfont A\n", "f.txt:1: font A needs its \"face\", \"size\" and \"characters\""},
        {"font A\n  face F\n  size 9\n  characters text\nfont A\n", "f.txt:5: a second font named A"},
        {"font A\n  face F\n  size 9\n  characters text\n  outline A 2 000000\n",
         "f.txt:5: a second font named A"},
        {"font A\n  weight bold\n", "f.txt:2: \"weight\" is not a statement of a font"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(buildErrorOf([&] { FontRecipe::parse("f.txt", c.text); }), c.error) << c.text;
    }
}

} // namespace

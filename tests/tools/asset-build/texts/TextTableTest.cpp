/*
 * Feeds small tab-separated tables to TextTable::parse and checks both what it keeps and the exact
 * message for each kind of mistake. A table holds its locales, its ids and one list of texts per
 * locale, and characterOutside() then searches those texts for a character that a given set lacks.
 */
#include "asset-build/texts/TextTable.h"

#include "../BuildErrorMessage.h"

#include <gtest/gtest.h>

namespace
{

using assetbuild::TextTable;
using assetbuildtest::buildErrorOf;

TEST(TextTable, ReadsOneTextPerLocaleAndIdKeepingLineBreakEscapes)
{
    // The input mixes a CRLF row end with plain LF, has an empty line and ends without a line
    // break; all of these are accepted.
    const TextTable table = TextTable::parse("texts.tsv", "id\ten_EN\tde_DE\r\n"
                                                          "\n"
                                                          "GREETING\tHello\tHallo\n"
                                                          "TWO_LINES\tOne\\nTwo\tEins\\nZwei\n"
                                                          "UMLAUT\tDoor\tT\xC3\xBCr");
    EXPECT_EQ(table.locales, (std::vector<std::string>{"en_EN", "de_DE"}));
    EXPECT_EQ(table.ids, (std::vector<std::string>{"GREETING", "TWO_LINES", "UMLAUT"}));
    // Texts are indexed by locale first and by id second, so texts[1][2] is the de_DE text of
    // UMLAUT.
    EXPECT_EQ(table.texts[1], (std::vector<std::string>{"Hallo", "Eins\\nZwei", "T\xC3\xBCr"}));
    EXPECT_EQ(table.texts[0][1], "One\\nTwo");
}

TEST(TextTable, NamesTheIdOfAMissingCellAndEveryOtherMistake)
{
    // Line numbers count from 1 with the header row included. A cell that is left out (SHORT) and
    // one that is empty (EMPTY, TRAILING) count as the same mistake.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"id\ten_EN\tde_DE\nSHORT\tHi\n", "t.tsv:2: SHORT has no de_DE text"},
        {"id\ten_EN\tde_DE\nEMPTY\t\tHallo\n", "t.tsv:2: EMPTY has no en_EN text"},
        {"id\ten_EN\tde_DE\nTRAILING\tHi\t\n", "t.tsv:2: TRAILING has no de_DE text"},
        {"id\ten_EN\tde_DE\nWIDE\tHi\tHallo\tSalut\n", "t.tsv:2: WIDE has more cells than there are locales"},
        {"id\ten_EN\nA\tx\nA\ty\n", "t.tsv:3: A is listed twice"},
        {"id\ten_EN\nTWO WORDS\tx\n", "t.tsv:2: \"TWO WORDS\" is not a text id (letters, digits and _)"},
        {"id\ten_EN\nBAD\t\xC3\n", "t.tsv:2: the en_EN text of BAD is not UTF-8 of at most 65535 bytes"},
        {"key\ten_EN\n", "t.tsv:1: the first row names the columns: \"id\", then a locale code per column"},
        {"id\tenglish\n",
         "t.tsv:1: \"english\" is not a locale code such as en_EN, or a second column of it"},
        {"id\ten_EN\ten_EN\n",
         "t.tsv:1: \"en_EN\" is not a locale code such as en_EN, or a second column of it"},
        {"id\ten_EN\n", "t.tsv: a text table needs its header row and 1 to 32767 texts"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(buildErrorOf([&] { TextTable::parse("t.tsv", c.text); }), c.error) << c.text;
    }
}

TEST(TextTable, NamesTheTextHoldingACharacterOutsideASet)
{
    // The literal is split before the letter a because a hex escape takes in all hex digits that
    // follow it, and \x9Ea would be one escape.
    const TextTable table = TextTable::parse("t.tsv", "id\ten_EN\tde_DE\nQUOTE\t\"a\"\t\xE2\x80\x9E"
                                                      "a\xE2\x80\x9C\n");
    // The set holds code points, not bytes: the three bytes E2 80 9E are the one character U+201E.
    EXPECT_EQ(table.characterOutside({'"', 'a'}), "QUOTE (de_DE) holds U+201E");
    EXPECT_EQ(table.characterOutside({'"', 'a', 0x201E, 0x201C}), "");
}

} // namespace

/*
 * Tests a depth check for XML text against TinyXML, the parser whose nesting it has to predict.
 * Fixed texts pin down the exact limit, the places where tags don't count and the byte sequences
 * that are refused. Where the answer hangs on how TinyXML reads broken markup, libraryDepth parses
 * the same text and depthOf measures the resulting tree, so the library itself is the reference.
 * The random test applies that pair to generated texts. The last test covers turning arbitrary
 * bytes into text that passes the check and comes back from the parser unchanged.
 */
#include "Containers/XMLNestingCheck.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <random>
#include <string>

namespace
{

using Containers::XMLNestingCheck;

// Opens dict depth times and then closes it as often, with nothing in between; a depth of 0 gives
// an empty text.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
    {
        text += "<dict>";
    }
    for (int i = 0; i < depth; ++i)
    {
        text += "</dict>";
    }
    return text;
}

// The deepest element of whatever the library built, even from a text it rejected half way.
int depthOf(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
    {
        // Only elements add a level. The document itself, text, comments and declarations add
        // none, so a single childless element gives 1 and a document without elements 0.
        const int depth = depthOf(child) + (child->ToElement() ? 1 : 0);
        deepest = depth > deepest ? depth : deepest;
    }
    return deepest;
}

int libraryDepth(const std::string& text)
{
    TiXmlDocument document;
    // With the encoding unknown, a leading byte order mark or the declaration decides whether
    // TinyXML reads in its UTF-8 or its legacy mode, so this one call serves for both.
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    return depthOf(&document);
}

TEST(XMLNestingCheck, AcceptsUpToTheDepthLimit)
{
    // The plist element puts one level around the four dicts, so the text is five deep: a limit of
    // 5 accepts it and 4 does not. The declaration adds no level.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<plist version=\"1.0\">" + nested(4) + "</plist>\n";
    EXPECT_TRUE(XMLNestingCheck::Accepts(text.c_str(), 5));
    EXPECT_FALSE(XMLNestingCheck::Accepts(text.c_str(), 4));
    EXPECT_TRUE(XMLNestingCheck::Accepts(nested(3).c_str(), 3));
    EXPECT_TRUE(XMLNestingCheck::Accepts("", 0));
}

TEST(XMLNestingCheck, NestingTheLibraryDoesNotSeeIsNotCounted)
{
    const std::string deep = nested(10);
    // Each text has one real element level, while the hidden tags would add ten. In the last one
    // TinyXML stops at the text after the root element and never builds what follows.
    for (const std::string& text :
         {"<a><!--" + deep + "--></a>", "<a><![CDATA[" + deep + "]]></a>",
          "<a x=\"" + deep + "\" y='" + deep + "'/>", "<?xml version='" + deep + "'?><a/>",
          std::string("<!DOCTYPE x><a>&#x41;</a>"), "<a/>trailing text " + deep})
    {
        EXPECT_TRUE(XMLNestingCheck::Accepts(text.c_str(), 1)) << text;
    }
}

TEST(XMLNestingCheck, NestingThatMarkupWouldHideIsCounted)
{
    // The library reads a character reference up to its ';', past an end tag, and a declaration's version
    // in quotes, past a '>'.
    for (const std::string& text :
         {std::string("<a>&#x</a>x41;<b><c/></b></a>"), "<?xml version='>' ?>" + nested(3)})
    {
        // In the first text the reference swallows the first end tag, so b and c land inside a,
        // three deep. Measuring the library first proves that the refusal below is needed.
        EXPECT_GT(libraryDepth(text), 1) << text;
        EXPECT_FALSE(XMLNestingCheck::Accepts(text.c_str(), 1)) << text;
    }
}

TEST(XMLNestingCheck, RefusesMalformedUtf8AndMidTextByteOrderMarks)
{
    EXPECT_TRUE(XMLNestingCheck::Accepts("\xEF\xBB\xBF<a>caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80</a>", 1));
    // These hold a lead byte without its continuation, a character cut short in an attribute, a
    // byte order mark after the start, a noncharacter, a five-byte form and a text that ends
    // inside a character. The limit of 10 is above every depth here, so nesting cannot be the
    // cause of a refusal.
    for (const char* text : {"<a>\xC3<b/></a>", "<a x=\"\xE2\x82\"/>", "<a>\xEF\xBB\xBF</a>",
                             "<a>\xEF\xBF\xBE</a>", "<a>\xF8\x80\x80\x80\x80</a>", "<a>\xC3"})
    {
        EXPECT_FALSE(XMLNestingCheck::Accepts(text, 10)) << text;
    }
}

// Random texts made of the markup that changes how the library reads, read in its legacy and its UTF-8
// mode: whenever the check accepts a text for a depth, the library never nests deeper than that.
TEST(XMLNestingCheck, NeverAcceptsWhatTheLibraryNestsDeeper)
{
    // Most pieces are incomplete, so joining them makes quotes, comments and references that begin
    // or end inside one another. TinyXML ignores case in xml and version, hence both spellings.
    const char* const fragments[] = {
        "<a>",          "</a>",  "<b x='1'>", "</b>",  "<c/>",     "<!--",     "-->",
        "<![CDATA[",    "]]>",   "<?xml",     "<?XML", "version=", "VERSION=", "encoding=",
        "standalone=",  "'",     "\"",        ">",     "/>",       "<",        "</",
        "&#x",          "&#",    "x41",       "65",    ";",        " ",        "=",
        "<!DOCTYPE",    "?>",    "<?",        "<!",    "\xC3\xA9", "\xC3",     "\xE2\x82\xAC",
        "\xEF\xBB\xBF", "text",  "<a ",       "<a\t",  "<a x=",    "_b",       "<_",
        "<:",           "&amp;", "&",         "#",     "-",        "]",        "/",
        "\n",           "\r"};
    const char* const starts[] = {"", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", "\xEF\xBB\xBF"};
    // The fixed seed repeats the same texts on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(12345);
    // Both bounds are inclusive, so the upper one is the last index and not the count.
    std::uniform_int_distribution<size_t> fragment(0, sizeof fragments / sizeof *fragments - 1);
    std::uniform_int_distribution<int> length(1, 40);
    for (int round = 0; round < 200000; ++round)
    {
        std::string text = starts[round % 3];
        for (int i = length(random); i > 0; --i)
        {
            text += fragments[fragment(random)];
        }
        const int depth = libraryDepth(text);
        // A tree three levels deep must be refused for a limit of 2. At depth 0 there is no
        // smaller limit to try. The opposite error, refusing a text that nests less, is not tested
        // here.
        if (depth > 0)
        {
            EXPECT_FALSE(XMLNestingCheck::Accepts(text.c_str(), depth - 1)) << text;
        }
    }
}

TEST(XMLNestingCheck, ReadableTextIsAcceptedAndReadBackAsWritten)
{
    // Well-formed characters, encoded surrogates and stray continuation bytes stay as they are. A
    // lead byte without its continuation is read as Latin-1, so E9 becomes C3 A9. Byte order marks
    // and the two noncharacters are dropped.
    const struct
    {
        // Some literals are split because a hex escape takes in every hex digit after it, and the
        // letters a, b and c would count as such.
        const char* text;
        const char* readable;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xED\xA0\xBD\xED\xB8\x80", "\xED\xA0\xBD\xED\xB8\x80"},
        {"\x80"
         "abc",
         "\x80"
         "abc"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\xE9" "ab", "\xC3\xA9" "ab"},
        {"\xC3", "\xC3\x83"},
        {"\xFF", "\xC3\xBF"},
        {"\xF8\x80", "\xC3\xB8\x80"},
        {"\xEF\xBB\xBFx", "x"},
        {"x\xEF\xBF\xBE\xEF\xBF\xBF", "x"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const lang::String readable = XMLNestingCheck::Readable(c.text);
        EXPECT_STREQ(c.readable, readable.c_str());
        const std::string text = std::string("<a>") + readable.c_str() + "</a>";
        EXPECT_TRUE(XMLNestingCheck::Accepts(text.c_str(), XMLNestingCheck::MAX_DEPTH));
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        // A failed parse could leave no element, and the next line dereferences the first one.
        ASSERT_FALSE(document.Error());
        EXPECT_STREQ(c.readable, document.FirstChildElement()->GetText());
    }
}

} // namespace

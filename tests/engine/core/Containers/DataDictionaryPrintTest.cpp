// The text form is printed straight from the dictionary; it must be, byte for byte, what the XML library's
// printer makes of the document that the element writer builds, as files have always been written.
#include "Containers/DataDictionary.h"
#include "Containers/TiXmlDocumentType.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>

namespace
{

using Containers::DataDictionary;

// The document of the dictionary, as the writer built it before: the declaration, a document type, the
// root with its version and the dict filled by the element writer, printed with four-space indentation.
std::string printedDocument(const DataDictionary& dictionary)
{
    // LinkEndChild hands each node to its parent, which deletes it, so nothing allocated here is
    // freed by hand. The order of linking is the order of printing.
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    document.LinkEndChild(new TiXmlDocumentType("plist"));
    TiXmlElement* const root = new TiXmlElement("plist");
    root->SetAttribute("version", "1.0");
    document.LinkEndChild(root);
    TiXmlElement* const dict = new TiXmlElement("dict");
    root->LinkEndChild(dict);
    DataDictionary::Save(dictionary, dict, true);
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    document.Accept(&printer);
    // The size is passed along so that a zero byte in the output would not cut the comparison
    // short.
    return std::string(printer.CStr(), printer.Size());
}

// Built with the length for the same reason as in printedDocument: both sides of the comparison
// must show all their bytes.
std::string textOf(const DataDictionary& dictionary)
{
    lang::String text;
    dictionary.ToString(text);
    return std::string(text.c_str(), text.length());
}

// Pieces of text that the writer's conversions treat specially: markup and references, the library's
// own pass-through of "&#x", control bytes, runs of spaces, UTF-8 of every length, cut or stray UTF-8
// bytes, the marks the library skips, bytes that lead no character, and a NUL that ends the C text.
const char* const pieces[] = {"a",
                              "Z",
                              "0",
                              " ",
                              "  ",
                              "   ",
                              "\t",
                              "\n",
                              "\r",
                              "\x01",
                              "\x1f",
                              "\x7f",
                              "&",
                              "<",
                              ">",
                              "\"",
                              "'",
                              ";",
                              "&#x",
                              "&#x41;",
                              "&#x4",
                              "&amp;",
                              "&lt;",
                              "]]>",
                              "<!--",
                              "-->",
                              "<?",
                              "?>",
                              "<![CDATA[",
                              "x&#x;",
                              "\xc3\xa9",
                              "\xe2\x82\xac",
                              "\xf0\x9f\x98\x80",
                              "\xc3",
                              "\xe2\x82",
                              "\xf0\x9f\x98",
                              "\x80",
                              "\xbf",
                              "\xc0",
                              "\xc1\xbf",
                              "\xf8",
                              "\xfe",
                              "\xff",
                              "\xef\xbb\xbf",
                              "\xef\xbf\xbe",
                              "\xef\xbf\xbf",
                              "\xed\xa0\x80",
                              "\xf4\x90\x80\x80"};

// Generates dictionaries from a seed. Each choice draws from the one generator, so with the same
// standard library a seed gives the same dictionary again. Adding, removing or reordering a draw
// changes what the seeds after it produce.
class RandomDictionaries
{
public:
    explicit RandomDictionaries(unsigned seed) : m_random(seed) {}

    lang::String text()
    {
        std::string bytes;
        // At most 11 pieces are joined. The separate one in six chance makes empty texts common,
        // on top of the zeros that below(12) gives. Joining pieces at random also forms sequences
        // none of them holds alone, such as a cut character followed by a stray byte.
        const int count = below(6) == 0 ? 0 : below(12);
        for (int i = 0; i < count; ++i)
        {
            bytes += pieces[below(static_cast<int>(std::size(pieces)))];
        }
        // One text in twenty gets a zero byte in its middle, or consists of just that byte if it
        // was empty. The assign below takes a length, so the bytes behind the zero reach the
        // string.
        if (below(20) == 0)
        {
            bytes.insert(bytes.size() / 2, 1, '\0');
        }
        lang::String text;
        text.assign(bytes.data(), static_cast<int>(bytes.size()));
        return text;
    }

    double real()
    {
        // Values that are hard to print: both zeros, a number too small for the normal range, the
        // largest magnitudes, infinities, NaN, and 0.1 after rounding to a float. One call in
        // three picks from them.
        const double specials[] = {0.0,
                                   -0.0,
                                   1.5,
                                   -0.25,
                                   0.1,
                                   1e-300,
                                   -1e-320,
                                   DBL_MAX,
                                   -DBL_MAX,
                                   1e13,
                                   -1e12,
                                   123456789.123456789,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   static_cast<double>(0.1f)};
        if (below(3) == 0)
        {
            return specials[below(static_cast<int>(std::size(specials)))];
        }
        // The exponent runs from -40 to 39 and the factor from 1 to 2, so magnitudes spread evenly
        // over powers of two between 2^-40 and 2^40. A plain uniform range would hardly ever give
        // small numbers.
        const double magnitude = std::ldexp(1.0, below(80) - 40);
        return (below(2) ? -1 : 1) * magnitude * std::uniform_real_distribution<double>(1, 2)(m_random);
    }

    // Entries of every kind, values of no or an unknown type among them, nested up to depth levels.
    void fill(DataDictionary& dictionary, bool array, int depth)
    {
        // Up to six entries while deeper levels are allowed and up to three on the last, which
        // keeps the tree from growing too large.
        const int count = below(depth > 0 ? 7 : 4);
        for (int i = 0; i < count; ++i)
        {
            // Array entries are keyed by their index in decimal. Dictionary keys are random texts,
            // so they may be empty, repeat or contain markup.
            const lang::String key = array ? lang::String(std::to_string(i).c_str()) : text();
            // At depth 0 the draw ends at 7, so the default case that recurses cannot be reached.
            // This is what ends the recursion.
            switch (below(depth > 0 ? 10 : 8))
            {
            case 0:
                dictionary.AddValueBool(key, below(2) == 0);
                break;
            case 1:
            {
                const int integers[] = {0, -7, 42, INT_MIN, INT_MAX};
                // Half the integers come from the short list with the limits of int, the rest from
                // the whole range of the generator.
                dictionary.AddValueInteger(key, below(2) ? integers[below(5)] : static_cast<int>(m_random()));
                break;
            }
            case 2:
                dictionary.AddValueDouble(key, real());
                break;
            case 3:
                dictionary.AddValueFloat(key, static_cast<float>(real()));
                break;
            // Two case labels make strings twice as likely as the other simple kinds, as they have
            // the most special treatment.
            case 4:
            case 5:
                dictionary.AddValueString(key, text());
                break;
            case 6:
            {
                // A value that was given no type, or one of a kind that has no element.
                Containers::DictionaryObject* const object = new Containers::DictionaryObject();
                object->type = below(2) ? Containers::TYPE_NONE : Containers::TYPE_KEY;
                dictionary.InsertEntry(key, object);
                break;
            }
            case 7:
                // An array without entries, which can occur at depth 0 too and so lie one level
                // below the deepest filled container.
                dictionary.AddValueArray(key, new DataDictionary());
                break;
            default:
            {
                DataDictionary* const nested = new DataDictionary();
                const bool nestedArray = below(2) == 0;
                // The flag given to fill must match the Add call below, so that arrays get index
                // keys and dictionaries get random ones.
                fill(*nested, nestedArray, depth - 1);
                if (nestedArray)
                {
                    dictionary.AddValueArray(key, nested);
                }
                else
                {
                    dictionary.AddValueDictionary(key, nested);
                }
                break;
            }
            }
        }
    }

private:
    // Gives 0 to n - 1, both included. n has to be at least 1, since the distribution needs a
    // lower bound that does not exceed the upper.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    std::mt19937 m_random;
};

TEST(DataDictionaryPrint, RandomDictionariesPrintAsTheirDocument)
{
    // Each seed gets a fresh generator, so a failing one can be run alone without the seeds before
    // it. The assertion stops at the first difference and names its seed.
    for (unsigned seed = 0; seed < 3000; ++seed)
    {
        RandomDictionaries random(seed);
        DataDictionary dictionary;
        // The root is a dictionary, not an array, as printedDocument puts its entries into a dict
        // element. Depth 4 allows five levels of filled containers, counting the root.
        random.fill(dictionary, false, 4);
        ASSERT_EQ(printedDocument(dictionary), textOf(dictionary)) << "seed " << seed;
    }
}

TEST(DataDictionaryPrint, EmptyAndValuelessContainersPrintAsTheirDocument)
{
    DataDictionary dictionary;
    EXPECT_EQ(printedDocument(dictionary), textOf(dictionary));
    // A container entry may hold a null pointer. It still has to print, in the same way as the
    // document form does.
    dictionary.AddValueArray("empty array", nullptr);
    dictionary.AddValueDictionary("empty dict", nullptr);
    DataDictionary* const valueless = new DataDictionary();
    // The entry object is inserted without a value being set, so the array has an entry but
    // nothing to print for it.
    valueless->InsertEntry("0", new Containers::DictionaryObject());
    dictionary.AddValueArray("array of a valueless entry", valueless);
    dictionary.AddValueString("", "");
    EXPECT_EQ(printedDocument(dictionary), textOf(dictionary));
    // This fixes the literal text, which a comparison of two forms alone would not. The array just
    // before the empty key is the one with the valueless entry: it collapses to a single tag as if
    // it were empty. The indentation is eight spaces, as entries sit two levels below the plist
    // element.
    EXPECT_NE(std::string::npos, textOf(dictionary).find("        <array />\n        <key></key>"));
}

// Every property list kept in the tree, as the reader makes it of its text.
TEST(DataDictionaryPrint, PropertyListsOfTheTreePrintAsTheirDocument)
{
    // Counts the files that were really compared, as the loop skips many without failing.
    int compared = 0;
    for (const char* const folder : {"assets", "fuzz/corpus", "tests/src/world/fixtures"})
    {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(LU4M_SOURCE_DIR) + "/" + folder))
        {
            // Directories and files above 1 << 20 bytes, one mebibyte, are skipped.
            if (!entry.is_regular_file() || entry.file_size() > (1 << 20))
            {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            DataDictionary dictionary;
            // Files that hold no plist or that the reader refuses are passed over, because there
            // is no dictionary to print. The cheap search for the tag comes first and spares the
            // reader all other files.
            if (bytes.find("<plist") == std::string::npos || !dictionary.FromString(bytes.c_str()))
            {
                continue;
            }
            ASSERT_EQ(printedDocument(dictionary), textOf(dictionary)) << entry.path();
            ++compared;
        }
    }
    // Without a lower bound the test would pass even if each file were skipped, for example
    // because the reader began to refuse them all. Removing many property lists from these folders
    // means lowering the number.
    EXPECT_GT(compared, 150);
}

} // namespace

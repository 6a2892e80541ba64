/*
 * Exercises the way from a JSON description to a binary resource file and back. pack() and dump()
 * wrap the two directions for std::string, and compactDump() strips the white space so that a dump
 * can be compared with a description in one line. The tests cover chunks kept as hex, round trips
 * of chunked and legacy files, the errors that dump passes on from the readers, and the message
 * with which pack names the place of a fault.
 */
#include "ResourceTestSupport.h"

#include "common/ResourceDescription.h"
#include "game/ResourceFile.h"
#include "game/SpriteSheetChunk.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <cJSON.h>

#include <gtest/gtest.h>

namespace
{

using gametest::bigEndian;

std::string pack(const std::string& json)
{
    io::ByteArrayOutputStream out(256);
    tools::ResourceDescription::pack(json.c_str(), out);
    // The length is passed along because the bytes may hold zeros, where a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(out.bytes().data()), static_cast<size_t>(out.size()));
}

std::string dump(const std::string& bytes)
{
    // The result is copied into a std::string before the returned temporary is gone. The name
    // x.dat turns up in the error messages.
    return tools::ResourceDescription::dump(bytes.data(), static_cast<int>(bytes.size()), "x.dat").c_str();
}

// The dump of a file reduced to one line without white space, to compare with a compact description.
std::string compactDump(const std::string& bytes)
{
    cJSON* const tree = cJSON_Parse(dump(bytes).c_str());
    char* const text = cJSON_PrintUnformatted(tree);
    // Copied before cJSON's text and tree are released. The dump must be valid JSON, or there
    // would be no text to copy.
    const std::string result = text;
    cJSON_free(text);
    cJSON_Delete(tree);
    return result;
}

TEST(ResourceDescription, DumpsWhatTheReadersSkipAsHex)
{
    // A chunk is a tag, a 4-byte size, a 2-byte version and a body, and the size counts the
    // version: 5 is 2 + 3 for "abc". Version 2 of this tag has no body that dump spells out, so it
    // comes back as hex.
    const std::string sheetV2 = "SPRT" + bigEndian(5, 4) + bigEndian(2, 2) + "abc";
    const std::string comp3 = "COMP" + bigEndian(2, 4) + bigEndian(3, 2);
    const std::string unprintable =
        std::string("\x01\x02\x03\x04", 4) + bigEndian(3, 4) + bigEndian(-1, 2) + "\xff";
    // A foreign chunk that runs past the end gives the bytes up to the end.
    const std::string cut = "TEXT" + bigEndian(100, 4) + bigEndian(1, 2) + "\x12";
    const std::string chunks = sheetV2 + comp3 + unprintable + cut;
    // The header's length of 0 is smaller than the data that follows and is accepted; a length
    // beyond the data is an error, as a later test shows. The tag of bytes 1 to 4 is not printable
    // text, so it is given as the number 0x01020304 = 16909060.
    EXPECT_EQ(
        compactDump("LU4M" + bigEndian(0, 4) + chunks),
        "{\"legacy\":false,\"chunks\":[{\"tag\":\"SPRT\",\"version\":2,\"hex\":\"616263\"},"
        "{\"tag\":\"COMP\",\"version\":3,\"hex\":\"\"},{\"tag\":16909060,\"version\":-1,\"hex\":\"ff\"},"
        "{\"tag\":\"TEXT\",\"version\":1,\"hex\":\"12\"}]}");
}

TEST(ResourceDescription, LegacyFilesAreTheBodyThatReadsToTheEnd)
{
    const std::string sheet =
        "{\"legacy\":true,\"chunks\":[{\"tag\":\"SPRT\",\"version\":1,\"image\":\"a.png\","
        "\"sprites\":[{\"name\":\"s\",\"x\":1,\"y\":2,\"w\":3,\"h\":4,\"px\":5,\"py\":6}]}]}";
    const std::string font =
        "{\"legacy\":true,\"chunks\":[{\"tag\":\"FONT\",\"version\":1,\"image\":\"f.png\","
        "\"leading\":3,\"tracking\":1,\"glyphs\":[{\"code\":65,\"x\":0,\"y\":0,\"w\":8,\"h\":9,"
        "\"baseline\":7}]}]}";
    // A legacy file stores neither tag nor version, so dump has to find the chunk's kind from the
    // body alone.
    EXPECT_EQ(compactDump(pack(sheet)), sheet);
    EXPECT_EQ(compactDump(pack(font)), font);
    // Bytes after a body: the first reader that reads at all.
    const std::string trailing = pack(sheet) + "??";
    // The first 40 characters reach just past the tag, so this checks that the file is taken for a
    // legacy sprite sheet and leaves the rest open.
    EXPECT_EQ(compactDump(trailing).substr(0, 40), sheet.substr(0, 40));
}

TEST(ResourceDescription, TextsComeBackSpeltOutChunkedAndLegacy)
{
    const std::string chunk = "{\"tag\":\"TEXT\",\"version\":1,\"locales\":[\"en_EN\",\"de_DE\"],"
                              "\"ids\":[\"HELLO\",\"BYE\"],\"groups\":[[\"Hello\",\"Bye\"],[\"Hallo\","
                              "\"Tsch\u00fcss\"]]}";
    const std::string chunked = "{\"legacy\":false,\"chunks\":[" + chunk + "]}";
    const std::string legacy = "{\"legacy\":true,\"chunks\":[" + chunk + "]}";
    const std::string packed = pack(chunked);
    // The tag follows the 4 bytes of LU4M and the 4 bytes of length.
    EXPECT_EQ(packed.substr(8, 4), "TEXT");
    // Comparing the packed bytes shows that nothing was lost, whichever way the dump spells a
    // character such as the u with two dots.
    EXPECT_EQ(pack(compactDump(packed)), packed);
    EXPECT_EQ(pack(compactDump(pack(legacy))), pack(legacy));
    EXPECT_EQ(compactDump(pack(legacy)).substr(0, 14), "{\"legacy\":true");
    // Sub-chunks beyond the writer's form come out as the bytes.
    const std::string extra =
        "LU4M" + bigEndian(18, 4) + "TEXT" + bigEndian(10, 4) + bigEndian(1, 2) + "LIDS" + bigEndian(0, 4);
    EXPECT_NE(compactDump(extra).find("\"hex\":\"4c49445300000000\""), std::string::npos);
}

TEST(ResourceDescription, DumpPassesTheReadersErrors)
{
    // The string announces 5 bytes but just 2 follow, and the chunk's size of 10 also reaches past
    // the end.
    const std::string truncated = "SPRT" + bigEndian(10, 4) + bigEndian(1, 2) + bigEndian(5, 2) + "ab";
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // The first file announces one byte after its header and has none. The second has a chunk size
    // of 1, too small for the version that the size must include.
    const Case cases[] = {
        {"length past the data", "LU4M" + bigEndian(1, 4), "Malformed LU4M file: x.dat"},
        {"size below 2", "LU4M" + bigEndian(0, 4) + "TEXT" + bigEndian(1, 4) + "x",
         "Malformed LU4M file: x.dat"},
        {"truncated record", "LU4M" + bigEndian(0, 4) + truncated, "Unexpected end of file in x.dat."},
        {"legacy that no reader reads", bigEndian(-3, 2) + "name", "Invalid UTF-8 data in x.dat."},
        {"too short for a word", "ab", "Unexpected end of file in x.dat."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(test::errorOf<lang::Throwable>([&] { dump(c.bytes); }), c.error);
    }
}

TEST(ResourceDescription, PackNamesTheFirstFault)
{
    const std::string sheet = "\"tag\":\"SPRT\",\"version\":1,\"image\":\"a.png\",";
    // The sprite lacks its "py" on purpose: the cases below close it as it is, or add a value that
    // is too large or of the wrong type.
    const std::string sprite = "\"name\":\"s\",\"x\":1,\"y\":2,\"w\":3,\"h\":4,\"px\":5";
    struct Case
    {
        std::string json;
        const char* error;
    };
    // A message begins with the path to the faulty member, counted from 0, or with "description"
    // for the top level. Most numbers must fit a signed 16-bit field, while a glyph's code is
    // unsigned and a tag may use all 32 bits. A bad digit and an odd number of digits give the
    // same message.
    const Case cases[] = {
        {"[1]", "description: not a JSON object"},
        {"{\"chunks\":[],\"extra\":1}", "description: unknown member \"extra\""},
        {"{\"legacy\":1,\"chunks\":[]}", "description.legacy: must be true or false"},
        {"{}", "description: missing \"chunks\""},
        {"{\"chunks\":{}}", "description.chunks: must be an array"},
        {"{\"chunks\":[3]}", "chunks[0]: must be an object"},
        {"{\"chunks\":[{\"version\":1}]}", "chunks[0]: missing \"tag\""},
        {"{\"chunks\":[{\"tag\":\"SPR\",\"version\":1}]}",
         "chunks[0].tag: must be four characters or a 32-bit number"},
        {"{\"chunks\":[{\"tag\":-1,\"version\":1}]}",
         "chunks[0].tag: must be an integer from 0 to 4294967295"},
        {"{\"chunks\":[{\"tag\":\"SPRT\",\"version\":1.5}]}",
         "chunks[0].version: must be an integer from -32768 to 32767"},
        {"{\"chunks\":[{\"tag\":\"SPRT\",\"version\":2}]}",
         "chunks[0]: a chunk of this tag and version needs its body as \"hex\""},
        {"{\"chunks\":[{\"tag\":\"ABCD\",\"version\":1,\"hex\":\"0g\"}]}",
         "chunks[0].hex: must be pairs of hexadecimal digits"},
        {"{\"chunks\":[{\"tag\":\"ABCD\",\"version\":1,\"hex\":\"012\"}]}",
         "chunks[0].hex: must be pairs of hexadecimal digits"},
        {"{\"chunks\":[{\"tag\":\"ABCD\",\"version\":1,\"hex\":\"\",\"image\":\"a\"}]}",
         "chunks[0]: unknown member \"image\""},
        {"{\"chunks\":[{" + sheet + "\"sprites\":[{" + sprite + "}]}]}",
         "chunks[0].sprites[0]: missing \"py\""},
        {"{\"chunks\":[{" + sheet + "\"sprites\":[{" + sprite + ",\"py\":32768}]}]}",
         "chunks[0].sprites[0].py: must be an integer from -32768 to 32767"},
        {"{\"chunks\":[{" + sheet + "\"sprites\":[{" + sprite + ",\"py\":\"1\"}]}]}",
         "chunks[0].sprites[0].py: must be an integer from -32768 to 32767"},
        {"{\"chunks\":[{\"tag\":\"SPRT\",\"version\":1,\"image\":7,\"sprites\":[]}]}",
         "chunks[0].image: must be a string"},
        {"{\"chunks\":[{\"tag\":\"TEXT\",\"version\":1,\"locales\":[\"en_EN\"],\"ids\":[\"A\",1],"
         "\"groups\":[]}]}",
         "chunks[0].ids[1]: must be a string"},
        {"{\"chunks\":[{\"tag\":\"TEXT\",\"version\":1,\"locales\":[],\"ids\":[],\"groups\":[\"a\"]}]}",
         "chunks[0].groups[0]: must be an array"},
        {"{\"chunks\":[{\"tag\":\"FONT\",\"version\":1,\"image\":\"f\",\"leading\":0,\"tracking\":0,"
         "\"glyphs\":"
         "[{\"code\":65536,\"x\":0,\"y\":0,\"w\":0,\"h\":0,\"baseline\":0}]}]}",
         "chunks[0].glyphs[0].code: must be an integer from 0 to 65535"},
        {"{\"chunks\":[{\"tag\":\"COMP\",\"version\":1,\"composites\":[{\"name\":\"c\",\"parts\":[],"
         "\"extra\":[{\"name\":\"e\",\"a\":0,\"b\":0}]}]}]}",
         "chunks[0].composites[0].extra[0]: extra entries need version 2"},
        {"{\"legacy\":true,\"chunks\":[]}", "chunks: a legacy file holds exactly one chunk"},
    };
    for (const Case& c : cases)
    {
        // Names the description in a failure, as the cases share one line of code.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(test::errorOf<lang::Exception>([&] { pack(c.json); }), c.error);
    }
}

} // namespace

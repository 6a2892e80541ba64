/*
 * Checks two ways of guessing a file format: from the end of a name and from the first bytes of
 * the content. Both are table-driven, and both expect FILEFORMAT_NONE when the input is too short
 * or matches nothing.
 */
#include "io/FileFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct NameCase
{
    const char* name;
    io::FileFormat expected;
};

class FileFormatByName : public testing::TestWithParam<NameCase>
{
};

// The name must have more than four characters, and its last three are compared without regard to
// case. No dot is needed.
TEST_P(FileFormatByName, UsesLastThreeCharactersInAnyCase)
{
    EXPECT_EQ(GetParam().expected, io::guessFileFormat(lang::String(GetParam().name)));
}

// The short names mark the limit: ".png" and "bpng" have four characters and give no format, while
// "a.png" with five does. "abcpng" is accepted without a dot, and "photo.jpeg" fails because its
// last three characters are "peg".
INSTANTIATE_TEST_SUITE_P(
    Names, FileFormatByName,
    testing::Values(NameCase{"A.PNG", io::FILEFORMAT_PNG}, NameCase{"a.png", io::FILEFORMAT_PNG},
                    NameCase{".png", io::FILEFORMAT_NONE}, NameCase{"photo.jpeg", io::FILEFORMAT_NONE},
                    NameCase{"Sounds/pop_low.mp3", io::FILEFORMAT_MP3},
                    NameCase{"scene.hgr", io::FILEFORMAT_HGR}, NameCase{"Data/page0.pvr", io::FILEFORMAT_PVR},
                    NameCase{"bpng", io::FILEFORMAT_NONE}, NameCase{"abcpng", io::FILEFORMAT_PNG},
                    NameCase{"clip.WaV", io::FILEFORMAT_WAV}, NameCase{"readme.txt", io::FILEFORMAT_NONE},
                    NameCase{"", io::FILEFORMAT_NONE}));

struct ContentCase
{
    // A std::string with its own length, so that content may include zero bytes.
    std::string bytes;
    io::FileFormat expected;
};

class FileFormatByContent : public testing::TestWithParam<ContentCase>
{
};

TEST_P(FileFormatByContent, UsesFirstFourBytesOfLongerData)
{
    lang::Array<char> data;
    // Adds exactly the given bytes with no closing zero, because the length of the array affects
    // the result.
    for (const char c : GetParam().bytes)
    {
        data.add(c);
    }
    EXPECT_EQ(GetParam().expected, io::guessFileFormat(data));
}

// Four bytes are not enough, even when they match: "RIFF" gives nothing and "RIFFx" gives WAV. The
// extra x in other cases serves the same purpose. For JPG the fourth byte counts too, with E0, E1
// and E8 accepted and DB not. For PCX the second byte must match, so 04 in place of 05 is refused.
INSTANTIATE_TEST_SUITE_P(Contents, FileFormatByContent,
                         testing::Values(ContentCase{std::string("\x89PNG\r\n\x1a\n", 8), io::FILEFORMAT_PNG},
                                         ContentCase{"RIFF", io::FILEFORMAT_NONE},
                                         ContentCase{"RIFFx", io::FILEFORMAT_WAV},
                                         ContentCase{"\xFF\xD8\xFF\xE0x", io::FILEFORMAT_JPG},
                                         ContentCase{"\xFF\xD8\xFF\xE1x", io::FILEFORMAT_JPG},
                                         ContentCase{"\xFF\xD8\xFF\xE8x", io::FILEFORMAT_JPG},
                                         ContentCase{"\xFF\xD8\xFF\xDBx", io::FILEFORMAT_NONE},
                                         ContentCase{"GIF89a", io::FILEFORMAT_GIF},
                                         ContentCase{"8BPSx", io::FILEFORMAT_PSD},
                                         ContentCase{"\x0A\x05\x01\x01x", io::FILEFORMAT_PCX},
                                         ContentCase{"\x0A\x04\x01\x01x", io::FILEFORMAT_NONE},
                                         ContentCase{"hgrfx", io::FILEFORMAT_HGR},
                                         ContentCase{std::string("RI\0Fx", 5), io::FILEFORMAT_NONE},
                                         ContentCase{"", io::FILEFORMAT_NONE}));

} // namespace

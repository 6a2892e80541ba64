/*
 * Checks conversion between encoded bytes and lang::String, which holds its text as UTF-8. The
 * decode cases build a String from raw bytes and a UTFConverter and compare the stored bytes. The
 * other tests mostly write into buffers prefilled with marker values, so a write past the limit
 * shows. The two outputs count differently: getBytes returns the size of the whole encoded text,
 * getUTF16 the units it stored without the terminator.
 */
#include "lang/String.h"

#include "lang/UTFConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const lang::String& text)
{
    return Bytes(text.c_str(), text.c_str() + text.length());
}

struct DecodeCase
{
    lang::UTFConverter::EncodingType type;
    Bytes input;
    Bytes utf8;
};

class StringConversionDecode : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(StringConversionDecode, StoresTheTextAsUTF8)
{
    const DecodeCase& c = GetParam();
    const lang::String text =
        lang::String(c.input.data(), static_cast<int>(c.input.size()), lang::UTFConverter(c.type));
    EXPECT_EQ(c.utf8, bytesOf(text));
}

INSTANTIATE_TEST_SUITE_P(
    StringConversion, StringConversionDecode,
    ::testing::Values(
        // Bytes above 127 pass through ASCII as their own codes.
        DecodeCase{lang::UTFConverter::ENCODING_ASCII, {0x41, 0xE9, 0x42}, {0x41, 0xC3, 0xA9, 0x42}},
        // Undecodable bytes drop out one at a time.
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0x41, 0x80, 0x42}, {0x41, 0x42}},
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0x41, 0xE2, 0x82}, {0x41}},
        DecodeCase{lang::UTFConverter::ENCODING_UTF16_LE,
                   {0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE},
                   {0x41, 0xF0, 0x9F, 0x98, 0x80}},
        // Codes above 0x1FFFFF have no UTF-8 form and vanish.
        DecodeCase{lang::UTFConverter::ENCODING_UTF32_BE, {0x00, 0x00, 0x00, 0x41, 0x7F, 0, 0, 0}, {0x41}},
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0x80, 0x80}, {}}));

TEST(StringConversion, FromUTF16StopsAtTheFirstZeroUnit)
{
    const short text[] = {0x48, 0x69, 0x20AC, 0, 0x41};
    // The unit 0x20AC becomes the three bytes E2 82 AC, and the 0x41 behind the zero must not be
    // read.
    EXPECT_EQ(lang::String("Hi\xE2\x82\xAC"), lang::String::fromUTF16(text));
    const short empty[] = {0, 0x41};
    EXPECT_EQ(lang::String(), lang::String::fromUTF16(empty));
}

TEST(StringConversion, GetBytesCountsTheWholeTextButWritesWhatFits)
{
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Five bytes are needed and two fit, so only H and e replace markers.
    EXPECT_EQ(
        5, lang::String("Hello").getBytes(buffer, 2, lang::UTFConverter(lang::UTFConverter::ENCODING_ASCII)));
    EXPECT_EQ(0, std::memcmp("Hexx", buffer, 4));
}

TEST(StringConversion, GetBytesDropsCodesTheTargetCannotEncode)
{
    char buffer[8] = {};
    const lang::UTFConverter ascii(lang::UTFConverter::ENCODING_ASCII);
    // The three-byte code is above 127 and the lone 0x80 does not decode, so only a and z are
    // counted.
    EXPECT_EQ(2, lang::String("a\xE2\x82\xAC\x80z").getBytes(buffer, 8, ascii));
    EXPECT_EQ(0, std::memcmp("az", buffer, 2));
}

TEST(StringConversion, GetBytesMayCutTheLastCode)
{
    unsigned char buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    const lang::UTFConverter utf16(lang::UTFConverter::ENCODING_UTF16_BE);
    // A takes 00 41 and the second code D8 3D DE 00, six bytes in all. The limit of 3 falls inside
    // the surrogate pair, so D8 is written alone.
    EXPECT_EQ(6, lang::String("A\xF0\x9F\x98\x80").getBytes(buffer, 3, utf16));
    EXPECT_EQ((Bytes{0x00, 0x41, 0xD8, 0xEE}), Bytes(buffer, buffer + 4));
}

TEST(StringConversion, GetUTF16KeepsRoomForTheTerminator)
{
    short units[4] = {7, 7, 7, 7};
    // Room for 3 units means two of text and a zero; the fourth keeps its marker.
    EXPECT_EQ(2, lang::String("Hello").getUTF16(units, 3));
    EXPECT_EQ((std::vector<short>{0x48, 0x65, 0, 7}), std::vector<short>(units, units + 4));

    short pair[3] = {7, 7, 7};
    EXPECT_EQ(2, lang::String("\xF0\x9F\x98\x80").getUTF16(pair, 3));
    EXPECT_EQ(lang::String("\xF0\x9F\x98\x80"), lang::String::fromUTF16(pair));

    short mixed[5] = {7, 7, 7, 7, 7};
    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(3, lang::String("A\xC3\xA9" "B").getUTF16(mixed, 5));
    EXPECT_EQ((std::vector<short>{0x41, 0xE9, 0x42, 0, 7}), std::vector<short>(mixed, mixed + 5));

    short none[1] = {7};
    // Without room not even the terminator is written.
    EXPECT_EQ(0, lang::String("Hello").getUTF16(none, 0));
    EXPECT_EQ(7, none[0]);
}

} // namespace

/*
 * Tests lang::UTFConverter one code at a time in both directions, with a table of cases for each.
 * decode() reads between two pointers and reports the code and the bytes used; encode() writes
 * between two pointers and reports the bytes written. Both return false on failure, and after a
 * failed decode the used count tells a caller how far it can skip.
 */
#include "lang/UTFConverter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Type = lang::UTFConverter::EncodingType;
using Bytes = std::vector<unsigned char>;

struct DecodeCase
{
    Type type;
    Bytes bytes;
    bool decoded;
    // Checked on failure too: 1 lets a caller step over a bad byte, while 0 means that it cannot
    // advance in this input.
    int used;
    // Compared only if decoded is true, so the 0 in failing rows is a filler.
    int code;
};

class UTFConverterDecode : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(UTFConverterDecode, ReadsOneCode)
{
    const DecodeCase& c = GetParam();
    const lang::UTFConverter converter(c.type);
    // No row expects -1, so a decode that leaves the count unset fails the check.
    int used = -1;
    int code = -1;
    EXPECT_EQ(c.decoded, converter.decode(c.bytes.data(), c.bytes.data() + c.bytes.size(), &used, &code));
    EXPECT_EQ(c.used, used);
    if (c.decoded)
    {
        EXPECT_EQ(c.code, code);
    }
}

// Two UTF-8 bytes join five and six bits: C3 A9 gives 3 * 64 + 0x29 = 0xE9. The pair D83D DE00
// gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. A bad or cut-off UTF-8 sequence uses only its
// first byte, so decoding can resume at the next one. A high surrogate without a complete partner
// uses its own two bytes, while an incomplete UTF-16 unit or UTF-32 code uses none. The last row
// passes a type outside the known encodings.
INSTANTIATE_TEST_SUITE_P(
    UTFConverter, UTFConverterDecode,
    ::testing::Values(
        DecodeCase{lang::UTFConverter::ENCODING_ASCII, {0xE9}, true, 1, 0xE9},
        DecodeCase{lang::UTFConverter::ENCODING_ASCII, {}, false, 0, 0},
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0x41, 0x42}, true, 1, 0x41},
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0xC3, 0xA9}, true, 2, 0xE9},
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0xE2, 0x82, 0xAC}, true, 3, 0x20AC},
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0xF0, 0x9F, 0x98, 0x80}, true, 4, 0x1F600},
        // Overlong forms pass: C0 80 is a zero.
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0xC0, 0x80}, true, 2, 0},
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0x80}, false, 1, 0},
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0xF8, 0x80, 0x80, 0x80, 0x80}, false, 1, 0},
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0xC3}, false, 1, 0},
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {0xF0, 0x9F, 0x98}, false, 1, 0},
        DecodeCase{lang::UTFConverter::ENCODING_UTF8, {}, false, 0, 0},
        DecodeCase{lang::UTFConverter::ENCODING_UTF16, {0x3D, 0xD8, 0x00, 0xDE}, true, 4, 0x1F600},
        DecodeCase{lang::UTFConverter::ENCODING_UTF16_BE, {0xD8, 0x3D, 0xDE, 0x00}, true, 4, 0x1F600},
        DecodeCase{lang::UTFConverter::ENCODING_UTF16_LE, {0xAC, 0x20}, true, 2, 0x20AC},
        // A lone low surrogate is its own code.
        DecodeCase{lang::UTFConverter::ENCODING_UTF16_BE, {0xDC, 0x00}, true, 2, 0xDC00},
        DecodeCase{lang::UTFConverter::ENCODING_UTF16_LE, {0x3D, 0xD8, 0x00}, false, 2, 0},
        DecodeCase{lang::UTFConverter::ENCODING_UTF16_LE, {0x41}, false, 0, 0},
        DecodeCase{lang::UTFConverter::ENCODING_UTF32, {0x00, 0xF6, 0x01, 0x00}, true, 4, 0x1F600},
        DecodeCase{lang::UTFConverter::ENCODING_UTF32_BE, {0x00, 0x01, 0xF6, 0x00}, true, 4, 0x1F600},
        DecodeCase{lang::UTFConverter::ENCODING_UTF32_LE, {0x00, 0xF6, 0x01}, false, 0, 0},
        DecodeCase{static_cast<Type>(9), {0x41}, false, 0, 0}));

struct EncodeCase
{
    Type type;
    int code;
    // Bytes offered to encode(). It may be less than the buffer holds, so cases of too little room
    // can be tried.
    int room;
    bool encoded;
    // Empty in failing rows, which makes the test expect a written count of 0.
    Bytes bytes;
};

class UTFConverterEncode : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(UTFConverterEncode, WritesOneCode)
{
    const EncodeCase& c = GetParam();
    const lang::UTFConverter converter(c.type);
    unsigned char buffer[8] = {};
    int written = -1;
    EXPECT_EQ(c.encoded, converter.encode(buffer, buffer + c.room, &written, c.code));
    EXPECT_EQ(static_cast<int>(c.bytes.size()), written);
    EXPECT_EQ(c.bytes, Bytes(buffer, buffer + c.bytes.size()));
}

// ASCII accepts less here than in decoding: 0x80 is refused although bytes above 127 can be read.
// Four UTF-8 bytes carry 3 + 18 = 21 bits, so 0x1FFFFF is the last code that fits and 0x200000
// fails. For UTF-16, 0x1F600 less 0x10000 is 0xF600; its upper ten bits 0x3D give D83D and its
// lower ten 0x200 give DE00. A code that does not fit the room is refused whole, with nothing
// counted as written.
INSTANTIATE_TEST_SUITE_P(
    UTFConverter, UTFConverterEncode,
    ::testing::Values(
        EncodeCase{lang::UTFConverter::ENCODING_ASCII, 0x41, 1, true, {0x41}},
        EncodeCase{lang::UTFConverter::ENCODING_ASCII, 0x1F600, 8, false, {}},
        EncodeCase{lang::UTFConverter::ENCODING_ASCII, 0x80, 8, false, {}},
        EncodeCase{lang::UTFConverter::ENCODING_ASCII, -1, 8, false, {}},
        EncodeCase{lang::UTFConverter::ENCODING_ASCII, 0x41, 0, false, {}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF8, 0x7F, 1, true, {0x7F}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF8, 0xE9, 2, true, {0xC3, 0xA9}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF8, 0x20AC, 3, true, {0xE2, 0x82, 0xAC}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF8, 0x1F600, 4, true, {0xF0, 0x9F, 0x98, 0x80}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF8, 0x1FFFFF, 4, true, {0xF7, 0xBF, 0xBF, 0xBF}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF8, 0x200000, 8, false, {}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF8, -1, 8, false, {}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF8, 0x1F600, 3, false, {}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF16, 0x20AC, 2, true, {0xAC, 0x20}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF16_BE, 0x1F600, 4, true, {0xD8, 0x3D, 0xDE, 0x00}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF16_LE, 0x1F600, 4, true, {0x3D, 0xD8, 0x00, 0xDE}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF16_LE, 0x1F600, 3, false, {}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF16_LE, 0x41, 1, false, {}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF32, 0x1F600, 4, true, {0x00, 0xF6, 0x01, 0x00}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF32_BE, 0x1F600, 4, true, {0x00, 0x01, 0xF6, 0x00}},
        EncodeCase{lang::UTFConverter::ENCODING_UTF32_BE, 0x1F600, 3, false, {}}));

TEST(UTFConverter, StoresPlainUTF16AndUTF32AsLittleEndian)
{
    // The plain types name no byte order, so the converter settles on little endian, and type()
    // returns that choice and not the value passed in.
    EXPECT_EQ(lang::UTFConverter::ENCODING_UTF16_LE,
              lang::UTFConverter(lang::UTFConverter::ENCODING_UTF16).type());
    EXPECT_EQ(lang::UTFConverter::ENCODING_UTF32_LE,
              lang::UTFConverter(lang::UTFConverter::ENCODING_UTF32).type());
}

TEST(UTFConverter, UnknownTypeLeavesTheWrittenCountAlone)
{
    const lang::UTFConverter converter(static_cast<Type>(0));
    unsigned char buffer[8];
    // The failures in the table set the count to 0, but an unknown type does not touch it. A
    // caller therefore has to look at the return value before using the count.
    int written = 7;
    EXPECT_FALSE(converter.encode(buffer, buffer + 8, &written, 0x41));
    EXPECT_EQ(7, written);
}

} // namespace

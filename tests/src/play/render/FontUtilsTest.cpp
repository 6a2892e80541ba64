/*
 * Builds binary font files in memory and checks how they are parsed and how text is laid out from
 * them. A file is a four-byte header followed by blocks, and the helpers append to one byte vector
 * in file order. Loading searches the blocks for type 4 and fills the Font, which the layout then
 * turns into triangle corners.
 */
#include "play/render/FontUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zq
{
namespace
{

// Lowest byte first, whatever the host's byte order: 0x0102 becomes 02 01 00 00.
void Put32(std::vector<unsigned char>& out, unsigned value)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

void Put16(std::vector<unsigned char>& out, int value)
{
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// The stored size counts the body alone, without the five bytes of type and size in front of it.
void Block(std::vector<unsigned char>& out, unsigned char type, const std::vector<unsigned char>& body)
{
    out.push_back(type);
    Put32(out, static_cast<unsigned>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

// One record is 4 + 7 x 2 + 2 = 20 bytes; the last byte is the channel, 15.
std::vector<unsigned char> Char(unsigned id, int x, int y, int w, int h, int ox, int oy, int advance)
{
    std::vector<unsigned char> record;
    Put32(record, id);
    for (const int value : {x, y, w, h, ox, oy, advance})
    {
        Put16(record, value);
    }
    record.push_back(0);
    record.push_back(15);
    return record;
}

std::vector<unsigned char> Header(unsigned char version)
{
    return {'B', 'M', 'F', version};
}

struct FontUtilsTest : ::testing::Test
{
    std::unique_ptr<Font> font = std::make_unique<Font>();
};

TEST_F(FontUtilsTest, OnlyVersionThreeLoadsAndAHeaderAloneHasNoCharacters)
{
    const std::vector<unsigned char> two = Header(2);
    EXPECT_EQ(FontUtils::Load(*font, two.data(), 4), 0);
    // Three bytes are fewer than the header itself.
    EXPECT_EQ(FontUtils::Load(*font, two.data(), 3), 0);
    // A stale count, to show that loading a file without characters resets it to 0.
    font->count = 7;
    const std::vector<unsigned char> three = Header(3);
    EXPECT_EQ(FontUtils::Load(*font, three.data(), 4), 1);
    EXPECT_EQ(font->count, 0);
}

TEST_F(FontUtilsTest, TheCharactersBlockIsFoundBehindOtherBlocksAndReadWithinTheData)
{
    std::vector<unsigned char> file = Header(3);
    Block(file, 1, std::vector<unsigned char>(14, 0));
    std::vector<unsigned char> chars = Char('A', 10, 20, 8, 12, 1, 2, 9);
    const std::vector<unsigned char> b = Char('B', 30, 20, 6, 12, 0, 2, 7);
    chars.insert(chars.end(), b.begin(), b.end());
    Block(file, 4, chars);
    EXPECT_EQ(FontUtils::Load(*font, file.data(), static_cast<int>(file.size())), 1);
    ASSERT_EQ(font->count, 2);
    EXPECT_EQ(font->chars[1].id, static_cast<uint32_t>('B'));
    EXPECT_EQ(font->chars[0].xAdvance, 9);
    EXPECT_EQ(font->chars[0].channel, 15);
    // The block still claims 40 bytes but only 39 are there, so the first record of 20 fits and
    // the second is left out.
    EXPECT_EQ(FontUtils::Load(*font, file.data(), static_cast<int>(file.size()) - 1), 1);
    EXPECT_EQ(font->count, 1) << "a record cut by the end of the data is not read";

    std::vector<unsigned char> cut = Header(3);
    Block(cut, 1, std::vector<unsigned char>(14, 0));
    EXPECT_EQ(FontUtils::Load(*font, cut.data(), static_cast<int>(cut.size())), 1);
    EXPECT_EQ(font->count, 0) << "a block reaching the end of the data ends the walk";
}

TEST_F(FontUtilsTest, TextBecomesTwoTrianglesPerCharacterWhileSixPointsFit)
{
    std::vector<unsigned char> file = Header(3);
    std::vector<unsigned char> chars = Char('A', 10, 20, 8, 12, 1, 2, 9);
    Block(file, 4, chars);
    ASSERT_EQ(FontUtils::Load(*font, file.data(), static_cast<int>(file.size())), 1);
    DisplayCharPoint points[13];
    // Thirteen points hold two characters of six; the third A would need eighteen. The unknown z
    // takes no points and no width, so the second A starts at 100 + 9 and its offset of 1 puts it
    // at 110.
    EXPECT_EQ(FontUtils::GetDisplayCharPoints(points, 13, "AzAA", 100, 50, *font), 12) << "z is skipped";
    EXPECT_EQ(points[0].x, 101);
    // The top edge is 50 - 2 = 48 and the bottom one 48 - 12 = 36. The bottom takes the larger v,
    // 20 + 12 = 32, because v runs down the sheet while y runs up.
    EXPECT_EQ(points[0].y, 36);
    EXPECT_EQ(points[0].u, 10);
    EXPECT_EQ(points[0].v, 32);
    EXPECT_EQ(points[5].x, 109);
    EXPECT_EQ(points[5].y, 48);
    EXPECT_EQ(points[5].v, 20);
    EXPECT_EQ(points[6].x, 110) << "the second A one advance further";
}

} // namespace
} // namespace zq

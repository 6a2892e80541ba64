/*
 * Checks how frame texts become rectangles and how the frames of a property list are appended to a
 * storage of fixed capacity. The lists are built as text, parsed by DataDictionary and handed to
 * AppendFrames, whose result and count are then compared.
 */
#include "world/records/FrameListUtils.h"

#include "Containers/DataDictionary.h"
#include "world/records/CountedArrayStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zq
{
namespace
{

// Compares exactly, which holds because the tests use small whole numbers that a float represents
// without rounding.
void ExpectFrame(const Frame& frame, float top, float bottom, float left, float right)
{
    EXPECT_EQ(frame.rect.top, top);
    EXPECT_EQ(frame.rect.bottom, bottom);
    EXPECT_EQ(frame.rect.left, left);
    EXPECT_EQ(frame.rect.right, right);
}

// A frame list of named frames in the given order.
std::string FrameList(const std::vector<std::pair<std::string, std::string>>& frames)
{
    // The names and frame texts go in unescaped, so they must not hold markup characters.
    std::string entries;
    for (const auto& frame : frames)
    {
        entries += "<key>" + frame.first + "</key><dict><key>frame</key><string>" + frame.second +
                   "</string></dict>";
    }
    return "<plist><dict><key>frames</key><dict>" + entries + "</dict></dict></plist>";
}

TEST(FrameListUtils, BracesGiveTheFrameFromItsTopLeftCorner)
{
    // The text gives x, y, width and height; bottom is y and top is y + height, so top is the
    // larger: 20 + 40 = 60, and right is 10 + 30 = 40.
    ExpectFrame(FrameListUtils::ParseFrame("{{10,20},{30,40}}"), 60.0f, 20.0f, 10.0f, 40.0f);
    ExpectFrame(FrameListUtils::ParseFrame("{{ 1 , 2 },{ 3 , 4 }}"), 6.0f, 2.0f, 1.0f, 4.0f);
    // What is not a number reads 0.
    ExpectFrame(FrameListUtils::ParseFrame("{{x,2},{3}}"), 2.0f, 2.0f, 0.0f, 3.0f);
}

TEST(FrameListUtils, AnEntryWithoutFrameShiftsTheLaterOnesDown)
{
    Containers::DataDictionary list;
    std::string text = FrameList({{"A", "{{0,0},{1,1}}"}, {"C", "{{5,6},{7,8}}"}});
    // Puts B between A and C, with an offset but no frame.
    text.insert(text.find("<key>C"), "<key>B</key><dict><key>offset</key><string>{0,0}</string></dict>");
    ASSERT_TRUE(list.FromString(text.c_str()));
    CountedArrayStorage<Frame, 4> frames;
    EXPECT_TRUE(FrameListUtils::AppendFrames(list, frames));
    ASSERT_EQ(frames.count, 2);
    // C lands at index 1, not 2, so an index into the frames is not always the place of the entry
    // in the list.
    ExpectFrame(frames.elements[1], 14.0f, 6.0f, 5.0f, 12.0f);
}

TEST(FrameListUtils, ListsWithoutFramesOrBeyondCapacityAreRefused)
{
    Containers::DataDictionary noFrames;
    ASSERT_TRUE(noFrames.FromString("<plist><dict><key>metadata</key><dict/></dict></plist>"));
    // The same storage serves both calls. The first appends nothing, so the count of 2 below comes
    // from the frames of the second list that still fitted.
    CountedArrayStorage<Frame, 2> frames;
    EXPECT_FALSE(FrameListUtils::AppendFrames(noFrames, frames));
    Containers::DataDictionary three;
    ASSERT_TRUE(three.FromString(
        FrameList({{"A", "{{0,0},{1,1}}"}, {"B", "{{0,0},{1,1}}"}, {"C", "{{0,0},{1,1}}"}}).c_str()));
    EXPECT_FALSE(FrameListUtils::AppendFrames(three, frames));
    EXPECT_EQ(frames.count, 2) << "nothing written past the capacity";
}

} // namespace
} // namespace zq

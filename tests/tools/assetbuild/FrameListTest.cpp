/*
 * Checks the two uses of a frame list: check() holds named rectangles against a texture's size and
 * against each other, and text() turns them into a property list. SOUND is the good list that the
 * tests share, and the refusal test adds one bad frame to a copy of it.
 */
#include "assetbuild/FrameList.h"

#include "BuildErrorMessage.h"
#include "assetbuild/PropertyListFile.h"

#include <gtest/gtest.h>

namespace
{

using assetbuild::FrameList;
using assetbuildtest::buildErrorOf;
using Frames = std::vector<FrameList::Frame>;

// Two frames touching edge to edge and two placeholders sharing one pixel inside an 8 x 4 texture.
const Frames SOUND = {{"Left", 0, 0, 4, 4}, {"Right", 4, 0, 4, 2}, {"Empty1", 4, 3, 1, 1}, {"Empty2", 4, 3, 1, 1}};

TEST(FrameList, AcceptsFramesThatTouchAndPlaceholdersThatShareTheirPixel)
{
    // Left covers x 0 to 3 and Right starts at x 4, so they share no pixel. Empty1 and Empty2 do
    // share one, which is allowed between two frames of 1 x 1; OnRight below shows that such a
    // frame may still not lie on a larger one.
    EXPECT_EQ(buildErrorOf([] { FrameList::check("Page", SOUND, 8, 4); }), "no error");
}

TEST(FrameList, RefusesAFrameOutsideTheTextureOrOverlappingAnotherNamingIt)
{
    struct Case
    {
        FrameList::Frame frame;
        std::string error;
    };
    // Wide ends at 5 + 4 = 9, past the width of 8, and Flat fails for its height of 0. Over covers
    // pixel (3, 3) of Left and also the placeholders' pixel (4, 3); the message names Left.
    const Case cases[] = {
        {{"Wide", 5, 2, 4, 1}, "Page: frame Wide lies outside the 8 x 4 texture"},
        {{"Low", 0, 4, 1, 1}, "Page: frame Low lies outside the 8 x 4 texture"},
        {{"Before", -1, 0, 1, 1}, "Page: frame Before lies outside the 8 x 4 texture"},
        {{"Flat", 6, 3, 2, 0}, "Page: frame Flat lies outside the 8 x 4 texture"},
        {{"Over", 3, 3, 2, 1}, "Page: frame Over overlaps frame Left"},
        {{"OnRight", 7, 1, 1, 1}, "Page: frame OnRight overlaps frame Right"},
    };
    for (const Case& c : cases)
    {
        Frames frames = SOUND;
        frames.push_back(c.frame);
        EXPECT_EQ(buildErrorOf([&] { FrameList::check("Page", frames, 8, 4); }), c.error);
    }
}

TEST(FrameList, WritesAPropertyListOfTheFramesInTheirOrder)
{
    const std::string text = FrameList::text(SOUND);
    EXPECT_EQ(assetbuild::PropertyListFile::problemOf(text), "");
    EXPECT_NE(text.find("<key>Left</key>"), std::string::npos);
    // A frame is written as {{x,y},{width,height}}.
    EXPECT_NE(text.find("<string>{{4,0},{4,2}}</string>"), std::string::npos);
    EXPECT_LT(text.find("Right"), text.find("Empty1"));
}

} // namespace

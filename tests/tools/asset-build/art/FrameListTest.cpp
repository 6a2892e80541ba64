/*
 * Checks the frame lists that tell where each named picture lies on a texture: the geometry rules,
 * the written text, and the errors for lists that cannot be read. SOUND is a valid list that the
 * geometry test extends by one bad frame at a time and the round trip writes and parses again. The
 * last test applies the same parse and check to the item page's real list in the source tree.
 */
#include "asset-build/art/FrameList.h"

#include "../BuildErrorMessage.h"
#include "asset-build/Files.h"
#include "asset-build/plists/PropertyListFile.h"

#include <gtest/gtest.h>

namespace
{

using assetbuild::FrameList;
using assetbuildtest::buildErrorOf;
using Frames = std::vector<FrameList::Frame>;

// Two frames touching edge to edge and two placeholders sharing one pixel inside an 8 x 4 texture.
const Frames SOUND = {
    {"Left", 0, 0, 4, 4}, {"Right", 4, 0, 4, 2}, {"Empty1", 4, 3, 1, 1}, {"Empty2", 4, 3, 1, 1}};

// Left covers columns 0 to 3 and Right starts at 4, so a frame's end is exclusive. The two 1 x 1
// frames lie on the same pixel and are still accepted.
TEST(FrameList, AcceptsFramesThatTouchAndPlaceholdersThatShareTheirPixel)
{
    EXPECT_EQ(buildErrorOf([] { FrameList::check("Page", SOUND, 8, 4); }), "no error");
}

TEST(FrameList, RefusesAFrameOutsideTheTextureOrOverlappingAnotherNamingIt)
{
    struct Case
    {
        FrameList::Frame frame;
        std::string error;
    };
    // Wide ends at 5 + 4 = 9, past 8, and Low starts below the last row. Flat would fit by its
    // sums but has no height. Over also covers the placeholders' pixel, yet the error names Left,
    // which comes first in the list.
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
        // A new copy for each case, so that only one bad frame is in the list.
        Frames frames = SOUND;
        frames.push_back(c.frame);
        EXPECT_EQ(buildErrorOf([&] { FrameList::check("Page", frames, 8, 4); }), c.error);
    }
}

// "name x y w h" per frame, so that a mismatch shows which frame differs.
std::vector<std::string> rectanglesOf(const Frames& frames)
{
    std::vector<std::string> rectangles;
    for (const FrameList::Frame& frame : frames)
    {
        rectangles.push_back(frame.name + " " + std::to_string(frame.x) + " " + std::to_string(frame.y) +
                             " " + std::to_string(frame.width) + " " + std::to_string(frame.height));
    }
    return rectangles;
}

TEST(FrameList, ReadsBackTheListItWritesInItsOrder)
{
    const std::string text = FrameList::text(SOUND);
    EXPECT_EQ(assetbuild::PropertyListFile::problemOf(text), "");
    // Pins the exact notation of Right's rectangle, which a round trip alone would not, as writer
    // and parser could change together.
    EXPECT_NE(text.find("<string>{{4,0},{4,2}}</string>"), std::string::npos);
    EXPECT_EQ(rectanglesOf(FrameList::parse("Page.plist", text)), rectanglesOf(SOUND));
}

TEST(FrameList, RefusesAListWhoseEntriesTheGameWouldSkipOrMisreadNamingTheEntry)
{
    // Everything around the body of the single frame Ball, so that a case states only the entry
    // that is wrong.
    const std::string head = "<plist version=\"1.0\"><dict><key>frames</key><dict><key>Ball</key><dict>";
    const std::string tail = "</dict></dict></dict></plist>";
    const std::pair<std::string, std::string> cases[] = {
        {"<plist version=\"1.0\"><dict><key>sizes</key><dict></dict></dict></plist>",
         "Page.plist: no frames dictionary"},
        {head + "<key>size</key><string>{{0,0},{2,2}}</string>" + tail,
         "Page.plist: frame Ball has no frame {{x,y},{w,h}} of whole numbers"},
        {head + "<key>frame</key><string>{{0,0},{2}}</string>" + tail,
         "Page.plist: frame Ball has no frame {{x,y},{w,h}} of whole numbers"},
        {head + "<key>frame</key><string>{{0,0},{2,2}} and more</string>" + tail,
         "Page.plist: frame Ball has no frame {{x,y},{w,h}} of whole numbers"},
    };
    for (const auto& [text, error] : cases)
    {
        EXPECT_EQ(buildErrorOf([&] { FrameList::parse("Page.plist", text); }), error) << text;
    }
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and leaves the detail after it open.
    EXPECT_EQ(buildErrorOf([] { FrameList::parse("Page.plist", "<dict>"); })
                  .rfind("Page.plist: not a property list", 0),
              0u);
}

// The source list of the item page is the truth the item art is drawn to: its 151 frames in index order,
// inside the 1024 x 1024 page and apart from one another.
TEST(FrameList, TheItemPagesSourceListHoldsItsFramesInsideThePageApart)
{
    const std::string path = std::string(LU4M_SOURCE_DIR) + "/assets/Common/Game/GameItems.plist";
    const std::vector<FrameList::Frame> frames = FrameList::parse(path, assetbuild::Files::read(path));
    // Stops the test on a wrong count, because front() on an empty list would be undefined.
    ASSERT_EQ(frames.size(), 151u);
    EXPECT_EQ(frames.front().name, "BilliardsBall");
    EXPECT_EQ(buildErrorOf([&] { FrameList::check(path, frames, 1024, 1024); }), "no error");
}

} // namespace

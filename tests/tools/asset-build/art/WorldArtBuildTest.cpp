/*
 * Builds world art pages from manifests in a temporary folder and checks the textures and frame
 * lists they give. Tray is a packed page made once per profile, for which the build chooses the
 * places and writes a list; Items is drawn once over an existing list that fixes each rectangle.
 * The fixture's build() fills the tree, framesOf() deciphers and parses a list from it, and
 * pixel() reads a texture's size and one pixel. The last two tests break a list or a manifest and
 * compare the whole error message.
 */
#include "asset-build/art/WorldArtBuild.h"

#include "../BuildErrorMessage.h"
#include "asset-build/art/FrameList.h"
#include "asset-build/art/PvrFile.h"
#include "asset-build/plists/PropertyListFile.h"
#include "common/ToolOptions.h"
#include "img/ImageReader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

using assetbuild::AssetProfile;
using assetbuild::AssetTree;
using assetbuild::BuildCache;
using assetbuild::FrameList;
using assetbuild::SvgRenderer;
using assetbuild::WorldArtBuild;
using assetbuildtest::buildErrorOf;

// A 20 x 10 opaque red picture and a 6 x 6 half-transparent white one.
const char* const RED = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                        "<rect width=\"20\" height=\"10\" fill=\"#FF0000\"/></svg>";
const char* const MIST = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"6\" height=\"6\">"
                         "<rect width=\"6\" height=\"6\" fill=\"#FFFFFF\" fill-opacity=\"0.5\"/></svg>";

// A source list of two frames on a 64 x 32 texture; the list page draws them from art/world/items.
const char* const LIST = "<plist><dict><key>frames</key><dict>"
                         "<key>Red</key><dict><key>frame</key><string>{{40,4},{20,10}}</string></dict>"
                         "<key>Mist</key><dict><key>frame</key><string>{{2,20},{6,6}}</string></dict>"
                         "</dict></dict></plist>";

// A world art folder of a packed page of every profile and a page over a source list, built at two
// scales through the real renderer.
class WorldArt : public testing::Test
{
protected:
    // Sets up one page of each kind, both valid, so a test needs to overwrite only the file it
    // wants to break.
    WorldArt()
    {
        temp.write("art/world/pictures/red.svg", RED);
        temp.write("art/world/items/Red.svg", RED);
        temp.write("art/world/items/Mist.svg", MIST);
        temp.write("Common/Items.plist", LIST);
        // Wide takes its size from the SVG, 20 x 10, while Small draws the same SVG at 4 x 2. The
        // placeholder stands between them, so losing it would shift the index of Small.
        temp.write("art/world/Tray.page", "# the tray\npage Tray\nprofiles\nframe Wide pictures/red.svg\n"
                                          "placeholder Gap\nframe Small pictures/red.svg 4 2\n");
        temp.write("art/world/Items.page",
                   "page Common/Items\ntexture 64 32\nlist ../../Common/Items.plist items\n");
    }

    std::string build()
    {
        // Starts from an empty tree, so that no page of an earlier build is taken for one of this
        // build.
        tree = AssetTree();
        return buildErrorOf(
            [&]
            {
                WorldArtBuild::build(temp.file("art/world"), profiles,
                                     SvgRenderer(LU4M_RSVG, BuildCache(temp.file("cache"))), key, tree);
            });
    }

    // The lists are enciphered in the tree, so this needs the same key the build was given. A
    // missing path makes at() throw and fails the test.
    std::vector<FrameList::Frame> framesOf(const std::string& path)
    {
        return FrameList::parse(path,
                                assetbuild::PropertyListFile::decipher(path, tree.files().at(path), key));
    }

    // The premultiplied pixel at (x, y) of a page as the graphics reader reads it.
    std::vector<std::uint8_t> pixel(const std::string& path, int x, int y, int& width, int& height)
    {
        // The size comes from the file's header, with the height at byte 4 and the width at byte
        // 8, and is handed back through the last two parameters. The size check makes sure that
        // one full surface follows the header.
        const std::string& file = tree.files().at(path);
        width = static_cast<int>(img::ImageReader::getUInt32LE(file.data(), 8));
        height = static_cast<int>(img::ImageReader::getUInt32LE(file.data(), 4));
        EXPECT_EQ(file.size(), static_cast<size_t>(assetbuild::PvrFile::HEADER_BYTES + width * height * 4));
        // Rows follow each other without padding, so on a page 64 wide the pixel (41, 5) starts
        // 361 * 4 = 1444 bytes after the header.
        const size_t at = assetbuild::PvrFile::HEADER_BYTES + (static_cast<size_t>(y) * width + x) * 4;
        return {file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + 4)};
    }

    test::TempDir temp;
    const std::vector<AssetProfile> profiles = {{"1024X768", 1024, 768, 1.0f},
                                                {"2048X1536", 2048, 1536, 2.0f}};
    const lang::Array<unsigned char> key = tools::ToolOptions::decodeKey(std::string(64, 'a'));
    AssetTree tree;
};

TEST_F(WorldArt, APageOfEveryProfileHasItsFramesScaledInIndexOrderAndThePlaceholderKeepsItsPlace)
{
    ASSERT_EQ(build(), "no error");
    // Tray gives a texture and a list for each of two profiles, which is four, and Items adds one
    // texture.
    EXPECT_EQ(tree.files().size(), 5u) << "two pages with lists and the list page's texture";
    for (const AssetProfile& profile : profiles)
    {
        const int scale = static_cast<int>(profile.pixelScale);
        const std::string stem = profile.name + "/Tray";
        const std::vector<FrameList::Frame> frames = framesOf(stem + ".plist");
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[0].name, "Wide");
        EXPECT_EQ(frames[0].width, 20 * scale);
        EXPECT_EQ(frames[0].height, 10 * scale);
        EXPECT_EQ(frames[1].name, "Gap");
        // A placeholder stays one pixel at both scales, unlike the frames around it.
        EXPECT_EQ(frames[1].width, 1);
        EXPECT_EQ(frames[1].height, 1);
        EXPECT_EQ(frames[2].width, 4 * scale) << "drawn at the size the manifest gives";
        EXPECT_EQ(frames[2].height, 2 * scale);
        int width = 0;
        int height = 0;
        EXPECT_EQ(pixel(stem + ".pvr", frames[0].x + 1, frames[0].y + 1, width, height),
                  (std::vector<std::uint8_t>{255, 0, 0, 255}));
        // The pixel diagonally past the bottom right corner lies outside the frame, so it is red
        // only if the corner was repeated into the gutter.
        EXPECT_EQ(pixel(stem + ".pvr", frames[0].x + frames[0].width, frames[0].y + frames[0].height, width,
                        height),
                  (std::vector<std::uint8_t>{255, 0, 0, 255}))
            << "a packed frame bleeds into its gutter";
        // Nothing is drawn for a placeholder, and no neighbour's bleed may reach its pixel.
        EXPECT_EQ(pixel(stem + ".pvr", frames[1].x, frames[1].y, width, height),
                  (std::vector<std::uint8_t>{0, 0, 0, 0}));
        // A power of two has a single bit set, so clearing the lowest one leaves zero: 64 & 63 is
        // 0, but 65 & 64 is 64.
        EXPECT_EQ(width & (width - 1), 0) << "padded to a power of two";
        EXPECT_EQ(height & (height - 1), 0);
        // Throws a BuildError on an overlap or a frame outside the texture, and as nothing catches
        // it here, that fails the test. Width and height are those of the last pixel() call.
        FrameList::check(stem, frames, width, height);
    }
}

TEST_F(WorldArt, AListPageDrawsEveryFrameAtItsRectanglePremultipliedAndShipsNoListOfItsOwn)
{
    ASSERT_EQ(build(), "no error");
    EXPECT_EQ(tree.files().count("Common/Items.plist"), 0u)
        << "the source list goes into the tree as it stands";
    int width = 0;
    int height = 0;
    EXPECT_EQ(pixel("Common/Items.pvr", 41, 5, width, height), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    // Mist covers columns 2 to 7 and rows 20 to 25, so this pixel is inside it. White at half
    // opacity must have colour and alpha alike, about 128, where straight alpha would keep the
    // colour at 255.
    const std::vector<std::uint8_t> mist = pixel("Common/Items.pvr", 4, 22, width, height);
    EXPECT_NEAR(mist[3], 128, 1);
    EXPECT_EQ(mist[0], mist[3]) << "premultiplied";
    // Lies in neither frame, so the background has to stay fully transparent.
    EXPECT_EQ(pixel("Common/Items.pvr", 20, 10, width, height), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // The column just left of Red, which starts at 40; on a packed page this pixel would be red.
    EXPECT_EQ(pixel("Common/Items.pvr", 39, 5, width, height), (std::vector<std::uint8_t>{0, 0, 0, 0}))
        << "a list's frames may lie side by side: none bleeds";
}

TEST_F(WorldArt, AFrameListWhoseFramesOverlapOrLeaveTheTextureFailsTheBuildNamingTheFrame)
{
    // Red covers columns 40 to 59 and rows 4 to 13, and Mist now starts at 56, 10, so they share a
    // 4 x 4 corner.
    temp.write("Common/Items.plist",
               "<plist><dict><key>frames</key><dict>"
               "<key>Red</key><dict><key>frame</key><string>{{40,4},{20,10}}</string></dict>"
               "<key>Mist</key><dict><key>frame</key><string>{{56,10},{6,6}}</string></dict>"
               "</dict></dict></plist>");
    EXPECT_EQ(build(), temp.file("art/world") + "/Items.page: Common/Items: frame Mist overlaps frame Red");
    temp.write("art/world/Items.page",
               "page Common/Items\ntexture 58 32\nlist ../../Common/Items.plist items\n");
    // Red ends at 40 + 20 = 60, past the narrower texture. Mist leaves it too, but Red is first in
    // the list and is the one named.
    EXPECT_EQ(build(), temp.file("art/world") +
                           "/Items.page: Common/Items: frame Red lies outside the 58 x 32 texture");
}

TEST_F(WorldArt, MistakesInAManifestFailNamingItsLine)
{
    struct Case
    {
        std::string text;
        std::string error;
    };
    // Each text replaces the whole Tray manifest. Mistakes in a statement are reported at its own
    // line, while a page without frames is reported at its page statement, as there is no later
    // line to point to.
    const Case cases[] = {
        {"frame Wide pictures/red.svg\n", ":1: a page manifest starts with \"page PATH\""},
        {"page Tray\npage Other\n", ":2: a second page statement"},
        {"page Tray\nframe Wide pictures/none.svg\n",
         ":2: " + temp.file("art/world") + "/pictures/none.svg: no such SVG"},
        {"page Tray\nframe Wide pictures/red.svg 4\n", ":2: a frame's size needs a width and a height"},
        {"page Tray\nframe Wide pictures/red.svg\nframe Wide pictures/red.svg\n",
         ":3: a second frame named Wide"},
        {"page Tray\nsprite Wide pictures/red.svg\n",
         ":2: a page manifest holds page, profiles, texture, list, frame "
         "and placeholder statements, not \"sprite\""},
        {"page Tray\n", ":1: a page needs at least one frame"},
        {"page Common/Items\nlist ../../Common/Items.plist items\n",
         ":2: a page drawn over a frame list has a texture size, no frames of its own and one size for every "
         "profile"},
    };
    for (const Case& c : cases)
    {
        // Items.page stays valid beside it, so the error can come only from Tray.page.
        temp.write("art/world/Tray.page", c.text);
        EXPECT_EQ(build(), temp.file("art/world") + "/Tray.page" + c.error) << c.text;
    }
    // Each manifest is valid alone, and only together do they claim one output path. The error
    // therefore names both files and no line.
    temp.write("art/world/Tray.page", "page Common/Items\nframe Wide pictures/red.svg\n");
    EXPECT_EQ(build(), temp.file("art/world") + "/Tray.page: the page Common/Items is also made by " +
                           temp.file("art/world") + "/Items.page");
}

} // namespace

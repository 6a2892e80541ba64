/*
 * Checks the sprite pages of a finished asset build rather than the build code, so the tree under
 * LU4M_ASSET_TREE has to exist before these tests run. load() reads a page's raw texture,
 * deciphers and parses its frame list, and takes the size from the texture header. The tests then
 * compare that header, the frame rectangles and the pixels with what the game relies on. Frames
 * are often addressed by index, so their order in a list matters as much as their contents.
 */
#include "asset-build/Files.h"
#include "asset-build/art/FrameList.h"
#include "asset-build/art/PvrFile.h"
#include "asset-build/plists/PropertyListFile.h"
#include "common/ToolOptions.h"
#include "img/ImageReader.h"
#include "io/ByteArrayInputStream.h"
#include "world/items/ItemInfos.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using assetbuild::FrameList;

// Folders under Data/ that each hold a UIElements page of their own.
const char* const PROFILES[] = {"480X320", "800X480", "1024X768", "2048X1536"};

// A sprite page of the built tree: its texture file and its frames as the game reads them.
struct Page
{
    // Relative to Data/ and without an extension, since load() appends .pvr and .plist to the same
    // stem.
    std::string path;
    std::string texture;
    int width = 0;
    int height = 0;
    std::vector<FrameList::Frame> frames;

    // Points at the four bytes of a pixel, with alpha at index 3. Rows follow each other without
    // padding, so on a 1024-wide page the pixel (2, 1) starts (1024 + 2) * 4 = 4104 bytes after
    // the header. Nothing is bounds-checked here, and the pointer lives only as long as the page's
    // texture string.
    const unsigned char* at(int x, int y) const
    {
        return reinterpret_cast<const unsigned char*>(texture.data()) + assetbuild::PvrFile::HEADER_BYTES +
               (static_cast<size_t>(y) * width + x) * 4;
    }
};

// The index counts 32-bit words, not bytes: word 2 starts at byte 8. The caller must know that the
// string is long enough.
std::uint32_t word(const std::string& bytes, int index)
{
    return img::ImageReader::getUInt32LE(bytes.data(), index * 4);
}

Page load(const std::string& path)
{
    const std::string root = std::string(LU4M_ASSET_TREE) + "/Data/";
    // The shipped frame lists are enciphered, so the key has to be at hand before one can be
    // parsed.
    const lang::Array<unsigned char> key =
        tools::ToolOptions::useFileKey({std::string(LU4M_SOURCE_DIR) + "/assets/config/keys.txt", ""});
    Page page;
    page.path = path;
    page.texture = assetbuild::Files::read(root + path + ".pvr");
    page.frames = FrameList::parse(path, assetbuild::PropertyListFile::decipher(
                                             path, assetbuild::Files::read(root + path + ".plist"), key));
    // A texture shorter than a header leaves width and height at 0, which the header test catches
    // with its first assertion.
    if (page.texture.size() >= static_cast<size_t>(assetbuild::PvrFile::HEADER_BYTES))
    {
        // The header stores the height before the width.
        page.height = static_cast<int>(word(page.texture, 1));
        page.width = static_cast<int>(word(page.texture, 2));
    }
    return page;
}

// Gives eleven pages: three shared ones, four location backgrounds and one UIElements page for
// each of the four profiles.
std::vector<std::string> pagePaths()
{
    std::vector<std::string> paths = {"Common/Game/GameItems", "Common/Game/GameItems2",
                                      "Common/Game/LocationBackgrounds/LocationForegrounds"};
    for (int n = 0; n < 4; ++n)
    {
        paths.push_back("Common/Game/LocationBackgrounds/LocationBackground0" + std::to_string(n));
    }
    for (const char* profile : PROFILES)
    {
        paths.push_back(std::string(profile) + "/UIElements");
    }
    return paths;
}

// A 1 x 1 frame only keeps its slot in the list, so it may be blank, but it fails wherever a test
// needs real art at an index.
bool placeholder(const FrameList::Frame& frame)
{
    return frame.width == 1 && frame.height == 1;
}

TEST(WorldPages, EveryPageIsOneUncompressedSurfaceThatTheGraphicsReaderLoadsAsA8B8G8R8)
{
    for (const std::string& path : pagePaths())
    {
        SCOPED_TRACE(path);
        const Page page = load(path);
        // Stops before the header words are read when load() found no complete header.
        ASSERT_GT(page.width, 0);
        // Four bytes per pixel and a single level, so a 1024 x 1024 page has 4194304 bytes of
        // data.
        const std::uint32_t data = static_cast<std::uint32_t>(page.width * page.height * 4);
        const std::uint32_t header[] = {52,
                                        static_cast<std::uint32_t>(page.height),
                                        static_cast<std::uint32_t>(page.width),
                                        0,
                                        0x12,
                                        data,
                                        32,
                                        0xFF,
                                        0xFF00,
                                        0xFF0000,
                                        0xFF000000};
        for (int i = 0; i < 11; ++i)
        {
            EXPECT_EQ(word(page.texture, i), header[i]) << "header word " << i;
        }
        // Word 11 of the header, at byte 11 * 4 = 44, is compared as text, which is why the loop
        // above ends at word 10.
        EXPECT_EQ(page.texture.substr(44, 4), "PVR!");
        EXPECT_EQ(word(page.texture, 12), 1u);
        // An exact size rules out both a truncated surface and trailing data such as smaller mip
        // levels.
        EXPECT_EQ(page.texture.size(), 52u + data);
        io::ByteArrayInputStream stream(page.texture.data(), static_cast<int>(page.texture.size()));
        img::ImageReader reader(&stream, io::FileFormat::FILEFORMAT_PVR);
        EXPECT_EQ(reader.format(), gr::SurfaceFormat::SURFACE_A8B8G8R8);
        EXPECT_EQ(reader.surfaceWidth(), page.width);
        EXPECT_EQ(reader.surfaceHeight(), page.height);
    }
}

TEST(WorldPages, EveryFrameLiesInsideItsTextureAndHoldsPremultipliedInkUnlessAPlaceholder)
{
    for (const std::string& path : pagePaths())
    {
        SCOPED_TRACE(path);
        const Page page = load(path);
        ASSERT_FALSE(page.frames.empty());
        // Runs before the pixel loops because at() would read outside the texture for a frame that
        // leaves the page.
        FrameList::check(path, page.frames, page.width, page.height);
        for (const FrameList::Frame& frame : page.frames)
        {
            // Counts pixels that are not fully transparent; a single one is enough for a real
            // frame.
            int ink = 0;
            for (int y = frame.y; y < frame.y + frame.height; ++y)
            {
                for (int x = frame.x; x < frame.x + frame.width; ++x)
                {
                    ink += page.at(x, y)[3] != 0 ? 1 : 0;
                }
            }
            if (!placeholder(frame))
            {
                EXPECT_GT(ink, 0) << "frame " << frame.name << " is empty";
            }
        }
        // With premultiplied alpha no colour can exceed its alpha: red 128 at alpha 128 passes,
        // red 255 at alpha 128 is counted. The scan covers the whole page, gaps between frames
        // included.
        int brighter = 0;
        for (int y = 0; y < page.height; ++y)
        {
            for (int x = 0; x < page.width; ++x)
            {
                const unsigned char* p = page.at(x, y);
                brighter += p[0] > p[3] || p[1] > p[3] || p[2] > p[3] ? 1 : 0;
            }
        }
        EXPECT_EQ(brighter, 0) << "pixels with a colour above their alpha";
    }
}

TEST(WorldPages, TheItemPageShipsTheSourceFrameListUnchanged)
{
    const Page page = load("Common/Game/GameItems");
    const std::string sourcePath = std::string(LU4M_SOURCE_DIR) + "/assets/Common/Game/GameItems.plist";
    // The source list is plain text, so it is parsed without the deciphering that load() applies
    // to the built one.
    const std::vector<FrameList::Frame> source =
        FrameList::parse(sourcePath, assetbuild::Files::read(sourcePath));
    EXPECT_EQ(page.width, 1024);
    EXPECT_EQ(page.height, 1024);
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(page.frames.size(), source.size());
    EXPECT_EQ(page.frames.size(), 151u);
    // Comparing by position also catches a reordering, which would make an index pick a different
    // sprite.
    for (size_t f = 0; f < source.size(); ++f)
    {
        EXPECT_EQ(page.frames[f].name, source[f].name);
        EXPECT_EQ(page.frames[f].x, source[f].x) << source[f].name;
        EXPECT_EQ(page.frames[f].y, source[f].y) << source[f].name;
        EXPECT_EQ(page.frames[f].width, source[f].width) << source[f].name;
        EXPECT_EQ(page.frames[f].height, source[f].height) << source[f].name;
    }
}

TEST(WorldPages, TheMarkerAndForegroundPagesHoldTheFramesTheRendererIndexes)
{
    const Page markers = load("Common/Game/GameItems2");
    // The highest index tested below is 25, so at least 26 frames are needed before indexing.
    ASSERT_GE(markers.frames.size(), 26u);
    for (const int frame : {0, 4, 5, 6, 9, 11, 12, 13, 14, 15, 19, 20, 24, 25})
    {
        EXPECT_FALSE(placeholder(markers.frames[frame])) << "marker frame " << frame;
    }
    const Page foregrounds = load("Common/Game/LocationBackgrounds/LocationForegrounds");
    ASSERT_GE(foregrounds.frames.size(), 4u);
    for (int frame = 0; frame < 4; ++frame)
    {
        EXPECT_EQ(foregrounds.frames[frame].width, 1024) << "as wide as the field, frame " << frame;
    }
}

TEST(WorldPages, EachLocationBackgroundIsAnOpaqueRoomAsWideAsTheField)
{
    for (int n = 0; n < 4; ++n)
    {
        const Page page = load("Common/Game/LocationBackgrounds/LocationBackground0" + std::to_string(n));
        SCOPED_TRACE(page.path);
        EXPECT_EQ(page.width, 1024);
        ASSERT_EQ(page.frames.size(), 1u);
        const FrameList::Frame& room = page.frames[0];
        EXPECT_EQ(room.width, 1024);
        EXPECT_EQ(room.height, 768);
        // One pixel with an alpha below 255 is enough to fail, as anything drawn earlier would
        // show through the room there.
        int seeThrough = 0;
        for (int y = room.y; y < room.y + room.height; ++y)
        {
            for (int x = room.x; x < room.x + room.width; ++x)
            {
                seeThrough += page.at(x, y)[3] != 255 ? 1 : 0;
            }
        }
        EXPECT_EQ(seeThrough, 0);
    }
}

TEST(WorldPages, TheUiElementsOfEveryProfileHoldTheToolboxFramesAndEveryItemIcon)
{
    // Collected once from the item table, since every profile must hold the same icons at the same
    // indexes.
    std::vector<int> icons;
    for (int type = 0; type < zq::ItemType::Count; ++type)
    {
        icons.push_back(zq::ItemInfos[type].toolboxFrameIndex);
    }
    for (const char* profile : PROFILES)
    {
        SCOPED_TRACE(profile);
        const Page page = load(std::string(profile) + "/UIElements");
        // Makes the fixed indexes up to 76 valid for the checks below.
        ASSERT_GT(page.frames.size(), 76u);
        for (const int frame : icons)
        {
            // The cast turns a negative index into a huge value, so this one comparison rejects
            // both ends of the range.
            ASSERT_LT(static_cast<size_t>(frame), page.frames.size());
            EXPECT_FALSE(placeholder(page.frames[frame])) << "icon frame " << frame;
        }
        for (int frame = 40; frame <= 72; ++frame)
        {
            EXPECT_FALSE(placeholder(page.frames[frame])) << "frame " << frame;
        }
        EXPECT_FALSE(placeholder(page.frames[75]));
        EXPECT_FALSE(placeholder(page.frames[76]));
    }
    const Page normal = load("1024X768/UIElements");
    const Page double_ = load("2048X1536/UIElements");
    // Frame 71 stands as the sample for the doubled scale. The tolerance of one pixel allows for
    // rounding: a width of 45 in the smaller profile accepts 89 to 91 in the larger.
    EXPECT_NEAR(double_.frames[71].width, 2 * normal.frames[71].width, 1);
    EXPECT_NEAR(double_.frames[71].height, 2 * normal.frames[71].height, 1);
}

} // namespace

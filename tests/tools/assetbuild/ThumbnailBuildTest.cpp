/*
 * Runs the thumbnail build on a tiny source folder and looks at the JPEG files it leaves in the
 * asset tree. The fixture writes one chapter file and one SVG template; build() adds the manifest
 * under test, runs the build into an empty tree and returns the error message or "no error". The
 * first test decodes the pictures with redShare() to see that each level's number reached its
 * drawing, and the second gives faulty manifests and compares the start of the message.
 */
#include "assetbuild/ThumbnailBuild.h"

#include "BuildErrorMessage.h"
#include "gr/SurfaceFormat.h"
#include "img/ImageReader.h"
#include "io/ByteArrayInputStream.h"
#include "io/FileFormat.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{

using assetbuild::AssetTree;
using assetbuild::SvgRenderer;
using assetbuild::ThumbnailBuild;
using assetbuildtest::buildErrorOf;

// A chapter of two levels whose picture is white with a red bar as wide as ten times the level's number.
class Thumbnails : public testing::Test
{
protected:
    // GoogleTest makes a new fixture for each test, so both tests start from these sources and an
    // empty tree.
    Thumbnails()
    {
        temp.write("source/Levels/A/0_Location.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>name</key>"
                   "<string>A</string><key>levels</key><array><string>first</string><string>second</string>"
                   "</array></dict></plist>");
        // The number is put in front of a 0 to give the bar's width: level 1 becomes 10 of 40
        // units, a share of 0.25, and level 2 becomes 20, a share of 0.5.
        temp.write("source/thumbnails/bar.svg",
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><rect width=\"40\" "
                   "height=\"40\" fill=\"#FFFFFF\"/><rect width=\"{number}0\" height=\"40\" "
                   "fill=\"#FF0000\"/></svg>");
    }

    std::string build(const std::string& manifest)
    {
        temp.write("source/thumbnails/thumbnails.txt", manifest);
        // A tree refuses a second file under the same path, so one that was filled by an earlier
        // build cannot be used again.
        tree = AssetTree();
        return buildErrorOf(
            [&]
            {
                ThumbnailBuild::build(temp.file("source"), temp.file("source/thumbnails"),
                                      SvgRenderer(LU4M_RSVG, ""), tree);
            });
    }

    // The red share of the picture's middle row, read through the game's JPEG reader.
    double redShare(const std::string& path, int& width, int& height) const
    {
        // at() throws for an unknown path, so callers check that the file exists first.
        const std::string& bytes = tree.files().at(path);
        io::ByteArrayInputStream in(bytes.data(), static_cast<int>(bytes.size()));
        img::ImageReader reader(&in, io::guessFileFormat(lang::String(path.c_str())));
        width = reader.surfaceWidth();
        height = reader.surfaceHeight();
        const gr::SurfaceFormat format(gr::SurfaceFormat::SURFACE_A8R8G8B8);
        std::vector<unsigned char> pixels(static_cast<size_t>(format.getMemoryUsage(width, height)));
        // The memory of a single row serves as the distance from one row to the next.
        reader.readSurface(pixels.data(), format.getMemoryUsage(width, 1), width, height, format, nullptr,
                           gr::SurfaceFormat());
        int red = 0;
        for (int x = 0; x < width; ++x)
        {
            // Four bytes a pixel, counted along the row at half the height.
            const unsigned char* const pixel = &pixels[(static_cast<size_t>(height / 2) * width + x) * 4];
            // This byte is the green part: 255 in white and 0 in the bar's red. The middle value
            // separates them even where JPEG compression has blurred the edge.
            red += pixel[1] < 128 ? 1 : 0;
        }
        return static_cast<double>(red) / width;
    }

    test::TempDir temp;
    AssetTree tree;
};

TEST_F(Thumbnails, EveryLevelOfAChapterIsDrawnAtEverySizeWithItsNumber)
{
    ASSERT_EQ(build("# two sizes\nsizes 16 32\nchapter Levels/A/0_Location.xml bar.svg\n"), "no error");
    // Two levels at two sizes.
    EXPECT_EQ(tree.files().size(), 4u);
    for (const auto& [level, share] : {std::pair<const char*, double>{"first", 0.25}, {"second", 0.5}})
    {
        for (const int size : {16, 32})
        {
            const std::string path =
                "LevelThumbnails_" + std::to_string(size) + "/" + level + "_" + std::to_string(size) + ".jpg";
            ASSERT_EQ(tree.files().count(path), 1u) << path;
            int width = 0;
            int height = 0;
            // The edge of the bar may be off by one and a half pixels: at size 16 the first
            // level's bar is 4 pixels wide, and 1.5 / 16 allows about 0.09 around 0.25.
            EXPECT_NEAR(redShare(path, width, height), share, 1.5 / size) << path;
            EXPECT_EQ(width, size) << path;
            EXPECT_EQ(height, size) << path;
        }
    }
}

TEST_F(Thumbnails, AMistakeInTheManifestOrItsFilesNamesTheLine)
{
    const std::string manifest = temp.file("source/thumbnails/thumbnails.txt");
    // Each message is a beginning, so those that stop after the line number leave the wording
    // open. The chapter file that does not exist is reported by its own path instead of the
    // manifest's line.
    const std::pair<std::string, std::string> cases[] = {
        {"sizes 16\nchapters Levels/A/0_Location.xml bar.svg\n",
         manifest + ":2: expected sizes or chapter, not chapters"},
        {"sizes 8\nchapter Levels/A/0_Location.xml bar.svg\n", manifest + ":1:"},
        {"sizes 16.5\nchapter Levels/A/0_Location.xml bar.svg\n",
         manifest + ":1: a size is a whole number of pixels"},
        {"sizes 16\n", manifest + ": the manifest needs its sizes and at least one chapter"},
        {"sizes 16\nchapter Levels/A/0_Location.xml\n", manifest + ":2:"},
        {"sizes 16\nchapter Levels/B/0_Location.xml bar.svg\n",
         "cannot read " + temp.file("source/Levels/B/0_Location.xml")},
    };
    for (const auto& [text, message] : cases)
    {
        // rfind with position 0 finds the text just at the start. The second build runs when the
        // check fails, to print the full message.
        EXPECT_EQ(build(text).rfind(message, 0), 0u) << text << " gave " << build(text);
    }
}

} // namespace

/*
 * Builds small art folders written to a temporary directory and checks the resulting files,
 * counters and error messages. The Art fixture writes SVGs and manifests, build() turns them into
 * an in-memory tree and a report, and sheetOf() and setOf() read the binary results back through
 * the game's own chunk readers. Two caches sit between source and result, one for rendered
 * pictures and one for finished pages, and the cache tests tell them apart by swapping in a
 * failing renderer or deleting one folder. The SheetLayout tests at the end check placement, edge
 * bleed and page size on bare numbers and pixel rows, without any files.
 */
#include "asset-build/art/ArtBuild.h"
#include "asset-build/art/SheetLayout.h"

#include "../BuildErrorMessage.h"
#include "common/PngFile.h"
#include "game/CompoSpriteChunk.h"
#include "game/ResourceFile.h"
#include "game/SpriteSheetChunk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

using assetbuild::ArtBuild;
using assetbuild::AssetProfile;
using assetbuild::AssetTree;
using assetbuild::BuildCache;
using assetbuild::SheetLayout;
using assetbuild::SvgRenderer;
using assetbuildtest::buildErrorOf;

// A 40 x 20 picture: an opaque red left half, a half-transparent blue right half.
const char* const HALVES =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20px\">"
    "<rect width=\"20\" height=\"20\" fill=\"#FF0000\"/>"
    "<rect x=\"20\" width=\"20\" height=\"20\" fill=\"#0000FF\" fill-opacity=\"0.5\"/></svg>";

// An art folder of small sheets, built at two scales through the real renderer.
class Art : public testing::Test
{
protected:
    // Runs anew for each test, so a test may overwrite or add manifests without affecting another
    // one.
    Art()
    {
        temp.write("art/pictures/halves.svg", HALVES);
        // Both sprites share one SVG and differ in name and pivot, so their rectangles have equal
        // sizes and a mixed-up pivot still shows.
        temp.write("art/ONE.sheet",
                   "sprite HALVES pictures/halves.svg 20 10\nsprite OTHER pictures/halves.svg 0 0\n");
        // The set takes its parts from sheet ONE through the "after" line. One offset is negative,
        // so a reader or writer that drops the sign is caught.
        temp.write("art/SET.compo", "after ONE\ncomposite PAIR\npart HALVES 0 0\npart OTHER 30 -10\n");
    }

    // Keeping the pages and pictures made in pages unless it is empty.
    std::string build(const std::string& renderer = LU4M_RSVG, const std::string& pages = "pages")
    {
        // The tree is emptied first, so that files of an earlier build cannot pass for results of
        // this one.
        tree = AssetTree();
        return buildErrorOf(
            [&]
            {
                // The report is assigned only when the build returns. After a BuildError it still
                // holds the counters of the previous build, so read it only once "no error" has
                // been asserted.
                report = ArtBuild::build(temp.file("art"), profiles,
                                         SvgRenderer(renderer, BuildCache(temp.file("cache"))),
                                         BuildCache(pages.empty() ? "" : temp.file(pages)), tree);
            });
    }

    // The files a build that keeps no page or picture makes of the art as it stands.
    std::map<std::string, std::string> uncachedFiles()
    {
        // Tree and report are put aside and restored at the end, because build() overwrites both
        // and the calling test goes on checking its own build. Only the page cache is switched
        // off; rendered pictures may still come from the "cache" folder.
        const AssetTree keptTree = tree;
        const ArtBuild::Report keptReport = report;
        EXPECT_EQ(build(LU4M_RSVG, ""), "no error");
        const std::map<std::string, std::string> files = tree.files();
        tree = keptTree;
        report = keptReport;
        return files;
    }

    // Parses a built sheet file with the game's reader, so the tests check what the game would
    // load and not the raw bytes. A path that is not in the tree makes at() throw, which fails the
    // test.
    game::SpriteSheetChunk sheetOf(const std::string& path)
    {
        const std::string& bytes = tree.files().at(path);
        game::ResourceFile file(bytes.data(), static_cast<int>(bytes.size()), path.c_str());
        game::SpriteSheetChunk chunk;
        file.forEachBody(game::ResourceFile::TAG_SPRT, 1, [&] { chunk.read(file.in()); });
        return chunk;
    }

    game::CompoSpriteChunk setOf(const std::string& path)
    {
        const std::string& bytes = tree.files().at(path);
        game::ResourceFile file(bytes.data(), static_cast<int>(bytes.size()), path.c_str());
        game::CompoSpriteChunk chunk;
        // The header has to be consumed before the chunks, since both are read from the same
        // stream in turn.
        EXPECT_TRUE(file.readHeader(game::ResourceFile::LENGTH_UNSIGNED));
        file.forEachChunk(game::ResourceFile::TAG_COMP,
                          [&](int version)
                          {
                              // The version is checked before the read, because the reader is
                              // handed it to interpret the chunk.
                              EXPECT_EQ(version, 1);
                              chunk.read(file.in(), version);
                              return true;
                          });
        return chunk;
    }

    test::TempDir temp;
    const std::vector<AssetProfile> profiles = {{"1024X768", 1024, 768, 1.0f},
                                                {"2048X1536", 2048, 1536, 2.0f}};
    AssetTree tree;
    ArtBuild::Report report;
};

TEST_F(Art, SheetsAndSetsOfEveryProfileWithScaledSizesPivotsAndOffsets)
{
    ASSERT_EQ(build(), "no error");
    // Three files per profile, ONE.dat, ONE.png and SET.dat, for two profiles.
    EXPECT_EQ(tree.files().size(), 6u);
    for (const AssetProfile& profile : profiles)
    {
        const int scale = static_cast<int>(profile.pixelScale);
        const game::SpriteSheetChunk sheet = sheetOf(profile.name + "/ONE.dat");
        EXPECT_EQ(std::string(sheet.image.c_str()), "ONE.png");
        ASSERT_EQ(sheet.sprites.size(), 2);
        EXPECT_EQ(sheet.sprites[0].width, 40 * scale);
        EXPECT_EQ(sheet.sprites[0].height, 20 * scale);
        // The pivot is written in SVG pixels in the manifest and scales with the picture: 20 10
        // stays 20, 10 at 1024X768 and becomes 40, 20 at 2048X1536.
        EXPECT_EQ(sheet.sprites[0].pivotX, 20 * scale);
        EXPECT_EQ(sheet.sprites[0].pivotY, 10 * scale);
        // Side by side with the gutter between them.
        EXPECT_GE(std::abs(sheet.sprites[1].x - sheet.sprites[0].x) +
                      std::abs(sheet.sprites[1].y - sheet.sprites[0].y),
                  40 * scale + SheetLayout::GUTTER);

        const game::CompoSpriteChunk set = setOf(profile.name + "/SET.dat");
        ASSERT_EQ(set.records.size(), 1);
        EXPECT_EQ(std::string(set.records[0].name.c_str()), "PAIR");
        ASSERT_EQ(set.records[0].parts.size(), 2);
        // Part offsets scale as the sprites do: 30, -10 becomes 60, -20 at the larger profile.
        // Unscaled offsets would pull the parts of a composite together there.
        EXPECT_EQ(set.records[0].parts[1].x, 30 * scale);
        EXPECT_EQ(set.records[0].parts[1].y, -10 * scale);
    }
}

TEST_F(Art, PagePixelsArePremultiplied)
{
    ASSERT_EQ(build(), "no error");
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> rgba =
        tools::PngFile::decode(tree.files().at("1024X768/ONE.png"), width, height);
    // The first sprite lies at the top left: opaque red, then blue at half coverage and half strength.
    const unsigned char* red = &rgba[(5 * width + 5) * 4];
    // Column 30 lies in the middle of the right half, columns 20 to 39, well clear of the seam
    // between the colours.
    const unsigned char* blue = &rgba[(5 * width + 30) * 4];
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[3], 255);
    // Half of 255 is 127.5, so the renderer may round to 127 or 128; the tolerance of one allows
    // both.
    EXPECT_NEAR(blue[3], 128, 1);
    // Premultiplied blue equals its alpha, about 128. Straight alpha would leave 255 here and
    // fail.
    EXPECT_NEAR(blue[2], blue[3], 1);
    EXPECT_EQ(blue[0], 0);
}

TEST_F(Art, PicturesAreWholePremultipliedPngsOfEveryProfileAtTheScaledSize)
{
    temp.write("art/LOOSE.pictures", "picture Halves.png pictures/halves.svg\n");
    ASSERT_EQ(build(), "no error");
    // The six files of the sheet and the set, plus one Halves.png for each of the two profiles.
    EXPECT_EQ(tree.files().size(), 8u) << "no sheet file beside the pictures";
    for (const AssetProfile& profile : profiles)
    {
        const int scale = static_cast<int>(profile.pixelScale);
        int width = 0;
        int height = 0;
        const std::vector<unsigned char> rgba =
            tools::PngFile::decode(tree.files().at(profile.name + "/Halves.png"), width, height);
        EXPECT_EQ(width, 40 * scale);
        EXPECT_EQ(height, 20 * scale);
        // The column scales with the picture, 30 of 40 or 60 of 80, and so stays in the blue half.
        // Row 5 lies inside both heights, 20 and 40.
        const unsigned char* const blue = &rgba[(5 * width + 30 * scale) * 4];
        EXPECT_NEAR(blue[3], 128, 1);
        EXPECT_NEAR(blue[2], blue[3], 1);
    }
}

TEST_F(Art, EverySpriteBleedsItsEdgeIntoItsGutterAndKeepsItsRectangle)
{
    ASSERT_EQ(build(), "no error");
    for (const AssetProfile& profile : profiles)
    {
        SCOPED_TRACE(profile.name);
        int width = 0;
        int height = 0;
        const std::vector<unsigned char> rgba =
            tools::PngFile::decode(tree.files().at(profile.name + "/ONE.png"), width, height);
        // Copies the four channels of one pixel into a vector, so that whole pixels can be
        // compared and printed on a mismatch. It does no range check; callers must stay inside the
        // page.
        const auto at = [&](int x, int y)
        { return std::vector<unsigned char>(&rgba[(y * width + x) * 4], &rgba[(y * width + x) * 4 + 4]); };
        const game::SpriteSheetChunk sheet = sheetOf(profile.name + "/ONE.dat");
        // The far edges of the sprites are collected here without any bleed, to be compared with
        // the page size after the loop.
        int right = 0;
        int bottom = 0;
        for (const game::SpriteSheetChunk::Sprite& sprite : sheet.sprites)
        {
            right = std::max(right, sprite.x + sprite.width);
            bottom = std::max(bottom, sprite.y + sprite.height);
            // The rectangle is the picture's own: an opaque red left column, a half-blue right one.
            for (int y = sprite.y; y < sprite.y + sprite.height; ++y)
            {
                EXPECT_EQ(at(sprite.x, y), (std::vector<unsigned char>{255, 0, 0, 255})) << y;
                // The rightmost column is pure blue, so red must be zero; a neighbour's red column
                // reaching into the rectangle would show here.
                EXPECT_EQ(at(sprite.x + sprite.width - 1, y)[0], 0) << y;
                EXPECT_NEAR(at(sprite.x + sprite.width - 1, y)[3], 128, 1) << y;
            }
            // The ring around it, as far as the page reaches, repeats the nearest edge pixel.
            for (int y = sprite.y - 1; y <= sprite.y + sprite.height; ++y)
            {
                for (int x = sprite.x - 1; x <= sprite.x + sprite.width; ++x)
                {
                    // Clamping finds the nearest pixel of the sprite. For a sprite at x 0 and 40
                    // wide, column -1 maps to 0 and column 40 to 39; corners clamp on both axes.
                    // The int conversions give std::clamp three arguments of one type, which its
                    // template needs.
                    const int fromX = std::clamp(x, int(sprite.x), sprite.x + sprite.width - 1);
                    const int fromY = std::clamp(y, int(sprite.y), sprite.y + sprite.height - 1);
                    // A sprite at the page's corner has no ring to its left or above, so those
                    // coordinates are skipped. Between neighbours both rings must fit: with a
                    // gutter of one pixel, the same column would have to be blue for the left
                    // sprite and red for the right one.
                    if (x >= 0 && y >= 0 && x < width && y < height)
                    {
                        EXPECT_EQ(at(x, y), at(fromX, fromY)) << x << ", " << y;
                    }
                }
            }
        }
        // The bleed past the last sprites fits the texture the sprites' extent takes, so no texture
        // coordinate moves.
        EXPECT_EQ(SheetLayout::powerOfTwo(width), SheetLayout::powerOfTwo(right));
        // With both sprites in one row at the top, the smaller profile has a bottom of 20 and a
        // page height of 21, and both lie between 16 and 32, so the texture stays the same size.
        EXPECT_EQ(SheetLayout::powerOfTwo(height), SheetLayout::powerOfTwo(bottom));
        EXPECT_EQ(height, bottom + 1) << "room below for the bleed";
    }
}

TEST_F(Art, SecondBuildTakesEveryPictureFromTheCache)
{
    ASSERT_EQ(build(), "no error");
    // A copy, because the next build() replaces the tree.
    const std::map<std::string, std::string> first = tree.files();
    // A renderer that always fails is never asked.
    ASSERT_EQ(build("false"), "no error");
    EXPECT_EQ(tree.files(), first);
    // A changed SVG is rendered again.
    temp.write("art/pictures/halves.svg",
               std::string(HALVES).replace(std::string(HALVES).find("#FF0000"), 7, "#00FF00"));
    // Neither cache has an entry for the new content, so the renderer has to run. The command
    // "false" exits with a failure, and the error names the SVG and the renderer.
    EXPECT_EQ(build("false"), temp.file("art/pictures/halves.svg") + ": false cannot render it");
}

// The paths of the entries the build keeps its pages and pictures in.
std::vector<std::string> entriesIn(const std::string& folder)
{
    // The order of a directory iteration is unspecified, so callers may rely on the number of
    // entries but not on which one comes first.
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        paths.push_back(entry.path().string());
    }
    return paths;
}

TEST_F(Art, WarmBuildWritesTheSameFilesWithoutDecodingOrEncodingPictures)
{
    temp.write("art/LOOSE.pictures", "picture Halves.png pictures/halves.svg\n");
    ASSERT_EQ(build(), "no error");
    // Sheet ONE and Halves.png, each at two profiles, make four. The set holds no pixels and is
    // not counted.
    EXPECT_EQ(report.encoded, 4u) << "a page and a picture per profile";
    EXPECT_EQ(report.cached, 0u);
    const std::map<std::string, std::string> first = tree.files();
    // The cached build must give the same bytes as one without kept pages. This comparison works
    // through the folder of rendered pictures, so it has to come before that folder is removed
    // below.
    EXPECT_EQ(first, uncachedFiles());
    // Without the rendered pictures and a renderer, every page and picture comes whole from the cache.
    std::filesystem::remove_all(temp.file("cache"));
    ASSERT_EQ(build("false"), "no error");
    EXPECT_EQ(report.encoded, 0u);
    // The four entries are found even though the rendered pictures are gone, so looking up a page
    // must not need its pixels.
    EXPECT_EQ(report.cached, 4u);
    EXPECT_EQ(tree.files(), first);
}

TEST_F(Art, ChangedSourceRebuildsOnlyItsPages)
{
    // The new SVG has the same content as halves.svg but its own path, so changing it later
    // touches TWO and Other.png and leaves ONE alone.
    temp.write("art/pictures/other.svg", HALVES);
    temp.write("art/TWO.sheet", "sprite THIRD pictures/other.svg 5 5\n");
    temp.write("art/LOOSE.pictures", "picture Other.png pictures/other.svg\n");
    const std::string changedSvg =
        std::string(HALVES).replace(std::string(HALVES).find("#FF0000"), 7, "#00FF00");
    // The cases run in order and each starts from the files the one before left. The second puts
    // back the SVG changed by the first, and the name case keeps the pivot of 6 set just before
    // it. Reordering them changes the expected counts.
    const struct
    {
        const char* change;
        const char* file;
        // Holds the whole new content of the file, since write() replaces it and does not append.
        std::string text;
        // Made again per profile: TWO's page, and the picture too when its SVG changes.
        size_t encoded;
    } cases[] = {
        {"a sprite's SVG", "art/pictures/other.svg", changedSvg, 2},
        {"a change undone, whose files are still kept", "art/pictures/other.svg", HALVES, 0},
        {"a sprite's pivot", "art/TWO.sheet", "sprite THIRD pictures/other.svg 6 5\n", 1},
        {"a sprite's name", "art/TWO.sheet", "sprite FOURTH pictures/other.svg 6 5\n", 1},
        {"another sprite", "art/TWO.sheet",
         "sprite FOURTH pictures/other.svg 6 5\nsprite FIFTH pictures/halves.svg 0 0\n", 1},
    };
    ASSERT_EQ(build(), "no error");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        // Taken before the change, so that the files of the untouched sheet can be compared byte
        // for byte afterwards.
        const std::map<std::string, std::string> before = tree.files();
        temp.write(c.file, c.text);
        ASSERT_EQ(build(), "no error");
        // A changed pivot or name makes TWO's page count as encoded again although its pixels stay
        // the same, since the kept entry depends on the manifest's values as well as on the
        // pictures.
        EXPECT_EQ(report.encoded, c.encoded * profiles.size());
        // Three pictures, the pages of ONE and TWO and Other.png, at two profiles make six. For
        // the changed SVG four are encoded and two cached; for the undone change none and six.
        EXPECT_EQ(report.cached, 6u - report.encoded);
        // Correct counters alone would not reveal an outdated entry being used, so the bytes are
        // compared with a build that keeps no pages.
        EXPECT_EQ(tree.files(), uncachedFiles());
        for (const AssetProfile& profile : profiles)
        {
            // In the last case TWO also draws halves.svg, the SVG of ONE, and even then ONE's page
            // must not change.
            EXPECT_EQ(tree.files().at(profile.name + "/ONE.png"), before.at(profile.name + "/ONE.png"));
            EXPECT_EQ(tree.files().at(profile.name + "/ONE.dat"), before.at(profile.name + "/ONE.dat"));
        }
    }
}

TEST_F(Art, DamagedEntryIsMadeAgain)
{
    const struct
    {
        const char* damage;
        std::function<void(const std::string&)> apply;
    } cases[] = {
        {"a changed byte",
         [](const std::string& path)
         {
             std::string bytes = test::TempDir::read(path);
             // Flips one bit in the middle and keeps the length, so a check of the size alone
             // would not notice the damage.
             bytes[bytes.size() / 2] ^= 1;
             // The temporary stream truncates the file, writes and closes at the end of this
             // statement, before the next build reads the entry.
             std::ofstream(path, std::ios::binary) << bytes;
         }},
        {"cut short", [](const std::string& path)
         { std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2); }},
        {"emptied", [](const std::string& path) { std::filesystem::resize_file(path, 0); }},
        {"an intact entry that holds no page",
         [](const std::string& path)
         {
             const std::filesystem::path entry(path);
             // Stored through the cache under the entry's own name, so the cache itself finds
             // nothing wrong. The build has to notice that the content is not a page and make it
             // again.
             BuildCache(entry.parent_path().string()).keep(entry.filename().string(), "99\nshort");
         }},
    };
    ASSERT_EQ(build(), "no error");
    const std::map<std::string, std::string> first = tree.files();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.damage);
        const std::vector<std::string> entries = entriesIn(temp.file("pages"));
        // One entry for ONE's page per profile. The count is checked again for every kind of
        // damage, so a remade entry must replace the damaged one and not be added beside it.
        ASSERT_EQ(entries.size(), profiles.size());
        c.apply(entries.front());
        ASSERT_EQ(build(), "no error");
        // Only the damaged page is encoded; the page of the other profile still comes from its
        // entry.
        EXPECT_EQ(report.encoded, 1u);
        EXPECT_EQ(tree.files(), first);
        ASSERT_EQ(build(), "no error");
        // The second build shows that the page was also written back. Without that, each later
        // build would encode it anew.
        EXPECT_EQ(report.encoded, 0u) << "kept again";
    }
}

TEST_F(Art, NameOnTwoSheetsFailsNamingBothManifests)
{
    temp.write("art/TWO.sheet", "sprite OTHER pictures/halves.svg 0 0\n");
    EXPECT_EQ(build(), temp.file("art/TWO.sheet") + ":1: OTHER is also named by " +
                           temp.file("art/ONE.sheet") + "; a name may stand in one sheet or set only");
    // TWO gets a name of its own first, so that the only clash left is the one between the
    // composite and the sprite.
    temp.write("art/TWO.sheet", "sprite THIRD pictures/halves.svg 0 0\n");
    temp.write("art/SET.compo", "after ONE\ncomposite HALVES\npart OTHER 0 0\n");
    EXPECT_EQ(build(), temp.file("art/SET.compo") + ":2: HALVES is also named by " +
                           temp.file("art/ONE.sheet") + "; a name may stand in one sheet or set only");
}

TEST_F(Art, MistakesOfTheSourcesFailNamingThem)
{
    const struct
    {
        const char* file;
        const char* text;
        // The text that follows the path of the changed file. "{art}" stands for the art folder,
        // whose path is known only once the case runs, and an empty message selects the error
        // about bad.svg below.
        std::string message;
    } cases[] = {
        {"art/TWO.sheet", "sprite LOST pictures/lost.svg 0 0\n", ":1: {art}/pictures/lost.svg: no such SVG"},
        {"art/SET.compo", "after ONE\ncomposite PAIR\npart ELSEWHERE 0 0\n",
         ":3: ELSEWHERE lies on none of the sheets that the set comes after"},
        {"art/SET.compo", "after NONE\ncomposite PAIR\npart HALVES 0 0\n", ": no sheet NONE for the parts"},
        {"art/TWO.sheet", "sprite BAD pictures/bad.svg 0 0\n", ""},
        {"art/TWO.pictures", "picture Loose.jpg pictures/halves.svg\n",
         ":1: Loose.jpg: a picture is a file name ending in \".png\", without a folder"},
        {"art/TWO.pictures", "picture sub/Loose.png pictures/halves.svg\n",
         ":1: sub/Loose.png: a picture is a file name ending in \".png\", without a folder"},
        {"art/TWO.pictures", "picture Loose.png pictures/lost.svg\n",
         ":1: {art}/pictures/lost.svg: no such SVG"},
        {"art/TWO.pictures", "picture ONE.png pictures/halves.svg\n",
         ":1: ONE.png is also named by {art}/ONE.sheet; a name may stand in one sheet or set only"},
        {"art/TWO.pictures", "# nothing\n", ": a picture list needs at least one picture"},
    };
    for (const auto& mistake : cases)
    {
        // A new folder per case, so that the mistake of one case cannot hide that of the next.
        const test::TempDir fresh;
        fresh.write("art/pictures/halves.svg", HALVES);
        // Present in every case but named by only one, so the other cases also show that an SVG no
        // manifest names does not stop the build. Its width is a percentage, which gives no size
        // in pixels.
        fresh.write("art/pictures/bad.svg", "<svg width=\"40%\" height=\"20\"/>");
        fresh.write("art/ONE.sheet", "sprite HALVES pictures/halves.svg 20 10\n");
        fresh.write(mistake.file, mistake.text);
        AssetTree ignored;
        const std::string message = buildErrorOf(
            [&]
            {
                ArtBuild::build(fresh.file("art"), profiles, SvgRenderer(LU4M_RSVG, BuildCache("")),
                                BuildCache(""), ignored);
            });
        // The bad SVG is reported under its own path, while the other mistakes are reported under
        // the manifest that holds them.
        std::string expected =
            mistake.message.empty()
                ? fresh.file("art/pictures/bad.svg") + ": the svg element needs a width of 1 to 4096 pixels"
                : fresh.file(mistake.file) + mistake.message;
        if (expected.find("{art}") != std::string::npos)
        {
            // Replaces the five characters of "{art}" once, which is enough because no message
            // holds it twice.
            expected.replace(expected.find("{art}"), 5, fresh.file("art"));
        }
        EXPECT_EQ(message, expected) << mistake.file << " " << mistake.text;
    }
}

TEST_F(Art, SheetThatFitsNoPageFailsNamingIt)
{
    temp.write(
        "art/pictures/wide.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1100\" height=\"1100\"><rect width=\"1100\" "
        "height=\"1100\" fill=\"#00FF00\"/></svg>");
    // Two widths of 1100 take 2200 pixels and the gutter, which fits in 4096. At scale two each
    // side is 2200 and two of them need 4400, in a row or in a column, so only the larger profile
    // is refused.
    temp.write("art/TWO.sheet", "sprite WIDE pictures/wide.svg 0 0\nsprite WIDE_TOO pictures/wide.svg 0 0\n");
    // Side by side at 1024X768; at twice the size neither side by side nor one above the other.
    EXPECT_EQ(build(), "2048X1536/TWO.dat: the sprites do not fit on one 4096 x 4096 page");
}

TEST(SheetLayout, PlacesBoxesApartByTheGutterInsideThePage)
{
    const SheetLayout layout({{100, 50}, {30, 80}, {100, 50}, {64, 64}});
    const std::vector<SheetLayout::Box>& boxes = layout.boxes();
    for (size_t a = 0; a < boxes.size(); ++a)
    {
        EXPECT_LE(boxes[a].x + boxes[a].width, layout.width());
        EXPECT_LE(boxes[a].y + boxes[a].height, layout.height());
        // Starting at a + 1 visits each pair once; the test below covers both directions.
        for (size_t b = a + 1; b < boxes.size(); ++b)
        {
            // Two boxes are apart when the gutter fits between them on at least one axis. A box at
            // x 0 and 100 wide needs its right neighbour at 100 + GUTTER or beyond, unless one
            // lies far enough above the other.
            const bool apart = boxes[a].x + boxes[a].width + SheetLayout::GUTTER <= boxes[b].x ||
                               boxes[b].x + boxes[b].width + SheetLayout::GUTTER <= boxes[a].x ||
                               boxes[a].y + boxes[a].height + SheetLayout::GUTTER <= boxes[b].y ||
                               boxes[b].y + boxes[b].height + SheetLayout::GUTTER <= boxes[a].y;
            EXPECT_TRUE(apart) << a << " " << b;
        }
    }
    // Two full screens at the largest profile stack instead of overflowing a row.
    const SheetLayout screens({{2048, 1536}, {2048, 1536}});
    // In one row the two screens would need 4096 pixels plus the gutter, just over the page limit,
    // so the width stays that of a single screen.
    EXPECT_EQ(screens.width(), 2048);
    EXPECT_EQ(screens.height(), 2 * 1536 + SheetLayout::GUTTER);
}

// Each letter one RGBA pixel; '.' transparent.
std::vector<unsigned char> pixelsOf(const std::vector<std::string>& rows)
{
    std::vector<unsigned char> rgba;
    for (const std::string& row : rows)
    {
        for (const char c : row)
        {
            // All four channels get the character's code, so 'a' becomes 97, 97, 97, 97, and a
            // bleed that copies only some channels shows up as a mismatch.
            const unsigned char value = c == '.' ? 0 : static_cast<unsigned char>(c);
            rgba.insert(rgba.end(), {value, value, value, value});
        }
    }
    return rgba;
}

TEST(SheetLayout, BleedRepeatsEdgesIntoTheGutterAndStopsAtThePage)
{
    // A 2 x 2 sprite inside the page and a 1 x 3 one against its right and bottom edges.
    std::vector<unsigned char> page = pixelsOf({"........", //
                                                ".ab.....", //
                                                ".cd....e", //
                                                ".......f", //
                                                ".......g"});
    // The box is given as width, height, x, y: the sprite starts at column 1, row 1. Its 'a' goes
    // to the left, above and into the corner, so the top left 2 x 2 block turns into 'a'.
    SheetLayout::bleed(page, 8, 5, {2, 2, 1, 1});
    // Starts at column 7, row 2 of an 8 x 5 page, so nothing can be written to its right or below
    // it. Writing column 8 would land in the next row, and row 5 would lie past the buffer.
    SheetLayout::bleed(page, 8, 5, {1, 3, 7, 2});
    EXPECT_EQ(page, pixelsOf({"aabb....", //
                              "aabb..ee", //
                              "ccdd..ee", //
                              "ccdd..ff", //
                              "......gg"}));
}

TEST(SheetLayout, ThePageLeavesRoomForTheBleedWithinItsTexture)
{
    // Each case is a single sprite and the page expected for it. The page grows by one pixel per
    // side for the bleed unless that would need a larger texture: 100 becomes 101 and 63 becomes
    // 64, but 64 stays, as 65 would need 128.
    const struct
    {
        int width;
        int height;
        int pageWidth;
        int pageHeight;
    } cases[] = {
        {100, 50, 101, 51},
        // At the texture's edge the texture's clamping repeats the edge.
        {64, 63, 64, 64},
        {2048, 1536, 2048, 1537},
    };
    for (const auto& c : cases)
    {
        const SheetLayout layout({{c.width, c.height}});
        EXPECT_EQ(layout.pageWidth(), c.pageWidth) << c.width;
        EXPECT_EQ(layout.pageHeight(), c.pageHeight) << c.height;
    }
}

TEST(SheetLayout, RefusesSpritesThatFitNoPage)
{
    EXPECT_EQ(buildErrorOf(
                  [] {
                      // The constructor does the placing and throws, so no object is kept. This
                      // sprite alone is one pixel wider than a page.
                      SheetLayout({{4097, 10}});
                  }),
              "the sprites do not fit on one 4096 x 4096 page");
    EXPECT_EQ(buildErrorOf(
                  [] {
                      // Each sprite fits a page by itself, but two take 6000 pixels side by side
                      // or stacked.
                      SheetLayout({{3000, 3000}, {3000, 3000}});
                  }),
              "the sprites do not fit on one 4096 x 4096 page");
}

} // namespace

/*
 * Checks the built asset tree's screen art through the game's own readers. The fixture links the
 * tree's Data folder into the asset host's root, sheet() loads one sheet, and sprites() gathers
 * the placements of a whole profile by sprite name. On these the tests check loading order and
 * unique names, the names the screens need, page bounds and alpha, and the scale between profiles.
 * The last test runs the datfile tool and measures the picture it draws.
 */
#include "common/PngFile.h"
#include "engine/assets/game/RecordingContext.h"
#include "engine/core/io/AssetHostFixture.h"
#include "game/CompoSprite.h"
#include "game/CompoSpriteSet.h"
#include "game/Sprite.h"
#include "game/SpriteProvider.h"
#include "game/SpriteSheet.h"
#include "lang/HashtableIterator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Each names a folder below Data in the tree. The loading and page tests run over all four; the
// others pick the profiles they compare.
const char* const PROFILES[] = {"480X320", "800X480", "1024X768", "2048X1536"};

// The sprite sheets and composite sets of the screen resource groups, each group's files in the order the
// group loads them; a composite set ends with ".compo" here only, to tell it from a sheet.
const std::vector<std::vector<std::string>> GROUPS = {
    {"SPLASH_SPLASH", "MENU_BG"},
    {"LOGO_LOGO", "MENU_MENU_MAINMENU", "BOOKS_BOOK_BACKYARD", "BOOKS_BOOK_BEDROOM", "BOOKS_BOOK_CLASSROOM",
     "BOOKS_BOOK_MYCONTRAPTIONS", "BOOKS_BOOK_TREEHOUSE", "BOOKS_BOOK_RIVUZERIRORORURAZUR",
     "BOOKS_BOOK_LEVELSOFTHEWEEK", "BOOKS_COMPOSPRITES.compo", "BACKGROUND_SIMPLIFIED_BACKGROUND_BLUE",
     "BACKGROUND_SIMPLIFIED_BACKGROUND_SIMPLIFIED", "MENU_MENU_COMMON", "POP_UP_POP_UP", "MENU_MENU_LEVELMENU",
     "MENU_THUMBNAIL", "BORDER_BORDER"},
    {"MENU_MENU_INGAME", "MENU_MENU_RESULTS", "MENU_EDITOR", "MENU_COMPOSPRITES.compo"},
    {"MENU_CHAPTER_COMPLETION"},
    {"COMIC_CH1"},
    {"COMIC_CH1_END"},
};

// The suffix has 6 characters, and a name must have something in front of it to count: ".compo"
// alone is not a composite.
bool isComposite(const std::string& file)
{
    return file.size() > 6 && file.compare(file.size() - 6, 6, ".compo") == 0;
}

// "MENU_COMPOSPRITES.compo" becomes "MENU_COMPOSPRITES.dat" and "MENU_BG" becomes "MENU_BG.dat",
// so both kinds lie in the tree under the same extension.
std::string datOf(const std::string& file)
{
    return (isComposite(file) ? file.substr(0, file.size() - 6) : file) + ".dat";
}

// The sprites of the sheets a group has loaded so far, as the registry offers them to a composite set.
class LoadedSprites : public game::SpriteProvider
{
public:
    game::Sprite* getSprite(const lang::String& name) override
    {
        // Searches in loading order and the first hit wins. A name that no sheet has gives null,
        // which is how a composite set learns that a part is not among the sheets loaded before
        // it.
        for (const lang::Ptr<game::SpriteSheet>& sheet : sheets)
        {
            if (game::Sprite* sprite = sheet->getSprite(name))
            {
                return sprite;
            }
        }
        return nullptr;
    }

    std::vector<lang::Ptr<game::SpriteSheet>> sheets;
};

// One sprite as its sheet places it.
struct Placed
{
    // The file as GROUPS names it, without folder or extension; the page is the .png of the same
    // name.
    std::string sheet;
    // The corner and size in pixels on that page, with y counted from the top row.
    int x;
    int y;
    int width;
    int height;
};

// The built tree's screen art, served by the real host and read by the game's sheet and composite readers.
class BuiltArt : public test::AssetHostFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, as the link below is made inside assets.path(). The link lets paths
        // such as "Data/480X320/MENU_BG.dat" resolve there without copying the tree.
        test::AssetHostFixture::SetUp();
        fs::create_directory_symlink(fs::path(LU4M_ASSET_TREE) / "Data", fs::path(assets.path()) / "Data");
    }

    lang::Ptr<game::SpriteSheet> sheet(const std::string& profile, const std::string& name)
    {
        // The sheet gets the recording context, so the image it asks for ends up in
        // context.images, where the loading test looks.
        return new game::SpriteSheet(&context, ("Data/" + profile + "/" + name + ".dat").c_str());
    }

    // Every sprite of every sheet of a profile, by name.
    std::map<std::string, Placed> sprites(const std::string& profile)
    {
        // Keyed by name alone: a name on two sheets would keep the later one. That names are
        // unique is checked by the loading test, not here.
        std::map<std::string, Placed> all;
        for (const std::vector<std::string>& group : GROUPS)
        {
            for (const std::string& file : group)
            {
                if (isComposite(file))
                {
                    // A composite set only combines sprites of other sheets and has no place on a
                    // page of its own.
                    continue;
                }
                const lang::Ptr<game::SpriteSheet> loaded = sheet(profile, file);
                for (lang::HashtableIterator<lang::String, lang::Ptr<game::Sprite>> it(loaded->getSprites()), end;
                     it != end; ++it)
                {
                    const game::Sprite& sprite = *it.value();
                    // The numbers are copied out, so the result stays valid after the sheet is
                    // released at the end of this turn.
                    all[it.key().c_str()] = {file, sprite.getPositionInSheetX(), sprite.getPositionInSheetY(),
                                             sprite.getWidth(), sprite.getHeight()};
                }
            }
        }
        return all;
    }

    gametest::RecordingContext context;
};

// Each group on its own, its files in its order, the composite sets finding their parts on the sheets
// loaded before them; no name stands in two files of a profile.
TEST_F(BuiltArt, EveryFileLoadsInItsGroupsOrderWithEveryPartOfItsComposites)
{
    for (const char* profile : PROFILES)
    {
        // One map for each profile, across its groups: the same name in two profiles is expected,
        // in two files of one profile it is an error.
        std::map<std::string, std::string> owners;
        for (const std::vector<std::string>& group : GROUPS)
        {
            // A new provider for each group, so a composite cannot lean on a sheet that only
            // another group loads.
            LoadedSprites loaded;
            for (const std::string& file : group)
            {
                const std::string path = std::string("Data/") + profile + "/" + datOf(file);
                // Stops the test here, since loading a file that does not exist would only fail
                // less clearly.
                ASSERT_TRUE(fs::exists(std::string(LU4M_ASSET_TREE) + "/" + path)) << path;
                std::vector<std::string> names;
                if (isComposite(file))
                {
                    // A set that cannot be loaded is reported with the error's own message and the
                    // loop goes on to the next file. No names are collected when the constructor
                    // throws, so the check for an empty list fails for it as well.
                    try
                    {
                        const lang::Ptr<game::CompoSpriteSet> set = new game::CompoSpriteSet(path.c_str(), &loaded);
                        for (lang::HashtableIterator<lang::String, lang::Ptr<game::CompoSprite>> it(
                                 set->getCompoSprites()),
                             end;
                             it != end; ++it)
                        {
                            names.push_back(it.key().c_str());
                            // names.back() is the composite just added, so the message tells which
                            // one of the file is empty.
                            EXPECT_GT(it.value()->getSpriteCount(), 0) << path << " " << names.back();
                            EXPECT_GT(it.value()->getWidth(), 0) << path << " " << names.back();
                        }
                    }
                    catch (const lang::Throwable& error)
                    {
                        ADD_FAILURE() << messageOf(error);
                    }
                }
                else
                {
                    // Kept in loaded from now on, which is what makes its sprites visible to the
                    // composite sets later in the group.
                    loaded.sheets.push_back(sheet(profile, file));
                    // The sheet's last image request must be for the page named like itself: the
                    // sheet "MENU_BG" of 480X320 asks for "Data/480X320/MENU_BG.png".
                    EXPECT_EQ(context.images.back(), std::string("Data/") + profile + "/" + file + ".png");
                    for (lang::HashtableIterator<lang::String, lang::Ptr<game::Sprite>> it(
                             loaded.sheets.back()->getSprites()),
                         end;
                         it != end; ++it)
                    {
                        names.push_back(it.key().c_str());
                    }
                }
                EXPECT_FALSE(names.empty()) << path;
                for (const std::string& name : names)
                {
                    // emplace leaves an existing entry alone, so owner still points to the first
                    // file with the name and the message can give both. Sprites and composites
                    // share the map, so a composite may not take a sprite's name either.
                    const auto [owner, fresh] = owners.emplace(name, path);
                    EXPECT_TRUE(fresh) << name << " stands in " << owner->second << " and " << path;
                }
            }
        }
    }
}

TEST_F(BuiltArt, HoldsTheSpritesTheScreensNameWithOneVariantPerLocaleOfTheLocalisedOnes)
{
    // One profile is enough for the names: the scale test compares its set of names with those of
    // two others.
    const std::map<std::string, Placed> all = sprites("1024X768");
    std::vector<std::string> expected = {"DEFAULT_THUMBNAIL", "DEFAULT_THUMBNAIL_SMALL", "BUTTON_LEVELAD", "BOOK_LOCK",
                                         "MENU_BG", "BORDER", "LOGO", "ACTIVITY_INDICATOR"};
    // Each book has its title drawn into the cover, hence one sprite for each language; with the
    // loops below the list comes to 36 names.
    for (const char* key : {"CLASSROOM", "BACKYARD", "BEDROOM", "TREEHOUSE", "LEVELSOFTHEWEEK", "RIVUZERIRORORURAZUR",
                            "MYCONTRAPTIONS"})
    {
        expected.push_back(std::string("BOOK_") + key + "_EN");
        expected.push_back(std::string("BOOK_") + key + "_DE");
    }
    for (const char* key : {"CLASSROOM", "BACKYARD", "BEDROOM", "TREEHOUSE"})
    {
        expected.push_back(std::string("CHAPTER_ITEMS_") + key);
    }
    for (const char* part : {"DIALOG_TOP", "DIALOG_MIDDLE", "DIALOG_BOTTOM"})
    {
        expected.push_back(part);
        expected.push_back(std::string(part) + "_WIDE");
    }
    for (const char* state : {"NORMAL", "HIGHLIGHTED", "SELECTED", "DISABLED"})
    {
        expected.push_back(std::string("BUTTON_") + state);
    }
    for (const std::string& name : expected)
    {
        // The map holds a name once at most, so this asks only whether the sprite is there.
        EXPECT_EQ(all.count(name), 1u) << name;
    }
    EXPECT_EQ(all.at("DEFAULT_THUMBNAIL").sheet, "MENU_THUMBNAIL");
    // A localised image exists in every language or in none.
    for (const auto& [name, placed] : all)
    {
        // "BOOK_CLASSROOM_EN" loses its last 3 characters and must be matched by
        // "BOOK_CLASSROOM_DE". This covers localised sprites that the list above does not name.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, "_EN") == 0)
        {
            EXPECT_EQ(all.count(name.substr(0, name.size() - 3) + "_DE"), 1u) << name;
        }
    }
}

TEST_F(BuiltArt, EverySpriteLiesInsideItsPageAndHasInkAndEveryPixelIsPremultiplied)
{
    for (const char* profile : PROFILES)
    {
        // Both are keyed by sheet and filled when its first sprite turns up, so each page is
        // decoded once per profile however many sprites it holds.
        std::map<std::string, std::pair<int, int>> sizes;
        std::map<std::string, std::vector<unsigned char>> pages;
        for (const auto& [name, placed] : sprites(profile))
        {
            if (pages.count(placed.sheet) == 0)
            {
                int width = 0;
                int height = 0;
                pages[placed.sheet] = tools::PngFile::decode(
                    test::TempDir::read(std::string(LU4M_ASSET_TREE) + "/Data/" + profile + "/" + placed.sheet + ".png"),
                    width, height);
                sizes[placed.sheet] = {width, height};
                EXPECT_LE(width, 4096) << placed.sheet;
                EXPECT_LE(height, 4096) << placed.sheet;
            }
            const auto [width, height] = sizes[placed.sheet];
            // These four stop the test rather than just report, because the pixel loop below would
            // read outside the page with a rectangle that crosses its edge.
            ASSERT_GE(placed.x, 0) << profile << " " << name;
            ASSERT_GE(placed.y, 0) << profile << " " << name;
            ASSERT_LE(placed.x + placed.width, width) << profile << " " << name;
            ASSERT_LE(placed.y + placed.height, height) << profile << " " << name;
            long inked = 0;
            const std::vector<unsigned char>& page = pages[placed.sheet];
            for (int y = placed.y; y < placed.y + placed.height; ++y)
            {
                for (int x = placed.x; x < placed.x + placed.width; ++x)
                {
                    // Alpha is the fourth byte of a pixel. On a page 100 wide, x 5 and y 2 are
                    // pixel 205, whose alpha is byte 823.
                    inked += page[(static_cast<size_t>(y) * width + x) * 4 + 3] > 0;
                }
            }
            // More than a tenth of the area must be visible: a sprite of 40 by 30 has 1200 pixels
            // and needs at least 121 with some alpha.
            EXPECT_GT(inked, static_cast<long>(placed.width) * placed.height / 10) << profile << " " << name;
        }
        for (const auto& [name, page] : pages)
        {
            // With premultiplied alpha no colour channel can exceed the alpha: (200, 10, 10, 128)
            // is counted, (100, 10, 10, 128) is not. The whole page is looked at, including the
            // space between sprites.
            size_t above = 0;
            for (size_t pixel = 0; pixel < page.size(); pixel += 4)
            {
                above += page[pixel] > page[pixel + 3] || page[pixel + 1] > page[pixel + 3] ||
                         page[pixel + 2] > page[pixel + 3];
            }
            EXPECT_EQ(above, 0u) << profile << " " << name << ": pixels brighter than their alpha";
        }
    }
}

TEST_F(BuiltArt, SpritesScaleWithTheProfileWithinAPixel)
{
    const std::map<std::string, Placed> base = sprites("1024X768");
    // The factors are the ratios of the widths: 2048 / 1024 is 2 and 480 / 1024 is 0.46875. A
    // sprite 98 wide should come to 45.9375 in the small profile, so 45 and 46 pass and 47 does
    // not.
    for (const auto& [profile, scale] : std::map<std::string, double>{{"2048X1536", 2.0}, {"480X320", 0.46875}})
    {
        const std::map<std::string, Placed> scaled = sprites(profile);
        // Equal counts, together with at() throwing on a name it lacks, mean that both profiles
        // hold exactly the same names.
        ASSERT_EQ(scaled.size(), base.size()) << profile;
        for (const auto& [name, placed] : base)
        {
            EXPECT_NEAR(scaled.at(name).width, placed.width * scale, 1.0) << profile << " " << name;
            EXPECT_NEAR(scaled.at(name).height, placed.height * scale, 1.0) << profile << " " << name;
        }
    }
}

// The game's own drawing on a real GL context: datfile render draws the sprite through the same sheet
// reader, image and batcher, centred on the point given.
TEST_F(BuiltArt, RenderedThumbnailAndBookCoverFillTheirSizeAroundTheAnchor)
{
    const test::TempDir out;
    for (const char* profile : {"1024X768", "480X320"})
    {
        const std::map<std::string, Placed> all = sprites(profile);
        // The second value is the share of its width and height that the visible part must span:
        // all of it for the thumbnail, nine tenths for the cover, whose edges may be transparent.
        for (const auto& [name, least] : std::map<std::string, double>{{"DEFAULT_THUMBNAIL", 1.0}, {"BOOK_CLASSROOM_EN", 0.9}})
        {
            const Placed& sprite = all.at(name);
            const std::string png = out.file(std::string(profile) + name + ".png");
            // The point 300,250 is the middle of the 600 by 500 canvas, which leaves room on every
            // side. Both output streams go to the log, which the assertion below prints if the
            // tool fails.
            const std::string command = std::string(LU4M_BIN_DIR) + "/datfile render " + LU4M_ASSET_TREE + "/Data/" +
                                        profile + "/" + sprite.sheet + ".dat --sprite " + name +
                                        " --at 300,250 --anchor VCENTER,HCENTER --canvas 600,500 --out " + png + " >" +
                                        out.file("log") + " 2>&1";
            ASSERT_EQ(std::system(command.c_str()), 0) << test::TempDir::read(out.file("log"));
            int width = 0;
            int height = 0;
            const std::vector<unsigned char> rgba = tools::PngFile::decode(test::TempDir::read(png), width, height);
            // The limits start crossed and close in on the pixels with any alpha. right and bottom
            // lie one past the last such pixel, so right - left is the width without a correction.
            int left = INT_MAX;
            int right = INT_MIN;
            int top = INT_MAX;
            int bottom = INT_MIN;
            for (size_t pixel = 0; pixel < rgba.size() / 4; ++pixel)
            {
                if (rgba[pixel * 4 + 3] > 0)
                {
                    // In a picture 600 wide, pixel 1205 lies at x 5, y 2.
                    const int x = static_cast<int>(pixel % width);
                    const int y = static_cast<int>(pixel / width);
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
            const std::string what = std::string(profile) + " " + name;
            // With nothing drawn, left is still INT_MAX and right INT_MIN. Stopping here also
            // keeps the subtractions below from overflowing.
            ASSERT_LT(left, right) << what << ": nothing drawn";
            // The drawn area must stay inside the sprite's rectangle around the anchor. Halves are
            // rounded down: a width of 175 allows x from 300 - 87 = 213 up to, but not including,
            // 213 + 175 = 388.
            EXPECT_GE(left, 300 - sprite.width / 2) << what;
            EXPECT_GE(top, 250 - sprite.height / 2) << what;
            EXPECT_LE(right, 300 - sprite.width / 2 + sprite.width) << what;
            EXPECT_LE(bottom, 250 - sprite.height / 2 + sprite.height) << what;
            // One pixel of slack is allowed on top of the share: a thumbnail 175 wide must span at
            // least 174 pixels, a cover 100 wide at least 89.
            EXPECT_GE(right - left, least * sprite.width - 1) << what;
            EXPECT_GE(bottom - top, least * sprite.height - 1) << what;
        }
    }
}

} // namespace

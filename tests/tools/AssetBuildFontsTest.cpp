/*
 * Loads the fonts of the built asset tree through the game's font reader and checks their
 * character sets, their measures and where their glyphs land on the screen. Loading a font makes
 * the recording context decode the sheet and keep its pixels under the image name. Drawing a
 * string then appends quads to the context's draws, and the fixture joins the two by that name to
 * find the opaque pixels. The folders must be copied and the keys loaded before a font or its
 * settings are read, which SetUp does. The last test repeats the width check on a picture rendered
 * by the datfile tool.
 */
#include "Containers/DataDictionary.h"
#include "asset-build/fonts/FontRecipe.h"
#include "crypto/KeyStore.h"
#include "engine/assets/game/RecordingContext.h"
#include "engine/core/io/AssetHostFixture.h"
#include "game/Anchor.h"
#include "game/BitmapFont.h"
#include "io/InputStream.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace
{

namespace fs = std::filesystem;

const char* const PROFILES[] = {"480X320", "800X480", "1024X768", "2048X1536"};
const char* const TEXT_FONTS[] = {"FONT_1",          "FONT_2", "FONT_3",
                                  "FONT_3_OUTLINES", "FONT_4", "FONT_4_OUTLINES"};
// Makes the drawing position the top left corner of the text, which is what lets the tests use it
// as the lower bound of the ink.
const game::Anchor TOP_LEFT = {game::Anchor::TOP, game::Anchor::LEFT};

// A recording context whose images are the fonts' real pictures, kept for the test to look at.
class PictureContext : public gametest::RecordingContext
{
public:
    struct Picture
    {
        int width = 0;
        int height = 0;
        // Four bytes a pixel, rows from top to bottom with no padding between them. Empty when the
        // PNG header could not be read.
        std::vector<unsigned char> rgba;

        // Does no range check, so the pixel must lie inside the picture. In a sheet 256 wide,
        // pixel (3, 2) has its alpha at (2 * 256 + 3) * 4 + 3 = 2063.
        int alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    };

    // Runs while a BitmapFont is being constructed. The stream goes to the base class first, and
    // the decoding then works on imageBytes instead of reading the stream itself.
    gr::Image* createImage(io::InputStream& stream, const lang::String& name) override
    {
        FakeContext::createImage(stream, name);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        Picture picture;
        // Data that is no PNG still gets an entry, of size 0 x 0 and without pixels, so a later
        // lookup by name finds something.
        if (png_image_begin_read_from_memory(&image, imageBytes.data(), imageBytes.size()))
        {
            // Has to be set before the size is computed, because PNG_IMAGE_SIZE depends on the
            // format: 256 x 128 pixels in RGBA need 131072 bytes.
            image.format = PNG_FORMAT_RGBA;
            picture.width = static_cast<int>(image.width);
            picture.height = static_cast<int>(image.height);
            picture.rgba.resize(PNG_IMAGE_SIZE(image));
            // A row stride of 0 means tightly packed rows, the layout that alpha() computes with.
            png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr);
        }
        // Loading the same sheet again replaces its pixels, while images gets a new entry for each
        // load, so its last entry names the latest one.
        pictures[name.c_str()] = picture;
        images.push_back(name.c_str());
        return new gametest::recording::RecordingImage(this, name.c_str(), picture.width, picture.height,
                                                       true);
    }

    std::map<std::string, Picture> pictures;
};

// The inked pixels of one recorded glyph quad, in screen pixels.
struct Ink
{
    // The bounds start inverted, so the first inked pixel sets all four. Without ink, left stays
    // above right, which is how the tests notice that nothing was drawn. Right and bottom are
    // exclusive.
    int left = INT_MAX;
    int right = INT_MIN;
    int top = INT_MAX;
    int bottom = INT_MIN;
};

// The fonts of the built tree, served by the real host and read by the game's font reader, with the
// profile's font settings read as the game reads them.
class BuiltFonts : public test::AssetHostFixture
{
protected:
    // The base class comes first because the copies go into its assets folder. The keys are needed
    // because Fonts.xml is enciphered in the tree and offset() reads it through the game's loader.
    // A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        test::AssetHostFixture::SetUp();
        for (const char* profile : PROFILES)
        {
            const fs::path from = fs::path(LU4M_ASSET_TREE) / "Data" / profile;
            fs::create_directories(fs::path(assets.path()) / "Data" / profile);
            fs::copy(from, fs::path(assets.path()) / "Data" / profile, fs::copy_options::recursive);
        }
        ASSERT_TRUE(crypto::KeyStore::load(
            test::TempDir::read(std::string(LU4M_SOURCE_DIR) + "/assets/config/keys.txt").c_str()));
    }

    // Each call reads the font anew and puts its sheet into the context. The pixels stay there
    // after the font is released, so ink can be measured for a font that lived for one statement
    // only.
    lang::Ptr<game::BitmapFont> font(const std::string& profile, const std::string& name)
    {
        return new game::BitmapFont(&context, ("Data/" + profile + "/" + name + ".dat").c_str());
    }

    // The outline offset that the profile's font settings give a main font.
    int offset(const std::string& profile, const std::string& name)
    {
        Containers::DataDictionary settings;
        EXPECT_TRUE(settings.Load(("Data/" + profile + "/XML/Fonts.xml").c_str(), true));
        const Containers::DataDictionary* entry =
            settings.GetValueDictionary("Fonts") == nullptr
                ? nullptr
                : settings.GetValueDictionary("Fonts")->GetValueDictionary(name.c_str());
        // An ASSERT cannot stand in a function that returns a value. The failure is recorded here
        // instead, and the -1 below makes the caller's check for a positive offset end the test.
        EXPECT_NE(entry, nullptr) << profile << " " << name;
        return entry == nullptr ? -1 : entry->GetValueInteger("OutlineOffsetX");
    }

    // Where the ink of the quads drawn since the mark lands on the screen.
    Ink inkSince(size_t mark)
    {
        // The mark is the number of draws taken just before the text is drawn, so earlier texts in
        // the same context do not count.
        Ink ink;
        for (size_t d = mark; d < context.draws.size(); ++d)
        {
            const gametest::Draw& draw = context.draws[d];
            const PictureContext::Picture& picture = context.pictures.at(draw.image);
            // Texture coordinates are fractions of the power-of-two texture, not of the picture:
            // with a texture 1024 wide, a u of 0.25 is column 256.
            const int textureWidth = gametest::recording::powerOfTwo(picture.width);
            const int textureHeight = gametest::recording::powerOfTwo(picture.height);
            // Adding a half rounds to the nearest pixel. Plain truncation would turn 255.9999 into
            // 255 and shift the whole glyph by one column.
            const int sourceX = static_cast<int>(draw.u[0] * textureWidth + 0.5f);
            const int sourceY = static_cast<int>(draw.v[0] * textureHeight + 0.5f);
            // Walks the quad one sheet pixel per screen pixel, so the result holds for text drawn
            // unscaled.
            for (int y = 0; y < static_cast<int>(draw.h); ++y)
            {
                for (int x = 0; x < static_cast<int>(draw.w); ++x)
                {
                    // Only pixels at least half opaque count, so the faint rim of a smoothed edge
                    // is not taken for ink.
                    if (picture.alpha(sourceX + x, sourceY + y) > 127)
                    {
                        const int screenX = static_cast<int>(draw.x) + x;
                        const int screenY = static_cast<int>(draw.y) + y;
                        ink.left = std::min(ink.left, screenX);
                        // One past the pixel, so that right minus left is a width: a single pixel
                        // at 100 gives 100 to 101.
                        ink.right = std::max(ink.right, screenX + 1);
                        ink.top = std::min(ink.top, screenY);
                        ink.bottom = std::max(ink.bottom, screenY + 1);
                    }
                }
            }
        }
        return ink;
    }

    PictureContext context;
};

TEST_F(BuiltFonts, EveryFontFileLoadsWithAGlyphForEveryCharacterOfItsSet)
{
    for (const char* profile : PROFILES)
    {
        std::vector<std::pair<std::string, std::vector<std::uint32_t>>> fonts;
        for (const char* name : TEXT_FONTS)
        {
            fonts.emplace_back(name, assetbuild::FontRecipe::characterSet("text"));
        }
        fonts.emplace_back("NUMBERFONT", assetbuild::FontRecipe::characterSet("counter"));
        for (const auto& [name, characters] : fonts)
        {
            const lang::Ptr<game::BitmapFont> loaded = font(profile, name);
            // Shows that the reader asked for the sheet lying beside the .dat file under the same
            // name.
            EXPECT_EQ(context.images.back(), "Data/" + std::string(profile) + "/" + name + ".png");
            for (const std::uint32_t code : characters)
            {
                // The reader takes 16-bit codes, so the sets must stay within that range for the
                // cast to keep the character.
                EXPECT_TRUE(loaded->isCharacterSupported(static_cast<short>(code)))
                    << profile << " " << name << " " << code;
            }
            EXPECT_GT(loaded->getMaxAscending(), 0);
            EXPECT_GT(loaded->getLeading(), 0);
        }
    }
}

TEST_F(BuiltFonts, CapitalOfTheLabelFontIsTwiceAsHighAtTwiceTheScale)
{
    const auto height = [&](const char* profile)
    {
        const size_t mark = context.draws.size();
        font(profile, "FONT_3")->drawString(&context, "A", 0, 0, TOP_LEFT);
        const Ink ink = inkSince(mark);
        return ink.bottom - ink.top;
    };
    const int at1024 = height("1024X768");
    EXPECT_GT(at1024, 15);
    // One pixel is left for rounding: a capital 20 high at the smaller scale may be 39 to 41 high
    // here.
    EXPECT_NEAR(height("2048X1536"), 2 * at1024, 1);
}

TEST_F(BuiltFonts, OutlineFontMeasuresEveryTextWithinTwiceItsOffsetOfTheMainFont)
{
    // The escapes are UTF-8 bytes. A hex escape runs on through following hex digits, so the
    // letter after one must not be a to f.
    const char* const texts[] = {"A", "Contraption", "Meine Apparatur", "W.A.V.E. ... !?",
                                 "\xC3\x84rger \xC3\x9F"};
    for (const char* profile : PROFILES)
    {
        for (const std::string main : {"FONT_3", "FONT_4"})
        {
            const int s = offset(profile, main);
            ASSERT_GT(s, 0);
            const lang::Ptr<game::BitmapFont> inner = font(profile, main);
            const lang::Ptr<game::BitmapFont> outline = font(profile, main + "_OUTLINES");
            EXPECT_EQ(outline->getMaxAscending(), inner->getMaxAscending() + s);
            for (const char* text : texts)
            {
                // The stroke may widen a text on its left and on its right, hence twice the
                // offset: with an offset of 4 the widths may differ by 8. The ascent above grows
                // at one edge only, by exactly the offset.
                EXPECT_LE(std::abs(outline->getStringWidth(text, 0, INT_MAX) -
                                   inner->getStringWidth(text, 0, INT_MAX)),
                          2 * s)
                    << profile << " " << main << " " << text;
            }
        }
    }
}

TEST_F(BuiltFonts, DrawnTextLeavesInkOnlyInsideItsMeasuredWidth)
{
    for (const char* profile : PROFILES)
    {
        for (const char* name : {"FONT_1", "FONT_3", "FONT_3_OUTLINES", "FONT_4_OUTLINES"})
        {
            const lang::Ptr<game::BitmapFont> loaded = font(profile, name);
            for (const char* text : {"Contraption", "jolly Wax", "\xC3\x84pfel", "y/Jj"})
            {
                const size_t mark = context.draws.size();
                // Drawn away from the origin, so ink that sticks out to the left or above shows up
                // as a coordinate below 100 or 50.
                loaded->drawString(&context, text, 100, 50, TOP_LEFT);
                const Ink ink = inkSince(mark);
                // Must stop the test, because the inverted bounds of an empty text would pass the
                // comparisons that follow.
                ASSERT_LT(ink.left, ink.right) << profile << " " << name << " " << text;
                EXPECT_GE(ink.left, 100) << profile << " " << name << " " << text;
                EXPECT_LE(ink.right, 100 + loaded->getStringWidth(text, 0, INT_MAX))
                    << profile << " " << name << " " << text;
                EXPECT_GE(ink.top, 50) << profile << " " << name << " " << text;
                EXPECT_LE(ink.bottom, 50 + loaded->getMaxAscending() + loaded->getMaxDescending())
                    << profile << " " << name << " " << text;
            }
        }
    }
}

// The game's own drawing on a real GL context: datfile render draws the string through the same font
// reader, sheet, image and batcher.
TEST_F(BuiltFonts, RenderedLabelTextInksOnlyInsideItsMeasuredWidth)
{
    const test::TempDir out;
    for (const char* profile : {"1024X768", "2048X1536"})
    {
        const int width = font(profile, "FONT_3")->getStringWidth("Contraption", 0, INT_MAX);
        const std::string png = out.file(std::string(profile) + ".png");
        // The canvas leaves 20 pixels free on either side, so overflowing ink stays visible: a
        // text 200 wide spans 20 to 220 on a canvas of 240.
        const std::string command =
            std::string(LU4M_BIN_DIR) + "/datfile render " + LU4M_ASSET_TREE + "/Data/" + profile +
            "/FONT_3.dat --text Contraption --at 20,10 --canvas " + std::to_string(width + 40) +
            ",120 --out " + png + " >" + out.file("log") + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << test::TempDir::read(out.file("log"));
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
        image.format = PNG_FORMAT_RGBA;
        std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
        int left = INT_MAX;
        int right = INT_MIN;
        for (size_t pixel = 0; pixel < rgba.size() / 4; ++pixel)
        {
            // Stricter than inkSince(): here even the faintest pixel must stay inside the measured
            // width.
            if (rgba[pixel * 4 + 3] > 0)
            {
                const int x = static_cast<int>(pixel % image.width);
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
        ASSERT_LT(left, right) << profile << ": nothing drawn";
        EXPECT_GE(left, 20) << profile;
        EXPECT_LE(right, 20 + width) << profile;
        // Catches a text that was cut short, which would satisfy both bounds above.
        EXPECT_GT(right - left, width * 3 / 4) << profile;
    }
}

} // namespace

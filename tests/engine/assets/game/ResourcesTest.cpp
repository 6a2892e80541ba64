/*
 * Tests the resource registry for sprites, composites, fonts, texts and the load queue against a
 * context that records images and draws instead of rendering. The fixture helpers write small
 * asset files, the registry loads them by path and files them under their base name, and the tests
 * then look at lookups, reference counts and recorded draws. Composites need the sheets of their
 * parts loaded first, strings need a loaded locale, and drawing text needs a current font. Several
 * tests also pin down what remains after a failed load.
 */
#include "game/Resources.h"

#include "ResourceTestSupport.h"
#include "game/BitmapFont.h"
#include "game/CompoSprite.h"
#include "game/CompoSpriteChunk.h"
#include "game/FontChunk.h"
#include "game/TextChunk.h"
#include "lang/Exception.h"
#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{

using gametest::AT_PIVOT;
using gametest::sheetChunk;
using gametest::spriteRecord;
using gametest::TOP_LEFT;

// A registry over the recording context with its files in the host's asset folder.
class ResourcesTest : public gametest::ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        registry = new game::Resources(&context);
    }

    // The registry goes first because it was given the address of the fixture's context.
    void TearDown() override
    {
        registry = nullptr;
        ResourceTest::TearDown();
    }

    // A composite set of one composite, "BADGE", made of one sprite at x.
    static tools::ResourceFileWriter badgeOf(const char* sprite, int x = 0)
    {
        game::CompoSpriteChunk chunk;
        game::CompoSpriteChunk::Record record;
        record.name = "BADGE";
        game::CompoSpriteChunk::Part part;
        part.sprite = sprite;
        part.x = x;
        record.parts.add(part);
        chunk.records.add(record);
        tools::ResourceFileWriter writer;
        writer.add(chunk, 1);
        return writer;
    }

    // A sheet file over a 64 x 64 picture with the sprites.
    std::string sheetFile(const std::string& name,
                          std::initializer_list<game::SpriteSheetChunk::Sprite> sprites)
    {
        // The picture is stored beside the sheet under ui/, while the sheet names it without a
        // folder. The loader therefore has to resolve it against the sheet's own location, as in
        // "ui/A.png" for "ui/A.dat".
        putImage("ui/" + name + ".png", 64, 64);
        tools::ResourceFileWriter writer;
        writer.add(sheetChunk((name + ".png").c_str(), sprites));
        return put("ui/" + name + ".dat", writer);
    }

    // A font whose "1" is 6 wide, "2" 7, "3" 8, "4" 9, ".", "-" and "x" 2, each as tall as the ascent
    // and descending the given depth below the baseline.
    std::string fontFile(const std::string& name, int ascent = 20, int descent = 6)
    {
        putImage("fonts/" + name + ".png", 128, 64);
        game::FontChunk font;
        font.image = (name + ".png").c_str();
        font.leading = 30;
        font.tracking = 1;
        // Glyphs sit 10 pixels apart in the picture, wider than the widest glyph of 9, and the
        // seven of them end well within its 128 pixels. drawnText relies on this spacing.
        int x = 0;
        for (const char c : std::string("1234.-x"))
        {
            game::FontChunk::Glyph glyph;
            glyph.code = static_cast<unsigned short>(c);
            glyph.x = static_cast<short>(x);
            // A digit's width is 5 plus its value, so "3" is 8 wide. The differing widths let a
            // string's width show which digits were measured.
            glyph.width = static_cast<short>(c >= '1' && c <= '4' ? 5 + (c - '0') : 2);
            glyph.height = static_cast<short>(ascent + descent);
            glyph.baseline = static_cast<short>(ascent);
            font.glyphs.add(glyph);
            x += 10;
        }
        tools::ResourceFileWriter writer;
        writer.add(font);
        return put("fonts/" + name + ".dat", writer);
    }

    // The glyphs drawn since the last call, as the characters of the test font.
    std::string drawnText()
    {
        std::string text;
        for (const gametest::Draw& draw : context.draws)
        {
            // Turns the left texture coordinate back into a glyph's place in the font: "2" starts
            // at pixel 10 of 128, and 10 / 10 gives index 1. The added 0.5 rounds away float
            // error. This holds only for draws made with fontFile's picture.
            text += "1234.-x"[static_cast<int>(draw.u[0] * 128.0f + 0.5f) / 10];
        }
        // Clearing here makes each call cover just the draws since the one before.
        context.draws.clear();
        return text;
    }

    lang::Ptr<game::Resources> registry;
};

TEST_F(ResourcesTest, FilesUnderTheBaseNameAndReleasesByAnyPathOfIt)
{
    const std::string file = sheetFile("MENU_BG", {spriteRecord("bg", 0, 0, 8, 8, 0, 0)});
    game::SpriteSheet* const sheet = registry->createSpriteSheet(file.c_str(), false);
    EXPECT_EQ(registry->getSpriteSheet("MENU_BG"), sheet);
    // A lookup takes the exact registry name, so one with an extension finds nothing. Releasing is
    // looser and cuts both folder and extension from its argument.
    EXPECT_EQ(registry->getSpriteSheet("MENU_BG.dat"), nullptr);
    EXPECT_EQ(registry->findSpriteSheet("bg"), sheet);
    registry->releaseSpriteSheet("other/MENU_BG.png");
    EXPECT_EQ(registry->getSpriteSheet("MENU_BG"), nullptr);
    // The sprites leave the name index together with their sheet.
    EXPECT_EQ(registry->getSprite("bg"), nullptr);
    // Releasing a name that was never filed must be harmless.
    registry->releaseSpriteSheet("never/loaded.dat");
}

TEST_F(ResourcesTest, ResolvesFilesAgainstTheBasePath)
{
    sheetFile("MENU_BG", {spriteRecord("bg", 0, 0, 8, 8, 0, 0)});
    registry->setPath("ui");
    ASSERT_NE(registry->createSpriteSheet("MENU_BG.dat", false), nullptr);
    EXPECT_EQ(context.images.back(), "ui/MENU_BG.png");
    // The base path works with or without its closing slash. Reloading is forced here, since
    // otherwise the sheet already filed would be returned and the new path never tried.
    registry->setPath("ui/");
    EXPECT_NE(registry->createSpriteSheet("MENU_BG.dat", true), nullptr);
}

TEST_F(ResourcesTest, CreatesOnceUnlessReloaded)
{
    const std::string file = sheetFile("A", {spriteRecord("old", 0, 0, 8, 8, 0, 0)});
    game::SpriteSheet* const first = registry->createSpriteSheet(file.c_str(), false);
    // With the file gone, the next call can succeed only by returning the sheet already filed.
    std::filesystem::remove(assets.file(file));
    EXPECT_EQ(registry->createSpriteSheet(file.c_str(), false), first);
    EXPECT_EQ(context.images.size(), 1u);
    // A reload that fails leaves everything as it was.
    EXPECT_NE(test::errorOf<lang::Throwable>([&] { registry->createSpriteSheet(file.c_str(), true); }),
              "no error");
    EXPECT_EQ(registry->getSprite("old"), first->getSprite("old"));
    sheetFile("A", {spriteRecord("new", 0, 0, 8, 8, 0, 0)});
    game::SpriteSheet* const second = registry->createSpriteSheet(file.c_str(), true);
    // The registry has dropped the first sheet by now, so its pointer is compared but not
    // followed.
    EXPECT_NE(second, first);
    EXPECT_EQ(registry->getSprite("old"), nullptr);
    EXPECT_EQ(registry->getSprite("new"), second->getSprite("new"));
}

TEST_F(ResourcesTest, TheLastSheetWinsASharedNameAndReleasingEitherRemovesIt)
{
    game::SpriteSheet* const a = registry->createSpriteSheet(
        sheetFile("A", {spriteRecord("shared", 0, 0, 8, 8, 0, 0)}).c_str(), false);
    game::SpriteSheet* const b = registry->createSpriteSheet(
        sheetFile("B", {spriteRecord("shared", 0, 0, 4, 4, 0, 0), spriteRecord("own", 0, 0, 2, 2, 0, 0)})
            .c_str(),
        false);
    // Sprite names share one index across sheets, and the sheet loaded later takes over the entry.
    EXPECT_EQ(registry->getSprite("shared"), b->getSprite("shared"));
    EXPECT_EQ(registry->findSpriteSheet("shared"), b);
    EXPECT_NE(a, b);
    // Releasing A removes the shared name although the entry led to B's sprite. B stays filed with
    // its other sprite, but "shared" does not come back by itself, so callers must reload B to
    // find it again.
    registry->releaseSpriteSheet("A.dat");
    EXPECT_EQ(registry->getSprite("shared"), nullptr);
    EXPECT_NE(registry->getSprite("own"), nullptr);
    EXPECT_EQ(registry->getSpriteSheet("B"), b);
}

TEST_F(ResourcesTest, CompositesAnswerTheirOwnLookupsAndDrawAtTheirOwnSize)
{
    // PARTS deliberately has a plain sprite called "BADGE", the name the composite will use.
    registry->createSpriteSheet(sheetFile("PARTS", {spriteRecord("part", 0, 0, 10, 10, 0, 0),
                                                    spriteRecord("BADGE", 16, 0, 4, 4, 0, 0)})
                                    .c_str(),
                                false);
    game::CompoSpriteSet* const set =
        registry->createCompoSpriteSet(put("ui/BADGES.dat", badgeOf("part", 3)).c_str(), false);
    ASSERT_NE(set, nullptr);
    // Loading the composite takes the name away from the plain sprite: getSprite and
    // findSpriteSheet no longer find it, although PARTS is still loaded.
    EXPECT_EQ(registry->getSprite("BADGE"), nullptr);
    EXPECT_EQ(registry->getCompoSprite("BADGE"), set->getCompoSprite("BADGE"));
    EXPECT_EQ(registry->findCompoSpriteSet("BADGE"), set);
    EXPECT_EQ(registry->findSpriteSheet("BADGE"), nullptr);
    EXPECT_EQ(registry->getSpriteWidth("BADGE"), set->getCompoSprite("BADGE")->getWidth());
    EXPECT_EQ(registry->getSpriteWidth("part"), 10);
    // An unknown name measures 0 instead of raising an error.
    EXPECT_EQ(registry->getSpriteHeight("nothing"), 0);
    // The requested 100 x 100 is ignored for a composite, whose part is drawn at its own 10 x 10.
    // The plain sprite further down does take the requested size.
    registry->drawSprite("BADGE", 50, 60, 100, 100, TOP_LEFT);
    ASSERT_EQ(context.draws.size(), 1u);
    EXPECT_FLOAT_EQ(context.draws[0].w, 10);
    EXPECT_FLOAT_EQ(context.draws[0].h, 10);
    registry->drawSprite("part", 0, 0, 30, 20, TOP_LEFT);
    ASSERT_EQ(context.draws.size(), 2u);
    EXPECT_FLOAT_EQ(context.draws[1].w, 30);
    // An unknown sprite is skipped without an error, so the count of draws stays at 2.
    registry->drawSprite("unknown", 0, 0, AT_PIVOT);
    EXPECT_EQ(context.draws.size(), 2u);
    // A composite's parts must be loaded: its loader's error passes and nothing is filed.
    EXPECT_EQ(
        test::errorOf<lang::Exception>(
            [&] { registry->createCompoSpriteSet(put("ui/BROKEN.dat", badgeOf("missing")).c_str(), false); }),
        "Sprite \"missing\" not loaded while loading ui/BROKEN.dat");
    EXPECT_EQ(registry->getCompoSpriteSet("BROKEN"), nullptr);
}

TEST_F(ResourcesTest, ACompositeKeepsDrawingItsPartsAfterTheirSheetIsReleased)
{
    registry->createSpriteSheet(sheetFile("PARTS", {spriteRecord("part", 16, 0, 10, 8, 0, 0)}).c_str(),
                                false);
    registry->createCompoSpriteSet(put("ui/BADGES.dat", badgeOf("part")).c_str(), false);
    // This extra reference lets the test watch the sheet's count after the registry has let go.
    // The 2 expected below is this one plus the composite's.
    const lang::Ptr<game::SpriteSheet> sheet = registry->getSpriteSheet("PARTS");
    registry->releaseSpriteSheet("PARTS.dat");
    EXPECT_EQ(registry->getSprite("part"), nullptr);
    EXPECT_EQ(sheet->referenceCount(), 2) << "the composite holds the sheet of its part";

    registry->drawSprite("BADGE", 50, 60, TOP_LEFT);
    ASSERT_EQ(context.draws.size(), 1u);
    EXPECT_EQ(context.draws[0].image, "ui/PARTS.png");
    EXPECT_FLOAT_EQ(context.draws[0].w, 10);
    // The part starts at pixel 16 of a picture 64 wide, so the draw still uses the right region,
    // at 0.25.
    EXPECT_FLOAT_EQ(context.draws[0].u[0], 16.0f / 64.0f);
    registry->releaseCompoSpriteSet("BADGES.dat");
    EXPECT_EQ(sheet->referenceCount(), 1) << "the hold goes with the composite";
}

TEST_F(ResourcesTest, FontsAreUsedByRegistryNameAndForgottenWhenReleased)
{
    const std::string file = fontFile("FONT_1");
    game::BitmapFont* const font = registry->createBitmapFont(file.c_str(), false);
    // Creating a font does not make it current; useFont has to be called.
    EXPECT_EQ(registry->getFont(), nullptr);
    // useFont wants the registry name, unlike releaseFont, which accepts a file name. A name it
    // does not find leaves no font current.
    registry->useFont("FONT_1.dat");
    EXPECT_EQ(registry->getFont(), nullptr);
    EXPECT_EQ(registry->getFontName(), "");
    registry->useFont("FONT_1");
    EXPECT_EQ(registry->getFont(), font);
    EXPECT_EQ(registry->getFontName(), "FONT_1");
    // The height is the ascent of 20 plus the descent of 6.
    EXPECT_EQ(registry->getFontHeight(), 26);
    EXPECT_EQ(registry->getFontLeading(), 30);
    EXPECT_EQ(registry->getFontTracking(), 1);
    // Tracking is added between glyphs and not after the last one, so two glyphs get it once: 14
    // in all.
    EXPECT_EQ(registry->getStringWidth("12", 0, 2), 6 + 7 + 1);
    // Reloading or releasing the current font leaves none current.
    registry->createBitmapFont(file.c_str(), true);
    EXPECT_EQ(registry->getFont(), nullptr);
    registry->useFont("FONT_1");
    registry->releaseFont("FONT_1.dat");
    EXPECT_EQ(registry->getFont(), nullptr);
    EXPECT_EQ(registry->getFontName(), "");
    // System fonts give no font here, and asking for one is not an error.
    EXPECT_EQ(registry->createSystemFont("Arial", false), nullptr);
}

TEST_F(ResourcesTest, EveryFontOperationNamesItselfWithoutAFont)
{
    // No font is current, so these calls must raise an error. The two drawNumber cases show the
    // order of its checks: 9 decimals pass the limit and fail on the font, while 10 are refused
    // before the font is looked at.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"No font is set while trying to draw string",
         [&] { registry->drawString("", "x", 0, 0, TOP_LEFT); }},
        {"No font is set while trying to draw string",
         [&] { registry->drawString("", "x", 0, 1, 0, 0, TOP_LEFT); }},
        {"No font is set while trying to draw string", [&] { registry->drawNumber(1, 9, 0, 0, TOP_LEFT); }},
        {"drawNumber supports only digits up to 9, trying to use 10",
         [&] { registry->drawNumber(1, 10, 0, 0, TOP_LEFT); }},
        {"No font is set while trying to get string width", [&] { registry->getStringWidth("x", 0, 1); }},
        {"No font is set while trying to get font height!", [&] { registry->getFontHeight(); }},
        {"No font is set while trying to get font tracking", [&] { registry->getFontTracking(); }},
        {"No font is set while trying to get font leading", [&] { registry->getFontLeading(); }},
        {"No font is set while trying to get font max descending", [&] { registry->getFontMaxDescending(); }},
        {"No font is set while trying to get font max ascending", [&] { registry->getFontMaxAscending(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(test::errorOf<lang::Exception>(c.second), c.first);
    }
}

TEST_F(ResourcesTest, NumbersAreDrawnWithFixedDecimalsOrTruncated)
{
    registry->createBitmapFont(fontFile("DIGITS").c_str(), false);
    registry->useFont("DIGITS");
    struct Case
    {
        float value;
        int decimals;
        const char* text;
    };
    // Zero or negative decimals cut the fraction off toward zero, so 3.9 gives "3" and -3.9 gives
    // "-3". For -0.4 the result is "0" without a minus sign. Missing decimals are filled up, as in
    // "41.000".
    const Case cases[] = {
        {3.14159f, 2, "3.14"}, {3.9f, 0, "3"},  {-3.9f, -1, "-3"},
        {2.5f, 1, "2.5"},      {-0.4f, 0, "0"}, {41.0f, 3, "41.000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        context.draws.clear();
        registry->drawNumber(c.value, c.decimals, 10, 10, TOP_LEFT);
        // Characters the font lacks ("0", "5") are skipped: count what it has.
        std::string expected;
        // Applies the font's gaps to the expected text: "2.5" becomes "2." and "41.000" becomes
        // "41.". For "0" nothing is left, so that case checks that no stray minus is drawn.
        for (const char* p = c.text; *p; ++p)
        {
            if (std::string("1234.-x").find(*p) != std::string::npos)
            {
                expected += *p;
            }
        }
        EXPECT_EQ(drawnText(), expected);
    }
}

TEST_F(ResourcesTest, StringsComeFromTheCurrentLocaleOrShowTheirId)
{
    game::TextChunk texts;
    texts.locales.add("en_EN");
    texts.locales.add("de_DE");
    texts.ids.add("SCORE");
    lang::Array<lang::String> english;
    english.add("12");
    lang::Array<lang::String> german;
    german.add("34");
    // Groups must be added in the order of the locales, since a group belongs to the locale at the
    // same index.
    texts.groups.add(english);
    texts.groups.add(german);
    tools::ResourceFileWriter writer;
    writer.add(texts);
    game::TextGroupSet* const set =
        registry->createTextGroupSet(put("Common/localization.dat", writer).c_str(), false);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(registry->getTextGroupSet("localization"), set);
    EXPECT_EQ(set->getLocales().size(), 2);
    // A set that is not loaded is no error: the ID itself comes back as the text.
    EXPECT_EQ(registry->getString("nothing", "SCORE"), "SCORE");
    // Creating the set reads its list of locales but no texts, so even the default locale must be
    // loaded before its strings can be used.
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { registry->getString("localization", "SCORE"); }),
              "Trying to get TextGroup for language which is not loaded. Language: \"en_EN\"");
    registry->loadLocale("localization", "de_DE");
    registry->useLocale("de_DE");
    EXPECT_EQ(registry->getString("localization", "SCORE"), "34");
    EXPECT_EQ(registry->getString("localization", "OTHER"), "OTHER");
    // Loading another locale replaces the texts held before and leaves the current locale alone.
    // "de_DE" is thus still current but no longer loaded, and the lookup fails until useLocale
    // switches to the loaded one.
    registry->loadLocale("localization", "en_EN");
    EXPECT_EQ(registry->getLocale(), "de_DE");
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { registry->getString("localization", "SCORE"); }),
              "Trying to get TextGroup for language which is not loaded. Language: \"de_DE\"");
    registry->useLocale("en_EN");

    registry->createBitmapFont(fontFile("FONT_1").c_str(), false);
    registry->useFont("FONT_1");
    registry->drawString("localization", "SCORE", 0, 0, TOP_LEFT);
    EXPECT_EQ(drawnText(), "12");
    // The two numbers are the first character and the count, so 1, 1 draws just the "2" of "12".
    registry->drawString("localization", "SCORE", 1, 1, 0, 0, TOP_LEFT);
    EXPECT_EQ(drawnText(), "2");
    // The ID is drawn when there is no text, so it is made of characters the test font has.
    registry->drawString("nothing", "4x1", 0, 0, TOP_LEFT);
    EXPECT_EQ(drawnText(), "4x1");

    registry->releaseTextGroupSet("localization.dat");
    EXPECT_EQ(registry->getTextGroupSet("localization"), nullptr);
}

TEST_F(ResourcesTest, ATextSetThatCannotBeReadKeepsItsEntry)
{
    // Text sets differ from sprite sheets here: the entry is filed before the file is read, so a
    // failed read leaves an empty set behind.
    EXPECT_NE(test::errorOf<lang::Throwable>([&] { registry->createTextGroupSet("missing.dat", false); }),
              "no error");
    game::TextGroupSet* const kept = registry->getTextGroupSet("missing");
    ASSERT_NE(kept, nullptr);
    // The second call finds that entry and returns it without an error, so a file that appears
    // later is not picked up unless a reload is asked for.
    EXPECT_EQ(registry->createTextGroupSet("missing.dat", false), kept);
    EXPECT_EQ(kept->getLocales().size(), 0);
}

TEST_F(ResourcesTest, AFreshRegistry)
{
    EXPECT_EQ(registry->getLocale(), "en_EN");
    EXPECT_EQ(registry->getFont(), nullptr);
    EXPECT_EQ(registry->getClipRect(), gr::Rect(-10000, -10000, 10000, 10000));
    EXPECT_EQ(registry->getSprite("any"), nullptr);
    EXPECT_EQ(registry->getAudioOutput(), nullptr);
    EXPECT_EQ(registry->queueSize(), 0);
    // Without an output the volume reads as 0 and nothing counts as playing; these queries do not
    // raise errors.
    EXPECT_FLOAT_EQ(registry->getMasterVolume(), 0.0f);
    EXPECT_FALSE(registry->isAudioPlaying("any"));
    EXPECT_FALSE(registry->isAudioPlaying(3));
    // Stopping and releasing are allowed with nothing created, in contrast to starting an output,
    // which raises an error.
    registry->stopAudioOutput();
    registry->stopAudioInput();
    registry->releaseAudio("any");
    const gr::Rect clip(1, 2, 30, 40);
    registry->setClipRect(clip);
    EXPECT_EQ(registry->getClipRect(), clip);
    // The rectangle must also reach the context's render state, where it takes effect on drawing.
    EXPECT_EQ(context.getRenderState2D().clipRect, clip);
}

TEST_F(ResourcesTest, ARegistryWithoutContextRefusesToDraw)
{
    const lang::Ptr<game::Resources> sounds = new game::Resources(nullptr);
    // A valid sheet file is used so that a failure can only come from the missing context.
    const std::string sheet = sheetFile("A", {spriteRecord("a", 0, 0, 8, 8, 0, 0)});
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Trying to create a sprite sheet but the resources have no rendering context",
         [&] { sounds->createSpriteSheet(sheet.c_str(), false); }},
        {"Trying to create a bitmap font but the resources have no rendering context",
         [&] { sounds->createBitmapFont("FONT.dat", false); }},
        {"Trying to capture a sprite but the resources have no rendering context",
         [&] { sounds->captureSprite("shot"); }},
        {"Trying to draw a sprite but the resources have no rendering context",
         [&] { sounds->drawSprite("a", 0, 0, TOP_LEFT); }},
        {"Trying to set the clip rectangle but the resources have no rendering context",
         [&] { sounds->setClipRect(gr::Rect(1, 1)); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(test::errorOf<lang::Exception>(c.second), c.first);
    }
    // The refused sheet must leave no entry behind.
    EXPECT_EQ(sounds->getSpriteSheet("A"), nullptr);
}

TEST_F(ResourcesTest, TheQueueServesEachRequestOnceInOrder)
{
    const std::string sheet = sheetFile("SHARED", {spriteRecord("s", 0, 0, 8, 8, 0, 0)});
    registry->queueCreateSpriteSheet(sheet.c_str());
    // Of these seven requests four stay queued. The repeated sheet is dropped, and so is the same
    // file asked for as a font. The second audio request is dropped because its clip name is
    // taken, although its file differs.
    registry->queueCreateSpriteSheet(sheet.c_str());
    registry->queueCreateBitmapFont(sheet.c_str());
    const std::string font = fontFile("FONT_2");
    registry->queueCreateBitmapFont(font.c_str());
    registry->queueCreateSystemFont("System");
    registry->queueCreateAudio("a.wav", "clip");
    registry->queueCreateAudio("b.wav", "clip");
    EXPECT_EQ(registry->queueSize(), 4);
    // loadQueued serves a single request, here the sheet, so the count falls from 4 to 3.
    registry->loadQueued();
    EXPECT_EQ(registry->queueSize(), 3);
    EXPECT_NE(registry->getSpriteSheet("SHARED"), nullptr);
    EXPECT_EQ(registry->getFont(), nullptr);
    registry->loadQueued();
    // This one serves the system font, which loads no picture. The context has therefore seen just
    // two images after three requests.
    registry->loadQueued();
    EXPECT_EQ(context.images, (std::vector<std::string>{"ui/SHARED.png", "fonts/FONT_2.png"}));
    // The audio request fails without an output, already off the queue.
    EXPECT_EQ(test::errorOf<lang::Exception>([&] { registry->loadAllQueued(); }),
              "Trying to create audio but no audio output has been created");
    // A request leaves the queue before it is carried out, so one that fails cannot block later
    // calls or be tried again.
    EXPECT_EQ(registry->queueSize(), 0);
    // Loading from an empty queue does nothing and raises no error.
    registry->loadAllQueued();
}

} // namespace

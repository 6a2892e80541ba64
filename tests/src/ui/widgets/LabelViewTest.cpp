#include "ui/widgets/LabelView.h"

#include "../UiResourceFixture.h"
#include "lang/Throwable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Rows = std::vector<std::string>;

// A text laid out in a label of that width and those limits, and the rows it gives.
struct RowCase
{
    const char* text;
    float width;
    int maxRows;
    int maxLetters;
    Rows expected;
};

// Labels with the font "FONT_1", 10 pixels per character, space included, leading 20.
class LabelViewTest : public uitest::UiResourceFixture
{
protected:
    void SetUp() override
    {
        UiResourceFixture::SetUp();
        proxy->CreateBitmapFont(putFont("FONT_1").c_str(), true);
        putTexts({"en_EN", "de_DE"}, {"LEVEL", "VERSION", "TITLE"},
                 {{"Level {0}", "Version {0}", "Contraptions"}, {"Stufe {0}", "Fassung {0}", "Maschinen"}});
        proxy->LoadLocalization();
    }

    static Rows rows(const UI::LabelView& label)
    {
        Rows rows;
        for (const lang::String& row : label.GetRows())
        {
            rows.push_back(row.c_str());
        }
        return rows;
    }

    template <size_t N> static void expectRows(const char* font, const RowCase (&cases)[N])
    {
        for (const RowCase& c : cases)
        {
            SCOPED_TRACE(c.text);
            UI::LabelView label;
            label.Init(UIRect{0, 0, c.width, 100});
            label.SetFont(font);
            label.SetMaxRows(c.maxRows);
            label.SetMaxLetters(c.maxLetters);
            label.SetNonLocalizedText(c.text);
            EXPECT_EQ(rows(label), c.expected);
        }
    }

    // The top edge of the first glyph of each row drawn, rows told apart by their y.
    std::vector<float> drawnRowTops(UI::LabelView& label)
    {
        context.draws.clear();
        label.Draw(&context, label.GetFrame());
        std::vector<float> tops;
        for (const gametest::Draw& d : context.draws)
        {
            if (tops.empty() || tops.back() != d.y)
            {
                tops.push_back(d.y);
            }
        }
        return tops;
    }
};

TEST_F(LabelViewTest, TextIsWrappedToTheWidth)
{
    const RowCase cases[] = {
        {"aaa bbb ccc", 100, -1, -1, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 100, 1, -1, {"aaa bbb..."}},
        {"Contraption Builder", 400, -1, 10, {"Contrap..."}},
        // A word that does not fit beside the row starts the next one before the letters are counted.
        {"The big balloon adventure", 150, 2, 20, {"The big balloon", "adventure"}},
        {"The big balloon adventure", 150, 1, 20, {"The big ball..."}},
        {"Line one\\nLine two", 300, -1, -1, {"Line one", "Line two"}},
        {"Line one\nLine two", 300, -1, -1, {"Line one", "Line two"}},
        {"a  b", 300, -1, -1, {"a  b"}},
        {"a\\*b", 300, -1, -1, {"a*b"}},
        // Narrower than "...": what of it fits.
        {"abc def", 25, 1, -1, {".."}},
    };
    expectRows("FONT_1", cases);
}

// A word is never split: one that fits a row of its own moves there whole, and a row still wider than the
// label, such as a single long word, shrinks the whole text until it fits; the rows are then laid out for
// the width the shrunk text measures.
TEST_F(LabelViewTest, WordsAreNeverSplitButShrinkTheTextUntilTheWidestRowFits)
{
    struct Case
    {
        const char* text;
        float width;
        int maxRows;
        int maxLetters;
        Rows expected;
        float scale;
    };
    const Case cases[] = {
        {"Privacy Datenschutz", 120, -1, -1, {"Privacy", "Datenschutz"}, 1.0f},
        {"Datenschutz", 100, -1, -1, {"Datenschutz"}, 100.0f / 110},
        {"Congratulations!", 100, -1, -1, {"Congratulations!"}, 0.625f},
        {"123456789012345", 100, -1, -1, {"123456789012345"}, 100.0f / 150},
        {"Well done, Congratulations!", 100, -1, -1, {"Well done,", "Congratulations!"}, 0.625f},
        // At the shrunk width "cc" joins the first row.
        {"aa bb cc dddddddddddd", 50, -1, -1, {"aa bb cc", "dddddddddddd"}, 50.0f / 120},
        // Narrower than one character.
        {"abc de", 5, -1, -1, {"abc", "de"}, 5.0f / 30},
        // A title cut at its letters, in a level tile's limits.
        {"abcdefghijklmnopqrstuv", 150, 2, 20, {"abcdefghijklmnopq..."}, 150.0f / 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        UI::LabelView label;
        label.Init(UIRect{0, 0, c.width, 100});
        label.SetFont("FONT_1");
        label.SetMaxRows(c.maxRows);
        label.SetMaxLetters(c.maxLetters);
        label.SetNonLocalizedText(c.text);
        EXPECT_EQ(rows(label), c.expected);
        EXPECT_FLOAT_EQ(label.GetTextScale(), c.scale);
    }
}

TEST_F(LabelViewTest, ShrunkRowsAreDrawnWithinTheFrameAroundItsAnchor)
{
    UI::View parent;
    parent.Init(UIRect{0, 0, 400, 400});
    UI::LabelView label;
    label.Init(UIRect{40, 30, 100, 100});
    label.SetFont("FONT_1");
    label.SetAnchor({game::Anchor::VCENTER, game::Anchor::HCENTER});
    parent.AddSubview(label);
    // 160 pixels wide at 0.625: the row spans the frame, centred on its middle.
    label.SetNonLocalizedText("Congratulations!");
    context.draws.clear();
    label.BaseDraw(&context, label.GetFrame());
    ASSERT_EQ(context.draws.size(), 16u);
    const auto screenX = [](const gametest::Draw& d, float x) { return (x + d.translationX) * d.scale; };
    const auto screenY = [](const gametest::Draw& d, float y) { return (y + d.translationY) * d.scale; };
    const gametest::Draw& first = context.draws.front();
    const gametest::Draw& last = context.draws.back();
    EXPECT_FLOAT_EQ(screenX(first, first.x), 40);
    EXPECT_FLOAT_EQ(screenX(last, last.x + last.w), 140);
    EXPECT_FLOAT_EQ(screenY(first, first.y) + first.h * first.scale * 0.5f, 80);
    EXPECT_EQ(context.getRenderState2D().scale.x, 1) << "the view's state is restored";

    // Once the text fits, it is drawn at its size again.
    label.SetNonLocalizedText("Well done");
    context.draws.clear();
    label.BaseDraw(&context, label.GetFrame());
    ASSERT_FALSE(context.draws.empty());
    EXPECT_EQ(context.draws.front().scale, 1);
    EXPECT_EQ(context.draws.front().w, 10);
}

TEST_F(LabelViewTest, RowsFitTheWidthToThePixelWithTracking)
{
    // 10 pixels a character and 2 between: 'aaa bbb' is 82 wide.
    proxy->CreateBitmapFont(putFont("FONT_2", 10, 20, 2).c_str(), true);
    for (const float width : {82.0f, 81.0f})
    {
        UI::LabelView label;
        label.Init(UIRect{0, 0, width, 100});
        label.SetFont("FONT_2");
        label.SetNonLocalizedText("aaa bbb ccc");
        EXPECT_EQ(rows(label), (width == 82 ? Rows{"aaa bbb", "ccc"} : Rows{"aaa", "bbb", "ccc"})) << width;
    }
}

TEST_F(LabelViewTest, WithoutAFontOrAFrameTheLabelShowsOneEmptyRow)
{
    UI::LabelView nameless;
    nameless.Init(UIRect{0, 0, 100, 100});
    nameless.SetNonLocalizedText("abc");
    EXPECT_EQ(rows(nameless), Rows{""});
    EXPECT_TRUE(drawnRowTops(nameless).empty());

    UI::LabelView flat;
    flat.Init(UIRect{0, 0, 100, 0});
    flat.SetFont("FONT_1");
    flat.SetNonLocalizedText("abc");
    EXPECT_EQ(rows(flat), Rows{""});
}

TEST_F(LabelViewTest, NoFontEverChosenDrawsNothing)
{
    delete UI::ResourceProxy::Instance();
    proxy = UI::ResourceProxy::Instance();
    proxy->Initialize(&context, std::make_unique<UI::ResourceGroups>());
    UI::LabelView label;
    label.Init(UIRect{0, 0, 100, 100});
    label.SetFont("FONT_9");
    label.SetNonLocalizedText("abc");
    EXPECT_EQ(rows(label), Rows{""});
    EXPECT_TRUE(drawnRowTops(label).empty());
}

TEST_F(LabelViewTest, AutomaticSizeFollowsTheText)
{
    UI::LabelView label;
    label.Init(UIRect{5, 6, 0, 0});
    label.SetFont("FONT_1");
    label.SetAutoResize(true, true);
    label.SetNonLocalizedText("one two three\\nfour");
    EXPECT_EQ(rows(label), (Rows{"one two three", "four"}));
    EXPECT_EQ(label.GetFrame().x, 5);
    EXPECT_EQ(label.GetSize().width, 130);
    EXPECT_EQ(label.GetSize().height, 6 + 2 * 20);

    // A shrunk text is as high as it is drawn: (6 + 20) x 0.625, to the nearest pixel.
    UI::LabelView shrunk;
    shrunk.Init(UIRect{0, 0, 100, 0});
    shrunk.SetFont("FONT_1");
    shrunk.SetAutoResize(false, true);
    shrunk.SetNonLocalizedText("Congratulations!");
    EXPECT_EQ(shrunk.GetSize().width, 100);
    EXPECT_EQ(shrunk.GetSize().height, 16);
}

TEST_F(LabelViewTest, RowsAreDrawnOneLeadingApartFromTheAnchor)
{
    UI::LabelView label;
    label.Init(UIRect{0, 0, 100, 100});
    label.SetFont("FONT_1");
    label.SetAnchor({game::Anchor::BOTTOM, game::Anchor::LEFT});
    label.SetNonLocalizedText("a\\nb\\nc");
    // The glyphs are 20 high: the rows rest on 60, 80 and 100.
    EXPECT_EQ(drawnRowTops(label), (std::vector<float>{40, 60, 80}));
    // Centred on 30, 50 and 70.
    label.SetAnchor({game::Anchor::VCENTER, game::Anchor::LEFT});
    EXPECT_EQ(drawnRowTops(label), (std::vector<float>{20, 40, 60}));
}

TEST_F(LabelViewTest, TranslatedTextsFollowTheLanguageByTheirType)
{
    UI::LabelView level;
    level.Init(UIRect{0, 0, 300, 50});
    level.SetFont("FONT_1");
    level.SetText("LEVEL", "5");
    EXPECT_EQ(level.GetText(), "Level 5");
    level.UpdateLocale();
    EXPECT_EQ(level.GetText(), "Level {0}");

    Containers::DataDictionary settings;
    settings.AddValueString("Font", "FONT_1");
    settings.AddValueInteger("W", 300);
    settings.AddValueInteger("H", 50);
    settings.AddValueString("FontAnchorH", "HCENTER");
    settings.AddValueString("VersionText", "VERSION");
    UI::LabelView version;
    version.Init(&settings);
    EXPECT_EQ(version.GetText(), "Version 1.0.4");
    EXPECT_EQ(version.GetAnchor().horizontal, game::Anchor::HCENTER);
    EXPECT_EQ(version.GetAnchor().vertical, game::Anchor::TOP);

    UI::LabelView plain;
    plain.Init(UIRect{0, 0, 300, 50});
    plain.SetFont("FONT_1");
    plain.SetNonLocalizedText("As it stands");

    setDeviceLocale("de", "DE");
    proxy->LoadLocalization();
    version.UpdateLocale();
    plain.UpdateLocale();
    EXPECT_EQ(version.GetText(), "Fassung 1.0.4");
    EXPECT_EQ(plain.GetText(), "As it stands");

    Containers::DataDictionary wrong;
    wrong.AddValueString("FontAnchorV", "MIDDLE");
    UI::LabelView refused;
    EXPECT_THROW(refused.Init(&wrong), lang::Throwable);
}

// A font of 10 pixels per character that also has "é" and "€", so that a cut inside either would leave a
// part of it in a row.
class LabelViewAccentedTest : public LabelViewTest
{
protected:
    void SetUp() override
    {
        LabelViewTest::SetUp();
        putImage(assetPath(true, "FONT_ACCENTED.png"), 1024, 1024);
        game::FontChunk font;
        font.image = "FONT_ACCENTED.png";
        font.leading = 20;
        int x = 0;
        std::vector<unsigned short> codes = {0xE9, 0x20AC};
        for (const char c : std::string(" .abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"))
            codes.push_back(static_cast<unsigned short>(c));
        for (const unsigned short code : codes)
        {
            game::FontChunk::Glyph glyph;
            glyph.code = code;
            glyph.x = static_cast<short>(x);
            glyph.width = 10;
            glyph.height = 20;
            glyph.baseline = 14;
            font.glyphs.add(glyph);
            x += 10;
        }
        tools::ResourceFileWriter writer;
        writer.add(font);
        put(assetPath(true, "FONT_ACCENTED.dat"), writer);
        proxy->CreateBitmapFont("FONT_ACCENTED.dat", true);
    }
};

TEST_F(LabelViewAccentedTest, CutsNeverSplitACharacter)
{
    const RowCase cases[] = {
        // The letters' limit falls on the second byte of "€".
        {"Contra\xE2\x82\xAC"
         "ption",
         400,
         -1,
         10,
         {"Contra..."}},
        {"Contr\xC3\xA9"
         "ption",
         400,
         -1,
         10,
         {"Contr\xC3\xA9..."}},
        // The last row loses "é" whole to make room for "...".
        {"aaa bb\xC3\xA9 ccc", 95, 1, -1, {"aaa bb..."}},
    };
    expectRows("FONT_ACCENTED", cases);
}

// A text far longer than the font's scratch room, as a shared level's title may be: laid out and drawn
// with a level tile's limits, in rows of words, and in one row without wrapping.
TEST_F(LabelViewTest, TextOfAnyLengthIsLaidOutAndDrawn)
{
    const std::string word(100000, 'a');
    std::string words;
    while (words.size() < 100000)
        words += "abcd ";
    struct Case
    {
        const std::string& text;
        int maxRows;
        int maxLetters;
        bool wrapping;
        size_t rowCount;
    };
    const Case cases[] = {
        {word, 2, 20, true, 1},
        {words, -1, -1, true, words.size() / 10},
        {word, -1, 20, false, 1},
    };
    for (const Case& c : cases)
    {
        UI::LabelView label;
        label.Init(UIRect{0, 0, 100, 100});
        label.SetFont("FONT_1");
        label.SetMaxRows(c.maxRows);
        label.SetMaxLetters(c.maxLetters);
        label.SetNonLocalizedText(c.text.c_str());
        label.SetWordWrapping(c.wrapping);
        EXPECT_EQ(label.GetRows().size(), static_cast<int>(c.rowCount)) << c.rowCount;
        for (const lang::String& row : label.GetRows())
            EXPECT_LE(row.length(), c.maxLetters > 0 ? c.maxLetters : 10);
        EXPECT_NO_THROW(label.Draw(&context, label.GetFrame()));
    }
}

} // namespace

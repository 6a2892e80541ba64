/*
 * Checks two labels that mix fonts: one draws its text twice, an outline font beneath an inset
 * inner label, and the other switches font between asterisks. The fixture registers fonts of 10,
 * 12 and 14 pixels per character, so the width of a recorded glyph tells which font drew it. The
 * helpers empty the shared list of draws, draw the view and read back what was recorded, in
 * drawing order. Expected positions and scales follow from the character widths and the frame.
 */
#include "ui/widgets/OutlineLabelView.h"

#include "../UiResourceFixture.h"
#include "ui/widgets/HighlightLabelView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Containers::DataDictionary;

// The profile's "Fonts" settings give "FONT_3" the outline font "FONT_3_OUTLINES" with offsets (2, 3),
// and "FONT_P" an entry without offsets; "FONT_1" is not listed.
class OutlineLabelViewTest : public uitest::UiResourceFixture
{
protected:
    void SetUp() override
    {
        UiResourceFixture::SetUp();
        proxy->CreateBitmapFont(putFont("FONT_1").c_str(), true);
        // The main font and its outline differ in width, 12 against 14, so that the tests can tell
        // their glyphs apart.
        proxy->CreateBitmapFont(putFont("FONT_3", 12).c_str(), true);
        proxy->CreateBitmapFont(putFont("FONT_3_OUTLINES", 14).c_str(), true);
        DataDictionary settings;
        auto* const fonts = new DataDictionary();
        auto* const outlined = new DataDictionary();
        outlined->AddValueString("OutlineFont", "FONT_3_OUTLINES");
        outlined->AddValueInteger("OutlineOffsetX", 2);
        outlined->AddValueInteger("OutlineOffsetY", 3);
        fonts->AddValueDictionary("FONT_3", outlined);
        // This entry names an outline font but leaves both offset keys out. No font called
        // "FONT_P" is registered, as only the lookup of its entry is tested.
        auto* const partial = new DataDictionary();
        partial->AddValueString("OutlineFont", "FONT_3_OUTLINES");
        fonts->AddValueDictionary("FONT_P", partial);
        settings.AddValueDictionary("Fonts", fonts);
        // The settings have to be put in place under this name before LoadSettings asks for it,
        // and both come before a label looks up its font's entry.
        putSettings(false, "Fonts", settings);
        proxy->LoadSettings("Fonts", false);
    }

    // The widths of the glyphs drawn by the label alone, or with its subviews.
    std::vector<float> glyphWidths(UI::View& view, bool withSubviews)
    {
        std::vector<float> widths;
        for (const gametest::Draw& d : glyphs(view, withSubviews))
        {
            widths.push_back(d.w);
        }
        return widths;
    }

    std::vector<float> glyphXs(UI::View& view)
    {
        std::vector<float> xs;
        for (const gametest::Draw& d : glyphs(view, false))
        {
            xs.push_back(d.x);
        }
        return xs;
    }

    // Draws recorded earlier are dropped first, so the result holds this one pass only. It is
    // returned as a copy, which a later call does not change.
    std::vector<gametest::Draw> glyphs(UI::View& view, bool withSubviews)
    {
        context.draws.clear();
        if (withSubviews)
        {
            view.BaseDraw(&context, view.GetFrame());
        }
        else
        {
            // Draw gives the view's own glyphs, whereas BaseDraw above also reaches the subviews,
            // such as the inner label.
            view.Draw(&context, view.GetFrame());
        }
        return context.draws;
    }
};

TEST_F(OutlineLabelViewTest, TheInnerLabelIsInsetByTheOutlineOffsets)
{
    UI::OutlineLabelView label;
    label.Init(UIRect{0, 0, 200, 50});
    label.SetFont("FONT_3");
    const UI::LabelView& inner = label.GetInnerLabel();
    EXPECT_EQ(inner.GetParentView(), &label);
    EXPECT_EQ(label.GetFontName(), "FONT_3_OUTLINES");
    EXPECT_EQ(inner.GetFontName(), "FONT_3");
    const UIRect frame = inner.GetFrame();
    // The offsets are taken off on both sides: 200 - 2 x 2 = 196 and 50 - 2 x 3 = 44.
    EXPECT_EQ((std::vector<float>{frame.x, frame.y, frame.width, frame.height}),
              (std::vector<float>{2, 3, 196, 44}));

    // A height of -1 keeps the present one, so it stays 50, while the inner label follows the new
    // width: 300 - 2 x 2 = 296.
    label.SetSize({300, -1});
    EXPECT_EQ(label.GetSize().width, 300);
    EXPECT_EQ(label.GetSize().height, 50);
    EXPECT_EQ(inner.GetSize().width, 296);
    EXPECT_EQ(inner.GetSize().height, 44);

    // The inner position is relative to the outer label, so moving the outer one leaves it at the
    // offsets.
    label.SetPosition({40, 60});
    EXPECT_EQ(label.GetPosition().x, 40);
    EXPECT_EQ(inner.GetPosition().x, 2);
    EXPECT_EQ(inner.GetPosition().y, 3);

    label.SetAlpha(0.5f);
    EXPECT_EQ(label.GetAlpha(), 0.5f);
    EXPECT_EQ(inner.GetAlpha(), 0.5f);

    label.SetNonLocalizedText("ab");
    EXPECT_EQ(label.GetText(), "ab");
    EXPECT_EQ(inner.GetText(), "ab");
    // The outline first, the main text over it.
    EXPECT_EQ(glyphWidths(label, true), (std::vector<float>{14, 14, 12, 12}));
}

TEST_F(OutlineLabelViewTest, AFontWithoutAnEntryIsDrawnAloneAndMissingKeysCountAsZero)
{
    UI::OutlineLabelView unlisted;
    unlisted.Init(UIRect{0, 0, 200, 50});
    unlisted.SetFont("FONT_1");
    unlisted.SetNonLocalizedText("ab");
    EXPECT_EQ(unlisted.GetOutlineOffsetX(), 0);
    EXPECT_EQ(unlisted.GetInnerLabel().GetSize().width, 200);
    // Without an entry the outer label draws nothing itself; the inner one, at the full width
    // because the offsets are 0, draws the text once in "FONT_1".
    EXPECT_TRUE(glyphWidths(unlisted, false).empty());
    EXPECT_EQ(glyphWidths(unlisted, true), (std::vector<float>{10, 10}));

    UI::OutlineLabelView partial;
    partial.Init(UIRect{0, 0, 200, 50});
    partial.SetFont("FONT_P");
    EXPECT_EQ(partial.GetOutlineOffsetX(), 0);
    EXPECT_EQ(partial.GetOutlineOffsetY(), 0);
    EXPECT_EQ(partial.GetFontName(), "FONT_3_OUTLINES");
}

TEST_F(OutlineLabelViewTest, SettingsReachBothLabels)
{
    // The texts are loaded before Init, which already resolves the key "PLAY" to "Play".
    putTexts({"en_EN"}, {"PLAY"}, {{"Play"}});
    proxy->LoadLocalization();
    DataDictionary settings;
    settings.AddValueInteger("W", 200);
    settings.AddValueInteger("H", 50);
    settings.AddValueString("Font", "FONT_3");
    settings.AddValueString("TitleText", "PLAY");
    UI::OutlineLabelView label;
    label.Init(&settings);
    EXPECT_EQ(label.GetInnerLabel().GetText(), "Play");
    EXPECT_EQ(label.GetInnerLabel().GetLabelType(), UI::LabelView::TYPE_TITLE);
    // Init from settings insets the inner label just as SetFont does: 200 - 2 x 2.
    EXPECT_EQ(label.GetInnerLabel().GetSize().width, 196);
    EXPECT_EQ(label.GetInnerLabel().GetParentView(), &label);
}

// A word too wide for the button shrinks both texts, each to its own frame: neither runs past its edges.
TEST_F(OutlineLabelViewTest, AWordTooWideShrinksBothTextsIntoTheirFrames)
{
    UI::OutlineLabelView label;
    label.Init(UIRect{0, 0, 100, 50});
    label.SetFont("FONT_3");
    label.SetAnchor({game::Anchor::VCENTER, game::Anchor::HCENTER});
    label.SetNonLocalizedText("Datenschutz");
    EXPECT_EQ(label.GetRows().size(), 1);
    EXPECT_EQ(label.GetInnerLabel().GetRows().size(), 1);
    // Eleven letters take 11 x 14 = 154 pixels in the outline font and 11 x 12 = 132 in the main
    // one. The frames are 100 and 96 wide, so each label gets a scale of its own.
    EXPECT_FLOAT_EQ(label.GetTextScale(), 100.0f / 154);
    EXPECT_FLOAT_EQ(label.GetInnerLabel().GetTextScale(), 96.0f / 132);
    const std::vector<gametest::Draw> drawn = glyphs(label, true);
    ASSERT_EQ(drawn.size(), 22u);
    // The translation is added before scaling, so both edges are compared in screen pixels.
    const auto left = [](const gametest::Draw& d) { return (d.x + d.translationX) * d.scale; };
    const auto right = [](const gametest::Draw& d) { return (d.x + d.w + d.translationX) * d.scale; };
    EXPECT_FLOAT_EQ(left(drawn[0]), 0);
    EXPECT_FLOAT_EQ(right(drawn[10]), 100);
    // Draws 0 to 10 are the outline, 11 to 21 the main text, whose frame runs from 2 to 2 + 96 =
    // 98.
    EXPECT_FLOAT_EQ(left(drawn[11]), 2);
    EXPECT_FLOAT_EQ(right(drawn[21]), 98);
}

using HighlightLabelViewTest = OutlineLabelViewTest;

// Highlighted passages in "FONT_3_OUTLINES", 14 pixels a character, the rest in "FONT_1", 10.
TEST_F(HighlightLabelViewTest, PassagesAreMeasuredInTheirFontAndCentredAsOneLine)
{
    UI::HighlightLabelView label;
    label.Init(UIRect{0, 0, 300, 50});
    label.SetFont("FONT_1");
    label.SetHighlightFont("FONT_3_OUTLINES");
    label.SetAnchor({game::Anchor::TOP, game::Anchor::HCENTER});
    label.SetNonLocalizedText("Press *Play* now");
    // 'Press ' 60, 'Play' 56, ' now' 40: 156 centred in 300 starts at 72. No marker is drawn.
    const std::vector<float> xs = glyphXs(label);
    // Spaces are recorded as glyphs and the two asterisks are not: 6 + 4 + 4 = 14.
    ASSERT_EQ(xs.size(), 14u);
    EXPECT_EQ(xs[0], 72);
    EXPECT_EQ(xs[6], 132);
    // The last highlighted letter is three steps of 14 after 132; the next glyph, at 188, is
    // followed by steps of 10 again.
    EXPECT_EQ(xs[9], 174);
    EXPECT_EQ(xs[10], 188);
    EXPECT_EQ(xs[13], 218);
}

TEST_F(HighlightLabelViewTest, APassageGoesOnInItsFontAfterARowBreak)
{
    UI::HighlightLabelView label;
    label.Init(UIRect{0, 0, 70, 200});
    label.SetFont("FONT_1");
    label.SetHighlightFont("FONT_3_OUTLINES");
    label.SetNonLocalizedText("aa *bb cc* dd");
    // 'aa ' 30 and '*bb' 28 fit; with its highlighted space 72, 'cc*' 28 does not.
    ASSERT_EQ(label.GetRows().size(), 2);
    EXPECT_EQ(label.GetRows()[0], "aa *bb");
    // The space at the break belongs to neither row. The closing asterisk stays in the second row,
    // so "cc" is still highlighted there and " dd" is not: 28 + 30 = 58 pixels.
    EXPECT_EQ(label.GetRows()[1], "cc* dd");
    EXPECT_EQ(glyphWidths(label, false), (std::vector<float>{10, 10, 10, 14, 14, 14, 14, 10, 10, 10}));

    UI::HighlightLabelView plain;
    plain.Init(UIRect{0, 0, 70, 200});
    plain.SetFont("FONT_1");
    plain.SetNonLocalizedText("aa");
    EXPECT_EQ(plain.GetRows().size(), 1);
    // With no highlight font set, the label lays out a single empty row, even for a text without
    // asterisks.
    EXPECT_EQ(plain.GetRows()[0], "");
}

// As in the label view: a word that fits moves whole to a row of its own, with no empty row before it,
// and a row still too wide shrinks the whole text until it fits.
TEST_F(HighlightLabelViewTest, WordsAreNeverSplitButShrinkTheTextUntilTheWidestRowFits)
{
    struct Case
    {
        const char* text;
        float width;
        std::vector<std::string> rows;
        float scale;
    };
    // Seven plain letters fill the 70 pixels exactly and keep their size. Ten need 100, hence 0.7;
    // at that scale a row has room for 100 pixels, so "aa" still cannot join it. Seven highlighted
    // letters need 7 x 14 = 98, the asterisks adding nothing.
    const Case cases[] = {
        {"bbbbbbb", 70, {"bbbbbbb"}, 1.0f},
        {"aa bbbbbbb", 70, {"aa", "bbbbbbb"}, 1.0f},
        {"aa abcdefghij", 70, {"aa", "abcdefghij"}, 0.7f},
        {"*abcdefg*", 70, {"*abcdefg*"}, 70.0f / 98},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        UI::HighlightLabelView label;
        label.Init(UIRect{0, 0, c.width, 200});
        label.SetFont("FONT_1");
        label.SetHighlightFont("FONT_3_OUTLINES");
        label.SetNonLocalizedText(c.text);
        std::vector<std::string> rows;
        for (const lang::String& row : label.GetRows())
        {
            rows.push_back(row.c_str());
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_FLOAT_EQ(label.GetTextScale(), c.scale);
    }

    // The shrunk row is drawn within the frame.
    UI::HighlightLabelView label;
    label.Init(UIRect{0, 0, 70, 200});
    label.SetFont("FONT_1");
    label.SetHighlightFont("FONT_3_OUTLINES");
    // Anchored right, the row ends at 70, and as 100 x 0.7 is the whole width it also starts at 0.
    label.SetAnchor({game::Anchor::TOP, game::Anchor::RIGHT});
    label.SetNonLocalizedText("abcdefghij");
    const std::vector<gametest::Draw> drawn = glyphs(label, false);
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_FLOAT_EQ((drawn.front().x + drawn.front().translationX) * drawn.front().scale, 0);
    EXPECT_FLOAT_EQ((drawn.back().x + drawn.back().w + drawn.back().translationX) * drawn.back().scale, 70);
}

} // namespace

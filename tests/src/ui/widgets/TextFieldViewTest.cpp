/*
 * Types into a text field through the platform's input function and checks the text it keeps, the
 * default text it falls back to and the place of its cursor. A touch must come before typing, as
 * it starts the input; a line feed or hiding the field is followed by an Update before the result
 * is read.
 */
#include "ui/widgets/TextFieldView.h"

#include "../UiRecorders.h"
#include "../UiResourceFixture.h"
#include "pf/TextInputImpl.h"
#include "shell/GameParams.h"
#include "ui/scenes/Event.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A field 200 x 40 in the font "FIELD" (10 pixels a character, leading 20) whose label's text "NAME"
// translates to "Your name"; "LEVEL" is another text ID.
class TextFieldViewTest : public uitest::UiResourceFixture
{
protected:
    void SetUp() override
    {
        UiResourceFixture::SetUp();
        // The font and the texts have to exist before the field's Init, whose label names both of
        // them.
        proxy->CreateBitmapFont(putFont("FIELD").c_str(), true);
        putTexts({"en_EN"}, {"NAME", "LEVEL"}, {{"Your name", "Level"}});
        proxy->LoadLocalization();
        const auto keys =
            uitest::settings("<key>W</key><integer>200</integer><key>H</key><integer>40</integer>"
                             "<key>InvalidChars</key><string>x*</string>"
                             "<key>Label</key><dict><key>Font</key><string>FIELD</string>"
                             "<key>Text</key><string>NAME</string></dict>");
        field.Init(keys.get());
        field.SetMaxCharacters(12);
        field.Show(false);
    }

    void TearDown() override
    {
        // The keyboard is reached through a static function and outlives the field, so it is
        // closed here rather than left open for the next test.
        pf::TextInput::hideVirtualKeyboard();
        UiResourceFixture::TearDown();
    }

    void touch() { field.TouchesStarted(UI::Event()); }

    static void type(const std::string& text)
    {
        for (const char c : text)
        {
            // The cast keeps a byte above 127 from arriving as a negative number where char is
            // signed.
            pf::textInputImpl(static_cast<unsigned char>(c));
        }
    }

    UI::TextFieldView field;
};

TEST_F(TextFieldViewTest, TypingStopsBelowTheMaximum)
{
    EXPECT_STREQ("Your name", field.GetText().c_str());
    touch();
    EXPECT_STREQ("", field.GetText().c_str()) << "the default text goes at the touch";
    // Fifteen letters are typed against a maximum of 12, and 11 stay: the text has to remain
    // shorter than the maximum.
    type("abcdefghijklmno");
    EXPECT_STREQ("abcdefghijk", field.GetText().c_str());
    field.Update(0.6f);
    EXPECT_TRUE(field.IsInputActive());
    EXPECT_TRUE(field.GetCursor().IsVisible()) << "eleven bytes are still below the maximum";
}

TEST_F(TextFieldViewTest, RefusedCharactersAreLeftOut)
{
    touch();
    type("ax*b#c");
    EXPECT_STREQ("abc", field.GetText().c_str()) << "x and * are invalid, the font has no #";
    EXPECT_FALSE(field.InvalidChar('a'));
    EXPECT_TRUE(field.InvalidChar('*'));
}

TEST_F(TextFieldViewTest, ATypedTextIDShowsAsTyped)
{
    touch();
    // LEVEL is a known text ID, which a label would translate to "Level"; typed text must not be
    // looked up.
    type("LEVEL");
    EXPECT_STREQ("LEVEL", field.GetText().c_str());
    EXPECT_STREQ("", field.GetLabel().GetTextID().c_str());
}

TEST_F(TextFieldViewTest, UserTextStaysAndBlanksFallBackToTheDefault)
{
    touch();
    type("ab");
    pf::textInputImpl('\n');
    field.Update(0);
    EXPECT_FALSE(field.IsInputActive());
    EXPECT_STREQ("ab", field.GetText().c_str());
    touch();
    EXPECT_STREQ("ab", field.GetText().c_str()) << "user text is kept at the touch";
    // Two backspaces remove "ab", so the two spaces are the whole text when the field is hidden.
    pf::textInputImpl('\b');
    pf::textInputImpl('\b');
    type("  ");
    field.Hide(false);
    field.Update(0);
    EXPECT_STREQ("Your name", field.GetText().c_str());
}

TEST_F(TextFieldViewTest, TheCursorBlinksAfterTheTextWithinTheLabel)
{
    const auto savedWidth = zq::GameParams::NativeScreenWidth;
    // The global width is changed for the SetSize call alone and put back before the first check,
    // so later tests do not see it.
    zq::GameParams::NativeScreenWidth = 1000;
    field.SetSize({200, 40});
    zq::GameParams::NativeScreenWidth = savedWidth;
    EXPECT_FLOAT_EQ(182, field.GetLabel().GetSize().width);
    touch();
    type("abc");
    field.Update(0.2f);
    EXPECT_FALSE(field.GetCursor().IsVisible());
    field.Update(0.4f);
    EXPECT_TRUE(field.GetCursor().IsVisible());
    EXPECT_FLOAT_EQ(35, field.GetCursor().GetPosition().x) << "three letters and half a space";
    EXPECT_EQ(0xffaa783au, field.GetCursor().GetBackgroundColor());
    // The old maximum would end the text at 11 letters, or 110 px. Raised to 40, it lets 23
    // letters in, whose 230 px exceed the label's 182.
    field.SetMaxCharacters(40);
    type("defghijklmnopqrstuvw");
    field.Update(0);
    EXPECT_FLOAT_EQ(182, field.GetCursor().GetPosition().x) << "a long text puts it at the label's edge";
}

} // namespace

/*
 * Checks a row of page indicators with a number over the active one. The fixture builds the
 * control from settings that name an "On" and an "Off" image and a font for the number. The tests
 * then change the page count and the active page and read back the images and the label, calling
 * Update before they check the label's position or text.
 */
#include "ui/widgets/PageControl.h"

#include "../UiRecorders.h"
#include "../UiResourceFixture.h"
#include "shell/GameParams.h"

#include <gtest/gtest.h>

namespace
{

// A page control 400 x 50 over 20 x 10 indicators "Off" and "On" and a font for the number.
class PageControlTest : public uitest::UiResourceFixture
{
protected:
    void SetUp() override
    {
        UiResourceFixture::SetUp();
        proxy->CreateSpriteSheet(putSheet(true, "DOTS", 64, 16,
                                          {gametest::spriteRecord("Off", 0, 0, 20, 10, 0, 0),
                                           gametest::spriteRecord("On", 32, 0, 20, 10, 0, 0)})
                                     .c_str(),
                                 true);
        proxy->CreateBitmapFont(putFont("NUMBERS").c_str(), true);
        // The sheet and the font are created before Init, which gets their names here. The label's
        // width of 30 decides where the number is placed.
        const auto keys =
            uitest::settings("<key>W</key><integer>400</integer><key>H</key><integer>50</integer>"
                             "<key>ImageActive</key><string>On</string>"
                             "<key>ImageInactive</key><string>Off</string>"
                             "<key>Label</key><dict><key>Font</key><string>NUMBERS</string>"
                             "<key>W</key><integer>30</integer><key>H</key><integer>20</integer></dict>");
        control.SetViewName("Dots");
        control.Init(keys.get());
    }

    UI::PageControl control;
};

TEST_F(PageControlTest, TheRowIsCentredWithItsSpacing)
{
    // 1 % of a 1000-pixel screen.
    const auto savedWidth = zq::GameParams::NativeScreenWidth;
    // The screen width is shared by the whole program, so it is changed only around the call that
    // turns the percentage into pixels, then put back.
    zq::GameParams::NativeScreenWidth = 1000;
    control.SetContentPadding(1.0f);
    zq::GameParams::NativeScreenWidth = savedWidth;
    control.SetPageCount(3);
    // Three indicators of 20 with two gaps of 10 take 80 pixels: (400 - 80) / 2 = 160, then steps
    // of 30.
    const float expected[] = {160, 190, 220};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(expected[i], control.GetPageImage(i).GetPosition().x) << i;
        EXPECT_TRUE(control.GetPageImage(i).IsVisible());
    }
    EXPECT_FALSE(control.GetPageImage(3).IsVisible());
    EXPECT_STREQ("On", control.GetPageImage(0).GetImageName().c_str());
    EXPECT_STREQ("Off", control.GetPageImage(1).GetImageName().c_str());
    EXPECT_STREQ("LabelDots", control.GetLabel().GetViewName().c_str());

    // The result tells whether the page changed; page 0 is active already.
    EXPECT_FALSE(control.SetActivePage(0));
    EXPECT_TRUE(control.SetActivePage(2));
    EXPECT_STREQ("Off", control.GetPageImage(0).GetImageName().c_str());
    EXPECT_STREQ("On", control.GetPageImage(2).GetImageName().c_str());
    control.Update(0);
    // The indicator's middle is 220 + 10, and half the label's width is 15, which gives 215.
    EXPECT_FLOAT_EQ(220 - 5, control.GetLabel().GetPosition().x) << "the number centred over the active page";
}

TEST_F(PageControlTest, NumberingStartsAtTheFirstNumberedPage)
{
    control.SetPageCount(5);
    control.SetStartPageForNumbering(1);
    // Page 0 is active and lies before the first numbered page, so no number shows.
    EXPECT_FALSE(control.GetLabel().IsVisible());
    control.SetActivePage(3);
    control.Update(0);
    EXPECT_TRUE(control.GetLabel().IsVisible());
    EXPECT_STREQ("3", control.GetLabel().GetText().c_str());
    // Hiding the number takes effect at once, without another Update.
    control.SetPageNumberVisible(false);
    EXPECT_FALSE(control.GetLabel().IsVisible());
}

TEST_F(PageControlTest, CountsAndIndicesOutsideTheRangeAreKeptIn)
{
    control.SetPageCount(45);
    // The count is capped at 30, so 29 is the last valid index.
    EXPECT_EQ(30, control.GetPageCount());
    EXPECT_TRUE(control.GetPageImage(29).IsVisible());
    // These indices lie just past either end and must be passed over without touching an image.
    control.SetNewContentIndicator(30, true);
    control.SetNewContentIndicator(-1, true);
    control.SetActivePage(40);
    control.Update(0);
    EXPECT_EQ(0, control.GetActivePage()) << "an active page beyond the count goes back to 0";
    control.SetPageCount(0);
    // With no pages even the first indicator is hidden.
    EXPECT_FALSE(control.GetPageImage(0).IsVisible());
}

} // namespace

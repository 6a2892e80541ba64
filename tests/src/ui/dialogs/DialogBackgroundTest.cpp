/*
 * Checks the layout arithmetic of the panel background and the timing of the spinner, without
 * reading pixels. The expected numbers follow from the fixture's sprites: a 40-pixel top, a
 * 50-pixel bottom and a middle that takes the rest. The wide flag and an explicit size are set
 * before Init, which picks the keys and stretches the middle.
 */
#include "ui/dialogs/DialogBackground.h"

#include "../UiRecorders.h"
#include "DialogFixture.h"
#include "ui/dialogs/ActivityIndicator.h"

#include <gtest/gtest.h>

namespace
{

using DialogBackgroundTest = uitest::DialogFixture;

TEST_F(DialogBackgroundTest, TheMiddleStretchesBetweenTheEnds)
{
    for (const bool wide : {false, true})
    {
        UI::DialogBackground background;
        background.SetWide(wide);
        background.Init(uitest::settings(panel(wide)).get());
        const float width = wide ? 200.0f : 100.0f;
        EXPECT_FLOAT_EQ(width, background.GetSize().width) << wide;
        EXPECT_FLOAT_EQ(300, background.GetSize().height) << wide;
        // 300 - 40 - 50 = 210, where the middle's own art is only 10 high.
        EXPECT_FLOAT_EQ(210, background.GetMiddle().GetSize().height) << wide;
        EXPECT_FLOAT_EQ(width, background.GetMiddle().GetSize().width) << wide;
        EXPECT_STREQ(wide ? "ImageTopWide" : "ImageTop", background.GetTop().GetViewName().c_str());
        EXPECT_EQ(&background.GetTop(), background.GetSubviews()[2]) << "the top is drawn last";
    }
}

TEST_F(DialogBackgroundTest, TheMiddleTakesWholePixelsAndNoLessThanNone)
{
    // These entries have no H, so the height comes from SetSize. Less the 90 of the two ends it
    // leaves 210.6, rounded to 211; 210.4, rounded to 210; and -30, which is held at 0.
    const struct
    {
        float height;
        float middle;
    } cases[] = {{300.6f, 211.0f}, {300.4f, 210.0f}, {60.0f, 0.0f}};
    for (const auto& c : cases)
    {
        UI::DialogBackground background;
        background.SetSize({0.0f, c.height});
        background.Init(uitest::settings(image("ImageTop", "Top") + image("ImageMiddle", "Mid") +
                                         image("ImageBottom", "Bottom"))
                            .get());
        EXPECT_FLOAT_EQ(c.middle, background.GetMiddle().GetSize().height) << c.height;
    }
}

TEST_F(DialogBackgroundTest, AMissingPartStaysEmpty)
{
    UI::DialogBackground background;
    background.SetWide(true);
    background.Init(uitest::settings(panel(false)).get());
    EXPECT_STREQ("", background.GetTop().GetImageName().c_str()) << "a wide panel reads the wide keys only";
    EXPECT_EQ(3, background.GetSubviews().size());
    background.Hide();
    EXPECT_FALSE(background.IsVisible());
    background.Show();
    EXPECT_TRUE(background.IsVisible());
}

TEST_F(DialogBackgroundTest, TheSpinnerTurnsHalfATurnASecondAboutItsCentre)
{
    UI::ActivityIndicator indicator;
    indicator.Init(uitest::settings(image("ImageIndicator", "Spin")).get());
    EXPECT_FLOAT_EQ(20, indicator.GetSize().width);
    EXPECT_FLOAT_EQ(10, indicator.GetImage().GetPivot().x);
    indicator.Update(1.0f);
    EXPECT_FLOAT_EQ(0, indicator.GetImage().GetAngle()) << "still until started";
    indicator.StartAnimation();
    indicator.Update(0.5f);
    EXPECT_FLOAT_EQ(3.1415927f / 2, indicator.GetImage().GetAngle());
    // 18000 frames are 300 seconds at pi radians a second. A frame adds about 0.052, so the bound
    // of one turn plus 0.1 holds only if the angle is wrapped as it grows. Many small float steps
    // add up to a rounding error, hence the wider tolerance after the loop.
    for (int i = 0; i < 5 * 60 * 60; ++i)
    {
        indicator.Update(1.0f / 60);
        ASSERT_LE(indicator.GetImage().GetAngle(), 2 * 3.1415927f + 0.1f) << i;
    }
    EXPECT_NEAR(3.1415927f / 2, indicator.GetImage().GetAngle(), 1e-2f) << "five minutes are 150 whole turns";
    indicator.StopAnimation();
    indicator.Update(1.0f);
    EXPECT_NEAR(3.1415927f / 2, indicator.GetImage().GetAngle(), 1e-2f)
        << "a stopped picture keeps its angle";
    // Resuming from the kept angle would give three quarters of pi here.
    indicator.StartAnimation();
    indicator.Update(0.25f);
    EXPECT_FLOAT_EQ(3.1415927f / 4, indicator.GetImage().GetAngle()) << "restarted from 0";
}

} // namespace

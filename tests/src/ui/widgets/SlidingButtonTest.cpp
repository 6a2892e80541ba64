/*
 * Checks a button that slides a menu of three items out above itself: the menu's geometry, the
 * moment it counts as open, and which view a touch then hits. A press goes straight to the inner
 * button, and step() lets time pass until the slide has ended; ShowMenu and HideMenu with false
 * skip the slide.
 */
#include "ui/widgets/SlidingButton.h"

#include "ButtonFixture.h"
#include "lang/Math.h"

#include <gtest/gtest.h>

namespace
{

// A 60 x 40 sliding button at (100, 250) opening upwards, with three 60 x 40 items.
class SlidingButtonTest : public uitest::ButtonFixture
{
protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        slider.Init(UIRect{100, 250, 60, 40});
        slider.SetMenuDirection(UI::SLIDE_UP);
        slider.SetDelegate(&delegate);
        for (UI::Button& item : items)
        {
            // The items start with the same frame; their places in the menu come from the slider.
            item.Init(UIRect{0, 0, 60, 40});
            slider.AddMenuButton(item);
        }
        scene.GetView()->AddSubview(slider);
        slider.Update(0);
    }

    void press()
    {
        slider.GetButton().TouchesStarted(uitest::touch(1, 130, 270));
        slider.GetButton().TouchesFinishedInside(uitest::touch(1, 130, 270));
    }

    UI::SlidingButton slider;
    UI::Button items[3];
};

TEST_F(SlidingButtonTest, TheOpenMenuReachesThreeHeightsUpWithItemZeroTopmost)
{
    press();
    step(slider, 0.2f);
    EXPECT_EQ(1u, delegate.calls.size()) << "the press, passed on";
    EXPECT_FALSE(slider.IsOpen()) << "open only once the slide has ended";
    EXPECT_FALSE(slider.GetMenu().IsInteractable());
    step(slider, 0.35f);
    ASSERT_TRUE(slider.IsOpen());
    EXPECT_TRUE(slider.GetMenu().IsInteractable());
    const UIRect menu = slider.GetMenu().GetFrame();
    // Three items of 40 px put the menu's top at -120 from the button. With a height of 140 it
    // ends at 20, half way down the button.
    EXPECT_FLOAT_EQ(-120, menu.y);
    EXPECT_FLOAT_EQ(140, menu.height);
    EXPECT_FLOAT_EQ(0, items[0].GetPosition().y) << "item 0 at the top of the menu";
    EXPECT_FLOAT_EQ(40, items[1].GetPosition().y);
    EXPECT_FLOAT_EQ(80, items[2].GetPosition().y);
    EXPECT_NEAR(lang::Math::PI, slider.GetButton().GetAngle(), 1e-4f);

    slider.HideMenu(false);
    EXPECT_FALSE(slider.IsOpen());
    EXPECT_FALSE(slider.GetMenu().IsVisible());
    EXPECT_FLOAT_EQ(0, slider.GetButton().GetAngle());
}

TEST_F(SlidingButtonTest, ASecondPressDuringTheSlideOnlyReachesTheDelegate)
{
    press();
    step(slider, 0.2f);
    ASSERT_EQ(1u, delegate.calls.size());
    // Comes 0.2 s into the slide. The checks at 0.4 s and 0.55 s find the menu still closed and
    // then open, so this press neither reverses the slide nor stops it.
    press();
    step(slider, 0.2f);
    EXPECT_EQ(2u, delegate.calls.size());
    EXPECT_FALSE(slider.IsOpen());
    step(slider, 0.15f);
    EXPECT_TRUE(slider.IsOpen()) << "the menu finished its slide out";
    slider.HideMenu(true);
    step(slider, 0.35f);
    EXPECT_FALSE(slider.IsOpen());
    slider.HideMenu(true);
    step(slider, 0.35f);
    EXPECT_FALSE(slider.IsOpen()) << "hiding a closed menu does nothing";
}

TEST_F(SlidingButtonTest, AnOpenItemOutsideTheFrameTakesItsTouch)
{
    EXPECT_NE(&items[0], UI::View::HitTest(*scene.GetView(), {130, 150}));
    slider.ShowMenu(false);
    // Item 0 spans 130..170 on the screen, above the button's own 250..290.
    EXPECT_EQ(&items[0], UI::View::HitTest(*scene.GetView(), {130, 150}));
    // Item 2 lies 80 px below the menu's top at 130, so it spans 210 to 250.
    EXPECT_EQ(&items[2], UI::View::HitTest(*scene.GetView(), {130, 230}));
    EXPECT_EQ(&slider.GetButton(), UI::View::HitTest(*scene.GetView(), {130, 270}));
}

} // namespace

/*
 * Checks how a single button takes, loses and releases a touch, how its press animation scales it,
 * and how a group of buttons fades out against one opposite button. Each test feeds touches or
 * frame times straight into the utility functions and reads the results back from the button or
 * group fields. No clock runs here: time passes only through the seconds handed to Update, so each
 * expected scale, alpha and state depends on the sum of the earlier steps.
 */
#include "play/input/ButtonUtils.h"

#include "play/input/GameButtonsUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

// 21 pixels wide, so its half width is 10; 10 high, centred at (100, 100) with its offset.
Button TestButton()
{
    Button button(true, -1, Vec2{95.0f, 100.0f}, 21, 10, -1, 1.0f);
    button.offset = {5.0f, 0.0f};
    return button;
}

struct BeganCase
{
    const char* name;
    float alpha;
    bool usable;
    Vec2 point;
    bool taken;
};

class ButtonBegan : public testing::TestWithParam<BeganCase>
{
};

TEST_P(ButtonBegan, TakesATouchOnlyInsideItsGrownRectangleAboveHalfAlpha)
{
    const BeganCase& c = GetParam();
    Button button = TestButton();
    button.alpha = c.alpha;
    button.active = c.usable ? 1 : 0;
    EXPECT_EQ(ButtonUtils::HandleTouchBegan(button, c.point), c.taken);
    EXPECT_EQ(button.pressed, c.taken ? 1 : 0);
}

// The half sizes 10 and 5 grow by 1.1 to 11 and 5.5, so the rectangle ends at x = 111 and y =
// 105.5. Both edges count as outside, and an alpha of exactly 0.5 counts as too faint.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonBegan,
    testing::Values(BeganCase{"Centre", 1.0f, true, {100.0f, 100.0f}, true},
                    BeganCase{"InsideTheGrownRectangle", 1.0f, true, {110.9f, 105.4f}, true},
                    BeganCase{"OnTheGrownRightEdge", 1.0f, true, {111.0f, 100.0f}, false},
                    BeganCase{"OnTheGrownTopEdge", 1.0f, true, {100.0f, 105.5f}, false},
                    BeganCase{"HalfAlpha", 0.5f, true, {100.0f, 100.0f}, false},
                    BeganCase{"JustAboveHalfAlpha", 0.51f, true, {100.0f, 100.0f}, true},
                    BeganCase{"Inactive", 1.0f, false, {100.0f, 100.0f}, false}),
    [](const testing::TestParamInfo<BeganCase>& info) { return info.param.name; });

TEST(ButtonUtils, PressedButtonTakesNoSecondTouch)
{
    Button button = TestButton();
    ASSERT_TRUE(ButtonUtils::HandleTouchBegan(button, {100.0f, 100.0f}));
    EXPECT_FALSE(ButtonUtils::HandleTouchBegan(button, {100.0f, 100.0f}));
    EXPECT_EQ(button.pressed, 1);
}

TEST(ButtonUtils, FingerThatLeavesAndComesBackStillPresses)
{
    Button button = TestButton();
    const Vec2 start = {100.0f, 100.0f};
    ASSERT_TRUE(ButtonUtils::HandleTouchBegan(button, start));
    // Beyond 1.7 times its half width of 10.
    ButtonUtils::HandleTouchMoved(button, {118.0f, 100.0f}, start);
    // 18 pixels out exceeds the limit of 17, so the press is dropped and lifting there reports no
    // click.
    EXPECT_EQ(button.pressed, 0);
    EXPECT_FALSE(ButtonUtils::HandleTouchEnded(button, {118.0f, 100.0f}, start));

    // 16 pixels out is within 17 again, so the press comes back without a new began event.
    ButtonUtils::HandleTouchMoved(button, {116.0f, 100.0f}, start);
    EXPECT_EQ(button.pressed, 1);
    EXPECT_TRUE(ButtonUtils::HandleTouchEnded(button, {116.0f, 100.0f}, start));
    EXPECT_EQ(button.pressed, 0);
}

TEST(ButtonUtils, PressAnimationGrowsWhilePressedAndShrinksBack)
{
    Button buttons[2] = {TestButton(), TestButton()};
    buttons[0].animated = 1;
    ButtonUtils::HandleTouchBegan(buttons[0], {100.0f, 100.0f});
    ButtonUtils::HandleTouchBegan(buttons[1], {100.0f, 100.0f});

    // Half of the 0.1 second growth takes the scale from 0.714 to 0.857; the next 0.06 overshoots
    // the end and is held at 1. The second button is not animated and keeps its scale though
    // pressed.
    ButtonUtils::Update(0.05f, buttons, 2);
    EXPECT_FLOAT_EQ(buttons[0].scale, 0.7142857f + 0.5f * (1.0f - 0.7142857f));
    ButtonUtils::Update(0.06f, buttons, 2);
    EXPECT_FLOAT_EQ(buttons[0].scale, 1.0f);
    EXPECT_FLOAT_EQ(buttons[1].scale, 1.0f);

    ButtonUtils::HandleTouchEnded(buttons[0], {100.0f, 100.0f}, {100.0f, 100.0f});
    ButtonUtils::Update(0.06f, buttons, 2);
    EXPECT_FLOAT_EQ(buttons[0].scale, 0.7142857f);
}

TEST(GameButtonsUtils, HidingWaitsThenFadesTheGroupAndTheOppositeButton)
{
    Button buttons[Button::ControllerButtonCount];
    GameButtons group;
    GameButtonsUtils::SetUp(buttons, group, GameResources(), false);
    EXPECT_EQ(group.fading[0], &buttons[5]);
    EXPECT_EQ(group.fading[7], &buttons[10]);
    EXPECT_EQ(group.opposite, &buttons[9]);
    group.fade.Start(1.0f, 1.0f, 0.0f);
    // Button 1 is outside the group; a known alpha lets the last check on it show that the fade
    // leaves it alone.
    buttons[1].alpha = 1.0f;

    GameButtonsUtils::Update(0.05f, group, true);
    EXPECT_EQ(group.state, GameButtonsUtils::WaitingToHide);
    GameButtonsUtils::Update(0.05f, group, true);
    EXPECT_EQ(group.state, GameButtonsUtils::WaitingToHide);
    // Two steps of 0.05 do not end the wait, but 0.16 in total does.
    GameButtonsUtils::Update(0.06f, group, true);
    EXPECT_EQ(group.state, GameButtonsUtils::FadingOut);

    // Half of a 0.3 second fade: the group falls to 0.5 while the opposite button rises to 0.5.
    // The extra 0.01 further down carries the time past the end, so rounding cannot hold the state
    // at FadingOut.
    GameButtonsUtils::Update(0.15f, group, true);
    EXPECT_FLOAT_EQ(buttons[3].alpha, 0.5f);
    EXPECT_FLOAT_EQ(buttons[9].alpha, 0.5f);
    GameButtonsUtils::Update(0.15f, group, true);
    GameButtonsUtils::Update(0.01f, group, true);
    EXPECT_EQ(group.state, GameButtonsUtils::Hidden);
    EXPECT_FLOAT_EQ(buttons[0].alpha, 0.0f);
    EXPECT_FLOAT_EQ(buttons[9].alpha, 1.0f);
    // Not one of the group.
    EXPECT_FLOAT_EQ(buttons[1].alpha, 1.0f);

    // A step of zero seconds is enough to turn round, since the request changes the state and not
    // the time.
    GameButtonsUtils::Update(0.0f, group, false);
    EXPECT_EQ(group.state, GameButtonsUtils::FadingIn);
    // Asking to hide again during the fade in goes straight to fading out, without a second wait.
    GameButtonsUtils::Update(0.1f, group, true);
    EXPECT_EQ(group.state, GameButtonsUtils::FadingOut);
}

} // namespace
} // namespace zq

/*
 * Checks the animations around the play screen: where the toolbox button rests on and off the
 * screen, how it retracts, how the marker of a fixed item fades, and how the value animator and
 * the camera shake run. The button's places are computed from static screen parameters and sprite
 * sizes, so these are set before a place is asked for. The animations keep their progress in a
 * state object, and each Update call advances it by the time given, so the tests depend on the
 * exact sequence of steps.
 */
#include "play/transitions/GameScreenTransitionsUtils.h"

#include "play/transitions/CameraShakeUtils.h"
#include "play/transitions/ToolboxPositions.h"
#include "shell/GameParams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq
{
namespace
{

class Transitions : public testing::Test
{
protected:
    Transitions()
    {
        deriveScreenParameters(1024, 768, 0);
        ToolboxSpriteSizes::ButtonWidth = 100.0f;
        ToolboxSpriteSizes::ButtonHeight = 60.0f;
    }

    GameScreenTransitions t;
    Toolbox toolbox;
};

TEST_F(Transitions, ToolboxStandsAtTheRightEdgeOfTheScreen)
{
    // The margin of 70 is half the button, 50, plus a fifth of its width, 20. Off the screen the
    // centre is 70 past the edge, so the button's left side is 20 beyond it.
    EXPECT_FLOAT_EQ(toolboxOnscreenX(), 1024.0f - 70.0f);
    EXPECT_FLOAT_EQ(toolboxOffscreenX(), 1024.0f + 70.0f);
    EXPECT_FLOAT_EQ(toolboxY(), 30.0f + 2.0f + 0.04f * (130.0f - 39.0f));
}

// The button's picture comes at the screen's scale; at twice the size the button stands at twice the
// place, and on a letter-boxed screen it is shown inside the frame and put away beyond the screen.
TEST_F(Transitions, ToolboxScalesWithTheScreenAndGoesAwayBeyondTheLetterBoxFrame)
{
    // Read before the screen changes, since toolboxY takes no arguments and follows the current
    // parameters.
    const float y = toolboxY();
    deriveScreenParameters(2048, 1536, 0);
    ToolboxSpriteSizes::ButtonWidth = 200.0f;
    ToolboxSpriteSizes::ButtonHeight = 120.0f;
    EXPECT_FLOAT_EQ(toolboxOnscreenX(), 2.0f * (1024.0f - 70.0f));
    EXPECT_FLOAT_EQ(toolboxY(), 2.0f * y);

    const struct
    {
        int width;
        int height;
    } letterBoxed[] = {{800, 480}, {1136, 640}, {1280, 720}, {1920, 1080}};
    for (const auto& screen : letterBoxed)
    {
        const int width = screen.width;
        deriveScreenParameters(width, screen.height, 0);
        ASSERT_TRUE(GameParams::LetterBox) << width;
        // The frame width is multiplied by the pixel scale to compare it with the screen's width
        // in pixels. The button is still 200 wide from above, so its gap to the frame is 40.
        const float frame = GameParams::LetterBoxFrameWidth * GameParams::PixelScale;
        EXPECT_FLOAT_EQ(toolboxOnscreenX() + 0.5f * ToolboxSpriteSizes::ButtonWidth,
                        static_cast<float>(width) - frame - 0.2f * ToolboxSpriteSizes::ButtonWidth)
            << width;
        EXPECT_GT(toolboxOffscreenX() - 0.5f * ToolboxSpriteSizes::ButtonWidth, static_cast<float>(width))
            << width << ": nothing of the button is left in the frame";
    }
}

TEST_F(Transitions, RetractionClosesTheTrayBeforeTheButtonMoves)
{
    // The button is put at its resting place first, since the test expects it to hold that place
    // while the tray closes.
    toolbox.positionX = toolboxOnscreenX();
    toolbox.setEjectLength(400.0f);
    GameScreenTransitionsUtils::RetractToolbox(t, toolbox);
    EXPECT_EQ(toolbox.openState, 0);

    // Three steps of 0.1 bring the tray from 400 to 0. The fourth makes it idle and starts the
    // button, which has arrived after the sixth.
    for (int frame = 1; frame <= 3; ++frame)
    {
        GameScreenTransitionsUtils::Update(0.1f, t, TouchMode::Idle);
        EXPECT_FLOAT_EQ(t.toolboxX.current, toolboxOnscreenX()) << frame;
    }
    EXPECT_FLOAT_EQ(t.toolboxEject.current, 0.0f);
    // The tray turns idle in the next step, and the button starts in that same step.
    GameScreenTransitionsUtils::Update(0.1f, t, TouchMode::Idle);
    EXPECT_EQ(t.toolboxEject.running, 0);
    EXPECT_GT(t.toolboxX.current, toolboxOnscreenX());
    GameScreenTransitionsUtils::Update(0.1f, t, TouchMode::Idle);
    GameScreenTransitionsUtils::Update(0.1f, t, TouchMode::Idle);
    EXPECT_FLOAT_EQ(t.toolboxX.current, toolboxOffscreenX());
}

TEST_F(Transitions, FixedItemMarkerStaysWhileHeldAndFadesAfterwards)
{
    t.fixedItemMarker.Start(0.0f, 1.0f, 0.1f);
    t.markerItem = 42;
    // The marker reaches 1 within the first 0.1 and then has to stay there, however long the item
    // is held.
    GameScreenTransitionsUtils::Update(0.1f, t, TouchMode::HoldingFixedItem);
    GameScreenTransitionsUtils::Update(0.1f, t, TouchMode::HoldingFixedItem);
    GameScreenTransitionsUtils::Update(0.5f, t, TouchMode::HoldingFixedItem);
    EXPECT_FLOAT_EQ(t.fixedItemMarker.current, 1.0f);
    EXPECT_EQ(t.markerItem, 42u);

    // Let go: it fades over a second and forgets its item at the end.
    GameScreenTransitionsUtils::Update(0.1f, t, TouchMode::Idle);
    EXPECT_EQ(t.fixedItemMarker.running, 1);
    GameScreenTransitionsUtils::Update(0.5f, t, TouchMode::Idle);
    EXPECT_FLOAT_EQ(t.fixedItemMarker.current, 0.5f);
    EXPECT_EQ(t.markerItem, 42u);
    GameScreenTransitionsUtils::Update(0.5f, t, TouchMode::Idle);
    // One step more than the fade needs, because an animation becomes idle in the step after it
    // reaches its end, as the tray does above.
    GameScreenTransitionsUtils::Update(0.1f, t, TouchMode::Idle);
    EXPECT_FLOAT_EQ(t.fixedItemMarker.current, 0.0f);
    EXPECT_EQ(t.markerItem, 0u);
}

TEST(ValueAnimator, SkipsAtMostOneSegmentPerCall)
{
    // Each segment holds a duration, a start value and an end value.
    const GameScreenTransitionsUtils::ValueAnim::Segment segments[] = {{0.2f, 0.0f, 1.0f},
                                                                       {0.8f, 1.0f, 0.0f}};
    GameScreenTransitionsUtils::ValueAnim anim = {segments, 0, 0.0f, 2};
    // 0.1 of the first segment's 0.2 is half way from 0 to 1.
    EXPECT_NEAR(GameScreenTransitionsUtils::ValueAnimator(0.1f, anim), 0.5f, 1e-6f);
    // Far past the first segment: the second starts at its beginning.
    EXPECT_FLOAT_EQ(GameScreenTransitionsUtils::ValueAnimator(5.0f, anim), 1.0f);
    // The surplus of the 5.0 is dropped and not carried into the second segment, so 0.4 of its 0.8
    // gives 0.5 next.
    EXPECT_EQ(anim.index, 1);
    EXPECT_NEAR(GameScreenTransitionsUtils::ValueAnimator(0.4f, anim), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(GameScreenTransitionsUtils::ValueAnimator(5.0f, anim), 0.0f);
    // An index equal to the segment count means the animation is over; later calls keep returning
    // the last end value.
    EXPECT_EQ(anim.index, 2);
    EXPECT_FLOAT_EQ(GameScreenTransitionsUtils::ValueAnimator(0.1f, anim), 0.0f);
}

TEST(CameraShake, HalvesItsOffsetAndAddsAJoltWithinTheAmplitude)
{
    CameraShakeState shake = {};
    Random random;
    CameraShakeUtils::Start(shake, 0.1f, 4.0f);
    CameraShakeUtils::Update(0.05f, shake, random);
    // The jolt is random, so only its bound and its being a whole number are checked.
    EXPECT_LE(std::fabs(shake.offset.x), 4.0f);
    EXPECT_EQ(shake.offset.x, std::floor(shake.offset.x));
    // 0.05 + 0.06 = 0.11 exceeds the 0.1 given to Start, and after one more update the offset must
    // be back at zero.
    CameraShakeUtils::Update(0.06f, shake, random);
    CameraShakeUtils::Update(0.01f, shake, random);
    EXPECT_FLOAT_EQ(shake.offset.x, 0.0f);
    EXPECT_FLOAT_EQ(shake.offset.y, 0.0f);
}

} // namespace
} // namespace zq

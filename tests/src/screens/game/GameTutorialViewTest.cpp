/*
 * Checks that the tutorial view draws the hand as the play state's tutorial record describes it.
 * Most tests enter a shared level, write the record directly and run one frame, after which the
 * image's position, picture, alpha and visibility must match. The first test uses a real chapter
 * level and also looks at the drawn pixels.
 */
#include "src/screens/GameSceneFixture.h"

#include "shell/GameParams.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/ImageView.h"
#include "world/records/Hand.h"

#include <gtest/gtest.h>

namespace screenstest
{
namespace
{

class GameTutorialViewTest : public GameSceneFixture
{
protected:
    // A shared level, which has no tutorial of its own: the tests run the hand's record themselves.
    void EnterSharedLevel()
    {
        LoadFixture("goal_touch_anything", -2);
        Enter(GameMode::SharedLevel);
        ASSERT_TRUE(RunUntil(zq::GameScreenState::SetUp));
    }

    UI::GameTutorialView& Tutorial() { return scene->GetTutorialView(); }
    UI::ImageView& HandImage() { return static_cast<UI::ImageView&>(Widget("ImageHand")); }
    zq::TutorialState& State() { return play.state->tutorialState; }

    // Where the pivot of the hand's picture lies on the screen.
    UIPoint HandPoint()
    {
        // The frame's corner plus the pivot's offset gives the point the hand shows: a corner at
        // (100, 50) with a pivot of (8, 4) gives (108, 54).
        const UIPoint at = HandImage().GetGlobalPosition();
        return {at.x + HandImage().GetPivot().x, at.y + HandImage().GetPivot().y};
    }
};

TEST_F(GameTutorialViewTest, TheFirstLevelOfTheFirstChapterShowsTheHandOfItsTutorial)
{
    LoadChapterLevel(0, 0);
    Enter(GameMode::Chapter);
    ASSERT_TRUE(RunUntil(zq::GameScreenState::SetUp));
    float alpha = 0.0f;
    // Stops at the first frame with half the alpha reached, and gives up after 240.
    for (int i = 0; i < 240 && alpha < 0.5f; ++i)
    {
        Frame();
        alpha = HandImage().GetAlpha();
    }
    EXPECT_TRUE(Tutorial().IsVisible());
    EXPECT_GE(alpha, 0.5f) << "the hand fades in";
    // Drawn: the hand's outline is dark where its pivot, the finger tip, lies.
    const UIPoint tip = HandPoint();
    // Screen y grows downwards, so adding 20 samples the finger below the dark outline at its tip.
    const test::Picture::Rgba below = Screenshot().at(static_cast<int>(tip.x), static_cast<int>(tip.y) + 20);
    EXPECT_GT(below[0], 200) << "the finger is white just below its tip";
}

TEST_F(GameTutorialViewTest, TheHandsWorldPositionLiesInsideTheLetterBoxAndAboveTheFloor)
{
    EnterSharedLevel();
    State().active = true;
    // World y 0 is the floor and x 3.41 the right side of the room, so the hand must land on the
    // inner edge of the letter box frame and on the floor's top.
    State().hand = zq::Hand({3.41f, 0.0f}, 1.0f, 0.0f, zq::Hand::ImagePoint);
    Frame();
    const float right =
        static_cast<float>(zq::GameParams::NativeScreenWidth) - zq::GameParams::LetterBoxFrameWidth;
    const float floor =
        static_cast<float>(zq::GameParams::NativeScreenHeight) - zq::GameParams::FloorHeightInPixels;
    EXPECT_NEAR(HandPoint().x, right, 1.0f);
    EXPECT_NEAR(HandPoint().y, floor, 1.0f);

    // The opposite corner: x 0 lies one frame width in from the left, and this y reaches the top
    // of the screen.
    State().hand.position = {0.0f, 2.12459f};
    Frame();
    EXPECT_NEAR(HandPoint().x, zq::GameParams::LetterBoxFrameWidth, 1.0f);
    EXPECT_NEAR(HandPoint().y, 0.0f, 1.0f) << "the world's top is the screen's";
    EXPECT_FLOAT_EQ(HandImage().GetAlpha(), 1.0f);
    EXPECT_FALSE(HandImage().IsInteractable()) << "touches reach the level";
    EXPECT_FALSE(Tutorial().IsInteractable());
}

TEST_F(GameTutorialViewTest, ThePictureAndItsFrameChangeOnlyWhenTheKindDoes)
{
    EnterSharedLevel();
    State().active = true;
    State().hand = zq::Hand({1.0f, 1.0f}, 1.0f, 0.0f, zq::Hand::ImageTap);
    Frame();
    EXPECT_EQ(HandImage().GetImageName(), lang::String("HAND_TAP"));
    EXPECT_EQ(Tutorial().GetImageKind(), zq::Hand::ImageTap);
    EXPECT_FLOAT_EQ(HandImage().GetSize().width, HandImage().GetImageSize().width);

    // A size that no picture sets serves as a marker: it survives the next frame only if the view
    // leaves the frame alone.
    HandImage().SetSize({10.0f, 10.0f});
    Frame();
    EXPECT_FLOAT_EQ(HandImage().GetSize().width, 10.0f) << "the same kind leaves the frame alone";

    State().hand.image = zq::Hand::ImagePoint;
    Frame();
    EXPECT_EQ(HandImage().GetImageName(), lang::String("HAND_POINT"));
    EXPECT_FLOAT_EQ(HandImage().GetSize().height, HandImage().GetImageSize().height);

    // A value outside the kinds used above. The view takes over the number but keeps the last
    // picture.
    State().hand.image = 7;
    Frame();
    EXPECT_EQ(HandImage().GetImageName(), lang::String("HAND_POINT")) << "an unknown kind keeps the picture";
    EXPECT_EQ(Tutorial().GetImageKind(), 7);
}

TEST_F(GameTutorialViewTest, ATutorialStartedWhileHiddenShowsTheHandInTheNextFrameAndItsStopHidesIt)
{
    EnterSharedLevel();
    ASSERT_FALSE(Tutorial().IsVisible()) << "a shared level's goals hide the hand";
    State().active = true;
    State().hand = zq::Hand({1.7f, 1.0f}, 0.5f, 0.0f, zq::Hand::ImagePoint);
    Frame();
    EXPECT_TRUE(Tutorial().IsVisible());
    EXPECT_TRUE(HandImage().IsVisible());
    EXPECT_FLOAT_EQ(HandImage().GetAlpha(), 0.5f);

    State().active = false;
    Frame();
    EXPECT_FALSE(Tutorial().IsVisible());
    // Shown again while the record is already inactive: the frame finds no change of state and
    // must leave the view visible.
    Tutorial().Show(true);
    Frame();
    EXPECT_TRUE(Tutorial().IsVisible()) << "only a change of the tutorial's state hides it";
}

} // namespace
} // namespace screenstest

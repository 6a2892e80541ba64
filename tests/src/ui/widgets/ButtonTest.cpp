/*
 * Calls a button's touch and key handlers directly and steps the animator by hand to check its
 * states, sounds, zooms and delegate calls. A press highlights the button, reserves touch events
 * for it and zooms it up; a release inside reports "about" at once and "pressed" only when the
 * zoom back has ended. The reservation is shared by all buttons, so a press that is cancelled or
 * completed has to give it up. Times matter in whole frames of 10 ms, because an animation reports
 * its end one frame after reaching it.
 */
#include "ui/widgets/Button.h"

#include "ButtonFixture.h"
#include "framework/App.h"
#include "ui/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using uitest::PressSound;
using uitest::ReleaseSound;
using ButtonTest = uitest::ButtonFixture;

TEST_F(ButtonTest, ATapZoomsPlaysAndReportsThePressWhenTheReleaseZoomEnds)
{
    UI::Button button;
    place(button);
    button.SetScale(1.0f);
    const std::string pressed = "pressed " + std::to_string(button.GetID());
    const std::string about = "about " + std::to_string(button.GetID());

    // The point is the centre of the placed button: 100 + 30 and 100 + 20.
    button.TouchesStarted(uitest::touch(7, 130, 120));
    EXPECT_EQ(UI::Button::STATE_HIGHLIGHTED, button.GetState());
    EXPECT_TRUE(UI::Button::TouchEventsReservedForButton());
    EXPECT_EQ(1, sounds(PressSound));
    // Ten frames are enough for the press zoom to reach 1.15 and report its end, so the release
    // below can start its own zoom at once.
    step(button, 0.1f);
    EXPECT_NEAR(1.15f, button.GetImageView().GetScale(), 1e-4f);
    EXPECT_NEAR(1.15f, button.GetBackgroundView().GetScale(), 1e-4f);
    EXPECT_FLOAT_EQ(1.0f, button.GetLabel().GetScale()) << "the label never zooms";

    button.TouchesFinishedInside(uitest::touch(7, 130, 120));
    EXPECT_EQ(1, sounds(ReleaseSound));
    EXPECT_EQ(std::vector<std::string>{about}, delegate.calls) << "about to be pressed at once";
    // Three frames fall short of the end of the release zoom, and the five after them go past it,
    // so the second report must fall between the two checks.
    step(button, 0.03f);
    EXPECT_EQ(1u, delegate.calls.size());
    step(button, 0.05f);
    EXPECT_EQ((std::vector<std::string>{about, pressed}), delegate.calls);
    EXPECT_NEAR(1.0f, button.GetImageView().GetScale(), 1e-4f);
    EXPECT_EQ(UI::Button::STATE_NORMAL, button.GetState());
    EXPECT_FALSE(UI::Button::TouchEventsReservedForButton());
}

TEST_F(ButtonTest, AReleaseDuringThePressZoomWaitsForItsEnd)
{
    UI::Button button;
    place(button);
    button.TouchesStarted(uitest::touch(1, 130, 120));
    // Four frames leave the press zoom unfinished when the finger lifts.
    step(button, 0.04f);
    button.TouchesFinishedInside(uitest::touch(1, 130, 120));
    EXPECT_EQ(1u, delegate.calls.size());
    // The step rounds to whole frames: 0.061 * 100 + 0.5 is 6.6, cut to 6. With the four before,
    // that makes ten, the length after which the first test finds the zoom complete.
    step(button, 0.061f);
    EXPECT_NEAR(1.15f, button.GetImageView().GetScale(), 1e-4f) << "the press zoom ran to its end";
    EXPECT_EQ(1u, delegate.calls.size()) << "the release zoom starts only now";
    step(button, 0.1f);
    EXPECT_EQ(2u, delegate.calls.size());
    EXPECT_NEAR(1.0f, button.GetImageView().GetScale(), 1e-4f);
}

TEST_F(ButtonTest, ASecondFingerChangesNothing)
{
    UI::Button held;
    UI::Button other;
    place(held);
    // Both buttons lie at the same place, so only the reservation and the touch id can tell the
    // fingers apart.
    place(other);
    held.TouchesStarted(uitest::touch(1, 130, 120));
    // The first button holds the reservation, so the second one ignores the start, and the end
    // that follows has no press to finish.
    other.TouchesStarted(uitest::touch(2, 130, 120));
    other.TouchesFinishedInside(uitest::touch(2, 130, 120));
    // The held button follows touch 1 and must not react to the end or exit of touch 2.
    held.TouchesFinishedOutside(uitest::touch(2, 130, 120));
    held.TouchesMovedExit(uitest::touch(2, 130, 120));
    EXPECT_EQ(UI::Button::STATE_NORMAL, other.GetState());
    EXPECT_EQ(UI::Button::STATE_HIGHLIGHTED, held.GetState());
    EXPECT_EQ(1, sounds(PressSound));
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(ButtonTest, OutAndBackPlaysThePressTwiceAndReportsOnlyAfterTheRelease)
{
    UI::Button button;
    place(button);
    button.TouchesStarted(uitest::touch(1, 130, 120));
    // Leaving the button drops the highlight but does not end the press: the same touch can come
    // back and then plays the sound again, which makes two.
    button.TouchesMovedExit(uitest::touch(1, 400, 400));
    EXPECT_EQ(UI::Button::STATE_NORMAL, button.GetState());
    step(button, 0.2f);
    button.TouchesMovedEnter(uitest::touch(1, 130, 120));
    EXPECT_EQ(UI::Button::STATE_HIGHLIGHTED, button.GetState());
    EXPECT_EQ(2, sounds(PressSound));
    step(button, 0.2f);
    EXPECT_TRUE(delegate.calls.empty());
    button.TouchesFinishedInside(uitest::touch(1, 130, 120));
    step(button, 0.1f);
    // The two calls are "about" and "pressed", from the single release; neither going out nor
    // coming back added one.
    EXPECT_EQ(2u, delegate.calls.size());
}

TEST_F(ButtonTest, TheBackKeyCancelsAHeldPressAndIsConsumedInSelected)
{
    UI::Button button;
    place(button);
    EXPECT_FALSE(button.KeyDown(uitest::key(framework::App::KEY_BACK))) << "an idle button takes no key";
    button.TouchesStarted(uitest::touch(1, 130, 120));
    // Keys other than back and escape are passed on even while the button is held.
    EXPECT_FALSE(button.KeyDown(uitest::key(framework::App::RETURN)));
    EXPECT_TRUE(button.KeyDown(uitest::key(framework::App::KEY_BACK)));
    EXPECT_EQ(UI::Button::STATE_NORMAL, button.GetState());
    EXPECT_FALSE(UI::Button::TouchEventsReservedForButton());
    step(button, 0.2f);
    // The cancelled press never reports, not even after twenty frames in which a release zoom
    // would have ended.
    EXPECT_TRUE(delegate.calls.empty());

    button.TouchesStarted(uitest::touch(2, 130, 120));
    step(button, 0.1f);
    button.TouchesFinishedInside(uitest::touch(2, 130, 120));
    // After the release the press can no longer be cancelled. The key is still consumed, so it
    // cannot also pop the scene while the button finishes.
    EXPECT_TRUE(button.KeyDown(uitest::key(framework::App::ESCAPE)));
    EXPECT_EQ(UI::Button::STATE_SELECTED, button.GetState());
    step(button, 0.2f);
    EXPECT_EQ(2u, delegate.calls.size()) << "the press completes";
}

TEST_F(ButtonTest, TheReservationEndsWithoutADelegateAndWhenSetBackToNormalWhileHeld)
{
    UI::Button button;
    place(button);
    button.SetDelegate(nullptr);
    button.TouchesStarted(uitest::touch(1, 130, 120));
    button.TouchesFinishedInside(uitest::touch(1, 130, 120));
    // With no delegate there is nobody to report to, yet the end of the zoom must still reset the
    // state and free the reservation. Otherwise other buttons would stay blocked.
    step(button, 0.2f);
    EXPECT_EQ(UI::Button::STATE_NORMAL, button.GetState());
    EXPECT_FALSE(UI::Button::TouchEventsReservedForButton());

    button.TouchesStarted(uitest::touch(2, 130, 120));
    // Setting the state from code ends the hold without a touch event, so the late end of touch 2
    // must not bring the reservation back.
    button.SetState(UI::Button::STATE_NORMAL);
    button.TouchesFinishedInside(uitest::touch(2, 130, 120));
    EXPECT_FALSE(UI::Button::TouchEventsReservedForButton());
}

TEST_F(ButtonTest, FinishingAnAnimationRestoresTheInteractionSetting)
{
    UI::Button button;
    place(button);
    // The handlers are called directly, so this does not stop the press. It checks the setting
    // afterwards: a button that simply switched interaction on when its animation ends would fail
    // the last line.
    UI::SceneManager::Instance()->SetUserInteractionEnabled(false);
    button.TouchesStarted(uitest::touch(1, 130, 120));
    button.TouchesFinishedInside(uitest::touch(1, 130, 120));
    step(button, 0.2f);
    EXPECT_EQ(2u, delegate.calls.size());
    EXPECT_FALSE(UI::SceneManager::Instance()->IsUserInteractionEnabled());
}

TEST_F(ButtonTest, DisabledShowsHalfAlphaAndEnablingZoomsBackToItsScale)
{
    UI::Button button;
    place(button);
    button.SetState(UI::Button::STATE_DISABLED);
    EXPECT_FLOAT_EQ(0.5f, button.GetAlpha());
    EXPECT_FALSE(button.IsInteractable());
    button.TouchesStarted(uitest::touch(1, 130, 120));
    EXPECT_FALSE(UI::Button::TouchEventsReservedForButton());
    // The scale changes while the button is disabled, so the zoom started by enabling has to end
    // at 0.8 and not at 1.
    button.SetScale(0.8f);
    button.SetState(UI::Button::STATE_NORMAL);
    EXPECT_FLOAT_EQ(1.0f, button.GetAlpha());
    EXPECT_TRUE(button.IsInteractable());
    step(button, 0.1f);
    EXPECT_NEAR(0.8f, button.GetImageView().GetScale(), 1e-4f);
}

TEST_F(ButtonTest, TheHeldHitAreaIsTwiceTheSize)
{
    UI::Button button;
    place(button);
    // The button is 60 x 40 with its centre at (30, 20); (75, 20) is 45 px right of it.
    EXPECT_FALSE(button.IsPointInView({75, 20}));
    button.TouchesStarted(uitest::touch(1, 130, 120));
    // Held, the area grows from 60 x 40 to 120 x 80 around the same centre (30, 20), so it spans x
    // from -30 to 90 and y from -20 to 60. That takes in 75 and (-25, -15) but not 95.
    EXPECT_TRUE(button.IsPointInView({75, 20}));
    EXPECT_TRUE(button.IsPointInView({-25, -15}));
    EXPECT_FALSE(button.IsPointInView({95, 20}));
}

TEST_F(ButtonTest, SettingsFillStatesAndSizeTheButton)
{
    const auto normalOnly =
        uitest::settings("<key>X</key><integer>10</integer><key>Y</key><integer>10</integer><key>W</"
                         "key><integer>200</integer><key>H</key><integer>100</integer>"
                         "<key>ImageStateNormal</key><string>Btn</string>"
                         "<key>TextStateNormal</key><string>OK</string>"
                         "<key>TextStateSelected</key><string>DONE</string>");
    UI::Button button;
    button.Init(normalOnly.get());
    EXPECT_FLOAT_EQ(60, button.GetSize().width) << "by default the button takes its Normal image's size";
    EXPECT_FLOAT_EQ(40, button.GetSize().height);
    // A state without its own text falls back to the normal text. The normal image is borrowed by
    // the disabled state alone, not by the highlighted or selected one.
    const struct
    {
        UI::Button::ButtonState state;
        const char* text;
        const char* image;
    } cases[] = {{UI::Button::STATE_NORMAL, "OK", "Btn"},
                 {UI::Button::STATE_DISABLED, "OK", "Btn"},
                 {UI::Button::STATE_HIGHLIGHTED, "OK", ""},
                 {UI::Button::STATE_SELECTED, "DONE", ""}};
    for (const auto& c : cases)
    {
        button.SetState(c.state);
        button.Update(0);
        EXPECT_STREQ(c.text, button.GetLabel().GetTextID().c_str()) << c.state;
        EXPECT_STREQ(c.image, button.GetImageView().GetImageName().c_str()) << c.state;
    }

    const auto kept =
        uitest::settings("<key>X</key><integer>10</integer><key>Y</key><integer>10</integer><key>W</"
                         "key><integer>200</integer><key>H</key><integer>100</integer>"
                         "<key>ResizeParent</key><false/>"
                         "<key>ImageStateNormal</key><string>Btn</string>");
    UI::Button keeping;
    keeping.Init(kept.get());
    EXPECT_FLOAT_EQ(200, keeping.GetSize().width);
    // With ResizeParent off the button keeps its 200 x 100 and centres the image instead: (200 -
    // 60) / 2 = 70 and (100 - 40) / 2 = 30.
    EXPECT_FLOAT_EQ(70, keeping.GetImageView().GetPosition().x);
    EXPECT_FLOAT_EQ(30, keeping.GetImageView().GetPosition().y);

    const auto background = uitest::settings("<key>ImageBackground</key><string>Bg</string>"
                                             "<key>ImageStateNormal</key><string>Btn</string>");
    UI::Button backed;
    backed.Init(background.get());
    EXPECT_TRUE(backed.IsBackgroundSet());
    EXPECT_FLOAT_EQ(80, backed.GetSize().width) << "a background sizes the button";
    backed.Update(0);
    EXPECT_FLOAT_EQ(40 - 30, backed.GetImageView().GetPosition().x) << "the image's pivot on the centre";
    EXPECT_FLOAT_EQ(25 - 20, backed.GetImageView().GetPosition().y);
}

} // namespace

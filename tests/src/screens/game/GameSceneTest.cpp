/*
 * Drives the in-game scene through its overlays, restarts, transitions and deactivation, and
 * checks how the view, the play controller and the scene manager react. A test loads a level,
 * enters it in a game mode and runs frames until the controller reaches the wanted state, then
 * acts and looks again. Loading must come before entering, and many effects need frames to show.
 * Checks placed directly after a call, with no frame between, prove that the effect is immediate.
 */
#include "src/screens/GameSceneFixture.h"

#include "play/GameScreenController.h"
#include "play/toolbox/ToolboxUtils.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/ToggleButton.h"
#include "world/records/AudioId.h"

#include <gtest/gtest.h>

namespace screenstest
{
namespace
{

using State = zq::GameScreenState;

class GameSceneTest : public GameSceneFixture
{
protected:
    // The Play button is a toggle, and its checked state stands for the simulation controls being
    // shown.
    bool SimulationControlsShown()
    {
        return static_cast<UI::ToggleButton&>(Widget("ButtonPlay")).IsChecked();
    }

    // A finger on the toolbox's first slot, moved up into the room until the item is held.
    void TakeFirstItemFromTheToolbox()
    {
        const zq::Toolbox& toolbox = play.controller->getCurrentToolbox();
        ASSERT_GT(toolbox.slotCount, 0);
        // The slot's centre is relative to the toolbox, so the toolbox's own x is added to get a
        // screen position.
        const float x = toolbox.positionX + zq::ToolboxUtils::GetCenterForSlot(toolbox, 0).x;
        UI::Event event;
        event.kind = UI::Event::KindTouch;
        // A new id for each touch keeps it from being taken for an earlier finger.
        event.touchId = ++touchId;
        event.tapCount = 1;
        // Touch positions count downwards from the top, so this is 40 pixels above the bottom
        // edge.
        event.position = {x, static_cast<float>(Height) - 40.0f};
        UI::SceneManager* const scenes = UI::SceneManager::Instance();
        scenes->TouchesStarted(event);
        Frame();
        // Six moves of 40 pixels, each with its own frame, drag the finger 240 pixels up. No end
        // of the touch is sent, so the item is still held when the helper returns.
        for (int step = 1; step <= 6; ++step)
        {
            event.position.y -= 40.0f;
            scenes->TouchesMoved(event);
            Frame();
        }
        // Either state counts as holding the item, so the helper does not depend on which of them
        // the drag has reached.
        ASSERT_TRUE(play.controller->isAddingOrRemovingItems() || play.controller->isManipulationActive())
            << "the item is held";
    }
};

TEST_F(GameSceneTest, AnOverlayActsOnceUntilAResetLetsItsRepeatAct)
{
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    ASSERT_TRUE(RunUntil(State::SetUp));
    scene->ShowOverlay(GameOverlayType::SimulationControls);
    EXPECT_TRUE(SimulationControlsShown());
    // Hides the controls through the view, behind the scene's back. The button's state then tells
    // whether the next request acted or was ignored as a repeat.
    View().HideSimulationControls();
    scene->ShowOverlay(GameOverlayType::SimulationControls);
    EXPECT_FALSE(SimulationControlsShown()) << "the same request again does nothing";
    scene->ShowOverlay(GameOverlayType::Reset);
    EXPECT_EQ(scene->GetCurrentOverlay(), static_cast<int>(GameOverlayType::Reset));
    scene->ShowOverlay(GameOverlayType::SimulationControls);
    EXPECT_TRUE(SimulationControlsShown()) << "after a reset it acts again";
}

// One kind of level with the location it is loaded from and what the scene should show for it.
struct ModeCase
{
    GameMode::Enum mode;
    int location;
    bool tutorialShown;
    bool shareDisabled;
};

TEST_F(GameSceneTest, TheGoalsAndResultsFollowTheKindOfLevel)
{
    for (const ModeCase& c :
         {ModeCase{GameMode::Chapter, 0, true, false}, ModeCase{GameMode::SharedLevel, -2, false, true},
          ModeCase{GameMode::SolutionReplay, -2, false, true}})
    {
        LoadFixture("goal_touch_anything", c.location);
        Enter(c.mode);
        // Starts from the opposite of the expected value, so the check passes only if DisplayGoals
        // itself sets the visibility.
        scene->GetTutorialView().SetVisible(!c.tutorialShown);
        // Entering may already have shown the goals, and a repeated overlay does nothing, so the
        // reset makes sure the next request acts.
        scene->ShowOverlay(GameOverlayType::Reset);
        scene->ShowOverlay(GameOverlayType::DisplayGoals);
        EXPECT_EQ(scene->GetTutorialView().IsVisible(), c.tutorialShown) << c.mode;

        scene->ShowOverlay(GameOverlayType::LevelCompleted);
        EXPECT_TRUE(scene->GetLevelCompletedView().IsVisible()) << c.mode;
        EXPECT_EQ(scene->GetLevelCompletedView().IsShareDisabled(), c.shareDisabled) << c.mode;
        EXPECT_EQ(scene->GetLevelCompletedView().IsLevelImproved(), play.controller->wasLevelImproved());
        // The scene is left and its fade-out run through before the next mode enters it again.
        ASSERT_TRUE(UI::SceneManager::Instance()->PopScene());
        Frames(40);
        EXPECT_FALSE(scene->GetLevelCompletedView().IsVisible()) << "the results leave with the scene";
    }
}

TEST_F(GameSceneTest, ARestartBringsTheToolboxOutAgainExceptInAReplay)
{
    for (const GameMode::Enum mode : {GameMode::Chapter, GameMode::SolutionReplay})
    {
        LoadFixture("goal_touch_anything", mode == GameMode::Chapter ? 0 : -2);
        Enter(mode);
        Frames(30);
        // Closed beforehand, so an openState of 1 after the restart can only come from the
        // restart, while a replay keeps the 0.
        play.controller->setToolboxOpen(false);
        scene->RestartLevel(true);
        EXPECT_EQ(play.controller->getCurrentToolbox().openState, mode == GameMode::Chapter ? 1 : 0) << mode;
        EXPECT_FALSE(scene->HasLevelCompletionStarted());
        ASSERT_TRUE(UI::SceneManager::Instance()->PopScene());
        Frames(40);
    }
}

TEST_F(GameSceneTest, TheSceneStartsTheInGameMusicAndIsActiveOnlyOnceItsViewHasFadedIn)
{
    LoadFixture("goal_touch_anything");
    // The track playing, or the one asked for next.
    const auto track = [this]
    { return music.current != zq::AudioId::None ? music.current : music.requested; };
    // Sets the mode and pushes the scene step by step, because the test has to look at it in the
    // middle of the fade-in.
    scene->SetGameMode(GameMode::Chapter);
    ASSERT_TRUE(UI::SceneManager::Instance()->PushScene("GameScene"));
    Frames(4);
    EXPECT_EQ(track(), zq::AudioId::Music);
    EXPECT_NE(scene->GetState(), UI::SCENE_ACTIVE) << "the fade-in takes 0.3 s";
    Frames(16);
    EXPECT_EQ(scene->GetState(), UI::SCENE_ACTIVE);
    EXPECT_FLOAT_EQ(View().GetAlpha(), 1.0f);

    ASSERT_TRUE(UI::SceneManager::Instance()->PopScene());
    Frames(4);
    // The music is already gone a few frames after the pop, well before the scene is checked to be
    // inactive.
    EXPECT_EQ(track(), zq::AudioId::None);
    Frames(30);
    EXPECT_EQ(scene->GetState(), UI::SCENE_INACTIVE);
    // Popping uncovers the scene below, which must be the active one again.
    EXPECT_EQ(UI::SceneManager::Instance()->GetActiveScene()->GetName(), lang::String("LevelSelectionScene"));
}

TEST_F(GameSceneTest, DeactivatedDuringSetUpTheHeldItemIsLetGoTheTutorialStopsAndTheMenuOpensAtOnce)
{
    LoadChapterLevel(0, 1);
    Enter(GameMode::Chapter);
    ASSERT_TRUE(RunUntil(State::SetUp));
    // The hand starts once the toolbox is out.
    for (int i = 0; i < 120 && !play.state->tutorialState.active; ++i)
    {
        Frame();
    }
    ASSERT_TRUE(play.state->tutorialState.active) << "the second level teaches with the hand";
    TakeFirstItemFromTheToolbox();
    // Stands for the app losing the foreground. No frame runs before the checks, so each of these
    // effects must happen inside the call.
    UI::SceneManager::Instance()->Pause(true);
    EXPECT_FALSE(play.controller->isAddingOrRemovingItems());
    EXPECT_FALSE(play.controller->isManipulationActive());
    EXPECT_FALSE(play.state->tutorialState.active);
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_OPEN) << "open without a slide";
    EXPECT_FLOAT_EQ(Widget("SidebarBackground").GetPosition().x, 0.0f);
    EXPECT_EQ(play.controller->getScreenState(), State::LevelMenu);
}

TEST_F(GameSceneTest, DeactivatedWhileTheContraptionRunsItIsStoppedAndTheMenuOpens)
{
    LoadFixture("goal_touch_anything", -2);
    Enter(GameMode::SharedLevel);
    ASSERT_TRUE(RunUntil(State::SetUp));
    // Starts the contraption; the state is awaited, as deactivating before it runs would test the
    // set-up case instead.
    play.controller->toggleSimulation();
    ASSERT_TRUE(RunUntil(State::Simulation));
    UI::SceneManager::Instance()->Pause(true);
    EXPECT_EQ(View().GetPauseMenuState(), UI::GameView::PAUSE_MENU_OPEN);
    EXPECT_NE(play.controller->getScreenState(), State::Simulation);
    // Further frames show that nothing left over from the run starts the simulation again.
    Frames(30);
    EXPECT_NE(play.controller->getScreenState(), State::Simulation) << "the contraption stays stopped";
}

TEST_F(GameSceneTest, DeactivatedDuringTheCompletionCountdownNothingChanges)
{
    LoadFixture("goal_touch_anything");
    Enter(GameMode::Chapter);
    ASSERT_TRUE(RunUntil(State::SetUp));
    play.controller->toggleSimulation();
    // Runs the solution until its goal is met. The test needs the span between the start of the
    // completion and the Completed state.
    for (int i = 0; i < 1200 && !scene->HasLevelCompletionStarted(); ++i)
    {
        Frame();
    }
    ASSERT_TRUE(scene->HasLevelCompletionStarted()) << "the solution meets the goal";
    // Both states are noted before the pause, so the test asks for no change and not for
    // particular values.
    const UI::GameView::PauseMenuState menu = View().GetPauseMenuState();
    const State::Enum screen = play.controller->getScreenState();
    UI::SceneManager::Instance()->Pause(true);
    EXPECT_EQ(View().GetPauseMenuState(), menu);
    EXPECT_EQ(play.controller->getScreenState(), screen);
    // No resume is sent, so the countdown has to reach its end even after the deactivation.
    EXPECT_TRUE(RunUntil(State::Completed, 1200)) << "the completion goes on";
}

} // namespace
} // namespace screenstest

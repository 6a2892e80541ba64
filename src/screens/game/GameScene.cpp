/*
 * Mediates between the level controller and the screen's views. Activate starts the level through
 * the in-game view; from then on the controller calls back with screen states and overlay
 * requests, which become menu, control and popup changes. The last overlay is remembered so that a
 * repeated request does nothing, and the last screen state with the completion flag tells
 * SetPaused how to halt the level. The in-game view calls back into RestartLevel, StopTutorial and
 * AnimationFinished, the last of which completes activation and inactivation when a fade ends.
 */
#include "screens/game/GameScene.h"

#include "framework/App.h"
#include "play/GameScreenController.h"
#include "play/GameServices.h"
#include "play/tutorial/TutorialUtils.h"
#include "world/GameState.h"
#include "world/records/AudioId.h"

namespace UI
{

namespace
{

} // namespace

GameScene::GameScene()
    : m_currentOverlay(static_cast<int>(GameOverlayType::Reset)), m_controller(nullptr),
      m_lastScreenState(zq::GameScreenState::None), m_levelCompletionStarted(false)
{
}

// ---- Scene hooks

void GameScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    // The views are set up once; a later Init just clears the completion flag, since running this
    // block again would add the same subviews twice.
    if (!IsInitialised())
    {
        Scene::Init(context, audio);
        View& root = *GetView();
        const UIRect frame = root.GetFrame();
        m_gameView.Init(frame);
        m_tutorialView.Init(frame);
        m_levelCompletedView.Init(frame);
        m_solutionsView.Init(frame);
        m_tutorialView.SetVisible(false);
        m_levelCompletedView.SetVisible(false);
        m_solutionsView.SetVisible(false);
        root.AddSubview(m_gameView);
        root.AddSubview(m_tutorialView);
        root.AddSubview(m_levelCompletedView);
        root.AddSubview(m_solutionsView);
    }
    m_levelCompletionStarted = false;
}

void GameScene::DeInit()
{
    Scene::DeInit();
}

void GameScene::Update(float dt)
{
    GetView()->Update(dt);
}

void GameScene::Draw(gr::Context* context)
{
    Scene::Draw(context);
}

void GameScene::Activate()
{
    Scene::Activate();
    // The delegate is set before Show, because Show makes the controller start a new level and its
    // requests have to reach this scene.
    if (m_controller)
    {
        m_controller->SetDelegate(this);
    }
    m_gameView.Show(true);
    GameServices::Get().stopMusic();
    GameServices::Get().playMusic(zq::AudioId::Music);
}

void GameScene::Inactivate()
{
    Scene::Inactivate();
    m_gameView.Hide(true);
    GameServices::Get().stopMusic();
}

void GameScene::ActivationComplete()
{
    Scene::ActivationComplete();
}

void GameScene::InactivationComplete()
{
    Scene::InactivationComplete();
}

lang::String GameScene::GetName() const
{
    return "GameScene";
}

void GameScene::AnimationStarted(int) {}

void GameScene::AnimationFinished(int id)
{
    // Until a fade has been started the view's stored IDs are 0, so an ID of 0 would pass for the
    // end of the show fade.
    if (id == 0)
    {
        return;
    }
    if (id == m_gameView.GetShowAnimation())
    {
        SetState(SCENE_ACTIVE);
        ActivationComplete();
    }
    else if (id == m_gameView.GetHideAnimation())
    {
        SetState(SCENE_INACTIVE);
        InactivationComplete();
        m_levelCompletedView.Hide(true);
    }
}

// ---- Deactivation

void GameScene::SetPaused(bool paused)
{
    // Resuming does nothing here: the level stays in its menu state until the player leaves the
    // pause menu.
    if (!paused || !m_controller)
    {
        return;
    }
    if (m_lastScreenState == zq::GameScreenState::SetUp)
    {
        m_controller->doFrame(0.0f);
        StopTutorial();
        m_controller->releaseHeldItems();
        // The release queues the actions that put the items down; this frame processes them.
        m_controller->doFrame(0.0f);
        m_controller->setLevelMenuState();
        m_gameView.OpenPauseMenu(false);
    }
    else if (m_lastScreenState == zq::GameScreenState::Simulation && !m_levelCompletionStarted)
    {
        // The contraption is stopped before the menu state is set, and the menu opens at once
        // rather than by a slide that needs further frames. Once completion has started this
        // branch is skipped, so the results can still follow.
        m_controller->toggleSimulation();
        m_controller->setLevelMenuState();
        m_gameView.OpenPauseMenu(false);
    }
}

// ---- The controller's requests

void GameScene::GameStateChanged(zq::GameScreenState::Enum state)
{
    m_lastScreenState = state;
}

void GameScene::LevelCompletionStarted()
{
    m_gameView.startLevelCompleted();
    m_levelCompletionStarted = true;
}

void GameScene::DisableGameUI()
{
    m_gameView.DisablePauseMenu(false);
    m_gameView.DisableGameControls(false);
}

void GameScene::EnableGameUI()
{
    m_gameView.EnablePauseMenu(false);
    m_gameView.EnableGameControls(false);
}

void GameScene::ShowOverlay(GameOverlayType overlay)
{
    // With SetUpControls as the last overlay, a second SetUpControls returns here, while
    // SimulationControls followed by SetUpControls acts both times.
    if (static_cast<int>(overlay) == m_currentOverlay)
    {
        return;
    }
    m_currentOverlay = static_cast<int>(overlay);
    const GameMode::Enum mode = m_controller ? m_controller->getMode() : GameMode::Chapter;
    switch (overlay)
    {
    case GameOverlayType::DisplayGoals:
        if (mode == GameMode::Chapter)
        {
            m_tutorialView.Show(true);
        }
        else
        {
            m_tutorialView.Hide(false);
        }
        break;
    case GameOverlayType::LevelCompleteStart:
        m_gameView.HidePauseMenu(false);
        m_gameView.HideGameControls(false);
        break;
    case GameOverlayType::LevelCompleted:
        m_levelCompletedView.SetLevelImproved(m_controller && m_controller->wasLevelImproved());
        m_levelCompletedView.SetDisableShare(mode == GameMode::SharedLevel ||
                                             mode == GameMode::SolutionReplay);
        m_levelCompletedView.Show(true);
        m_gameView.HideLevelCompleteStartAnim();
        break;
    // A finished replay gets the same controls as set-up: the sidebar and Play slide back in, and
    // Play is unchecked.
    case GameOverlayType::ReplayFinished:
    case GameOverlayType::SetUpControls:
        m_gameView.ShowPauseMenu(true);
        m_gameView.ShowGameControls(true);
        m_gameView.HideSimulationControls();
        break;
    case GameOverlayType::SimulationControls:
        // The pause menu slides away while the contraption runs, but Play stays on the screen,
        // checked, as the way to stop it.
        m_gameView.HidePauseMenu(true);
        m_gameView.ShowSimulationControls();
        break;
    default:
        break;
    }
}

// ---- Levels

void GameScene::SetGame(GameScreenController* controller)
{
    m_controller = controller;
    m_gameView.SetGame(controller);
    m_levelCompletedView.SetGame(controller);
    m_solutionsView.SetGame(controller);
    if (controller)
    {
        // The size comes from the disc's radius, which is 1 until the in-game view's Init has
        // measured its picture, so the controller has to be set after Init.
        controller->setLevelCompletionPopupMaxHalfSize(m_gameView.GetVemoPopupHalfsize());
    }
}

void GameScene::SetGameMode(GameMode::Enum mode)
{
    if (m_controller)
    {
        m_controller->setMode(mode);
    }
}

void GameScene::RestartLevel(bool restart)
{
    m_gameView.ShowPauseMenu(true);
    m_gameView.ShowGameControls(true);
    ShowOverlay(GameOverlayType::DisplayGoals);
    if (m_controller)
    {
        if (m_controller->getMode() != GameMode::SolutionReplay)
        {
            // A replay keeps the toolbox as it is; in the other modes it is opened before the
            // restart.
            m_controller->setToolboxOpen(true);
        }
        m_controller->restartLevel(restart);
    }
    m_levelCompletionStarted = false;
}

void GameScene::PlayNextLevel()
{
    m_gameView.ShowPauseMenu(true);
    m_gameView.ShowGameControls(true);
    if (m_controller)
    {
        m_controller->PlayNextLevel();
    }
    // The labels are filled from the game state, so they are refreshed after the controller has
    // moved to the next level.
    m_gameView.UpdateLevelInfo();
    m_gameView.ShowLevelName(true);
    m_levelCompletionStarted = false;
}

void GameScene::ReplayLevel()
{
    m_gameView.ShowPauseMenu(true);
    m_gameView.ShowGameControls(true);
    if (m_controller)
    {
        m_controller->continuePlaying(true);
        m_controller->setPaused(true);
    }
    m_levelCompletionStarted = false;
}

void GameScene::ReturnFromSolutions(bool showNews)
{
    m_levelCompletedView.ReturnFromSolutions(showNews);
    m_gameView.ReturnFromSolutions(showNews);
}

// ---- The tutorial

void GameScene::StopTutorial()
{
    zq::GameState* const state = GameServices::Get().getGameState();
    if (!state)
    {
        return;
    }
    state->touchState.selectedObject = -1;
    state->visualState.itemMarkerCount = 0;
    const int slot = state->tutorialState.firstHandSlot;
    // A negative slot means that the tutorial has no hand slot, and the upper bound keeps the
    // index inside handSlots. The slot is read before Stop is given the tutorial state.
    if (slot >= 0 && slot < zq::VisualWorldState::MaxHandSlots)
    {
        state->visualState.handSlots[slot].active = false;
    }
    zq::TutorialUtils::Stop(state->tutorialState, *state);
}

} // namespace UI

/*
 * Joins the editor view and the sharing form in one scene and turns the controller's overlay
 * requests into calls on the view. Activate and Inactivate only start the view's fades; the view
 * passes the finished fade's id back to AnimationFinished, which completes the change. SetGame has
 * to come before Activate for the controller to report here.
 */
#include "screens/editor/SandboxScene.h"

#include "framework/App.h"
#include "play/GameScreenController.h"
#include "play/GameServices.h"
#include "world/GameState.h"
#include "world/items/WorldStateUtils.h"

namespace UI
{

namespace
{

} // namespace

// Starting from -1 lets the first overlay request pass the repeat test in ShowOverlay.
SandboxScene::SandboxScene()
    : m_game(nullptr), m_overlay(static_cast<GameOverlayType>(-1)), m_gameState(zq::GameScreenState::None)
{
}

void SandboxScene::SetGame(GameScreenController* game)
{
    m_game = game;
    m_view.SetGame(game);
    m_sharing.SetGame(game);
}

void SandboxScene::SetGameMode(GameMode::Enum mode)
{
    if (m_game != nullptr)
    {
        m_game->setMode(mode);
    }
}

void SandboxScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    if (IsInitialised())
    {
        return;
    }
    Scene::Init(context, audio);
    const UIRect frame = GetView()->GetFrame();
    m_view.Init(frame);
    m_view.SetVisible(true);
    m_sharing.Init(frame);
    m_sharing.SetVisible(false);
    // The parent test keeps the views from being added twice. The sharing form goes in last and so
    // lies on top.
    if (m_view.GetParentView() == nullptr)
    {
        GetView()->AddSubview(m_view);
        GetView()->AddSubview(m_sharing);
    }
}

void SandboxScene::DeInit()
{
    Scene::DeInit();
}

void SandboxScene::Update(float dt)
{
    GetView()->Update(dt);
}

void SandboxScene::Draw(gr::Context* context)
{
    Scene::Draw(context);
}

void SandboxScene::Activate()
{
    Scene::Activate();
    if (m_game != nullptr)
    {
        // Registered before Show, which opens the level through the controller, so that reports
        // made then arrive here.
        m_game->SetDelegate(this);
    }
    m_view.Show(true);
    GameServices::Get().stopMusic();
    GameServices::Get().playMusic(zq::AudioId::Music);
}

void SandboxScene::Inactivate()
{
    Scene::Inactivate();
    m_view.Hide(true);
    GameServices::Get().stopMusic();
}

void SandboxScene::AnimationFinished(int id)
{
    // The view uses 0 for no animation, so an unset id must not match below.
    if (id == 0)
    {
        return;
    }
    if (id == m_view.GetEntranceAnimation())
    {
        SetState(SCENE_ACTIVE);
        ActivationComplete();
    }
    else if (id == m_view.GetExitAnimation())
    {
        SetState(SCENE_INACTIVE);
        InactivationComplete();
    }
}

void SandboxScene::ShowOverlay(GameOverlayType overlay)
{
    // Asking for the current overlay again does nothing, even if DisableGameUI has hidden the
    // panels since; EnableGameUI brings them back.
    if (overlay == m_overlay)
    {
        return;
    }
    m_overlay = overlay;
    switch (overlay)
    {
    case GameOverlayType::DisplayGoals:
        m_view.HideLeftPanel(true);
        m_view.HideGameControls(false);
        break;
    case GameOverlayType::LevelCompleteStart:
        m_view.HideLeftPanel(false);
        m_view.HideGameControls(false);
        break;
    case GameOverlayType::SimulationControls:
        m_view.ShowSimulationControls();
        break;
    case GameOverlayType::SetUpControls:
        zq::WorldStateUtils::MarkAllObjectsNotFixed(GameServices::Get().getGameState()->world);
        m_view.ShowGameControls(true);
        // This also brings back the left panel.
        m_view.HideSimulationControls();
        break;
    default:
        break;
    }
}

void SandboxScene::DisableGameUI()
{
    m_view.HideLeftPanel(false);
    m_view.HideGameControls(false);
}

void SandboxScene::EnableGameUI()
{
    m_view.ShowLeftPanel(false);
    m_view.ShowGameControls(false);
    m_view.HideInstructions();
}

} // namespace UI

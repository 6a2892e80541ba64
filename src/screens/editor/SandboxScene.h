#pragma once

#include "play/GameControllerDelegate.h"
#include "play/GameMode.h"
#include "play/GameOverlayType.h"
#include "screens/editor/LevelSharingView.h"
#include "screens/editor/SandboxView.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/scenes/Scene.h"

class GameScreenController;

namespace UI
{

// The level editor: the editor's display over the level-play controller's world, and the sharing
// screen above it, hidden until the player shares. It follows the controller as its delegate while on
// screen; its scene state changes only at the ends of the display's fade in and out.
class SandboxScene : public Scene, public AnimatorDelegate, public GameControllerDelegate
{
public:
    SandboxScene();

    void Init(gr::Context* context, zq::AudioSystem* audio) override;
    void DeInit() override;
    void Update(float dt) override;
    void Draw(gr::Context* context) override;
    void Activate() override;
    void Inactivate() override;
    lang::String GetName() const override { return "SandboxScene"; }

    void AnimationStarted(int) override {}
    void AnimationFinished(int id) override;
    void GameStateChanged(zq::GameScreenState::Enum state) override { m_gameState = state; }
    void ShowOverlay(GameOverlayType overlay) override;
    void DisableGameUI() override;
    void EnableGameUI() override;

    void SetGame(GameScreenController* game);
    GameScreenController* GetGame() const { return m_game; }
    // Given to the controller; nothing before SetGame.
    void SetGameMode(GameMode::Enum mode);
    bool IsSharing() const { return m_sharing.IsVisible(); }

    SandboxView& GetSandboxView() { return m_view; }
    LevelSharingView& GetSharingView() { return m_sharing; }

private:
    SandboxView m_view;
    LevelSharingView m_sharing;
    GameScreenController* m_game;
    GameOverlayType m_overlay;
    zq::GameScreenState::Enum m_gameState;
};

} // namespace UI

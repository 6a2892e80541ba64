#pragma once

#include "play/GameControllerDelegate.h"
#include "play/GameMode.h"
#include "play/GameOverlayType.h"
#include "play/GameScreenState.h"
#include "screens/game/GameTutorialView.h"
#include "screens/game/GameView.h"
#include "screens/game/LevelCompletedView.h"
#include "screens/game/SolutionsView.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/scenes/Scene.h"

class GameScreenController;

namespace UI
{

// The screen on which chapter, downloaded and featured levels and solution replays are played. While
// shown it is the controller's delegate and turns its requests into operations of its four views: the
// in-game view, the tutorial hand, the results and the solutions browser. Its state follows the in-game
// view's fades rather than moving at once.
class GameScene : public Scene, public AnimatorDelegate, public GameControllerDelegate
{
public:
    GameScene();

    void Init(gr::Context* context, zq::AudioSystem* audio) override;
    void DeInit() override;
    // Leaves a running level safe when the application is deactivated: the pause menu open, nothing
    // held, the contraption stopped.
    void SetPaused(bool paused) override;
    void Update(float dt) override;
    void Draw(gr::Context* context) override;
    void Activate() override;
    void Inactivate() override;
    void ActivationComplete() override;
    void InactivationComplete() override;
    lang::String GetName() const override;

    // ---- The controller's requests
    void LevelCompletionStarted() override;
    void AnimationStarted(int id) override;
    // The in-game view's own fades end here.
    void AnimationFinished(int id) override;
    void GameStateChanged(zq::GameScreenState::Enum state) override;
    // Acts only when the overlay differs from the last one; Reset makes the next one act.
    void ShowOverlay(GameOverlayType overlay) override;
    void DisableGameUI() override;
    void EnableGameUI() override;

    void SetGame(GameScreenController* controller);
    GameScreenController* GetGame() const { return m_controller; }
    void SetGameMode(GameMode::Enum mode);

    // ---- Level operations of the pause menu, the results and the solutions browser
    void RestartLevel(bool restart);
    void PlayNextLevel();
    void ReplayLevel();
    void ReturnFromSolutions(bool showNews);

    // Ends the tutorial hand and what it holds; the in-game view's presses do it too.
    static void StopTutorial();

    // ---- What the tests read
    GameView& GetGameView() { return m_gameView; }
    GameTutorialView& GetTutorialView() { return m_tutorialView; }
    LevelCompletedView& GetLevelCompletedView() { return m_levelCompletedView; }
    SolutionsView& GetSolutionsView() { return m_solutionsView; }
    int GetCurrentOverlay() const { return m_currentOverlay; }
    bool HasLevelCompletionStarted() const { return m_levelCompletionStarted; }

private:
    int m_currentOverlay;
    GameView m_gameView;
    GameTutorialView m_tutorialView;
    LevelCompletedView m_levelCompletedView;
    SolutionsView m_solutionsView;
    GameScreenController* m_controller;
    zq::GameScreenState::Enum m_lastScreenState;
    bool m_levelCompletionStarted;
};

} // namespace UI

#pragma once

#include "play/GameOverlayType.h"
#include "play/GameScreenState.h"

// How the level scenes follow the level-play controller. Every call does nothing by default.
class GameControllerDelegate
{
public:
    virtual ~GameControllerDelegate() = default;

    // At the end of a frame whose screen state differs from the one last reported; never for Completed.
    virtual void GameStateChanged(zq::GameScreenState::Enum) {}
    // Once in the completion sequence, when the goals' presentation has ended.
    virtual void LevelCompletionStarted() {}
    virtual void ShowOverlay(GameOverlayType) {}
    virtual bool HasOverlay() { return false; }
    // While the player handles an item, the scene's own controls stay out of the way.
    virtual void DisableGameUI() {}
    virtual void EnableGameUI() {}
};

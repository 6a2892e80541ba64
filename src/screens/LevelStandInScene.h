#pragma once

#include "play/GameMode.h"
#include "screens/StandInScene.h"

class GameScreenController;

namespace UI
{

// A level screen whose own views are still to come: it keeps its level-play controller and hands it the
// mode of the level to play or edit.
class LevelStandInScene : public StandInScene
{
public:
    explicit LevelStandInScene(unsigned int colour);

    void SetGame(GameScreenController* game) { m_game = game; }
    GameScreenController* GetGame() const { return m_game; }
    // Given to the controller; nothing before SetGame.
    void SetGameMode(GameMode::Enum mode);

private:
    GameScreenController* m_game;
};

} // namespace UI

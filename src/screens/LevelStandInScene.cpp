/*
 * Passes the mode straight to the controller; one given before SetGame is dropped, not kept for
 * later.
 */
#include "screens/LevelStandInScene.h"

#include "play/GameScreenController.h"

namespace UI
{

LevelStandInScene::LevelStandInScene(unsigned int colour) : StandInScene(colour), m_game(nullptr) {}

void LevelStandInScene::SetGameMode(GameMode::Enum mode)
{
    if (m_game != nullptr)
    {
        m_game->setMode(mode);
    }
}

} // namespace UI

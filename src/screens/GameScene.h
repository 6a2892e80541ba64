#pragma once

#include "screens/LevelStandInScene.h"

namespace UI
{

// The in-game screen, while its own is to come.
class GameScene : public LevelStandInScene
{
public:
    GameScene() : LevelStandInScene(0xFF37474F) {}

    lang::String GetName() const override { return "GameScene"; }
};

} // namespace UI

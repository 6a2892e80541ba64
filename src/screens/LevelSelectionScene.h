#pragma once

#include "screens/StandInScene.h"

namespace UI
{

// The level selection of a chapter, while its own screen is to come.
class LevelSelectionScene : public StandInScene
{
public:
    LevelSelectionScene();

    lang::String GetName() const override { return "LevelSelectionScene"; }
};

} // namespace UI

#pragma once

#include "screens/LevelStandInScene.h"

namespace UI
{

// The level editor, while its own screen is to come.
class SandboxScene : public LevelStandInScene
{
public:
    SandboxScene() : LevelStandInScene(0xFF4E342E) {}

    lang::String GetName() const override { return "SandboxScene"; }
};

} // namespace UI

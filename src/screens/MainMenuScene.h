#pragma once

#include "screens/StandInScene.h"

namespace UI
{

// The main menu, while its own screen is to come: it starts the menu theme as it appears.
class MainMenuScene : public StandInScene
{
public:
    MainMenuScene();

    lang::String GetName() const override { return "MainMenuScene"; }
    // The base's, then the menu theme (a theme that plays goes on).
    void Activate() override;
};

} // namespace UI

#pragma once

#include "screens/StandInScene.h"

namespace UI
{

// The credits, while their own screen is to come.
class CreditsScene : public StandInScene
{
public:
    CreditsScene();

    lang::String GetName() const override { return "CreditsScene"; }
};

} // namespace UI

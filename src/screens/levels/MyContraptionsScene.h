#pragma once

#include "screens/levels/BrowserStandInScene.h"

namespace UI
{

// The own-levels browser, while its own screen is to come.
class MyContraptionsScene : public BrowserStandInScene
{
public:
    MyContraptionsScene() : BrowserStandInScene(0xFF558B2F) {}

    lang::String GetName() const override { return "MyContraptionsScene"; }
};

} // namespace UI

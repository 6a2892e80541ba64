#pragma once

#include "screens/levels/BrowserStandInScene.h"

namespace UI
{

// The downloaded-levels browser, while its own screen is to come.
class RivuzErIrororurazurScene : public BrowserStandInScene
{
public:
    RivuzErIrororurazurScene() : BrowserStandInScene(0xFF283593) {}

    lang::String GetName() const override { return "RivuzErIrororurazurScene"; }
};

} // namespace UI

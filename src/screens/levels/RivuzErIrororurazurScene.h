#pragma once

#include "screens/levels/LevelBrowserScene.h"
#include "screens/levels/RivuzErIrororurazurView.h"

namespace UI
{

// The downloaded-levels browser, registered as "RivuzErIrororurazurScene".
class RivuzErIrororurazurScene : public LevelBrowserScene<RivuzErIrororurazurView>
{
public:
    lang::String GetName() const override { return "RivuzErIrororurazurScene"; }
};

} // namespace UI

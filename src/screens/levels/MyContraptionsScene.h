#pragma once

#include "screens/levels/LevelBrowserScene.h"
#include "screens/levels/MyContraptionsView.h"

namespace UI
{

// The own-levels browser, registered as "MyContraptionsScene".
class MyContraptionsScene : public LevelBrowserScene<MyContraptionsView>
{
public:
    lang::String GetName() const override { return "MyContraptionsScene"; }
};

} // namespace UI

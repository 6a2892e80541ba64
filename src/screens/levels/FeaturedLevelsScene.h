#pragma once

#include "screens/levels/BrowserStandInScene.h"

namespace UI
{

// The featured-levels browser, while its own screen is to come.
class FeaturedLevelsScene : public BrowserStandInScene
{
public:
    FeaturedLevelsScene() : BrowserStandInScene(0xFFC62828) {}

    lang::String GetName() const override { return "FeaturedLevelsScene"; }
};

} // namespace UI

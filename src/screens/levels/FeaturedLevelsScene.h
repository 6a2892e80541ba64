#pragma once

#include "screens/levels/FeaturedLevelsView.h"
#include "screens/levels/LevelBrowserScene.h"

namespace UI
{

// The featured-levels browser, registered as "FeaturedLevelsScene".
class FeaturedLevelsScene : public LevelBrowserScene<FeaturedLevelsView>
{
public:
    lang::String GetName() const override { return "FeaturedLevelsScene"; }
};

} // namespace UI

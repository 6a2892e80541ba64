#pragma once

#include "ScreenSizeFixture.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "ui/geometry/UIRect.h"
#include "ui/widgets/View.h"

#include <string>

// What the layout tests of the screens built on ScreenFixture share: a screen of another size, and the
// frames of widgets on it.
namespace screentest
{

// The screen parameters and the asset profile of that screen, for the resource groups loaded next.
inline void UseScreen(const ScreenSize& size)
{
    zq::deriveScreenParameters(size.width, size.height, 0);
    zq::selectAssetProfile(zq::GameParams::NativeScreenWidth, zq::GameParams::NativeScreenHeight);
}

// "x,y wxh", for messages.
inline std::string Describe(const UIRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

} // namespace screentest

#pragma once

#include "world/base/math/Vec2.h"

namespace zq
{

// Where the tutorial hand finds the level screen's own controls. The screens make one, which installs
// itself while it lives; without one (a tool, a test) a script that points at a control does not run.
class TutorialScreen
{
public:
    // The installed screen; null when none lives.
    static const TutorialScreen* Find();

    // The Play button's centre in native screen pixels, y upwards; false while no level screen shows it.
    virtual bool FindPlayButtonCentre(Vec2& centre) const = 0;

protected:
    TutorialScreen();
    virtual ~TutorialScreen();
    TutorialScreen(const TutorialScreen&) = delete;
    TutorialScreen& operator=(const TutorialScreen&) = delete;
};

} // namespace zq

#pragma once

#include "util/Installed.h"
#include "world/base/math/Vec2.h"

namespace zq
{

// Where the tutorial hand finds the level screen's own controls. The screens make one, which installs
// itself while it lives; without one (a tool, a test) a script that points at a control does not run.
class TutorialScreen : public util::Installed<TutorialScreen>
{
public:
    // The Play button's centre in native screen pixels, y upwards; false while no level screen shows it.
    virtual bool FindPlayButtonCentre(Vec2& centre) const = 0;

protected:
    virtual ~TutorialScreen() = default;
};

} // namespace zq

#pragma once

#include "lang/String.h"
#include "ui/geometry/UIPoint.h"
#include "ui/geometry/UISize.h"
#include "util/Installed.h"

namespace zq
{
struct AudioSystem;
}

namespace UI
{

// What the views learn from the application that runs them: the native screen, the aspect correction of
// anchored layouts, the buttons' sounds and the version text. The application's environment installs
// itself as it is made and takes itself away as it goes.
class ViewEnvironment : public util::Installed<ViewEnvironment>
{
public:
    enum ButtonSound
    {
        SOUND_PRESS = 0,
        SOUND_RELEASE = 1
    };

    // The installed environment; only called while one is installed.
    static ViewEnvironment& Get();

    // ---- The screen
    // The screen in native pixels, which percent-of-screen values are measured against.
    virtual UISize NativeScreenSize() const = 0;
    // The factors that stretch anchored positions horizontally (x) and vertically (y) on screens whose
    // aspect ratio is not the layouts'.
    virtual UIPoint AnchorAspectCorrection() const = 0;

    // ---- What only the application knows
    // Through the audio of the button's scene.
    virtual void PlayButtonSound(ButtonSound sound, zq::AudioSystem& audio) = 0;
    virtual lang::String VersionText() const = 0;

protected:
    virtual ~ViewEnvironment() = default;
};

} // namespace UI

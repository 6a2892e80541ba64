#pragma once

#include "ui/widgets/ViewEnvironment.h"

namespace UI
{

// The views' environment in the game: the screen parameters as the application derived them, the game's
// button sounds and its version. It reads them as they are at each call.
class GameViewEnvironment : public ViewEnvironment
{
public:
    UISize NativeScreenSize() const override;
    UIPoint AnchorAspectCorrection() const override;
    void PlayButtonSound(ButtonSound sound, zq::AudioSystem& audio) override;
    lang::String VersionText() const override;
};

} // namespace UI

#pragma once

#include "play/input/Button.h"
#include "world/records/CubicInterpolator.h"

#include <cstdint>

namespace zq
{

// Nine of the level's eleven buttons that fade together: eight one way, one the other.
struct GameButtons
{
    static constexpr int FadingCount = 8;

    // GameButtonsUtils' fade states, 0 to 4.
    int32_t state;
    Button* fading[FadingCount];
    Button* opposite;
    // The fading buttons' alpha.
    CubicInterpolator fade;
    // Seconds left before a requested hide starts to fade.
    float delayTimer;

    // Shown, bound to no buttons.
    GameButtons();
};

} // namespace zq

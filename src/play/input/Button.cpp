/*
 * Sets a button's starting state; the shorter constructors delegate to the longest, which takes
 * visibility from enabled and leaves sounds and the press animation off.
 */
#include "play/input/Button.h"

namespace zq
{

Button::Button() : Button(false, -1, Vec2{0.0f, 0.0f}, 0, 0, -1, 0.0f) {}

Button::Button(bool isEnabled, int first, int second)
    : Button(isEnabled, first, Vec2{0.0f, 0.0f}, 10, 10, second, 1.0f)
{
}

// The animation time of 10 s lies past both press animations, so no transition is under way at the
// start.
Button::Button(bool isEnabled, int first, Vec2 centre, int buttonWidth, int buttonHeight, int second,
               float opacity)
    : enabled(isEnabled ? 1 : 0), visible(isEnabled ? 1 : 0), active(1), pressed(0), animationTime(10.0f),
      animated(0), firstValue(first), secondValue(second), position(centre), offset{0.0f, 0.0f},
      width(buttonWidth), height(buttonHeight), scale(1.0f), alpha(opacity), pressSound(0), releaseSound(0)
{
}

} // namespace zq

#pragma once

#include "play/input/Button.h"
#include "world/base/math/Vec2.h"

namespace zq
{

// The touch rules of the level's buttons and their press animation. A press must begin inside the
// button's rectangle grown by 1.1 and is held while the finger stays inside it grown by 1.7.
class ButtonUtils
{
public:
    // True when the button takes the touch; false at once for a button that is already pressed.
    static bool HandleTouchBegan(Button& button, const Vec2& position);
    static void HandleTouchMoved(Button& button, const Vec2& position, const Vec2& startPosition);
    // True when the release counts as a press of the button.
    static bool HandleTouchEnded(Button& button, const Vec2& position, const Vec2& startPosition);
    // Animated buttons rest at 1/1.4 of their size and grow to full size while pressed.
    static void Update(float dt, Button* buttons, int count);
};

} // namespace zq

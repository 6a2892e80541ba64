/*
 * Turns touches into button presses and animates the buttons' scale. A press starts inside a
 * slightly enlarged area, survives movement within a larger one, and counts as a click when the
 * touch ends with the button still pressed. The caller keeps the touch's start position and passes
 * it to the move and end handlers. A change of pressed restarts the clock that Update uses for the
 * scale.
 */
#include "play/input/ButtonUtils.h"

#include "world/base/math/GameMath.h"
#include "world/base/math/Rect.h"

namespace zq
{

namespace
{

const float PressArea = 1.1f;
const float HoldArea = 1.7f;
const float RestScale = 0.7142857f;
const float GrowTime = 0.1f;
const float ShrinkTime = 0.05f;

bool IsUsable(const Button& button)
{
    return button.enabled != 0 && button.visible != 0 && button.active != 0;
}

bool IsInside(const Button& button, const Vec2& point, float factor)
{
    const Vec2 centre = {button.position.x + button.offset.x, button.position.y + button.offset.y};
    // Halving is done in whole pixels, so a width of 11 reaches 5 to each side; points on the edge
    // do not count as inside.
    const float halfWidth = static_cast<float>(button.width / 2);
    const float halfHeight = static_cast<float>(button.height / 2);
    Rect rect = {centre.y + halfHeight, centre.y - halfHeight, centre.x - halfWidth, centre.x + halfWidth};
    Scale(rect, factor);
    return IsStrictlyInside(rect, point);
}

void SetPressed(Button& button, bool pressed)
{
    button.pressed = pressed ? 1 : 0;
    button.animationTime = 0.0f;
}

} // namespace

bool ButtonUtils::HandleTouchBegan(Button& button, const Vec2& position)
{
    // A second touch cannot claim a button that is already held.
    if (button.pressed != 0)
    {
        return false;
    }
    if (IsUsable(button) && button.alpha > 0.5f && IsInside(button, position, PressArea))
    {
        SetPressed(button, true);
        return true;
    }
    button.pressed = 0;
    return false;
}

void ButtonUtils::HandleTouchMoved(Button& button, const Vec2& position, const Vec2& startPosition)
{
    // Sliding out releases the button and sliding back presses it again. Testing the start as well
    // keeps a touch that began elsewhere from pressing it.
    const bool held = IsUsable(button) && IsInside(button, position, HoldArea) &&
                      IsInside(button, startPosition, PressArea);
    // Acting only on a change keeps each small movement from restarting the animation.
    if (held != (button.pressed != 0))
    {
        SetPressed(button, held);
    }
}

// The end position is ignored, so the last move decides whether the button is still held. A button
// disabled meanwhile is released but reports no click.
bool ButtonUtils::HandleTouchEnded(Button& button, const Vec2&, const Vec2& startPosition)
{
    if (button.pressed == 0)
    {
        return false;
    }
    SetPressed(button, false);
    return IsUsable(button) && IsInside(button, startPosition, PressArea);
}

void ButtonUtils::Update(float dt, Button* buttons, int count)
{
    for (int i = 0; i < count; ++i)
    {
        Button& button = buttons[i];
        if (button.animated == 0)
        {
            continue;
        }
        button.animationTime += dt;
        if (button.pressed != 0)
        {
            // Growth takes 0.1 s, so 0.05 s after the press the interpolation is halfway.
            button.scale = button.animationTime > GrowTime
                               ? 1.0f
                               : CubicInterp(RestScale, 1.0f, button.animationTime / GrowTime);
        }
        else
        {
            // Shrinking starts from full scale even when the release came before the growth had
            // finished.
            button.scale = button.animationTime > ShrinkTime
                               ? RestScale
                               : CubicInterp(1.0f, RestScale, button.animationTime / ShrinkTime);
        }
    }
}

} // namespace zq

#pragma once

#include "ui/scenes/AnimationParameters.h"

namespace UI
{

class View;

// The screens' slides and fades: one linear run from a view's present values, which the caller changes.
class ViewAnimation
{
public:
    static const float Duration;

    // The view's current values as the end values, linear, no delay, one run of the duration.
    static AnimationParameters From(const View& view, float duration = Duration);
    // The same run to a new position.
    static AnimationParameters MoveTo(const View& view, float x, float y);
    // Cancels the animation when one runs and forgets its id.
    static void Cancel(int& id);
};

} // namespace UI

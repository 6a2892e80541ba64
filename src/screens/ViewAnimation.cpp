/*
 * Builds the parameters of an animation from a view's present values, so that a caller sets only
 * what should change.
 */
#include "screens/ViewAnimation.h"

#include "ui/scenes/Animator.h"

namespace UI
{

const float ViewAnimation::Duration = 0.3f;

AnimationParameters ViewAnimation::From(const View& view, float duration)
{
    AnimationParameters parameters = Animator::CurrentValues(view);
    parameters.curve = 0;
    parameters.delay = 0.0f;
    parameters.duration = duration;
    parameters.repeat = 1;
    return parameters;
}

AnimationParameters ViewAnimation::MoveTo(const View& view, float x, float y)
{
    AnimationParameters parameters = From(view);
    parameters.x = x;
    parameters.y = y;
    return parameters;
}

void ViewAnimation::Cancel(int& id)
{
    if (id != 0)
    {
        Animator::Instance()->CancelAnimation(id);
        // Zero stands for no animation, so a second call with the same id does nothing.
        id = 0;
    }
}

} // namespace UI

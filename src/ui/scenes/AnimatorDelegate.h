#pragma once

namespace UI
{

// What an animation's owner hears of it, by animation id; each callback does nothing by default.
// Callbacks may start, finish or cancel animations, the reported one included.
class AnimatorDelegate
{
public:
    virtual ~AnimatorDelegate() = default;

    // Once, when the delay has passed.
    virtual void AnimationStarted(int id);
    // After every run, and when the animation is finished at once.
    virtual void AnimationFinished(int id);
    virtual void AnimationCanceled(int id);
};

} // namespace UI

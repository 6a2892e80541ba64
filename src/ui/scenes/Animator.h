#pragma once

#include "lang/Array.h"
#include "ui/scenes/AnimationParameters.h"

namespace UI
{

class AnimatorDelegate;
class View;

// The user interface's one animation engine: it moves views from their current frame, angle, alpha,
// scale and pivot towards end values over a duration along an easing curve, after a delay, once, a
// number of times or for ever, and tells each animation's delegate by id. The scene manager advances it
// once per frame.
class Animator
{
public:
    // Created on first use; lives until deleted.
    static Animator* Instance();

    // Cancels every animation, telling the delegates, and leaves no instance behind.
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // One view towards absolute end values; the new id. Nothing moves before the next Update.
    int Animate(View* view, const AnimationParameters& parameters, AnimatorDelegate* delegate);
    // Several views together, each by the amounts of change (amounts below 0.0001 are ignored); the
    // new id.
    int Animate(const lang::Array<View*>& views, const AnimationParameters& parameters,
                AnimatorDelegate* delegate);
    void Update(float dt);
    // Jumps to the end frame and alpha and reports the finish; false for an id that is not running.
    bool FinishAnimation(int id);
    // Stops where it is; false for an id that is not running.
    bool CancelAnimation(int id);
    void CancelAllAnimations();

    // The weight of the end value at fraction t of a run.
    static float Ease(int curve, float t);
    // End values that leave the view as it is, to change some of; the timing is all zero.
    static AnimationParameters CurrentValues(const View& view);
    // Forgets, without telling anyone, the animations of a view that is going away.
    static void DropAnimationsOf(const View& view);

    // One running animation.
    struct AnimationItem
    {
        int id;
        lang::Array<View*> views;
        AnimatorDelegate* delegate;
        lang::Array<AnimationParameters> startValues;
        lang::Array<AnimationParameters> endValues;
        // The curve, delay, duration and repeat of the whole animation, which has them even without views.
        AnimationParameters timing;
        float delayElapsed;
        float timeElapsed;
        int runCount;
        bool started;
    };

private:
    Animator();

    int Add(AnimationItem* item);
    // The position of the first animation with a larger id, the list's size when none: ids grow in list
    // order.
    int FirstAfter(int id) const;
    // The position of the animation with the id, or -1.
    int IndexOf(int id) const;
    AnimationItem* Find(int id) const;
    // Takes the animation out of the list; the caller deletes it.
    AnimationItem* Take(int id);
    // Advances one animation; it may be gone afterwards.
    void Step(int id, float dt);
    static void Interpolate(const AnimationItem& item);
    static void ApplyEnd(const AnimationItem& item, bool wholeState);

    static Animator* _instance;
    int m_nextId;
    lang::Array<AnimationItem*> m_animations;
};

} // namespace UI

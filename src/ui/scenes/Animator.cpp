/*
 * Moves views from what they show to given end values over time and tells delegates how each
 * animation went. Items wait in one list sorted by id; Update steps through it, and each step
 * counts down the delay, interpolates, or ends a run. Delegates may start, finish or cancel
 * animations from inside their callbacks, so code that goes on after a callback looks the item up
 * again or has already taken it off the list. The animator owns the items but neither the views
 * nor the delegates.
 */
#include "ui/scenes/Animator.h"

#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/View.h"

#include <cmath>

namespace UI
{

Animator* Animator::_instance = nullptr;

namespace
{

// An amount of change below this counts as none, so that what a caller leaves unset stays as it is.
constexpr float SmallestChange = 0.0001f;

// What a view shows now, as the start of an animation.
AnimationParameters currentValues(const View& view)
{
    const UIRect frame = view.GetFrame();
    // Listed in the order of the record's fields. The last four are linear, no delay, no duration
    // and one run; nothing reads them from the start values.
    return {frame.x,
            frame.y,
            frame.width,
            frame.height,
            view.GetAngle(),
            view.GetAlpha(),
            view.GetScale(),
            view.GetPivot().x,
            view.GetPivot().y,
            0,
            0.0f,
            0.0f,
            1};
}

// The value changed by the amount, unless the amount is too small to count.
float changed(float value, float amount)
{
    return std::fabs(amount) >= SmallestChange ? value + amount : value;
}

float blend(float start, float end, float weight)
{
    // Weight 0 gives the start and 1 the end: from 10 to 20, a weight of 0.25 gives 10 * 0.75 + 20
    // * 0.25 = 12.5.
    return start * (1.0f - weight) + end * weight;
}

} // namespace

Animator* Animator::Instance()
{
    if (_instance == nullptr)
    {
        _instance = new Animator();
    }
    return _instance;
}

// Ids must stay above the 0 from which Update begins its walk, or it would pass them over.
Animator::Animator() : m_nextId(1000) {}

Animator::~Animator()
{
    CancelAllAnimations();
    // What the delegates started while hearing of the cancellations goes without a word.
    for (AnimationItem* const item : m_animations)
    {
        delete item;
    }
    m_animations.clear();
    if (_instance == this)
    {
        _instance = nullptr;
    }
}

// ---- Creating

int Animator::Animate(View* view, const AnimationParameters& parameters, AnimatorDelegate* delegate)
{
    // For a single view the parameters are the end values themselves, so a field left at 0 is
    // animated to 0; an unset alpha fades the view out. With a null view the item has nothing to
    // move but still runs its time and calls the delegate.
    AnimationItem* const item = new AnimationItem{0, {}, delegate, {}, {}, parameters, 0.0f, 0.0f, 0, false};
    if (view)
    {
        item->views.add(view);
        item->startValues.add(currentValues(*view));
        item->endValues.add(parameters);
    }
    return Add(item);
}

int Animator::Animate(const lang::Array<View*>& views, const AnimationParameters& parameters,
                      AnimatorDelegate* delegate)
{
    AnimationItem* const item = new AnimationItem{0, {}, delegate, {}, {}, parameters, 0.0f, 0.0f, 0, false};
    for (View* const view : views)
    {
        // For a group the parameters are amounts: views at x 100 and 300 with an amount of 20 end
        // at 120 and 320, so their spacing is kept.
        const AnimationParameters start = currentValues(*view);
        AnimationParameters end = start;
        end.x = changed(start.x, parameters.x);
        end.y = changed(start.y, parameters.y);
        end.width = changed(start.width, parameters.width);
        end.height = changed(start.height, parameters.height);
        end.angle = changed(start.angle, parameters.angle);
        end.alpha = changed(start.alpha, parameters.alpha);
        end.scale = changed(start.scale, parameters.scale);
        if (std::fabs(parameters.pivotX) >= SmallestChange)
        {
            end.pivotX = start.pivotX + parameters.pivotX;
            end.pivotY = start.pivotY + parameters.pivotY;
        }
        end.curve = parameters.curve;
        end.delay = parameters.delay;
        end.duration = parameters.duration;
        end.repeat = parameters.repeat;
        item->views.add(view);
        item->startValues.add(start);
        item->endValues.add(end);
    }
    return Add(item);
}

int Animator::Add(AnimationItem* item)
{
    // Growing ids appended at the end keep the list sorted, which the binary search in FirstAfter
    // relies on.
    item->id = m_nextId++;
    m_animations.add(item);
    return item->id;
}

// ---- Running

AnimationParameters Animator::CurrentValues(const View& view)
{
    // The timing fields stay zero, and a repeat of 0 runs for ever, so whoever passes the result
    // on to Animate has to set them.
    AnimationParameters values{};
    values.x = view.GetPosition().x;
    values.y = view.GetPosition().y;
    values.width = view.GetSize().width;
    values.height = view.GetSize().height;
    values.angle = view.GetAngle();
    values.alpha = view.GetAlpha();
    values.scale = view.GetScale();
    values.pivotX = view.GetPivot().x;
    values.pivotY = view.GetPivot().y;
    return values;
}

float Animator::Ease(int curve, float t)
{
    // At t = 0.25, curve 1 gives 0.0625, curve 2 gives 0.4375, and curves 3 and 4 both give
    // 0.15625, being the same polynomial written in two ways.
    switch (curve)
    {
    case 1:
        return t * t;
    case 2:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case 3:
        return t * t * (3.0f - 2.0f * t);
    case 4:
        return 3.0f * t * t - 2.0f * t * t * t;
    default:
        return t;
    }
}

void Animator::Update(float dt)
{
    // Ids grow in list order, so the walk goes on after the last id it visited: animations that callbacks
    // remove are neither visited nor freed under it, and those they add are visited too.
    int lastId = 0;
    // With ids 1000, 1001 and 1002, if the callback of 1000 cancels 1001, the search after 1000
    // lands on 1002. An index would have skipped it.
    for (int next = FirstAfter(lastId); next < m_animations.size(); next = FirstAfter(lastId))
    {
        lastId = m_animations[next]->id;
        Step(lastId, dt);
    }
}

void Animator::Step(int id, float dt)
{
    AnimationItem* item = Find(id);
    const AnimationParameters& timing = item->timing;
    // The update that completes the delay doesn't start the animation, and its surplus is dropped:
    // a delay of 0.05 with steps of 0.02 reaches 0.06 on the third update and starts on the
    // fourth.
    if (item->delayElapsed < timing.delay)
    {
        item->delayElapsed += dt;
        return;
    }
    if (!item->started)
    {
        // Set once for the item's whole life, so repeated runs don't announce a start again or
        // wait out the delay.
        item->started = true;
        if (item->delegate)
        {
            item->delegate->AnimationStarted(id);
            // The delegate may have cancelled this animation, which frees the item, so the old
            // pointer must not be used after the call.
            if (!(item = Find(id)))
            {
                return;
            }
        }
    }
    if (item->timeElapsed < item->timing.duration)
    {
        // Capped so that the last frame shows the exact end. The run is closed on the following
        // update: a duration of 1 with steps of 0.4 shows 0.4, 0.8 and 1, and finishes on the
        // fourth.
        item->timeElapsed = std::fmin(item->timeElapsed + dt, item->timing.duration);
        Interpolate(*item);
        return;
    }
    ApplyEnd(*item, true);
    ++item->runCount;
    if (item->delegate)
    {
        // Heard after every run, not just the last, so a repeating animation reports again and
        // again.
        item->delegate->AnimationFinished(id);
        if (!(item = Find(id)))
        {
            return;
        }
    }
    if (item->timing.repeat == 0 || item->runCount < item->timing.repeat)
    {
        // After a capped run the elapsed time equals the duration, so the new run begins at dt, in
        // the same update that ended the old one.
        item->timeElapsed = item->timeElapsed - item->timing.duration + dt;
        Interpolate(*item);
        return;
    }
    delete Take(id);
}

void Animator::Interpolate(const AnimationItem& item)
{
    const float duration = item.timing.duration;
    // A duration of zero goes straight to the end and avoids a division by zero. The clamp covers
    // a new run whose first dt is longer than the duration.
    const float t = duration > 0.0f ? std::fmin(std::fmax(item.timeElapsed / duration, 0.0f), 1.0f) : 1.0f;
    for (int i = 0; i < item.views.size(); ++i)
    {
        const AnimationParameters& start = item.startValues[i];
        const AnimationParameters& end = item.endValues[i];
        const float w = Ease(end.curve, t);
        View& view = *item.views[i];
        view.SetFrame({blend(start.x, end.x, w), blend(start.y, end.y, w), blend(start.width, end.width, w),
                       blend(start.height, end.height, w)});
        view.SetAlpha(blend(start.alpha, end.alpha, w));
        view.SetScale(blend(start.scale, end.scale, w));
        view.SetAngle(blend(start.angle, end.angle, w));
        view.SetPivot({blend(start.pivotX, end.pivotX, w), blend(start.pivotY, end.pivotY, w)});
    }
}

void Animator::ApplyEnd(const AnimationItem& item, bool wholeState)
{
    for (int i = 0; i < item.views.size(); ++i)
    {
        const AnimationParameters& end = item.endValues[i];
        View& view = *item.views[i];
        view.SetFrame({end.x, end.y, end.width, end.height});
        // A run that ends by itself sets everything. FinishAnimation passes false, which leaves
        // scale, angle and pivot as they are at that moment.
        if (wholeState)
        {
            view.SetScale(end.scale);
        }
        view.SetAlpha(end.alpha);
        if (wholeState)
        {
            view.SetAngle(end.angle);
            view.SetPivot({end.pivotX, end.pivotY});
        }
    }
}

// ---- Ending

bool Animator::FinishAnimation(int id)
{
    // Off the list before the delegate is called, so a callback that finishes or cancels the same
    // id finds nothing and the item is deleted once.
    AnimationItem* const item = Take(id);
    if (!item)
    {
        return false;
    }
    ApplyEnd(*item, false);
    if (item->delegate)
    {
        item->delegate->AnimationFinished(id);
    }
    delete item;
    return true;
}

bool Animator::CancelAnimation(int id)
{
    // The views stay as the last update left them; no end values are applied.
    AnimationItem* const item = Take(id);
    if (!item)
    {
        return false;
    }
    if (item->delegate)
    {
        item->delegate->AnimationCanceled(id);
    }
    delete item;
    return true;
}

void Animator::CancelAllAnimations()
{
    // Only what runs now: animations that the delegates start meanwhile keep running.
    const int newest = m_nextId - 1;
    // The size is read afresh each time because a delegate may remove other animations too. If
    // cancelling 1001 starts 1002, the inner loop steps over 1002 and goes on to 1000.
    for (int i = m_animations.size() - 1; i >= 0; i = m_animations.size() - 1)
    {
        while (i >= 0 && m_animations[i]->id > newest)
        {
            --i;
        }
        if (i < 0)
        {
            return;
        }
        CancelAnimation(m_animations[i]->id);
    }
}

void Animator::DropAnimationsOf(const View& view)
{
    // Reads the pointer instead of calling Instance(), so that dropping never creates an animator.
    if (!_instance)
    {
        return;
    }
    lang::Array<AnimationItem*>& animations = _instance->m_animations;
    for (int i = animations.size() - 1; i >= 0; --i)
    {
        // One matching view drops the whole item, the rest of its group included, and the delegate
        // hears nothing. The cast serves only to compare pointers. Walking backwards keeps the
        // indexes still to come valid after a removal.
        if (animations[i]->views.indexOf(const_cast<View*>(&view)) >= 0)
        {
            delete animations[i];
            animations.remove(i);
        }
    }
}

// ---- The list

int Animator::FirstAfter(int id) const
{
    // Finds the first item whose id is greater than the given one, or the list's size if there is
    // none. With ids 1000, 1002 and 1005, a search after 1002 looks at index 1, moves low to 2,
    // then finds 1005 and answers 2.
    int low = 0;
    int high = m_animations.size();
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if (m_animations[middle]->id <= id)
        {
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    return low;
}

int Animator::IndexOf(int id) const
{
    // The first id above id - 1 is the first one not below id. In a list of 1000 and 1002, looking
    // for 1001 lands on 1002, which differs, so the answer is -1.
    const int index = FirstAfter(id - 1);
    return index < m_animations.size() && m_animations[index]->id == id ? index : -1;
}

Animator::AnimationItem* Animator::Find(int id) const
{
    const int index = IndexOf(id);
    return index >= 0 ? m_animations[index] : nullptr;
}

Animator::AnimationItem* Animator::Take(int id)
{
    const int index = IndexOf(id);
    if (index < 0)
    {
        return nullptr;
    }
    // The item now belongs to the caller, who has to delete it.
    AnimationItem* const item = m_animations[index];
    m_animations.remove(index);
    return item;
}

} // namespace UI

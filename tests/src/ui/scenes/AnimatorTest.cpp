/*
 * Steps the shared animator by fixed amounts of time and checks the resulting view values and
 * delegate reports. A test queues an animation with Animate, which returns its id, and Update then
 * moves the view and reports progress; FinishAnimation and CancelAnimation end one early by id.
 * Reports go to the fixture's log, so their order is checked along with their content. The
 * expected ids count from 1000, which needs an animator that has not handed out ids before.
 */
#include "ui/scenes/Animator.h"

#include "../UiRecorders.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/View.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using uitest::Lines;

// Logs what it hears, "finished 1000", and runs what the test asks at each report.
struct RecordingDelegate : UI::AnimatorDelegate
{
    explicit RecordingDelegate(uitest::Log& log) : log(log) {}

    void AnimationStarted(int id) override { report("started", id, onStarted); }
    void AnimationFinished(int id) override { report("finished", id, onFinished); }
    void AnimationCanceled(int id) override { report("canceled", id, onCanceled); }

    // Logging comes before the callback, so reports that the callback itself causes are listed
    // after the one that caused them.
    void report(const char* what, int id, const std::function<void(int)>& then)
    {
        log.add(std::string(what) + " " + std::to_string(id));
        if (then)
        {
            then(id);
        }
    }

    uitest::Log& log;
    std::function<void(int)> onStarted;
    std::function<void(int)> onFinished;
    std::function<void(int)> onCanceled;
};

class AnimatorTest : public uitest::ScreenFixture
{
protected:
    AnimatorTest() : animator(*UI::Animator::Instance()), delegate(log)
    {
        view.Init(UIRect{0.0f, 0.0f, 100.0f, 50.0f});
    }

    // The view's own values with a new x, over the duration.
    UI::AnimationParameters moveTo(float x, float duration) const
    {
        // The values fill the struct by position, so a change in its field order changes what they
        // mean here. The final 1 asks for a single run.
        return {x, 0.0f, 100.0f, 50.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0, 0.0f, duration, 1};
    }

    UI::Animator& animator;
    RecordingDelegate delegate;
    UI::View view;
};

TEST_F(AnimatorTest, CurvesWeighTheEndValue)
{
    struct Case
    {
        int curve;
        float t;
        float weight;
    };
    // Curve 1 fits t squared and curve 2 its mirror, 1 - 0.5 * 0.5 = 0.75. Curves 3 and 4 at 0.25
    // fit 3t^2 - 2t^3, which is 0.1875 - 0.03125. Number 9 leaves t as it is, like curve 0.
    const Case cases[] = {{0, 0.3f, 0.3f},      {1, 0.5f, 0.25f},     {2, 0.5f, 0.75f},
                          {3, 0.25f, 0.15625f}, {4, 0.25f, 0.15625f}, {9, 0.4f, 0.4f}};
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(UI::Animator::Ease(c.curve, c.t), c.weight) << "curve " << c.curve;
    }
}

TEST_F(AnimatorTest, ARunReachesItsEndOnTheLastFrameAndFinishesOnTheNext)
{
    const int id = animator.Animate(&view, moveTo(90.0f, 0.3f), &delegate);
    EXPECT_EQ(id, 1000) << "the first id";
    // A third and two thirds of the way, rounded up to whole pixels; then the end, twice.
    const float expected[] = {30.0f, 60.0f, 90.0f, 90.0f};
    for (const float x : expected)
    {
        animator.Update(0.1f);
        EXPECT_GE(view.GetPosition().x, x);
        EXPECT_LE(view.GetPosition().x, x + 1.0f);
    }
    EXPECT_FLOAT_EQ(view.GetPosition().x, 90.0f);
    EXPECT_EQ(log.take(), (Lines{"started 1000", "finished 1000"}));
    EXPECT_FALSE(animator.CancelAnimation(id)) << "removed on frame 4";
}

TEST_F(AnimatorTest, ADelayOnlyCountsUntilItHasPassed)
{
    UI::AnimationParameters parameters = moveTo(100.0f, 1.0f);
    parameters.delay = 0.2f;
    animator.Animate(&view, parameters, &delegate);
    // Two steps of 0.1 use up the delay of 0.2 without starting the run. The third reports the
    // start and moves by its own step, 100 * 0.1 = 10.
    animator.Update(0.1f);
    animator.Update(0.1f);
    EXPECT_FLOAT_EQ(view.GetPosition().x, 0.0f);
    EXPECT_TRUE(log.take().empty());
    animator.Update(0.1f);
    EXPECT_EQ(log.take(), Lines{"started 1000"});
    EXPECT_FLOAT_EQ(view.GetPosition().x, 10.0f) << "moved by the first dt";
}

TEST_F(AnimatorTest, RepeatsReportEveryRun)
{
    UI::AnimationParameters parameters = moveTo(100.0f, 0.1f);
    parameters.repeat = 3;
    const int three = animator.Animate(&view, parameters, &delegate);
    UI::View other;
    // A repeat of 0 runs without end: after 106 updates the cancel still finds it. For the three
    // runs, six updates allow one to reach the end and one to report it each time; the start is
    // reported once.
    parameters.repeat = 0;
    const int forever = animator.Animate(&other, parameters, nullptr);
    for (int frame = 0; frame < 6; ++frame)
    {
        animator.Update(0.1f);
    }
    EXPECT_EQ(log.take(), (Lines{"started 1000", "finished 1000", "finished 1000", "finished 1000"}));
    EXPECT_FALSE(animator.CancelAnimation(three));
    for (int frame = 0; frame < 100; ++frame)
    {
        animator.Update(0.1f);
    }
    EXPECT_TRUE(animator.CancelAnimation(forever));
}

TEST_F(AnimatorTest, FinishingJumpsToTheEndFrameAndAlphaButKeepsTheScale)
{
    UI::AnimationParameters parameters = moveTo(100.0f, 1.0f);
    parameters.alpha = 0.0f;
    parameters.scale = 3.0f;
    parameters.angle = 1.0f;
    const int id = animator.Animate(&view, parameters, &delegate);
    animator.Update(0.5f);
    EXPECT_FLOAT_EQ(view.GetScale(), 2.0f);
    // Halfway, scale has gone from 1 to 2 on its way to 3, and angle from 0 to 0.5. Finishing sets
    // position and alpha to their end values but leaves scale and angle at these halfway ones.
    EXPECT_TRUE(animator.FinishAnimation(id));
    EXPECT_FLOAT_EQ(view.GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(view.GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(view.GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(view.GetAngle(), 0.5f);
    EXPECT_EQ(log.take(), (Lines{"started 1000", "finished 1000"}));
    EXPECT_FALSE(animator.FinishAnimation(id));
    EXPECT_FALSE(animator.FinishAnimation(4711));
}

TEST_F(AnimatorTest, CancellingKeepsTheInBetweenValues)
{
    const int id = animator.Animate(&view, moveTo(100.0f, 1.0f), &delegate);
    animator.Update(0.25f);
    EXPECT_TRUE(animator.CancelAnimation(id));
    animator.Update(0.25f);
    EXPECT_FLOAT_EQ(view.GetPosition().x, 25.0f);
    EXPECT_EQ(log.take(), (Lines{"started 1000", "canceled 1000"}));
}

TEST_F(AnimatorTest, AGroupMovesByAmountsThatCount)
{
    UI::View second;
    second.Init(UIRect{10.0f, 10.0f, 20.0f, 20.0f});
    second.SetPivot({4.0f, 6.0f});
    lang::Array<UI::View*> views;
    views.add(&view);
    views.add(&second);
    UI::AnimationParameters amounts{};
    amounts.x = 0.00005f;
    amounts.y = -20.0f;
    amounts.pivotY = 5.0f;
    amounts.duration = 1.0f;
    amounts.repeat = 1;
    // For a group the parameters are amounts added to each view's own values: y -20 takes one view
    // from 0 to -20 and the other from 10 to -10. The x amount of 0.00005 is too small to count,
    // and the pivot y amount is ignored while the pivot x amount is 0.
    animator.Animate(views, amounts, nullptr);
    animator.Update(1.0f);
    EXPECT_FLOAT_EQ(view.GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(view.GetPosition().y, -20.0f);
    EXPECT_FLOAT_EQ(second.GetPosition().y, -10.0f);
    EXPECT_FLOAT_EQ(second.GetSize().width, 20.0f) << "an amount of 0 changes nothing";
    EXPECT_FLOAT_EQ(second.GetPivot().y, 6.0f) << "the pivot follows only a pivot x amount";

    amounts = {};
    amounts.pivotX = 1.0f;
    amounts.pivotY = 5.0f;
    amounts.repeat = 1;
    animator.Animate(views, amounts, nullptr);
    // The duration is 0 here, so one update applies the full amounts: 4 + 1 = 5 and 6 + 5 = 11.
    animator.Update(0.1f);
    EXPECT_FLOAT_EQ(second.GetPivot().x, 5.0f);
    EXPECT_FLOAT_EQ(second.GetPivot().y, 11.0f);
}

// Delegates change the list while the update walks it: nothing is skipped, visited twice or freed under
// the walk.
TEST_F(AnimatorTest, DelegatesMayStartFinishAndCancelAnimationsDuringTheUpdate)
{
    UI::View second;
    UI::View third;
    UI::View late;
    const int first = animator.Animate(&view, moveTo(10.0f, 0.0f), &delegate);
    const int cancelled = animator.Animate(&second, moveTo(10.0f, 1.0f), &delegate);
    const int after = animator.Animate(&third, moveTo(10.0f, 1.0f), &delegate);
    int started = 0;
    // The zero duration makes the first animation finish within its first update. Its callback
    // cancels 1001 before that one has started, so no start is logged for it, and then 1000, which
    // can still be cancelled while its finish is being reported. The animation added here takes id
    // 1003 and is reached after 1002.
    delegate.onFinished = [&](int id)
    {
        if (id == first)
        {
            animator.CancelAnimation(cancelled);
            animator.CancelAnimation(first);
            started = animator.Animate(&late, moveTo(10.0f, 1.0f), &delegate);
        }
    };
    animator.Update(0.1f);
    EXPECT_EQ(log.take(), (Lines{"started 1000", "finished 1000", "canceled 1001", "canceled 1000",
                                 "started 1002", "started 1003"}));
    EXPECT_FALSE(animator.CancelAnimation(first));
    EXPECT_FLOAT_EQ(third.GetPosition().x, 1.0f) << "the animation after the removed ones still ran";
    EXPECT_FLOAT_EQ(late.GetPosition().x, 1.0f) << "the new one was visited in the same update";
    EXPECT_EQ(started, 1003);
    EXPECT_TRUE(animator.CancelAnimation(after));
}

TEST_F(AnimatorTest, TwoEndingInOneUpdateBothReportAndTheNextStillRuns)
{
    UI::View second;
    UI::View third;
    // A duration of 0 starts and finishes in one visit, so the log pairs up by animation instead
    // of listing both starts first.
    animator.Animate(&view, moveTo(10.0f, 0.0f), &delegate);
    animator.Animate(&second, moveTo(10.0f, 0.0f), &delegate);
    animator.Animate(&third, moveTo(10.0f, 1.0f), nullptr);
    animator.Update(0.1f);
    EXPECT_EQ(log.take(), (Lines{"started 1000", "finished 1000", "started 1001", "finished 1001"}));
    EXPECT_FLOAT_EQ(third.GetPosition().x, 1.0f);
}

TEST_F(AnimatorTest, CancellingFromItsOwnStartOrAllAtOnceIsSafe)
{
    UI::View second;
    // Cancelling from the start report takes effect before the first move, so x stays 0.
    delegate.onStarted = [&](int id) { animator.CancelAnimation(id); };
    animator.Animate(&view, moveTo(10.0f, 1.0f), &delegate);
    animator.Update(0.1f);
    EXPECT_EQ(log.take(), (Lines{"started 1000", "canceled 1000"}));
    EXPECT_FLOAT_EQ(view.GetPosition().x, 0.0f);

    delegate.onStarted = nullptr;
    int restarted = 0;
    delegate.onCanceled = [&](int)
    {
        // The guard starts one replacement, on the first cancel, 1002; without it each cancel
        // would add another. The replacement gets id 1003.
        if (restarted == 0)
        {
            restarted = animator.Animate(&second, moveTo(10.0f, 1.0f), &delegate);
        }
    };
    animator.Animate(&view, moveTo(10.0f, 1.0f), &delegate);
    animator.Animate(&second, moveTo(10.0f, 1.0f), &delegate);
    animator.CancelAllAnimations();
    EXPECT_EQ(log.take(), (Lines{"canceled 1002", "canceled 1001"})) << "newest first";
    EXPECT_TRUE(animator.CancelAnimation(restarted)) << "one started meanwhile keeps running";
}

TEST_F(AnimatorTest, DestroyingTheAnimatorCancelsEverythingAndLeavesNoInstance)
{
    animator.Animate(&view, moveTo(10.0f, 1.0f), &delegate);
    delete &animator;
    EXPECT_EQ(log.take(), Lines{"canceled 1000"});
    // The reference animator is dead after the delete, so the new one has to come from Instance.
    UI::Animator* const fresh = UI::Animator::Instance();
    EXPECT_EQ(fresh->Animate(&view, moveTo(10.0f, 1.0f), nullptr), 1000) << "a new animator counts anew";
}

} // namespace

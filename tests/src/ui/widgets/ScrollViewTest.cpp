/*
 * Drives a scroll view with synthetic, time-stamped touches and checks which page or offset it
 * settles on, what its delegate hears and which touches reach views inside it. A test calls
 * place() for a new scroll view, feeds it down(), drag() and lift(), then lets run() play the
 * animation out. The touch clock now and the frame time are separate: drag() advances the first,
 * which sets the finger's speed, and run() the second, which moves the glide.
 */
#include "ui/widgets/ScrollView.h"

#include "../UiRecorders.h"
#include "ui/scenes/Animator.h"
#include "ui/widgets/ScrollViewDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{

class RecordingScrollDelegate : public UI::ScrollViewDelegate
{
public:
    void ScrollViewStartedDecelerating(int) override { ++started; }
    void ScrollViewFinishedDecelerating(int) override { ++finished; }
    void ScrollViewMoved(int) override { ++moved; }

    int started = 0;
    int finished = 0;
    int moved = 0;
};

// A scroll view at the scene's top-left corner, driven by touches of id 1 with time stamps.
class ScrollViewTest : public uitest::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        scene.Init(&context, nullptr);
    }

    // Can be called again within a test: the former scroll view is destroyed and the delegate's
    // counts return to zero, so a loop over cases can expect exactly one start and one finish each
    // time.
    void place(float width, float contentWidth, bool paging)
    {
        scroller = std::make_unique<UI::ScrollView>();
        delegate = RecordingScrollDelegate();
        UI::ScrollView& scroll = *scroller;
        scroll.Init(UIRect{0, 0, width, 200});
        scroll.SetVerticalScrolling(false);
        scroll.SetPaging(paging);
        scroll.SetContentSize({contentWidth, 200});
        scroll.SetDelegate(&delegate);
        scene.GetView()->AddSubview(scroll);
        scroll.Update(0);
    }

    UI::Event at(float x, float y)
    {
        UI::Event event = uitest::touch(1, x, y);
        event.timeStamp = now;
        return event;
    }

    void down(float x) { scroller->TouchesStarted(at(x, 100)); }

    // Moves the finger by dx in steps of 10 px at the speed, a frame after each.
    float drag(float from, float dx, float speed)
    {
        // The count is cut to a whole number, so -15 px becomes one step of 15 px, and a drag
        // shorter than 10 px would not move at all.
        const int steps = static_cast<int>(std::fabs(dx) / 10);
        float x = from;
        for (int i = 0; i < steps; ++i)
        {
            x += dx / steps;
            // The time of a step follows from its length: 10 px at 100 px per second takes 0.1 s.
            now += std::fabs(dx / steps) / speed;
            scroller->TouchesMovedInside(at(x, 100));
            scroller->Update(0);
        }
        return x;
    }

    void lift(float x) { scroller->TouchesFinishedInside(at(x, 100)); }

    void run(float seconds)
    {
        // Adding a half before the cut rounds to the nearest frame, so a product a hair below 40
        // still gives 40 frames.
        for (int frame = static_cast<int>(seconds * 100 + 0.5f); frame > 0; --frame)
        {
            UI::Animator::Instance()->Update(0.01f);
            scroller->Update(0.01f);
        }
    }

    uitest::RecordingContext context{480, 320};
    uitest::RecordingScene scene{log, "S"};
    std::unique_ptr<UI::ScrollView> scroller;
    RecordingScrollDelegate delegate;
    double now = 1.0;
};

TEST_F(ScrollViewTest, APagedDragTurnsByDistanceOrByFlickSpeed)
{
    // A page is 300 px wide. 160 px is more than half of it and turns the page even slowly; 100 px
    // is less and needs speed, which 1500 px per second has and 1000 has not. The last case flicks
    // backwards from page 0, where there is no page to turn to.
    const struct
    {
        float dx;
        float speed;
        int page;
    } cases[] = {{-160, 100, 1}, {-100, 1500, 1}, {-100, 1000, 0}, {100, 1500, 0}};
    for (const auto& c : cases)
    {
        place(300, 900, true);
        down(200);
        lift(drag(200, c.dx, c.speed));
        run(0.4f);
        EXPECT_EQ(c.page, scroller->GetActivePage()) << c.dx << " px at " << c.speed;
        EXPECT_FLOAT_EQ(300.0f * c.page, scroller->GetContentOffset().x) << c.dx << " px at " << c.speed;
        EXPECT_EQ(1, delegate.started);
        EXPECT_EQ(1, delegate.finished);
    }
}

TEST_F(ScrollViewTest, TheContentsViewsGetTapsAndLoseDrags)
{
    place(300, 900, true);
    uitest::RecordingView inner(log, "B", UIRect{150, 50, 100, 100});
    scroller->AddSubview(inner);
    log.take();

    down(200);
    // The finger rests 0.2 s before it moves, then goes 15 px in a single step, which still counts
    // as a tap for the inner view.
    now += 0.2;
    lift(drag(200, -15, 75));
    EXPECT_EQ((uitest::Lines{"B started 1", "B inside 1", "B finished inside 1"}), log.take());

    down(200);
    lift(drag(200, -30, 100));
    const uitest::Lines dragged = log.take();
    // Has to stop the test when it fails, because the range begin() + 4 below would run past the
    // end of a shorter list.
    ASSERT_GE(dragged.size(), 4u);
    EXPECT_EQ((uitest::Lines{"B started 1", "B inside 1", "B inside 1", "B cancel 1"}),
              uitest::Lines(dragged.begin(), dragged.begin() + 4))
        << "cancelled past 20 px";
    EXPECT_EQ(dragged.end(), std::find(dragged.begin(), dragged.end(), "B finished inside 1"))
        << "never lifted";
}

TEST_F(ScrollViewTest, AnEdgeTapTurnsThePageInsteadOfReachingTheContent)
{
    place(300, 900, true);
    scroller->setScrollingByTap(true);
    scroller->SetPageControlAreaLength(40);
    // The inner view covers all three pages, so a tap that was passed on would show in the log
    // whichever page is active.
    uitest::RecordingView inner(log, "B", UIRect{0, 0, 900, 200});
    scroller->AddSubview(inner);
    log.take();
    down(280);
    lift(280);
    run(0.4f);
    EXPECT_EQ(1, scroller->GetActivePage());
    EXPECT_TRUE(log.take().empty());
    // Nothing is taken from the log between this tap and the middle one, so the last check also
    // proves that the tap on the left edge left no line.
    down(20);
    lift(20);
    run(0.4f);
    EXPECT_EQ(0, scroller->GetActivePage());
    down(150);
    lift(150);
    run(0.4f);
    EXPECT_EQ(0, scroller->GetActivePage()) << "a tap in the middle stays";
    EXPECT_EQ((uitest::Lines{"B started 1", "B finished inside 1"}), log.take());
}

TEST_F(ScrollViewTest, FreeContentStaysInRangeAndAFlickGlidesAFrameWidthsWorth)
{
    place(400, 1000, false);
    down(350);
    // The range ends at 1000 - 400 = 600, so 800 px of dragging stop there.
    drag(350, -800, 100);
    EXPECT_FLOAT_EQ(600, scroller->GetContentOffset().x);
    EXPECT_FLOAT_EQ(-600, scroller->GetContentView().GetPosition().x);
    lift(-450);
    run(0.4f);
    scroller->SetContentOffset({100, 0}, false);
    scroller->Update(0);

    down(300);
    // Two steps of 10 px bring the offset from 100 to 120; the 5 px below make it 125.
    const float x = drag(300, -20, 2000);
    // A second report at the same time stamp keeps the speed.
    scroller->TouchesMovedInside(at(x - 5, 100));
    scroller->Update(0);
    EXPECT_FLOAT_EQ(125, scroller->GetContentOffset().x);
    lift(x - 5);
    run(0.4f);
    EXPECT_NEAR(125 + 120, scroller->GetContentOffset().x, 0.5f) << "the speed is limited to the frame width";
    EXPECT_GT(delegate.moved, 0);

    down(300);
    lift(drag(300, -20, 2000));
    // Stops in the middle of the glide, so that the next touch has something to interrupt.
    run(0.1f);
    const int finished = delegate.finished;
    const float stopped = scroller->GetContentOffset().x;
    down(300);
    EXPECT_EQ(finished + 1, delegate.finished) << "a touch stops the glide";
    run(0.3f);
    EXPECT_FLOAT_EQ(stopped, scroller->GetContentOffset().x);
}

TEST_F(ScrollViewTest, PagedContentPullsHalfAPagePastItsStart)
{
    place(400, 1200, true);
    down(50);
    // The finger stays down, so this is the offset while pulling: 300 px of drag end at -200, half
    // of the 400 px page.
    drag(50, 300, 100);
    EXPECT_FLOAT_EQ(-200, scroller->GetContentOffset().x);
    EXPECT_EQ(0, scroller->GetActivePage());
    EXPECT_EQ(3, scroller->GetNumberOfPages());
}

TEST_F(ScrollViewTest, IsFoundByItsClassNameAndItsContentByTheGivenName)
{
    place(300, 900, true);
    scroller->SetViewName("Pages");
    EXPECT_EQ(scroller.get(), UI::FindViewByName(scene.GetView(), "ScrollView"));
    EXPECT_EQ(&scroller->GetContentView(), UI::FindViewByName(scene.GetView(), "Pages_ContentView"));
    EXPECT_EQ(nullptr, UI::FindViewByName(scene.GetView(), "Pages"));
}

TEST_F(ScrollViewTest, HideSettlesOnTheNearestPageAtOnce)
{
    place(300, 900, true);
    // 420 / 300 is 1.4, so page 1 is nearest. No frame is run afterwards: Hide itself has to set
    // the offset.
    scroller->SetContentOffset({420, 0}, false);
    scroller->Hide(false);
    EXPECT_FLOAT_EQ(300, scroller->GetContentOffset().x);
}

} // namespace

/*
 * Feeds touches and keys to an event handler over a small tree of recording views and compares the
 * calls they log. For each touch id the handler keeps the owner, where the touch started, and the
 * view now under it. A finish or cancel drops both, so what a call does depends on the earlier
 * calls with the same id. A spans x 300 to 400 and B x 400 to 500, both at y 300 to 400, which
 * decides who is hit.
 */
#include "ui/scenes/EventHandler.h"

#include "../UiRecorders.h"

#include <gtest/gtest.h>

namespace
{

using uitest::Lines;
using uitest::RecordingView;
using uitest::touch;

// A screen with two buttons side by side away from the origin, and one at the origin.
class EventHandlerTest : public uitest::ScreenFixture
{
protected:
    EventHandlerTest()
        : root(log, "Root", {0.0f, 0.0f, 800.0f, 600.0f}), a(log, "A", {300.0f, 300.0f, 100.0f, 100.0f}),
          b(log, "B", {400.0f, 300.0f, 100.0f, 100.0f}), corner(log, "Corner", {0.0f, 0.0f, 100.0f, 100.0f})
    {
        root.AddSubview(a);
        root.AddSubview(b);
        root.AddSubview(corner);
        handler.SetRootView(root);
    }

    RecordingView root;
    RecordingView a;
    RecordingView b;
    RecordingView corner;
    UI::EventHandler handler;
};

TEST_F(EventHandlerTest, WithoutARootNothingIsTaken)
{
    UI::EventHandler empty;
    EXPECT_FALSE(empty.TouchesStarted(touch(1, 10.0f, 10.0f)));
    EXPECT_FALSE(empty.TouchesMoved(touch(1, 10.0f, 10.0f)));
    EXPECT_FALSE(empty.TouchesFinished(touch(1, 10.0f, 10.0f)));
    EXPECT_TRUE(log.take().empty());
}

TEST_F(EventHandlerTest, AFingerSlidingFromAToBEndsOnB)
{
    EXPECT_TRUE(handler.TouchesStarted(touch(7, 350.0f, 350.0f)));
    EXPECT_TRUE(handler.TouchesMoved(touch(7, 450.0f, 350.0f)));
    EXPECT_TRUE(handler.TouchesMoved(touch(7, 460.0f, 350.0f)));
    EXPECT_TRUE(handler.TouchesFinished(touch(7, 460.0f, 350.0f)));
    // The first move gives A exit, B enter and A outside; the second stays on B and gives B inside
    // and A outside. The finish goes to the view under the finger before the owner.
    EXPECT_EQ(log.take(), (Lines{"A started 7", "A exit 7", "B enter 7", "A outside 7", "B inside 7",
                                 "A outside 7", "B finished inside 7", "A finished outside 7"}));
    handler.TouchesCancel(touch(7, 0.0f, 0.0f));
    EXPECT_TRUE(log.take().empty()) << "the finished touch is forgotten";
}

TEST_F(EventHandlerTest, AFingerThatComesBackIsInsideAgain)
{
    handler.TouchesStarted(touch(1, 350.0f, 350.0f));
    handler.TouchesMoved(touch(1, 600.0f, 500.0f));
    handler.TouchesMoved(touch(1, 610.0f, 500.0f));
    handler.TouchesMoved(touch(1, 350.0f, 350.0f));
    handler.TouchesMoved(touch(1, 355.0f, 350.0f));
    handler.TouchesFinished(touch(1, 355.0f, 350.0f));
    EXPECT_EQ(log.take(),
              (Lines{"A started 1", "A exit 1", "Root enter 1", "A outside 1", "Root inside 1", "A outside 1",
                     "Root exit 1", "A enter 1", "A inside 1", "A finished inside 1"}));
}

// Positions are tested against the owner as they come, in the root's coordinates.
TEST_F(EventHandlerTest, AnOwnerAwayFromTheOriginCountsPositionsNearTheOriginAsInside)
{
    handler.TouchesStarted(touch(2, 350.0f, 350.0f));
    // (50, 50) lies over Corner, but it is also within A's width and height of 100 counted from
    // zero, so A keeps the touch and Corner hears nothing.
    handler.TouchesMoved(touch(2, 50.0f, 50.0f));
    handler.TouchesFinished(touch(2, 50.0f, 50.0f));
    EXPECT_EQ(log.take(), (Lines{"A started 2", "A inside 2", "A finished inside 2"}));
    handler.TouchesMoved(touch(2, 50.0f, 50.0f));
    EXPECT_EQ(log.take(), Lines{"Corner enter 2"}) << "an unknown id is routed by the hit test alone";
    handler.TouchesFinished(touch(3, 450.0f, 350.0f));
    EXPECT_EQ(log.take(), Lines{"B finished inside 3"});
}

TEST_F(EventHandlerTest, FingersAreFollowedApartAndCancelledOneByOne)
{
    handler.TouchesStarted(touch(1, 350.0f, 350.0f));
    handler.TouchesStarted(touch(2, 450.0f, 350.0f));
    // Cancelling goes by id, not position: Corner lies at (0, 0) and hears nothing, and touch 2
    // carries on.
    handler.TouchesCancel(touch(1, 0.0f, 0.0f));
    handler.TouchesFinished(touch(2, 450.0f, 350.0f));
    EXPECT_EQ(log.take(),
              (Lines{"A started 1", "B started 2", "A cancel 1", "A cancel 1", "B finished inside 2"}))
        << "the owner and the view under the touch each hear the cancel";
}

TEST_F(EventHandlerTest, ATouchOutsideEveryViewLandsOnTheRoot)
{
    handler.TouchesStarted(touch(4, 700.0f, 550.0f));
    EXPECT_EQ(log.take(), Lines{"Root started 4"});
}

TEST_F(EventHandlerTest, APurgeCancelsEachEntryBelowTheViewOnce)
{
    handler.TouchesStarted(touch(1, 350.0f, 350.0f));
    handler.TouchesStarted(touch(2, 350.0f, 350.0f));
    handler.TouchesMoved(touch(2, 450.0f, 350.0f));
    handler.TouchesStarted(touch(3, 700.0f, 550.0f));
    log.take();
    handler.PurgeTouches(root);
    // The owners are cancelled first, A for 1 and A for 2, then the views under the fingers, A for
    // 1 and B for 2. Touch 3 stays, since the root is not below itself.
    EXPECT_EQ(log.take(), (Lines{"A cancel 1", "A cancel 2", "A cancel 1", "B cancel 2"}))
        << "one cancel per table entry; the root's own touch is not purged";
    handler.PurgeTouches(root);
    EXPECT_TRUE(log.take().empty());
    handler.TouchesFinished(touch(3, 700.0f, 550.0f));
    EXPECT_EQ(log.take(), Lines{"Root finished inside 3"});
}

TEST_F(EventHandlerTest, ADestroyedViewIsForgottenWithoutBeingTold)
{
    auto* doomed = new RecordingView(log, "Doomed", {0.0f, 200.0f, 100.0f, 100.0f});
    root.AddSubview(*doomed);
    handler.TouchesStarted(touch(5, 50.0f, 250.0f));
    delete doomed;
    // The deletion removed both entries of touch 5, so this move is routed by the hit test and
    // gives Root enter. With no owner left, the cancel reaches Root once rather than twice.
    handler.TouchesMoved(touch(5, 50.0f, 250.0f));
    handler.TouchesCancel(touch(5, 0.0f, 0.0f));
    handler.PurgeTouches(root);
    EXPECT_EQ(log.take(), (Lines{"Doomed started 5", "Root enter 5", "Root cancel 5"}));

    auto* doomedRoot = new RecordingView(log, "Gone", {0.0f, 0.0f, 10.0f, 10.0f});
    UI::EventHandler own;
    own.SetRootView(*doomedRoot);
    delete doomedRoot;
    EXPECT_EQ(own.GetRootView(), nullptr);
    EXPECT_FALSE(own.TouchesStarted(touch(6, 1.0f, 1.0f)));
}

TEST_F(EventHandlerTest, KeysGoToTheRootsTree)
{
    // B takes the key, so A is not asked. Corner was added last and is asked before B.
    b.takesKeys = true;
    EXPECT_TRUE(handler.KeyPressed(uitest::key(40)));
    EXPECT_EQ(log.take(), (Lines{"Root key 40", "Corner key 40", "B key 40"}));
}

} // namespace

/*
 * Checks how raw finger events become touch slots and a queue of typed events. A began event
 * claims one of 16 slots, and later events find it by finger id; those that match update the slot
 * and add an entry that names it. An end or cancel frees the slot at once but leaves its positions
 * readable until another finger takes it. ClearEvents empties the queue and is needed between
 * frames, because a full queue drops what comes next.
 */
#include "play/input/TouchUtils.h"

#include "shell/GameParams.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

class TouchQueue : public testing::Test
{
protected:
    // The screen height of 768 is what flips y: 700 becomes 768 - 700 = 68, and 90 becomes 678.
    TouchQueue() { deriveScreenParameters(1024, 768, 0); }

    // y downwards, as the screens hand it on.
    static TouchInput Event(int id, float x, float y, double time = 0.0) { return {id, 1, time, {x, y}}; }

    const TouchEvent& Queued(int i) const { return TouchUtils::GetEvent(touches, i); }

    Touches touches;
};

TEST_F(TouchQueue, BeganTouchHasNoMotionAndFlipsY)
{
    TouchInput event = Event(7, 100.0f, 700.0f, 3.5);
    event.tapCount = 2;
    TouchUtils::QueueTouchesBegan(event, touches);

    const Touch& touch = touches.slots[0];
    EXPECT_EQ(touch.id, 7);
    EXPECT_EQ(touch.tapCount, 2);
    EXPECT_DOUBLE_EQ(touch.startTime, 3.5);
    for (const Vec2& p : {touch.startPosition, touch.previousPosition, touch.currentPosition})
    {
        EXPECT_FLOAT_EQ(p.x, 100.0f);
        EXPECT_FLOAT_EQ(p.y, 68.0f);
    }
    ASSERT_EQ(touches.count, 1);
    EXPECT_EQ(Queued(0).type, TouchEvent::Began);
    EXPECT_EQ(Queued(0).slot, 0);
    EXPECT_EQ(TouchUtils::GetActiveTouchCount(touches), 1);
}

TEST_F(TouchQueue, SeventeenthFingerTakesTheLastSlotAndTheOldIdEndsNothing)
{
    for (int id = 0; id < 16; ++id)
    {
        TouchUtils::QueueTouchesBegan(Event(id, 10.0f * static_cast<float>(id), 10.0f), touches);
    }
    // All 16 slots are taken, so the newcomer overwrites slot 15. Finger 15 loses its id there,
    // and its later end matches nothing.
    TouchUtils::QueueTouchesBegan(Event(99, 500.0f, 500.0f), touches);
    EXPECT_EQ(touches.slots[15].id, 99);
    EXPECT_EQ(Queued(16).slot, 15);
    EXPECT_EQ(TouchUtils::GetActiveTouchCount(touches), 16);

    TouchUtils::QueueTouchesEnded(Event(15, 0.0f, 0.0f), touches);
    EXPECT_EQ(touches.count, 17);
    EXPECT_EQ(touches.slots[15].id, 99);
}

TEST_F(TouchQueue, EndedTakesThePositionAndCancelledDoesNot)
{
    TouchUtils::QueueTouchesBegan(Event(1, 100.0f, 100.0f), touches);
    TouchUtils::QueueTouchesBegan(Event(2, 200.0f, 100.0f), touches);
    TouchUtils::QueueTouchesMoved(Event(1, 110.0f, 100.0f), touches);
    TouchUtils::QueueTouchesEnded(Event(1, 130.0f, 90.0f), touches);
    // The cancel at 260 leaves finger 2 at 200, its last position, whereas the end has moved
    // finger 1 from 110 to 130.
    TouchUtils::QueueTouchesCancel(Event(2, 260.0f, 90.0f), touches);

    // Both slots are free again, yet the handler still reads where each finger was last.
    EXPECT_EQ(TouchUtils::GetActiveTouchCount(touches), 0);
    EXPECT_FLOAT_EQ(touches.slots[0].currentPosition.x, 130.0f);
    EXPECT_FLOAT_EQ(touches.slots[0].currentPosition.y, 678.0f);
    EXPECT_FLOAT_EQ(touches.slots[0].previousPosition.x, 110.0f);
    EXPECT_FLOAT_EQ(touches.slots[1].currentPosition.x, 200.0f);
    ASSERT_EQ(touches.count, 5);
    EXPECT_EQ(Queued(3).type, TouchEvent::Ended);
    EXPECT_EQ(Queued(3).slot, 0);
    EXPECT_EQ(Queued(4).type, TouchEvent::Cancelled);
    EXPECT_EQ(Queued(4).slot, 1);
}

TEST_F(TouchQueue, UnknownIdsAreIgnored)
{
    TouchUtils::QueueTouchesMoved(Event(4, 1.0f, 1.0f), touches);
    TouchUtils::QueueTouchesEnded(Event(4, 1.0f, 1.0f), touches);
    // A free slot has the id -1, so an event with that id must not match one.
    TouchUtils::QueueTouchesCancel(Event(-1, 1.0f, 1.0f), touches);
    EXPECT_EQ(touches.count, 0);
}

TEST_F(TouchQueue, SixtyFifthEventOfAFrameIsDroppedUntilTheQueueIsEmptied)
{
    // One began event and 63 moves fill the queue's 64 entries exactly.
    TouchUtils::QueueTouchesBegan(Event(1, 0.0f, 0.0f), touches);
    for (int i = 1; i < 64; ++i)
    {
        TouchUtils::QueueTouchesMoved(Event(1, static_cast<float>(i), 0.0f), touches);
    }
    ASSERT_EQ(touches.count, 64);
    TouchUtils::QueueTouchesEnded(Event(1, 500.0f, 0.0f), touches);
    EXPECT_EQ(touches.count, 64);
    EXPECT_EQ(Queued(63).type, TouchEvent::Moved);
    // The end was not queued, yet it freed the slot.
    EXPECT_EQ(touches.slots[0].id, -1);

    TouchUtils::ClearEvents(touches);
    TouchUtils::QueueTouchesBegan(Event(2, 0.0f, 0.0f), touches);
    EXPECT_EQ(touches.count, 1);
    EXPECT_EQ(Queued(0).type, TouchEvent::Began);
}

} // namespace
} // namespace zq

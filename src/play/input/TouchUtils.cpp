/*
 * Turns incoming touches into slot state and a ring of events that is drained later in the frame.
 * A touch that begins claims a slot; a move, end or cancel finds that slot again by touch id and
 * queues an event naming it. Events carry no position, so two moves queued in one frame both lead
 * the reader to the slot's newest position. The ring keeps filling until ClearEvents resets it.
 */
#include "play/input/TouchUtils.h"

#include "shell/GameParams.h"
#include "world/base/TimeUtils.h"

namespace zq
{

namespace
{

// A free slot's id of -1 is no touch, so an input without a touch finds none.
int FindSlot(const TouchInput& input, const Touches& touches)
{
    if (input.id == -1)
    {
        return -1;
    }
    for (int i = 0; i < Touches::SlotCount; ++i)
    {
        if (touches.slots[i].id == input.id)
        {
            return i;
        }
    }
    return -1;
}

// Screen pixels with y upwards.
Vec2 PositionOf(const TouchInput& input)
{
    return {input.position.x, static_cast<float>(GameParams::NativeScreenHeight) - input.position.y};
}

void Update(Touch& touch, const TouchInput& input)
{
    // The old position has to be shifted out before the new one is taken; current minus previous
    // is then the distance of the latest update.
    touch.previousPosition = touch.currentPosition;
    touch.previousTime = touch.currentTime;
    touch.currentPosition = PositionOf(input);
    touch.currentTime = TimeUtils::GetAbsoluteTime();
}

// A full ring drops the event until a handler empties it.
void Queue(Touches& touches, int32_t type, int slot)
{
    if (touches.count >= touches.capacity)
    {
        return;
    }
    touches.entries[touches.tail] = TouchEvent{type, slot};
    ++touches.count;
    // After index 63 the tail wraps to 0. Head and tail are equal both when empty and when full,
    // so count tells the two apart.
    touches.tail = (touches.tail + 1) % touches.capacity;
}

} // namespace

void TouchUtils::QueueTouchesBegan(const TouchInput& input, Touches& touches)
{
    int slot = Touches::SlotCount - 1;
    for (int i = 0; i < Touches::SlotCount; ++i)
    {
        if (touches.slots[i].id == -1)
        {
            slot = i;
            break;
        }
    }
    Touch& touch = touches.slots[slot];
    touch.id = input.id;
    touch.tapCount = input.tapCount;
    touch.startTime = input.timeStamp;
    touch.startPosition = PositionOf(input);
    // Update copies current into previous, so without this line the previous position would be
    // where the slot's last touch left it.
    touch.currentPosition = touch.startPosition;
    Update(touch, input);
    Queue(touches, TouchEvent::Began, slot);
}

void TouchUtils::QueueTouchesMoved(const TouchInput& input, Touches& touches)
{
    const int slot = FindSlot(input, touches);
    if (slot < 0)
    {
        return;
    }
    Update(touches.slots[slot], input);
    Queue(touches, TouchEvent::Moved, slot);
}

void TouchUtils::QueueTouchesEnded(const TouchInput& input, Touches& touches)
{
    const int slot = FindSlot(input, touches);
    if (slot < 0)
    {
        return;
    }
    Update(touches.slots[slot], input);
    Queue(touches, TouchEvent::Ended, slot);
    touches.slots[slot].id = -1;
}

void TouchUtils::QueueTouchesCancel(const TouchInput& input, Touches& touches)
{
    const int slot = FindSlot(input, touches);
    if (slot < 0)
    {
        return;
    }
    Queue(touches, TouchEvent::Cancelled, slot);
    touches.slots[slot].id = -1;
}

int TouchUtils::GetActiveTouchCount(const Touches& touches)
{
    int count = 0;
    for (const Touch& touch : touches.slots)
    {
        count += touch.id != -1 ? 1 : 0;
    }
    return count;
}

const TouchEvent& TouchUtils::GetEvent(const Touches& touches, int i)
{
    // The index i must be below count; a larger one reaches entries that are not queued.
    return touches.entries[(touches.head + i) % touches.capacity];
}

void TouchUtils::ClearEvents(Touches& touches)
{
    touches.count = 0;
    touches.head = 0;
    touches.tail = 0;
}

} // namespace zq

#pragma once

#include "world/base/math/Vec2.h"

#include <cstdint>

namespace zq
{

// One finger that is down. Positions are native screen pixels with y upwards. The start time is the
// event's own clock; previous and current times are the wall clock when the slot was updated.
struct Touch
{
    // The event's touch id that owns the slot; -1 when the slot is free.
    int32_t id;
    // 2 for the second tap of a double tap.
    int32_t tapCount;
    Vec2 startPosition;
    double startTime;
    Vec2 previousPosition;
    double previousTime;
    Vec2 currentPosition;
    double currentTime;
};

// A touch as the screens hand it to the level.
struct TouchInput
{
    // The host's pointer id; -1 where there is no touch.
    int32_t id;
    // 2 for the second tap of a double tap.
    int32_t tapCount;
    // The application clock when the touch was made, in seconds.
    double timeStamp;
    // Native screen pixels from the top left, y downwards.
    Vec2 position;
};

// What happened to a slot. It carries no position: a handler reads the slot's latest state.
struct TouchEvent
{
    static constexpr int32_t Began = 1;
    static constexpr int32_t Ended = 2;
    static constexpr int32_t Moved = 3;
    static constexpr int32_t Cancelled = 4;

    int32_t type;
    int32_t slot;
};

// The touches that reach a running level between frames: a slot per finger and a ring of the events
// that the next frame's touch handler drains. The ring's pointer points into the record itself, so it
// is never copied.
struct Touches
{
    static constexpr int SlotCount = 16;
    static constexpr int Capacity = 64;

    Touch slots[SlotCount];
    int32_t capacity;
    int32_t count;
    // The oldest queued event.
    int32_t head;
    // Where the next event goes.
    int32_t tail;
    TouchEvent* entries;
    TouchEvent storage[Capacity];

    // Every slot free, no event queued.
    Touches();
    Touches(const Touches&) = delete;
    Touches& operator=(const Touches&) = delete;
};

} // namespace zq

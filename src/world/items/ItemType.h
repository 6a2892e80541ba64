#pragma once

#include "world/base/Handle.h"

namespace zq
{

// The kinds of item a level can hold; the value is also kept in the top bits of every handle.
struct ItemType
{
    enum Enum
    {
        None = 0,
        Shelf = 1,
        TennisBall = 2,
        BowlingBall = 3,
        SoccerBall = 4,
        Balloon = 5,
        Scissors = 6,
        Bucket = 7,
        Hook = 8,
        Rope = 9,
        MediumBox = 10,
        SmallBox = 11,
        FishBowl = 12,
        PiggyBank = 13,
        BoxingGlove = 14,
        Book = 15,
        BilliardsBall = 16,
        Pipe = 17,
        Pipe90 = 18,
        Doll = 19,
        Skateboard = 20,
        Pulley = 21,
        Seesaw = 22,
        GoalStar = 23,
        Billboard = 24,
        Magnet = 25,
        Pinball = 26,
        PaperPlane = 27,
        Spring = 28,
        Dart = 29,
        HangingLamp = 30,
        WorldBound = 31,
        LaundryBasket = 32,
        Bumper = 33,
        Slingshot = 34,
        Truck = 35,
        RadioController = 36,
        Trapdoor = 37,
        TrapdoorLever = 38,
        Helicopter = 39,
        ReturnItemArea = 40,
        BouncyBall = 41,
        ZipLine = 42
    };

    static constexpr int Count = 43;

    // The type kept in the top six bits of a handle.
    static Enum FromHandle(Handle handle) { return static_cast<Enum>(handle >> 26); }
};

} // namespace zq

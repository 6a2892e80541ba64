/*
 * Gives each sound a fixed number that doubles as its index into the table of clip names. The
 * enum, Count and that table have to change together: a new sound takes the next free number,
 * Count grows by one, and its file name goes to the same position in the table.
 */
#pragma once

namespace zq
{

// The game's sounds: 1 and 2 are the music, 3 to 70 the effects; 0 names none.
struct AudioId
{
    enum Enum
    {
        None = 0,
        Theme = 1,
        Music = 2,
        UIButtonPush = 3,
        UIButtonRelease = 4,
        UIItemAdded = 5,
        UIItemRemoved = 6,
        UISelectBuzz = 7,
        UIItemSelected = 8,
        UIItemDeselected = 9,
        UIStickerThump = 10,
        UIHitMetal = 11,
        UIMarkerStroke = 12,
        LumieGiggle4 = 13,
        CrowdCheer = 14,
        SoccerBallImpact = 15,
        TennisBallImpact = 16,
        BowlingBallImpact = 17,
        BilliardBallImpact = 18,
        PinballImpact = 19,
        BookImpact = 20,
        BucketImpact = 21,
        DartImpact = 22,
        BumperImpact = 23,
        CardboardBoxImpact = 24,
        LaundryBasketImpact = 25,
        PaperPlaneImpact = 26,
        TruckImpact = 27,
        LampImpact = 28,
        DollImpact1 = 29,
        DollSqueak = 30,
        BalloonPop = 31,
        PiggyBankBreak1 = 32,
        Spring = 33,
        ScissorsClose = 34,
        ScissorsCut = 35,
        BoxingGloveTriggered = 36,
        BoxingGloveHit = 37,
        SlingshotFire = 38,
        // The truck's loop comes before its start and end, while the helicopter's run start, loop,
        // end, so an offset that works for one does not work for the other.
        SlingshotStretch = 39,
        SlingshotUnstretch = 40,
        RCTruckLoop = 41,
        RCTruckStart = 42,
        RCTruckEnd = 43,
        RCButtonClick = 44,
        RCRemoteImpact = 45,
        MagnetActive = 46,
        TrapdoorOpen = 47,
        TrapdoorLever = 48,
        SeesawMove = 49,
        SkateboardWheelImpact = 50,
        SkateboardRoll = 51,
        HelicopterStart = 52,
        HelicopterLoop = 53,
        HelicopterEnd = 54,
        HelicopterImpact = 55,
        HelicopterBladesImpact = 56,
        // The three variants are consecutive, so 57 plus 0 to 2 reaches each of them.
        BouncyBallImpact1 = 57,
        BouncyBallImpact2 = 58,
        BouncyBallImpact3 = 59,
        ZipLineLoop = 60,
        GoalStarPickup1 = 61,
        GoalStarPickup2 = 62,
        GoalStarPickup3 = 63,
        RopeTie1 = 64,
        RopeUntie1 = 65,
        PipeSnap = 66,
        PipeUnsnap = 67,
        ResultScreenStar1 = 68,
        ResultScreenStar2 = 69,
        ResultScreenStar3 = 70,
    };

    // The last id plus one, 70 + 1, as None takes index 0. A table initialised with fewer entries
    // would end in null pointers, not empty strings.
    static constexpr int Count = 71;
};

// The file of each sound, indexed by its id: "" for none, else the name the clip is registered and
// played under.
extern const char* const AudioFilenames[AudioId::Count];

} // namespace zq

#pragma once

#include "world/levels/LocationInfo.h"

#include <cstdint>

namespace zq
{

// A profile's progress inside one location: per level locked, playable or completed with 0 to 3 stars.
struct LocationState
{
    // Values of a level's status; a completed level holds Completed + its stars.
    enum Status
    {
        NoLevel = 0,
        Locked = 1,
        Playable = 2,
        Completed = 3,
        CompletedAllStars = 6
    };

    struct Level
    {
        int32_t status;
        bool played;
    };

    // The level being played, -1 when none; not stored.
    int32_t currentLevel;
    bool visited;
    bool finished;
    Level levels[LocationInfo::MaxLevels];

    // No current level, both flags false, no levels.
    LocationState();
};

} // namespace zq

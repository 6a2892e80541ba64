#pragma once

#include "world/levels/Goal.h"

#include <cstdint>

namespace zq
{

// What the game state knows of the level being played, besides its items: texts, background, the
// sharing flags and the goal.
struct LevelInfo
{
    static constexpr int TitleBytes = 64;
    static constexpr int DescriptionBytes = 256;
    static constexpr int AuthorNameBytes = 64;
    static constexpr int ServerPathBytes = 128;

    // Position in the current location's list, -1 when none.
    int32_t levelIndex;
    int32_t backgroundIndex;
    char title[TitleBytes];
    char description[DescriptionBytes];
    char authorName[AuthorNameBytes];
    char serverPath[ServerPathBytes];
    int32_t rewardId;
    uint8_t tested;
    uint8_t sharedPublicly;
    Goal goal;

    // No level, the default title of a new level, every other text empty, no goal.
    LevelInfo();

    // The localised title a level has until its author names it, cut to the title field.
    static void CopyDefaultTitle(char (&title)[TitleBytes]);
};

} // namespace zq

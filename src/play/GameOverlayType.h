#pragma once

#include <cstdint>

// What the level-play controller asks its delegate to show. The delegate receives the same overlay many
// frames in a row and acts only when it changes; Reset clears its memory of the last one.
enum class GameOverlayType : int32_t
{
    Reset = -1,
    None = 0,
    DisplayGoals = 1,
    LevelCompleteStart = 2,
    LevelCompleted = 3,
    Editor = 4,
    ReplayFinished = 7,
    SimulationControls = 8,
    SetUpControls = 10
};

#pragma once

#include <cstdint>

namespace zq
{

// The scripted hand tutorial of the level screen; the game state keeps one, inactive outside tutorials.
struct TutorialState
{
    bool active;
    int32_t handStateCount;
    int32_t controlledItemCount;

    // Inactive, with no hand states and no controlled items.
    TutorialState();
};

} // namespace zq

#pragma once

#include "world/levels/LevelLayout.h"

#include <cstdint>

namespace zq
{

// The level-layout snapshots that undo and redo step through, oldest first.
struct UndoQueue
{
    static constexpr int MaxSnapshots = 32;

    // The newest snapshot; -1 when empty.
    int32_t last;
    // The snapshot that matches the present set-up; -1 when empty.
    int32_t position;
    LevelLayout snapshots[MaxSnapshots];

    // Empty.
    UndoQueue();
};

} // namespace zq

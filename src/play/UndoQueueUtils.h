#pragma once

#include "play/UndoQueue.h"
#include "world/levels/LevelLayout.h"

namespace zq
{

// Keeps the undo queue.
class UndoQueueUtils
{
public:
    static void Reset(UndoQueue& queue);
    // The layout follows the present position and becomes the newest snapshot, so the redo history is
    // dropped; with all snapshots in use the oldest goes.
    static void Add(UndoQueue& queue, const LevelLayout& layout);
};

} // namespace zq

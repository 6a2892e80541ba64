/*
 * Moves the queue's two indices and writes its snapshots; a reset leaves the old layouts in their
 * slots and only puts them out of reach.
 */
#include "play/UndoQueueUtils.h"

#include <algorithm>

namespace zq
{

void UndoQueueUtils::Reset(UndoQueue& queue)
{
    queue.last = -1;
    queue.position = -1;
}

void UndoQueueUtils::Add(UndoQueue& queue, const LevelLayout& layout)
{
    if (queue.position >= UndoQueue::MaxSnapshots - 1)
    {
        std::copy(queue.snapshots + 1, queue.snapshots + UndoQueue::MaxSnapshots, queue.snapshots);
        // Slots 1 to 31 now sit in 0 to 30, so 30 here makes the next slot 31, the one freed.
        queue.position = UndoQueue::MaxSnapshots - 2;
    }
    const int next = queue.position < 0 ? 0 : queue.position + 1;
    queue.snapshots[next] = layout;
    queue.last = next;
    queue.position = next;
}

} // namespace zq

/*
 * Starts the queue with both indices at -1, so the first snapshot added lands in slot 0.
 */
#include "play/UndoQueue.h"

namespace zq
{

UndoQueue::UndoQueue() : last(-1), position(-1) {}

} // namespace zq

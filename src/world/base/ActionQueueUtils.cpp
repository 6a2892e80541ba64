/*
 * Appends to the queue's fixed array in order of arrival, keeping count from 0 to MaxActions.
 */
#include "world/base/ActionQueueUtils.h"

namespace zq
{

void ActionQueueUtils::Add(ActionQueue& queue, const Action& action)
{
    if (queue.count >= ActionQueue::MaxActions)
    {
        return;
    }
    queue.actions[queue.count] = action;
    ++queue.count;
}

} // namespace zq

#include "world/ActionQueue.h"

namespace zq
{

ActionQueue::ActionQueue() : count(0) {}

} // namespace zq

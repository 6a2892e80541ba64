#include "world/base/ActionQueue.h"

namespace zq
{

ActionQueue::ActionQueue() : count(0) {}

} // namespace zq

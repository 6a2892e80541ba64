#include "world/progress/DataFileLock.h"

namespace zq
{

lang::Mutex& DataFileLock::Get()
{
    // Never destroyed: a sharing worker may still store a download while the process ends.
    static lang::Mutex* const lock = new lang::Mutex();
    return *lock;
}

} // namespace zq

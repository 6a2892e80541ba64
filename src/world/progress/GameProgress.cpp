/*
 * Starts a progress record with everything locked and no stars.
 */
#include "world/progress/GameProgress.h"

#include <cstring>

namespace zq
{

GameProgress::GameProgress()
{
    std::memset(this, 0, sizeof *this);
}

} // namespace zq

/*
 * Starts a profile's location without progress; Level has no constructor, so the loop sets every
 * entry.
 */
#include "world/levels/LocationState.h"

namespace zq
{

LocationState::LocationState() : currentLevel(-1), visited(false), finished(false)
{
    for (Level& level : levels)
    {
        level.status = NoLevel;
        level.played = false;
    }
}

} // namespace zq

/*
 * Starts a location with no levels and clears all text bytes, so each name reads as empty.
 */
#include "world/levels/LocationInfo.h"

#include <cstring>

namespace zq
{

LocationInfo::LocationInfo() : index(-1), levelCount(0)
{
    std::memset(folder, 0, sizeof folder);
    std::memset(name, 0, sizeof name);
    std::memset(levels, 0, sizeof levels);
}

} // namespace zq

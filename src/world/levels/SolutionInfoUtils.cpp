/*
 * Takes a solution's name from the last part of its path.
 */
#include "world/levels/SolutionInfoUtils.h"

#include "world/base/TextFieldUtils.h"

#include <cstring>

namespace zq
{

void SolutionInfoUtils::GetSolutionUUID(char* destination, int capacity, const char* path)
{
    // A null path is treated like one without a slash. "a/b/c" gives "c", and "a/" gives an empty
    // text.
    const char* const slash = path ? std::strrchr(path, '/') : nullptr;
    TextFieldUtils::Copy(destination, capacity, slash ? slash + 1 : "");
}

} // namespace zq

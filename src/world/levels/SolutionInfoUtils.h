#pragma once

namespace zq
{

// Names of stored solutions.
class SolutionInfoUtils
{
public:
    // The text after the last "/" of path, or an empty text when it has none, cut to the destination's
    // capacity in bytes.
    static void GetSolutionUUID(char* destination, int capacity, const char* path);
};

} // namespace zq

#pragma once

#include <cstddef>
#include <functional>

namespace assetbuild
{

// Runs independent pieces of the build side by side on a few threads (the machine is shared with other
// builds, so at most eight).
class Parallel
{
public:
    // Calls work with every index from 0 to count - 1, each once, in no particular order, and returns when
    // all are done. When pieces throw, the exception of the lowest index passes to the caller once every
    // running piece has ended; pieces not yet started are left out.
    static void run(size_t count, const std::function<void(size_t)>& work);
};

} // namespace assetbuild

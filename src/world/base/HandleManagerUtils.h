#pragma once

#include "world/base/HandleManager.h"

namespace zq
{

// Whole-table checks that catch records whose handles were not re-pointed after a move.
class HandleManagerUtils
{
public:
    // Points every live entry at the all-ones address.
    static void InvalidateAllPointers(HandleManager& manager);
    static bool AreAllPointersValid(const HandleManager& manager);
    static bool AreAllPointersInvalid(const HandleManager& manager);
};

} // namespace zq

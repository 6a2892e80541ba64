/*
 * Marks or checks the stored addresses of the live slots and passes over the free ones. After
 * InvalidateAllPointers, HandleManager::Update replaces the mark slot by slot, and
 * AreAllPointersValid tells whether one is left.
 */
#include "world/base/HandleManagerUtils.h"

#include <cstdint>

namespace zq
{

namespace
{

void* const invalidPointer = reinterpret_cast<void*>(~static_cast<uintptr_t>(0));

// True when every live entry's pointer is (or, with wanted false, is not) the all-ones address.
bool EveryLiveEntryIs(const HandleManager& manager, bool wanted)
{
    // A table without live entries passes both checks.
    for (const HandleManager::HandleEntry& entry : manager.entries)
    {
        if (entry.IsActive() && (entry.pointer == invalidPointer) != wanted)
        {
            return false;
        }
    }
    return true;
}

} // namespace

void HandleManagerUtils::InvalidateAllPointers(HandleManager& manager)
{
    for (HandleManager::HandleEntry& entry : manager.entries)
    {
        if (entry.IsActive())
        {
            entry.pointer = invalidPointer;
        }
    }
}

// Looks for the mark only; a null address passes.
bool HandleManagerUtils::AreAllPointersValid(const HandleManager& manager)
{
    return EveryLiveEntryIs(manager, false);
}

bool HandleManagerUtils::AreAllPointersInvalid(const HandleManager& manager)
{
    return EveryLiveEntryIs(manager, true);
}

} // namespace zq

#pragma once

#include "world/base/Handle.h"

#include <cstdint>

namespace zq
{

// The head of every item record. Records lie back to back in one buffer and some hold pointers, so the
// head's alignment keeps every record size, and hence every record, on a pointer boundary.
struct alignas(8) GameItem
{
    Handle handle;
    // -1 when the item has no physics object.
    int32_t physicsObjectIndex;
};

static_assert(sizeof(GameItem) == 8, "the head alone is the whole record of the simple item types");

} // namespace zq

#pragma once

#include "world/items/GameItem.h"
#include "world/items/ItemType.h"

#include <cstdint>

namespace zq
{

// Every item record of the world, packed by type in one buffer: all records of type 1, then all of
// type 2, and so on, so that per-type code walks a plain array. Copied with the world up to total.
struct GameItemCollection
{
    static constexpr int BufferSize = 131072;

    // Bytes of the buffer in use.
    int32_t total;
    // Byte offset of the first record of each type.
    int32_t start[ItemType::Count];
    int32_t count[ItemType::Count];
    alignas(GameItem) uint8_t buffer[BufferSize];

    // Empty; the buffer's content is left undefined and never read beyond total.
    GameItemCollection();
};

} // namespace zq

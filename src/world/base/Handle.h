#pragma once

#include <cstdint>

namespace zq
{

// Items name each other by handle, never by pointer, because records move inside the item buffer.
// Bits 0-11 slot index, 12-25 serial of the slot, 26-31 item type; 0 is no item.
using Handle = uint32_t;

} // namespace zq

#pragma once

#include <cstdint>

namespace zq
{

// The progress file's checksum: the reflected CRC-32 table, but started at 0 and not inverted at the
// end, so "123456789" gives 0x2DFD2D88.
uint32_t crc32(const void* data, int length);

} // namespace zq

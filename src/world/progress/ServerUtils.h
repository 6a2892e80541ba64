#pragma once

#include <cstdint>

namespace zq
{

// Checksums and scrambling of the data exchanged with the level server.
class ServerUtils
{
public:
    // CRC-16/CCITT-FALSE; 0xFFFF for a length of 0 or less.
    static int16_t CRC16(const void* data, int length);
    // The 16-bit sum of the CRC16 values of the file's 4096-byte blocks, read into the caller's buffer
    // of at least 4096 bytes; 0 when the file cannot be opened.
    static int16_t ComputeFileCRC16(const char* path, unsigned char* buffer);
    // Copies count bytes, even positions XOR-ed with the value's low byte, odd ones with its high byte.
    static void XorData16(void* destination, const void* source, int count, uint16_t value);
};

} // namespace zq

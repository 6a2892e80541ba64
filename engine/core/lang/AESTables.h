#pragma once

#include <cstdint>

namespace lang
{

// The lookup tables of the AES cipher, computed at run time instead of being stored, and the check
// that they came out right.
class AESTables
{
public:
    // With create, computes every table, and is false when the computation itself fails (a byte without
    // a multiplicative inverse, an S-box that is no permutation). Without, computes each table afresh
    // and is false at its first difference from the table held.
    bool CreateAESTables(bool create);

    // A column of four bytes, the first in the high byte.
    static uint32_t column(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
    {
        return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 |
               static_cast<uint32_t>(c) << 8 | d;
    }
    static uint32_t rotateRight(uint32_t word, int bits)
    {
        return bits == 0 ? word : (word >> bits) | (word << (32 - bits));
    }

    uint8_t gf2_8_inv[256];
    uint8_t byte_sub[256];
    uint8_t inv_byte_sub[256];
    uint32_t Rcon[60];
    // T[0..3]: S-box and column mixing per byte position; T[4..7]: S-box alone for the last round.
    uint32_t T[8][256];
    // The same with the inverse S-box and the inverse column mixing.
    uint32_t I[8][256];

private:
    bool CheckInverses(bool create);
    bool CheckByteSub(bool create);
    bool CheckInvByteSub(bool create);
    bool CheckRcon(bool create);
    bool CheckLargeTables(bool create);
};

} // namespace lang

/*
 * Computes the cipher's lookup tables from arithmetic on bytes as polynomials over GF(2), instead
 * of listing them. The same code either stores the entries or compares them with those held,
 * depending on the create flag that is handed down to settle. A check is only meaningful after a
 * creating pass.
 */
#include "lang/AESTables.h"

namespace lang
{

namespace
{

// Adds, by exclusive or, the doublings of a that the bits of b select.
uint8_t multiply(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    while (b)
    {
        if (b & 1)
        {
            product ^= a;
        }
        // A bit lost at the top is folded back: 0x80 doubled gives 0x1B.
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
        b >>= 1;
    }
    return product;
}

// Parity: 1 for an odd number of set bits, else 0.
int BitSum(uint8_t value)
{
    int sum = 0;
    for (; value; value >>= 1)
    {
        sum ^= value & 1;
    }
    return sum;
}

// Stores value when creating; else tells whether the held entry equals it.
template <class T> bool settle(T& entry, T value, bool create)
{
    if (create)
    {
        entry = value;
        return true;
    }
    return entry == value;
}

} // namespace

bool AESTables::CreateAESTables(bool create)
{
    // The order matters, as byte_sub is built from gf2_8_inv, inv_byte_sub from byte_sub, and the
    // large tables from both S-boxes.
    return CheckInverses(create) && CheckByteSub(create) && CheckInvByteSub(create) && CheckRcon(create) &&
           CheckLargeTables(create);
}

bool AESTables::CheckInverses(bool create)
{
    // Zero has no inverse and is mapped to itself.
    if (!settle(gf2_8_inv[0], uint8_t(0), create))
    {
        return false;
    }
    for (int a = 1; a < 256; ++a)
    {
        int b = 1;
        // Tries each candidate in turn; for 2 it stops at 0x8D.
        while (b < 256 && multiply(static_cast<uint8_t>(a), static_cast<uint8_t>(b)) != 1)
        {
            ++b;
        }
        if (b == 256 || !settle(gf2_8_inv[a], static_cast<uint8_t>(b), create))
        {
            return false;
        }
    }
    return true;
}

bool AESTables::CheckByteSub(bool create)
{
    static const uint8_t masks[8] = {0xF1, 0xE3, 0xC7, 0x8F, 0x1F, 0x3E, 0x7C, 0xF8};
    for (int a = 0; a < 256; ++a)
    {
        uint8_t result = 0;
        for (int bit = 0; bit < 8; ++bit)
        {
            // Each result bit is the parity of the inverse's bits under one mask. For 1 the bits
            // give 0x1F, and 0x1F ^ 0x63 is 0x7C.
            result |= static_cast<uint8_t>(BitSum(gf2_8_inv[a] & masks[bit]) << bit);
        }
        if (!settle(byte_sub[a], static_cast<uint8_t>(result ^ 0x63), create))
        {
            return false;
        }
    }
    return true;
}

bool AESTables::CheckInvByteSub(bool create)
{
    for (int value = 0; value < 256; ++value)
    {
        int position = 0;
        while (position < 256 && byte_sub[position] != value)
        {
            ++position;
        }
        // Reaching 256 means that byte_sub lacks this value and cannot be inverted.
        if (position == 256 || !settle(inv_byte_sub[value], static_cast<uint8_t>(position), create))
        {
            return false;
        }
    }
    return true;
}

bool AESTables::CheckRcon(bool create)
{
    if (!settle(Rcon[0], uint32_t(0), create))
    {
        return false;
    }
    uint8_t power = 1;
    for (int i = 1; i < 60; ++i)
    {
        if (!settle(Rcon[i], uint32_t(power), create))
        {
            return false;
        }
        // Doubles in the field: entry 8 is 0x80, entry 9 is 0x1B.
        power = multiply(power, 2);
    }
    return true;
}

bool AESTables::CheckLargeTables(bool create)
{
    for (int a = 0; a < 256; ++a)
    {
        const uint8_t s = byte_sub[a];
        const uint8_t si = inv_byte_sub[a];
        // Substitution and column mixing in one word: for a = 0, s is 0x63 and the column is C6 63
        // 63 A5.
        const uint32_t mixed = column(multiply(s, 2), s, s, multiply(s, 3));
        const uint32_t inverseMixed =
            column(multiply(si, 14), multiply(si, 9), multiply(si, 13), multiply(si, 11));
        for (int position = 0; position < 4; ++position)
        {
            // Tables 0 to 3 are the same column rotated for each row; 4 to 7 hold only the
            // substituted byte, in its row's place.
            if (!settle(T[position][a], rotateRight(mixed, 8 * position), create) ||
                !settle(I[position][a], rotateRight(inverseMixed, 8 * position), create) ||
                !settle(T[4 + position][a], static_cast<uint32_t>(s) << (24 - 8 * position), create) ||
                !settle(I[4 + position][a], static_cast<uint32_t>(si) << (24 - 8 * position), create))
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace lang

/*
 * Computes SHA-1 by folding 64-byte blocks into five chaining words. getHash compresses the whole
 * blocks straight from the string, then builds the padded end in a local buffer and compresses
 * that, and finally writes the words out as bytes. The blocks must go through in message order,
 * because each starts from the chain the previous one left.
 */
#include "crypto/SHA1Impl.h"

#include <cstdint>
#include <cstring>

namespace crypto
{

namespace
{

const int BLOCK_BYTES = 64;
// The message length in bits takes the last eight bytes of the final block.
const int LENGTH_BYTES = 8;

// bits must be 1 to 31, since shifting a 32-bit word by 32 is undefined.
uint32_t rotateLeft(uint32_t word, int bits)
{
    return (word << bits) | (word >> (32 - bits));
}

void compress(uint32_t (&chain)[5], const unsigned char* block)
{
    uint32_t schedule[80];
    for (int i = 0; i < 16; ++i)
    {
        // Reads the bytes most significant first by shifting, so the result does not depend on the
        // host's byte order.
        schedule[i] = static_cast<uint32_t>(block[4 * i]) << 24 |
                      static_cast<uint32_t>(block[4 * i + 1]) << 16 |
                      static_cast<uint32_t>(block[4 * i + 2]) << 8 | block[4 * i + 3];
    }
    for (int i = 16; i < 80; ++i)
    {
        // Reaches back up to 16 words, so the first 16 must be filled before this loop starts.
        schedule[i] = rotateLeft(schedule[i - 3] ^ schedule[i - 8] ^ schedule[i - 14] ^ schedule[i - 16], 1);
    }
    uint32_t a = chain[0];
    uint32_t b = chain[1];
    uint32_t c = chain[2];
    uint32_t d = chain[3];
    uint32_t e = chain[4];
    for (int i = 0; i < 80; ++i)
    {
        uint32_t f;
        uint32_t k;
        if (i < 20)
        {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        }
        else if (i < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        }
        else if (i < 60)
        {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // Sums wrap modulo 2^32, as SHA-1 requires. This one is taken before the shifts below
        // overwrite the old values.
        const uint32_t temp = rotateLeft(a, 5) + f + e + k + schedule[i];
        e = d;
        d = c;
        c = rotateLeft(b, 30);
        b = a;
        a = temp;
    }
    chain[0] += a;
    chain[1] += b;
    chain[2] += c;
    chain[3] += d;
    chain[4] += e;
}

} // namespace

lang::Array<unsigned char> SHA1Impl::getHash(const lang::String& text) const
{
    uint32_t chain[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const unsigned char* const message = reinterpret_cast<const unsigned char*>(text.c_str());
    const int length = text.length();
    int offset = 0;
    for (; length - offset >= BLOCK_BYTES; offset += BLOCK_BYTES)
    {
        compress(chain, message + offset);
    }

    // The tail, the 0x80 marker and the length need a second block when fewer than nine bytes are left.
    unsigned char tail[2 * BLOCK_BYTES] = {};
    // Between 0 and 63, as whole blocks are already consumed: 100 bytes leave 36, an empty string
    // 0.
    const int rest = length - offset;
    std::memcpy(tail, message + offset, rest);
    tail[rest] = 0x80;
    // With 55 bytes left, 55 + 1 + 8 = 64 still fits one block; with 56 it takes two, and the
    // zeros already in tail fill the gap.
    const int tailBytes = rest + 1 + LENGTH_BYTES <= BLOCK_BYTES ? BLOCK_BYTES : 2 * BLOCK_BYTES;
    // Widened before multiplying, because an int would overflow from 2^28 bytes on.
    const uint64_t bits = static_cast<uint64_t>(length) * 8;
    for (int i = 0; i < LENGTH_BYTES; ++i)
    {
        // Stored backwards from the end, giving a big-endian length: for "abc" the last byte is 24
        // and the seven before it are 0.
        tail[tailBytes - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    for (int block = 0; block < tailBytes; block += BLOCK_BYTES)
    {
        compress(chain, tail + block);
    }

    lang::Array<unsigned char> digest;
    digest.resize(DIGEST_BYTES);
    for (int i = 0; i < DIGEST_BYTES; ++i)
    {
        // Byte 5, for example, is chain[1] shifted right by 16, that word's second-highest byte.
        digest[i] = static_cast<unsigned char>(chain[i / 4] >> (24 - 8 * (i % 4)));
    }
    return digest;
}

} // namespace crypto

#include "lang/AESInstructions.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#define LU4M_AES_INSTRUCTIONS 1
#include <wmmintrin.h>
#endif

namespace lang
{

namespace
{

std::atomic<bool> s_enabled(true);

#ifdef LU4M_AES_INSTRUCTIONS

// Only these functions use the instructions, so only they are compiled for them; the processor is asked
// before any of them runs.
#define AES_TARGET __attribute__((target("aes,sse2")))

// The most rounds a 128-bit block has (with a 256-bit key).
const int MAX_ROUNDS = 14;
// Blocks deciphered at once: CBC deciphering has no chain between blocks, so the rounds of several
// blocks overlap in the processor.
const int LANES = 8;

// The cipher holds each column as a big-endian word; the instructions take the bytes in order.
AES_TARGET void loadRoundKeys(const uint32_t* roundKeys, int rounds, __m128i* keys)
{
    for (int round = 0; round <= rounds; ++round)
    {
        unsigned char bytes[16];
        for (int column = 0; column < 4; ++column)
        {
            const uint32_t word = roundKeys[4 * round + column];
            bytes[4 * column] = static_cast<unsigned char>(word >> 24);
            bytes[4 * column + 1] = static_cast<unsigned char>(word >> 16);
            bytes[4 * column + 2] = static_cast<unsigned char>(word >> 8);
            bytes[4 * column + 3] = static_cast<unsigned char>(word);
        }
        keys[round] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    }
}

AES_TARGET __m128i encipher(__m128i state, const __m128i* keys, int rounds)
{
    state = _mm_xor_si128(state, keys[0]);
    for (int round = 1; round < rounds; ++round)
    {
        state = _mm_aesenc_si128(state, keys[round]);
    }
    return _mm_aesenclast_si128(state, keys[rounds]);
}

AES_TARGET __m128i decipher(__m128i state, const __m128i* keys, int rounds)
{
    state = _mm_xor_si128(state, keys[0]);
    for (int round = 1; round < rounds; ++round)
    {
        state = _mm_aesdec_si128(state, keys[round]);
    }
    return _mm_aesdeclast_si128(state, keys[rounds]);
}

AES_TARGET void encryptBlocks(const uint32_t* roundKeys, int rounds, const unsigned char* input,
                              unsigned char* output, int blocks, bool chained)
{
    __m128i keys[MAX_ROUNDS + 1];
    loadRoundKeys(roundKeys, rounds, keys);
    __m128i chain = _mm_setzero_si128();
    for (int i = 0; i < blocks; ++i)
    {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + 16 * i));
        if (chained)
        {
            block = _mm_xor_si128(block, chain);
        }
        chain = encipher(block, keys, rounds);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(output + 16 * i), chain);
    }
}

// Every input block of a group is read before any output block of it is written, and the last one is
// kept as the next chaining value, so deciphering in place reads no block it has overwritten.
AES_TARGET void decryptBlocks(const uint32_t* roundKeys, int rounds, const unsigned char* input,
                              unsigned char* output, int blocks, bool chained)
{
    __m128i keys[MAX_ROUNDS + 1];
    loadRoundKeys(roundKeys, rounds, keys);
    __m128i chain = _mm_setzero_si128();
    int i = 0;
    for (; i + LANES <= blocks; i += LANES)
    {
        __m128i enciphered[LANES];
        __m128i state[LANES];
        for (int lane = 0; lane < LANES; ++lane)
        {
            enciphered[lane] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + 16 * (i + lane)));
            state[lane] = _mm_xor_si128(enciphered[lane], keys[0]);
        }
        for (int round = 1; round < rounds; ++round)
        {
            for (int lane = 0; lane < LANES; ++lane)
            {
                state[lane] = _mm_aesdec_si128(state[lane], keys[round]);
            }
        }
        for (int lane = 0; lane < LANES; ++lane)
        {
            state[lane] = _mm_aesdeclast_si128(state[lane], keys[rounds]);
        }
        if (chained)
        {
            state[0] = _mm_xor_si128(state[0], chain);
            for (int lane = 1; lane < LANES; ++lane)
            {
                state[lane] = _mm_xor_si128(state[lane], enciphered[lane - 1]);
            }
            chain = enciphered[LANES - 1];
        }
        for (int lane = 0; lane < LANES; ++lane)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(output + 16 * (i + lane)), state[lane]);
        }
    }
    for (; i < blocks; ++i)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + 16 * i));
        __m128i plain = decipher(block, keys, rounds);
        if (chained)
        {
            plain = _mm_xor_si128(plain, chain);
            chain = block;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(output + 16 * i), plain);
    }
}

#endif

} // namespace

bool AESInstructions::available()
{
#ifdef LU4M_AES_INSTRUCTIONS
    static const bool present = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
    return present;
#else
    return false;
#endif
}

AESInstructions::Blocks AESInstructions::encryption()
{
#ifdef LU4M_AES_INSTRUCTIONS
    if (available() && s_enabled.load(std::memory_order_relaxed))
    {
        return encryptBlocks;
    }
#endif
    return nullptr;
}

AESInstructions::Blocks AESInstructions::decryption()
{
#ifdef LU4M_AES_INSTRUCTIONS
    if (available() && s_enabled.load(std::memory_order_relaxed))
    {
        return decryptBlocks;
    }
#endif
    return nullptr;
}

void AESInstructions::setEnabled(bool enabled)
{
    s_enabled.store(enabled, std::memory_order_relaxed);
}

} // namespace lang

#include "lang/AES.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace lang
{

namespace
{

// Computed at run time instead of being stored, once per process, before any object uses them.
struct Tables
{
    uint8_t gf2_8_inv[256];
    uint8_t byte_sub[256];
    uint8_t inv_byte_sub[256];
    uint32_t Rcon[60];
    // T[0..3]: S-box and column mixing per byte position; T[4..7]: S-box alone for the last round.
    uint32_t T[8][256];
    // The same with the inverse S-box and the inverse column mixing.
    uint32_t I[8][256];
};

Tables tables;
std::once_flag tablesInitialized;

// Building the tables

uint8_t multiply(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    while (b)
    {
        if (b & 1)
        {
            product ^= a;
        }
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
        b >>= 1;
    }
    return product;
}

int BitSum(uint8_t value)
{
    int sum = 0;
    for (; value; value >>= 1)
    {
        sum ^= value & 1;
    }
    return sum;
}

void computeInverses()
{
    tables.gf2_8_inv[0] = 0;
    for (int a = 1; a < 256; ++a)
    {
        int b = 1;
        while (multiply(static_cast<uint8_t>(a), static_cast<uint8_t>(b)) != 1)
        {
            ++b;
        }
        tables.gf2_8_inv[a] = static_cast<uint8_t>(b);
    }
}

void computeByteSub()
{
    static const uint8_t masks[8] = {0xF1, 0xE3, 0xC7, 0x8F, 0x1F, 0x3E, 0x7C, 0xF8};
    for (int a = 0; a < 256; ++a)
    {
        uint8_t result = 0;
        for (int bit = 0; bit < 8; ++bit)
        {
            result |= static_cast<uint8_t>(BitSum(tables.gf2_8_inv[a] & masks[bit]) << bit);
        }
        tables.byte_sub[a] = result ^ 0x63;
    }
}

void computeInvByteSub()
{
    for (int a = 0; a < 256; ++a)
    {
        tables.inv_byte_sub[tables.byte_sub[a]] = static_cast<uint8_t>(a);
    }
}

void computeRcon()
{
    tables.Rcon[0] = 0;
    uint8_t power = 1;
    for (int i = 1; i < 60; ++i)
    {
        tables.Rcon[i] = power;
        power = multiply(power, 2);
    }
}

uint32_t rotateRight(uint32_t word, int bits)
{
    return bits == 0 ? word : (word >> bits) | (word << (32 - bits));
}

uint32_t column(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(c) << 8 |
           d;
}

void computeLargeTables()
{
    for (int a = 0; a < 256; ++a)
    {
        const uint8_t s = tables.byte_sub[a];
        const uint8_t si = tables.inv_byte_sub[a];
        const uint32_t mixed = column(multiply(s, 2), s, s, multiply(s, 3));
        const uint32_t inverseMixed =
            column(multiply(si, 14), multiply(si, 9), multiply(si, 13), multiply(si, 11));
        for (int position = 0; position < 4; ++position)
        {
            tables.T[position][a] = rotateRight(mixed, 8 * position);
            tables.I[position][a] = rotateRight(inverseMixed, 8 * position);
            tables.T[4 + position][a] = static_cast<uint32_t>(s) << (24 - 8 * position);
            tables.I[4 + position][a] = static_cast<uint32_t>(si) << (24 - 8 * position);
        }
    }
}

void CreateAESTables()
{
    computeInverses();
    computeByteSub();
    computeInvByteSub();
    computeRcon();
    computeLargeTables();
}

// Block rounds

uint32_t load(const unsigned char* bytes)
{
    return column(bytes[0], bytes[1], bytes[2], bytes[3]);
}

void store(uint32_t word, unsigned char* bytes)
{
    bytes[0] = static_cast<unsigned char>(word >> 24);
    bytes[1] = static_cast<unsigned char>(word >> 16);
    bytes[2] = static_cast<unsigned char>(word >> 8);
    bytes[3] = static_cast<unsigned char>(word);
}

uint32_t subWord(uint32_t word)
{
    return column(tables.byte_sub[word >> 24], tables.byte_sub[(word >> 16) & 0xFF],
                  tables.byte_sub[(word >> 8) & 0xFF], tables.byte_sub[word & 0xFF]);
}

uint32_t invMixColumn(uint32_t word)
{
    // The inverse tables hold the inverse S-box, so the S-box first leaves the column mixing alone.
    const uint8_t* const s = tables.byte_sub;
    return tables.I[0][s[word >> 24]] ^ tables.I[1][s[(word >> 16) & 0xFF]] ^
           tables.I[2][s[(word >> 8) & 0xFF]] ^ tables.I[3][s[word & 0xFF]];
}

// The row shifts of Rijndael for a block of Nb words.
template <int Nb> struct Shift
{
    static constexpr int ROW1 = 1;
    static constexpr int ROW2 = Nb == 8 ? 3 : 2;
    static constexpr int ROW3 = Nb == 8 ? 4 : 3;
};

// One table per row; rows 1 to 3 read the columns that the row shift brings into place. Every index is a
// constant once the loops over the columns are unrolled, so the state stays in registers.
template <int Nb, bool Inverse>
void rounds(const uint32_t (&table)[8][256], const uint32_t* roundKey, int Nr, const unsigned char* input,
            unsigned char* output)
{
    constexpr int shift1 = Inverse ? Nb - Shift<Nb>::ROW1 : Shift<Nb>::ROW1;
    constexpr int shift2 = Inverse ? Nb - Shift<Nb>::ROW2 : Shift<Nb>::ROW2;
    constexpr int shift3 = Inverse ? Nb - Shift<Nb>::ROW3 : Shift<Nb>::ROW3;
    uint32_t state[Nb];
    uint32_t next[Nb];
    for (int j = 0; j < Nb; ++j)
    {
        state[j] = load(input + 4 * j) ^ roundKey[j];
    }
    for (int round = 1; round < Nr; ++round)
    {
        roundKey += Nb;
        for (int j = 0; j < Nb; ++j)
        {
            next[j] = table[0][state[j] >> 24] ^ table[1][(state[(j + shift1) % Nb] >> 16) & 0xFF] ^
                      table[2][(state[(j + shift2) % Nb] >> 8) & 0xFF] ^
                      table[3][state[(j + shift3) % Nb] & 0xFF] ^ roundKey[j];
        }
        for (int j = 0; j < Nb; ++j)
        {
            state[j] = next[j];
        }
    }
    roundKey += Nb;
    for (int j = 0; j < Nb; ++j)
    {
        next[j] = table[4][state[j] >> 24] ^ table[5][(state[(j + shift1) % Nb] >> 16) & 0xFF] ^
                  table[6][(state[(j + shift2) % Nb] >> 8) & 0xFF] ^
                  table[7][state[(j + shift3) % Nb] & 0xFF] ^ roundKey[j];
    }
    for (int j = 0; j < Nb; ++j)
    {
        store(next[j], output + 4 * j);
    }
}

template <bool Inverse>
void runRounds(int Nb, const uint32_t (&table)[8][256], const uint32_t* roundKeys, int Nr,
               const unsigned char* input, unsigned char* output)
{
    switch (Nb)
    {
    case 4:
        rounds<4, Inverse>(table, roundKeys, Nr, input, output);
        break;
    case 6:
        rounds<6, Inverse>(table, roundKeys, Nr, input, output);
        break;
    case 8:
        rounds<8, Inverse>(table, roundKeys, Nr, input, output);
        break;
    default:
        break;
    }
}

bool isSupportedLength(int bits)
{
    return bits == 128 || bits == 192 || bits == 256;
}

const int MAX_BLOCK_BYTES = 32;

// Whole blocks in either direction. CBC chains from an all-zero block, and each input block is copied
// before its output is written, so input and output may be the same buffer.
void runBlocks(const AES& cipher, const unsigned char* input, unsigned char* output, int blocks,
               AES::BlockMode mode, bool inverse)
{
    if (mode != AES::ECB && mode != AES::CBC)
    {
        std::puts("Unknown mode!");
        return;
    }
    const int bytes = 4 * cipher.blockWords();
    unsigned char chain[MAX_BLOCK_BYTES] = {};
    unsigned char block[MAX_BLOCK_BYTES];
    for (int i = 0; i < blocks; ++i)
    {
        unsigned char* const out = output + i * bytes;
        std::memcpy(block, input + i * bytes, bytes);
        if (mode == AES::CBC && !inverse)
        {
            for (int k = 0; k < bytes; ++k)
            {
                block[k] ^= chain[k];
            }
        }
        if (inverse)
        {
            cipher.DecryptBlock(block, out);
        }
        else
        {
            cipher.EncryptBlock(block, out);
        }
        if (mode == AES::CBC && inverse)
        {
            for (int k = 0; k < bytes; ++k)
            {
                out[k] ^= chain[k];
            }
        }
        if (mode == AES::CBC)
        {
            std::memcpy(chain, inverse ? block : out, bytes);
        }
    }
}

} // namespace

AES::AES() : m_Nb(0), m_Nk(0), m_Nr(0), m_roundKeys()
{
    std::call_once(tablesInitialized, CreateAESTables);
}

void AES::SetParameters(int keyLengthBits, int blockLengthBits)
{
    m_Nb = m_Nk = m_Nr = 0;
    if (isSupportedLength(keyLengthBits) && isSupportedLength(blockLengthBits))
    {
        m_Nk = keyLengthBits / 32;
        m_Nb = blockLengthBits / 32;
        m_Nr = (m_Nk > m_Nb ? m_Nk : m_Nb) + 6;
    }
}

void AES::KeyExpansion(const unsigned char* key)
{
    const int words = m_Nb * (m_Nr + 1);
    for (int i = 0; i < m_Nk && i < words; ++i)
    {
        m_roundKeys[i] = load(key + 4 * i);
    }
    for (int i = m_Nk; i < words; ++i)
    {
        uint32_t temp = m_roundKeys[i - 1];
        if (i % m_Nk == 0)
        {
            temp = subWord(rotateRight(temp, 24)) ^ (tables.Rcon[i / m_Nk] << 24);
        }
        else if (m_Nk > 6 && i % m_Nk == 4)
        {
            temp = subWord(temp);
        }
        m_roundKeys[i] = m_roundKeys[i - m_Nk] ^ temp;
    }
}

void AES::StartEncryption(const unsigned char* key)
{
    KeyExpansion(key);
}

void AES::StartDecryption(const unsigned char* key)
{
    KeyExpansion(key);
    for (int i = m_Nb; i < m_Nb * m_Nr; ++i)
    {
        m_roundKeys[i] = invMixColumn(m_roundKeys[i]);
    }
    for (int low = 0, high = m_Nr; low < high; ++low, --high)
    {
        for (int j = 0; j < m_Nb; ++j)
        {
            const uint32_t word = m_roundKeys[low * m_Nb + j];
            m_roundKeys[low * m_Nb + j] = m_roundKeys[high * m_Nb + j];
            m_roundKeys[high * m_Nb + j] = word;
        }
    }
}

void AES::EncryptBlock(const unsigned char* input, unsigned char* output) const
{
    runRounds<false>(m_Nb, tables.T, m_roundKeys, m_Nr, input, output);
}

void AES::DecryptBlock(const unsigned char* input, unsigned char* output) const
{
    runRounds<true>(m_Nb, tables.I, m_roundKeys, m_Nr, input, output);
}

void AES::Encrypt(const unsigned char* input, unsigned char* output, int blocks, BlockMode mode) const
{
    runBlocks(*this, input, output, blocks, mode, false);
}

void AES::Decrypt(const unsigned char* input, unsigned char* output, int blocks, BlockMode mode) const
{
    runBlocks(*this, input, output, blocks, mode, true);
}

} // namespace lang

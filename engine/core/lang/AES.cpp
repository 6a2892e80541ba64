/*
 * Enciphers and deciphers whole blocks with round keys held in the object. SetParameters has to
 * come first, since it sets the counts by which everything else is sized; then StartEncryption or
 * StartDecryption fills the one round key array for that direction, and only the matching block
 * calls give the right result. Blocks of four words go to the processor's instructions when these
 * are on offer, the others through runRounds to the table rounds. The tables are shared by the
 * whole process and filled by the first constructor that succeeds.
 */
#include "lang/AES.h"

#include "lang/AESInstructions.h"
#include "lang/AESTables.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace lang
{

namespace
{

// Written only inside the call_once of the constructor, then read without a lock.
AESTables tables;
std::once_flag tablesInitialized;

// Builds the tables and checks them against a second computation. A failure leaves the flag unset, so
// the next object tries again.
void initializeTables()
{
    // The first call fills the tables; the second computes each entry again and compares, writing
    // nothing, so the order matters.
    if (!tables.CreateAESTables(true) || !tables.CreateAESTables(false))
    {
        throw "Tables failed to initialize";
    }
}

// Block rounds

uint32_t load(const unsigned char* bytes)
{
    return AESTables::column(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// The top byte goes first: 0x01020304 becomes 01 02 03 04.
void store(uint32_t word, unsigned char* bytes)
{
    bytes[0] = static_cast<unsigned char>(word >> 24);
    bytes[1] = static_cast<unsigned char>(word >> 16);
    bytes[2] = static_cast<unsigned char>(word >> 8);
    bytes[3] = static_cast<unsigned char>(word);
}

// Puts each byte through the S-box in its own place; the key expansion uses it.
uint32_t subWord(uint32_t word)
{
    return AESTables::column(tables.byte_sub[word >> 24], tables.byte_sub[(word >> 16) & 0xFF],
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
    // With eight columns, rows 2 and 3 move by 3 and 4 places instead of 2 and 3.
    static constexpr int ROW2 = Nb == 8 ? 3 : 2;
    static constexpr int ROW3 = Nb == 8 ? 4 : 3;
};

// One table per row; rows 1 to 3 read the columns that the row shift brings into place. Every index is a
// constant once the loops over the columns are unrolled, so the state stays in registers.
template <int Nb, bool Inverse>
void rounds(const uint32_t (&table)[8][256], const uint32_t* roundKey, int Nr, const unsigned char* input,
            unsigned char* output)
{
    // Deciphering shifts the rows the other way. Adding Nb minus the shift keeps the index from
    // going negative: with four columns, row 1 reads column (j + 3) % 4, the one before j.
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
            // The new columns go to a second array because each one reads four old columns.
            next[j] = table[0][state[j] >> 24] ^ table[1][(state[(j + shift1) % Nb] >> 16) & 0xFF] ^
                      table[2][(state[(j + shift2) % Nb] >> 8) & 0xFF] ^
                      table[3][state[(j + shift3) % Nb] & 0xFF] ^ roundKey[j];
        }
        for (int j = 0; j < Nb; ++j)
        {
            state[j] = next[j];
        }
    }
    // The last round has no column mixing, so it takes tables 4 to 7, which hold the plain S-box
    // bytes.
    roundKey += Nb;
    for (int j = 0; j < Nb; ++j)
    {
        next[j] = table[4][state[j] >> 24] ^ table[5][(state[(j + shift1) % Nb] >> 16) & 0xFF] ^
                  table[6][(state[(j + shift2) % Nb] >> 8) & 0xFF] ^
                  table[7][state[(j + shift3) % Nb] & 0xFF] ^ roundKey[j];
    }
    // Output is written only after the whole block has been read, so a block can be replaced in
    // place.
    for (int j = 0; j < Nb; ++j)
    {
        store(next[j], output + 4 * j);
    }
}

template <bool Inverse>
void runRounds(int Nb, const uint32_t (&table)[8][256], const uint32_t* roundKeys, int Nr,
               const unsigned char* input, unsigned char* output)
{
    // Turns the run-time width into the template constant. An object without valid parameters has
    // width 0 and falls to the default, which leaves the output untouched.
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

// Eight words of four bytes, the widest block that SetParameters accepts.
const int MAX_BLOCK_BYTES = 32;

bool isKnownMode(AES::BlockMode mode)
{
    if (mode == AES::ECB || mode == AES::CBC)
    {
        return true;
    }
    std::puts("Unknown mode!");
    return false;
}

// Whole blocks in either direction: on the processor's instructions for 128-bit blocks where it has them,
// else on the table rounds. CBC chains from an all-zero block, and each input block is copied before its
// output is written, so input and output may be the same buffer.
void runBlocks(const AES& cipher, const uint32_t* roundKeys, const unsigned char* input,
               unsigned char* output, int blocks, AES::BlockMode mode, bool inverse)
{
    if (!isKnownMode(mode))
    {
        return;
    }
    const AESInstructions::Blocks instructions = cipher.blockWords() != 4 ? nullptr
                                                 : inverse                ? AESInstructions::decryption()
                                                                          : AESInstructions::encryption();
    if (instructions)
    {
        instructions(roundKeys, cipher.rounds(), input, output, blocks, mode == AES::CBC);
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
            runRounds<true>(cipher.blockWords(), tables.I, roundKeys, cipher.rounds(), block, out);
        }
        else
        {
            runRounds<false>(cipher.blockWords(), tables.T, roundKeys, cipher.rounds(), block, out);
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
            // The chain is always the enciphered block: the saved input when deciphering, the
            // fresh output when enciphering. When deciphering in place, the input has been
            // overwritten by now, so only the copy still has it.
            std::memcpy(chain, inverse ? block : out, bytes);
        }
    }
}

} // namespace

AES::AES() : m_Nb(0), m_Nk(0), m_Nr(0), m_roundKeys()
{
    std::call_once(tablesInitialized, initializeTables);
}

void AES::SetParameters(int keyLengthBits, int blockLengthBits)
{
    // Cleared first, so a rejected length also drops earlier valid settings. The round keys stay
    // as they were, so a Start call must follow.
    m_Nb = m_Nk = m_Nr = 0;
    if (isSupportedLength(keyLengthBits) && isSupportedLength(blockLengthBits))
    {
        m_Nk = keyLengthBits / 32;
        m_Nb = blockLengthBits / 32;
        // The longer of key and block decides: a 128-bit key and block give 4 + 6 = 10 rounds, a
        // 256-bit key gives 14.
        m_Nr = (m_Nk > m_Nb ? m_Nk : m_Nb) + 6;
    }
}

void AES::KeyExpansion(const unsigned char* key)
{
    // One round key for the start and one per round: 4 * 11 = 44 words for a 128-bit key and
    // block. The largest case, 8 * 15 = 120, just fills the array. With all counts 0 neither loop
    // runs, so nothing is divided by zero.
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
            // Rotating right by 24 bits moves the top byte to the bottom; the round constant then
            // goes into the top byte.
            temp = subWord(AESTables::rotateRight(temp, 24)) ^ (tables.Rcon[i / m_Nk] << 24);
        }
        else if (m_Nk > 6 && i % m_Nk == 4)
        {
            // Eight-word keys get one more substitution halfway through each group of words.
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
    // The first and last round keys are left out because no column mixing lies between them and
    // the ends of the cipher.
    for (int i = m_Nb; i < m_Nb * m_Nr; ++i)
    {
        m_roundKeys[i] = invMixColumn(m_roundKeys[i]);
    }
    // Deciphering uses the round keys from last to first, so whole round keys swap places while
    // their words keep their order. With 10 rounds, key 5 stays in the middle.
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

// Blocks of 128 bits go through the processor's AES instructions where it has them.

void AES::EncryptBlock(const unsigned char* input, unsigned char* output) const
{
    // Asked on every call, so switching the instructions off or on takes effect from the next
    // block.
    const AESInstructions::Blocks instructions = m_Nb == 4 ? AESInstructions::encryption() : nullptr;
    if (instructions)
    {
        instructions(m_roundKeys, m_Nr, input, output, 1, false);
        return;
    }
    runRounds<false>(m_Nb, tables.T, m_roundKeys, m_Nr, input, output);
}

// Needs the round keys of StartDecryption; those of StartEncryption are in the wrong order and
// unmixed.
void AES::DecryptBlock(const unsigned char* input, unsigned char* output) const
{
    const AESInstructions::Blocks instructions = m_Nb == 4 ? AESInstructions::decryption() : nullptr;
    if (instructions)
    {
        instructions(m_roundKeys, m_Nr, input, output, 1, false);
        return;
    }
    runRounds<true>(m_Nb, tables.I, m_roundKeys, m_Nr, input, output);
}

// Each call starts a new chain, so a CBC text split over two calls comes out differently from one
// passed whole.
void AES::Encrypt(const unsigned char* input, unsigned char* output, int blocks, BlockMode mode) const
{
    runBlocks(*this, m_roundKeys, input, output, blocks, mode, false);
}

void AES::Decrypt(const unsigned char* input, unsigned char* output, int blocks, BlockMode mode) const
{
    runBlocks(*this, m_roundKeys, input, output, blocks, mode, true);
}

} // namespace lang

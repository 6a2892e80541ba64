#pragma once

#include <cstdint>

namespace lang
{

// The Rijndael block cipher with keys and blocks of 128, 192 or 256 bits, over whole blocks in ECB or CBC
// mode. With 128-bit blocks it is standard AES, which every enciphered file of the system relies on.
// The lookup tables are built once per process and shared read-only by every object.
class AES
{
public:
    enum BlockMode : int
    {
        ECB = 0,
        CBC = 1
    };

    // The first object of the process builds the shared tables; throws the C string "Tables failed to
    // initialize" when they fail their check, and the next object then tries again.
    AES();

    // Accepts 128, 192 or 256 for both lengths; any other length leaves the object unusable (all counts 0).
    void SetParameters(int keyLengthBits, int blockLengthBits = 128);
    // The key holds as many bytes as the key length set before.
    void StartEncryption(const unsigned char* key);
    // Prepares the round keys of the equivalent inverse cipher.
    void StartDecryption(const unsigned char* key);

    // One block of the block length with the prepared round keys; input and output may be the same block.
    void EncryptBlock(const unsigned char* input, unsigned char* output) const;
    void DecryptBlock(const unsigned char* input, unsigned char* output) const;

    // Whole blocks; CBC chains from an all-zero initialisation vector. Input and output may be the same
    // buffer. A mode other than ECB and CBC prints "Unknown mode!" and leaves the output unchanged.
    void Encrypt(const unsigned char* input, unsigned char* output, int blocks, BlockMode mode) const;
    void Decrypt(const unsigned char* input, unsigned char* output, int blocks, BlockMode mode) const;

    int blockWords() const { return m_Nb; }
    int keyWords() const { return m_Nk; }
    int rounds() const { return m_Nr; }

private:
    static constexpr int MAX_ROUND_KEY_WORDS = 120;

    void KeyExpansion(const unsigned char* key);

    int m_Nb;
    int m_Nk;
    int m_Nr;
    uint32_t m_roundKeys[MAX_ROUND_KEY_WORDS];
};

} // namespace lang

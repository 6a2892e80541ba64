/*
 * Tests lang::AES on its own: known answers for single blocks, round trips over key and block
 * lengths, and the handling of unsupported lengths and modes. A cipher is used in a fixed order:
 * SetParameters with key and block length in bits, then StartEncryption or StartDecryption with
 * the key, then the work on blocks. Each direction gets an object of its own.
 */
#include "lang/AES.h"

#include "CipherTestBytes.h"

#include <gtest/gtest.h>

namespace
{

struct StandardBlock
{
    // Also decides how many key bytes the test makes: 128 bits give the bytes 0 to 15, 256 bits
    // give 0 to 31.
    int keyBits;
    const char* cipherHex;
};

// The example vectors of the AES standard: key 00 01 02 ..., plaintext 00 11 22 ... ff.
const StandardBlock standardBlocks[] = {
    {128, "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {192, "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {256, "8ea2b7ca516745bfeafc49904b496089"},
};

class AESStandardBlock : public testing::TestWithParam<StandardBlock>
{
};

TEST_P(AESStandardBlock, EnciphersAndDeciphersTheStandardsExample)
{
    std::vector<unsigned char> keyBytes;
    for (int i = 0; i < GetParam().keyBits / 8; ++i)
    {
        keyBytes.push_back(static_cast<unsigned char>(i));
    }
    const std::vector<unsigned char> plain = test::fromHex("00112233445566778899aabbccddeeff");
    lang::AES cipher;
    // The lengths must be set before the key is given, because StartEncryption receives only a
    // pointer and cannot tell from it how many bytes to read.
    cipher.SetParameters(GetParam().keyBits, 128);
    cipher.StartEncryption(keyBytes.data());
    std::vector<unsigned char> enciphered(16);
    cipher.EncryptBlock(plain.data(), enciphered.data());
    EXPECT_EQ(test::fromHex(GetParam().cipherHex), enciphered);

    lang::AES decipher;
    decipher.SetParameters(GetParam().keyBits, 128);
    decipher.StartDecryption(keyBytes.data());
    std::vector<unsigned char> deciphered(16);
    decipher.DecryptBlock(enciphered.data(), deciphered.data());
    EXPECT_EQ(plain, deciphered);
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, AESStandardBlock, testing::ValuesIn(standardBlocks));

TEST(AES, RoundCountFollowsTheLargerOfKeyAndBlockLength)
{
    const int lengths[] = {128, 192, 256};
    // Rows are block lengths and columns key lengths. The count is the larger length in 32-bit
    // words plus 6: a 192-bit block with a 128-bit key gives max(6, 4) + 6 = 12.
    const int expected[3][3] = {{10, 12, 14}, {12, 12, 14}, {14, 14, 14}};
    for (int block = 0; block < 3; ++block)
    {
        for (int key = 0; key < 3; ++key)
        {
            lang::AES cipher;
            cipher.SetParameters(lengths[key], lengths[block]);
            EXPECT_EQ(expected[block][key], cipher.rounds())
                << "block " << lengths[block] << " key " << lengths[key];
            EXPECT_EQ(lengths[key] / 32, cipher.keyWords());
            EXPECT_EQ(lengths[block] / 32, cipher.blockWords());
        }
    }
}

TEST(AES, UnsupportedLengthLeavesEveryCountZero)
{
    lang::AES cipher;
    // A valid setting comes first, so the zeros below show that a refused length clears the
    // earlier counts instead of keeping them.
    cipher.SetParameters(256, 128);
    cipher.SetParameters(64, 128);
    EXPECT_EQ(0, cipher.rounds());
    EXPECT_EQ(0, cipher.keyWords());
    EXPECT_EQ(0, cipher.blockWords());
}

TEST(AES, EveryKeyAndBlockLengthDeciphersWhatItEnciphered)
{
    for (const int blockBits : {128, 192, 256})
    {
        for (const int keyBits : {128, 192, 256})
        {
            const std::vector<unsigned char> key = test::countingBytes(keyBits / 8, 3);
            // Three whole blocks, for example 3 * 192 / 8 = 72 bytes. Three let CBC chain from a
            // block that was itself chained.
            const std::vector<unsigned char> plain = test::countingBytes(3 * blockBits / 8, 11);
            for (const lang::AES::BlockMode mode : {lang::AES::ECB, lang::AES::CBC})
            {
                lang::AES cipher;
                cipher.SetParameters(keyBits, blockBits);
                cipher.StartEncryption(key.data());
                std::vector<unsigned char> enciphered(plain.size());
                // The length is given in blocks, not bytes, so its size in bytes depends on the
                // block length set above.
                cipher.Encrypt(plain.data(), enciphered.data(), 3, mode);
                EXPECT_NE(plain, enciphered);

                lang::AES decipher;
                decipher.SetParameters(keyBits, blockBits);
                decipher.StartDecryption(key.data());
                std::vector<unsigned char> deciphered(plain.size());
                decipher.Decrypt(enciphered.data(), deciphered.data(), 3, mode);
                EXPECT_EQ(plain, deciphered)
                    << "block " << blockBits << " key " << keyBits << " mode " << mode;
            }
        }
    }
}

TEST(AES, ChainingMakesEqualBlocksDifferOnlyInCBC)
{
    const std::vector<unsigned char> key = test::countingBytes(32);
    // Two identical blocks of 16 bytes.
    const std::vector<unsigned char> plain(32, 0x5A);
    for (const lang::AES::BlockMode mode : {lang::AES::ECB, lang::AES::CBC})
    {
        lang::AES cipher;
        cipher.SetParameters(256, 128);
        cipher.StartEncryption(key.data());
        std::vector<unsigned char> enciphered(32);
        cipher.Encrypt(plain.data(), enciphered.data(), 2, mode);
        // Compares the first enciphered block with the second. ECB treats each block alone, so
        // equal input gives equal output; CBC mixes the first result into the second block, so
        // they differ.
        const bool blocksEqual =
            std::equal(enciphered.begin(), enciphered.begin() + 16, enciphered.begin() + 16);
        EXPECT_EQ(mode == lang::AES::ECB, blocksEqual);
    }
}

TEST(AES, UnknownModeLeavesOutputUnchanged)
{
    const std::vector<unsigned char> key = test::countingBytes(32);
    const std::vector<unsigned char> plain = test::countingBytes(16);
    lang::AES cipher;
    cipher.SetParameters(256, 128);
    cipher.StartEncryption(key.data());
    // The fill value makes a write of any other byte visible in the comparison at the end.
    std::vector<unsigned char> output(16, 0xEE);
    // Capturing has to start before the calls, since the message on standard output is the only
    // sign of the refusal checked here. Each call prints its line once.
    testing::internal::CaptureStdout();
    cipher.Encrypt(plain.data(), output.data(), 1, static_cast<lang::AES::BlockMode>(2));
    cipher.Decrypt(plain.data(), output.data(), 1, static_cast<lang::AES::BlockMode>(7));
    EXPECT_EQ("Unknown mode!\nUnknown mode!\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(std::vector<unsigned char>(16, 0xEE), output);
}

} // namespace

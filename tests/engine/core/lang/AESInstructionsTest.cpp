/*
 * Runs the same data through the AES code twice, once on the processor's instructions and once on
 * table rounds, and requires identical bytes. One test goes through AESUtil with byte lengths of
 * any remainder, the other through lang::AES with whole blocks, each key length and both modes.
 * The choice between the two ways is a process-wide switch, so the instruction run comes first and
 * the table run happens inside a TablesForced scope. On a processor without the instructions both
 * tests are skipped, as there is nothing to compare.
 */
#include "lang/AESInstructions.h"

#include "CipherTestBytes.h"
#include "lang/AES.h"
#include "lang/AESUtil.h"

#include <gtest/gtest.h>

namespace
{

using test::bytesOf;
using test::countingBytes;
using test::vectorOf;

// Every cipher of the process on its table rounds while it lives.
class TablesForced
{
public:
    TablesForced() { lang::AESInstructions::setEnabled(false); }
    // This turns the instructions on without restoring an earlier state, so guards must not be
    // nested: the inner one would end the effect of the outer.
    ~TablesForced() { lang::AESInstructions::setEnabled(true); }
};

struct Ciphered
{
    std::vector<unsigned char> enciphered;
    std::vector<unsigned char> deciphered;
};

Ciphered throughAESUtil(lang::AESUtil::KeyLengthBits keyLength, const lang::Array<unsigned char>& key,
                        const std::vector<unsigned char>& plain)
{
    lang::Array<unsigned char> enciphered;
    lang::AESUtil(keyLength).encrypt(key, bytesOf(plain), enciphered);
    lang::Array<unsigned char> deciphered;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
    // in a function that returns one.
    EXPECT_TRUE(lang::AESUtil(keyLength).decrypt(key, enciphered, deciphered));
    return {vectorOf(enciphered), vectorOf(deciphered)};
}

// Whole blocks in place, the way the cipher's own callers may use it.
Ciphered throughBlocks(int keyBits, lang::AES::BlockMode mode, const std::vector<unsigned char>& key,
                       const std::vector<unsigned char>& plain)
{
    lang::AES encipher;
    encipher.SetParameters(keyBits, 128);
    encipher.StartEncryption(key.data());
    // Source and destination are the same buffer. In CBC, deciphering a block needs the enciphered
    // block before it, which the output has by then overwritten, so the cipher has to keep it
    // aside.
    std::vector<unsigned char> bytes = plain;
    encipher.Encrypt(bytes.data(), bytes.data(), static_cast<int>(bytes.size() / 16), mode);
    // Copied now, because deciphering overwrites the same buffer.
    const std::vector<unsigned char> enciphered = bytes;
    lang::AES decipher;
    decipher.SetParameters(keyBits, 128);
    decipher.StartDecryption(key.data());
    decipher.Decrypt(bytes.data(), bytes.data(), static_cast<int>(bytes.size() / 16), mode);
    return {enciphered, bytes};
}

TEST(AESInstructions, GiveTheTableRoundsBytesForEveryLength)
{
    if (!lang::AESInstructions::available())
    {
        GTEST_SKIP() << "this processor has no AES instructions";
    }
    const lang::Array<unsigned char> key = bytesOf(countingBytes(32, 3));
    // The lengths cover the empty text and each remainder modulo 16, for instance 15, 16 and 17
    // around one block.
    for (int length = 0; length <= 1000; ++length)
    {
        const std::vector<unsigned char> plain = countingBytes(length, length);
        const Ciphered instructions = throughAESUtil(lang::AESUtil::KEY_LENGTH_256, key, plain);
        // Declared outside the scope so that the result outlives the guard. The guard must end
        // before the next round, whose first run needs the instructions again.
        Ciphered tables;
        {
            const TablesForced forced;
            tables = throughAESUtil(lang::AESUtil::KEY_LENGTH_256, key, plain);
        }
        ASSERT_EQ(tables.enciphered, instructions.enciphered) << length << " bytes";
        ASSERT_EQ(plain, instructions.deciphered) << length << " bytes";
        ASSERT_EQ(plain, tables.deciphered) << length << " bytes";
        // Both ways could agree and still share a mistake, so the bytes are also compared with a
        // separate reference cipher.
        ASSERT_EQ(test::referenceCipher(true, key.data(), plain.data(), plain.size()), tables.enciphered)
            << length << " bytes";
    }
}

TEST(AESInstructions, GiveTheTableRoundsBytesForEveryKeyLengthAndMode)
{
    if (!lang::AESInstructions::available())
    {
        GTEST_SKIP() << "this processor has no AES instructions";
    }
    // 32 bytes suffice for the longest key; the shorter ones use the first 16 or 24 of them.
    const std::vector<unsigned char> key = countingBytes(32, 11);
    for (const int keyBits : {128, 192, 256})
    {
        for (const lang::AES::BlockMode mode : {lang::AES::ECB, lang::AES::CBC})
        {
            // Up to twenty blocks: whole groups of the deciphering that runs several blocks at once, and
            // the blocks left over after them.
            for (int blocks = 0; blocks <= 20; ++blocks)
            {
                const std::vector<unsigned char> plain = countingBytes(16 * blocks, blocks);
                const Ciphered instructions = throughBlocks(keyBits, mode, key, plain);
                Ciphered tables;
                {
                    const TablesForced forced;
                    tables = throughBlocks(keyBits, mode, key, plain);
                }
                ASSERT_EQ(tables.enciphered, instructions.enciphered)
                    << keyBits << " " << mode << " " << blocks;
                ASSERT_EQ(plain, instructions.deciphered) << keyBits << " " << mode << " " << blocks;
                ASSERT_EQ(plain, tables.deciphered) << keyBits << " " << mode << " " << blocks;
            }
        }
    }
}

} // namespace

/*
 * Checks lang::AESUtil from two sides: whole results are compared with libcrypto through
 * referenceCipher, and padding is inspected with a bare lang::AES object that leaves it in place.
 * Inputs come from countingBytes, so a failure repeats with the same bytes. The tests share one
 * 32-byte key from the fixture, but each call builds its own AESUtil except where reuse is the
 * subject, because an object keeps the schedule of its first key. Failure cases fill the output
 * beforehand to show that it stays untouched.
 */
#include "lang/AESUtil.h"

#include "CipherTestBytes.h"
#include "lang/Exception.h"

#include <gtest/gtest.h>

namespace
{

using test::bytesOf;
using test::countingBytes;
using test::vectorOf;

class AESUtilTest : public testing::Test
{
protected:
    // The bytes run 1, 8, 15 and so on up to 218: exactly the 32 that a 256-bit key needs.
    const lang::Array<unsigned char> key = bytesOf(countingBytes(32, 1));
};

class AESUtilLength : public AESUtilTest, public testing::WithParamInterface<int>
{
};

TEST_P(AESUtilLength, EqualsStandardCipherAndDeciphersBack)
{
    const std::vector<unsigned char> plain = countingBytes(GetParam(), 5);
    lang::Array<unsigned char> enciphered;
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(key, bytesOf(plain), enciphered);
    EXPECT_EQ(test::referenceCipher(true, key.data(), plain.data(), plain.size()), vectorOf(enciphered));

    lang::Array<unsigned char> deciphered;
    EXPECT_TRUE(lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).decrypt(key, enciphered, deciphered));
    EXPECT_EQ(plain, vectorOf(deciphered));
}

// Zero, both sides of one and two 16-byte blocks, and 1000, which is 62 blocks and 8 bytes.
INSTANTIATE_TEST_SUITE_P(Lengths, AESUtilLength, testing::Values(0, 1, 15, 16, 17, 31, 32, 1000));

TEST_F(AESUtilTest, PaddingCountsOneToSixteenBytesOfTheirOwnValue)
{
    // A length that is already a multiple of 16 gains a whole block, so 0 grows to 16 and 16 to
    // 32, while 17 needs 15 bytes to reach 32.
    const struct
    {
        int length;
        int padding;
    } cases[] = {{0, 16}, {15, 1}, {16, 16}, {17, 15}};
    for (const auto& c : cases)
    {
        lang::Array<unsigned char> enciphered;
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256)
            .encrypt(key, bytesOf(countingBytes(c.length)), enciphered);
        ASSERT_EQ(c.length + c.padding, enciphered.size());

        // The bare cipher hands back the padding that AESUtil would cut off; it takes key and
        // block size in bits, and a count of blocks rather than bytes.
        lang::AES raw;
        raw.SetParameters(256, 128);
        raw.StartDecryption(key.data());
        std::vector<unsigned char> plain(enciphered.size());
        raw.Decrypt(enciphered.data(), plain.data(), enciphered.size() / 16, lang::AES::CBC);
        EXPECT_EQ(std::vector<unsigned char>(c.padding, static_cast<unsigned char>(c.padding)),
                  std::vector<unsigned char>(plain.begin() + c.length, plain.end()))
            << c.length;
    }
}

TEST_F(AESUtilTest, WorkingInPlaceGivesTheSameBytes)
{
    const lang::Array<unsigned char> plain = bytesOf(countingBytes(40));
    lang::Array<unsigned char> separate;
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(key, plain, separate);
    lang::Array<unsigned char> inPlace = plain;
    // Input and output are one array, so it has to grow from 40 to 48 bytes without losing text
    // still to be read.
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(key, inPlace, inPlace);
    EXPECT_EQ(vectorOf(separate), vectorOf(inPlace));
    EXPECT_TRUE(lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).decrypt(key, inPlace, inPlace));
    EXPECT_EQ(vectorOf(plain), vectorOf(inPlace));
}

TEST_F(AESUtilTest, DecipheringAWrongLengthFailsAndLeavesOutput)
{
    // Zero is refused too, because even an empty text enciphers to one block of padding.
    for (const int length : {0, 17, 31})
    {
        lang::Array<unsigned char> output = bytesOf({9, 8, 7});
        EXPECT_FALSE(lang::AESUtil(lang::AESUtil::KEY_LENGTH_256)
                         .decrypt(key, bytesOf(countingBytes(length)), output));
        EXPECT_EQ(std::vector<unsigned char>({9, 8, 7}), vectorOf(output)) << length;
    }
}

TEST_F(AESUtilTest, LastDecipheredByteRemovesAtMostSixteenBytes)
{
    // The number of bytes removed is the last byte, capped at 16: 3 leaves 32 - 3 = 29, and 200
    // leaves 32 - 16 = 16.
    const struct
    {
        unsigned char last;
        int kept;
    } cases[] = {{0, 32}, {3, 29}, {16, 16}, {200, 16}};
    for (const auto& c : cases)
    {
        std::vector<unsigned char> plain = countingBytes(32);
        plain.back() = c.last;
        lang::AES raw;
        raw.SetParameters(256, 128);
        raw.StartEncryption(key.data());
        // Enciphering exactly two blocks without AESUtil adds no padding, so the chosen last byte
        // is what decrypt reads as the count.
        lang::Array<unsigned char> enciphered = bytesOf(plain);
        raw.Encrypt(enciphered.data(), enciphered.data(), 2, lang::AES::CBC);

        lang::Array<unsigned char> deciphered;
        EXPECT_TRUE(lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).decrypt(key, enciphered, deciphered));
        EXPECT_EQ(std::vector<unsigned char>(plain.begin(), plain.begin() + c.kept), vectorOf(deciphered))
            << int(c.last);
    }
}

TEST_F(AESUtilTest, SelectorsAboveTwoMeanTwoHundredFiftySixBits)
{
    const lang::Array<unsigned char> plain = bytesOf(countingBytes(20));
    lang::Array<unsigned char> with256;
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(key, plain, with256);
    lang::Array<unsigned char> with3;
    // The cast makes a selector with no named constant; the 128-bit result below proves that the
    // selector does change the output.
    lang::AESUtil(static_cast<lang::AESUtil::KeyLengthBits>(3)).encrypt(key, plain, with3);
    lang::Array<unsigned char> with128;
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_128).encrypt(key, plain, with128);
    EXPECT_EQ(vectorOf(with256), vectorOf(with3));
    EXPECT_NE(vectorOf(with256), vectorOf(with128));
}

TEST_F(AESUtilTest, AnObjectKeepsTheScheduleOfItsFirstKey)
{
    const lang::Array<unsigned char> plain = bytesOf(countingBytes(20));
    const lang::Array<unsigned char> otherKey = bytesOf(countingBytes(32, 99));
    lang::AESUtil cipher(lang::AESUtil::KEY_LENGTH_256);
    lang::Array<unsigned char> first;
    cipher.encrypt(key, plain, first);
    lang::Array<unsigned char> second;
    // Equal output shows that the second key is ignored, and also that chaining starts afresh with
    // each call.
    cipher.encrypt(otherKey, plain, second);
    EXPECT_EQ(vectorOf(first), vectorOf(second));
}

TEST_F(AESUtilTest, ShortKeyThrowsAndLeavesOutput)
{
    const lang::Array<unsigned char> shortKey = bytesOf(countingBytes(31));
    lang::Array<unsigned char> output = bytesOf({1, 2});
    EXPECT_THROW(
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(shortKey, bytesOf(countingBytes(5)), output),
        lang::Exception);
    // Sixteen bytes is a valid enciphered length, so the 31-byte key is the one reason left for
    // decrypt to fail, and it throws instead of returning false.
    EXPECT_THROW(
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).decrypt(shortKey, bytesOf(countingBytes(16)), output),
        lang::Exception);
    EXPECT_EQ(std::vector<unsigned char>({1, 2}), vectorOf(output));
}

} // namespace

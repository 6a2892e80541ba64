/*
 * Compares the engine's SHA-1 with published digests and with OpenSSL's result for the same bytes.
 * The reference tests hand one message to both sides, through stringOf and referenceHex, and
 * compare the lower-case hex texts.
 */
#include "crypto/SHA1.h"

#include "engine/core/lang/CipherTestBytes.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <string>

namespace
{

lang::String stringOf(const std::string& bytes)
{
    lang::String text;
    // Passing the length keeps bytes after a NUL, where a conversion from a C string would stop.
    text.assign(bytes.data(), static_cast<unsigned>(bytes.size()));
    return text;
}

std::string referenceHex(const std::string& bytes)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return test::hexOf(digest, sizeof digest);
}

TEST(SHA1, GivesTheStandardDigestsOfAbcAndNothing)
{
    const crypto::SHA1 sha;
    EXPECT_STREQ("a9993e364706816aba3e25717850c26c9cd0d89d", sha.getHashAsHex("abc").c_str());
    EXPECT_STREQ("da39a3ee5e6b4b0d3255bfef95601890afd80709", sha.getHashAsHex("").c_str());
}

TEST(SHA1, MessagesAroundTheBlockEndingsMatchTheReference)
{
    const crypto::SHA1 sha;
    // Padding takes at least nine bytes of a 64-byte block, so 55 is the longest message that fits
    // into one block and 56 needs a second. 119 and 120 are the same border one block later.
    for (const int length : {55, 56, 63, 64, 65, 119, 120, 1000})
    {
        std::string message;
        for (int i = 0; i < length; ++i)
        {
            message += static_cast<char>('a' + i % 26);
        }
        EXPECT_EQ(referenceHex(message), sha.getHashAsHex(stringOf(message)).c_str()) << length;
    }
}

TEST(SHA1, DigestsTheFullLengthPastANulByte)
{
    // The explicit 5 keeps the NUL and the letters behind it.
    const std::string message("ab\0cd", 5);
    EXPECT_EQ(referenceHex(message), crypto::SHA1().getHashAsHex(stringOf(message)).c_str());
}

TEST(SHA1, RawDigestIsTheHexTextsBytes)
{
    const crypto::SHA1 sha;
    const lang::Array<unsigned char> digest = sha.getHash("abc");
    // A shorter array has to stop the test here, before index 19 is read.
    ASSERT_EQ(20, digest.size());
    EXPECT_EQ(0xa9, digest[0]);
    EXPECT_EQ(0x99, digest[1]);
    EXPECT_EQ(0x9d, digest[19]);
}

} // namespace

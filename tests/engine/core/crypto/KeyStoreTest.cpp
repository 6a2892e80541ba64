/*
 * Tests a store of three keys that are loaded together from name=value text or set one at a time.
 * The store is reached through static calls, so its keys outlast a test, and a test that compares
 * keys first loads or sets them itself. Loading is all or nothing: a refused text has to leave the
 * keys of the last good one. Keys are compared as lower-case hex, which hexOf produces from the
 * raw bytes.
 */
#include "crypto/KeyStore.h"

#include "engine/core/lang/CipherTestBytes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

using crypto::KeyStore;

// These 64 digits make 32 bytes. The last six bytes use upper-case digits to show that both cases
// are read, which is why comparisons pass this text through lower first.
const std::string fileHex = "000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F";
// These 38 digits make 19 bytes.
const std::string uploadHex = "f0e1d2c3b4a5968778695a4b3c2d1e0f102030";
const std::string analytics = "QZ3RT7MBX4PLNA8KDVC2";

std::string hexOf(const lang::Array<unsigned char>& bytes)
{
    return test::hexOf(bytes.data(), static_cast<size_t>(bytes.size()));
}

std::string lower(std::string text)
{
    for (char& c : text)
    {
        // The inner cast is needed because tolower is undefined for negative values, which a plain
        // char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

TEST(KeyStore, LoadsEveryKeyFromConfigurationText)
{
    // The text mixes a comment, a blank line, both kinds of line ending and spaces around names,
    // values and equals signs, none of which may end up in a key.
    const std::string text = "# keys\r\n\nfile_key = " + fileHex + "\r\n  upload_key=" + uploadHex +
                             "  \nanalytics_key =" + analytics + "\n";
    ASSERT_TRUE(KeyStore::load(text.c_str()));
    EXPECT_EQ(lower(fileHex), hexOf(KeyStore::getFileKey()));
    EXPECT_EQ(uploadHex, hexOf(KeyStore::getUploadKey()));
    EXPECT_STREQ(analytics.c_str(), KeyStore::getAnalyticsKey().c_str());
}

TEST(KeyStore, RefusedConfigurationLeavesEveryKey)
{
    const std::string file = "file_key=" + fileHex + "\n";
    const std::string upload = "upload_key=" + uploadHex + "\n";
    const std::string key = "analytics_key=" + analytics + "\n";
    ASSERT_TRUE(KeyStore::load((file + upload + key).c_str()));
    // The first three texts each lack one key and the fourth gives file_key twice. Then come an
    // upload key of 20 and one of 18 bytes, an unknown name, digits that are not hex and a line
    // without an equals sign. The analytics keys fail by lower case, by 19 and 21 characters
    // instead of 20, and by a dash. An empty text is refused too.
    for (const std::string& text :
         {file + upload, upload + key, file + key, file + upload + key + file,
          file + "upload_key=" + uploadHex + "00\n" + key,
          file + "upload_key=" + uploadHex.substr(2) + "\n" + key, file + upload + key + "other=1\n",
          "file_key=" + fileHex.substr(0, 62) + "zz\n" + upload + key, file + upload + key + "file_key\n",
          file + upload + "analytics_key=qz3rt7mbx4plna8kdvc2\n",
          file + upload + "analytics_key=QZ3RT7MBX4PLNA8KDVC\n",
          file + upload + "analytics_key=QZ3RT7MBX4PLNA8KDVC2X\n",
          file + upload + "analytics_key=QZ3RT7MBX4-LNA8KDVC2\n", std::string()})
    {
        EXPECT_FALSE(KeyStore::load(text.c_str())) << text;
        EXPECT_EQ(lower(fileHex), hexOf(KeyStore::getFileKey()));
        EXPECT_EQ(uploadHex, hexOf(KeyStore::getUploadKey()));
        EXPECT_STREQ(analytics.c_str(), KeyStore::getAnalyticsKey().c_str());
    }
    EXPECT_FALSE(KeyStore::setAnalyticsKey("QZ3RT7MBX4PLNA8KDVc2"));
    EXPECT_TRUE(KeyStore::setAnalyticsKey("00000000000000000000"));
    EXPECT_STREQ("00000000000000000000", KeyStore::getAnalyticsKey().c_str());
}

TEST(KeyStore, KeysOfAnotherLengthAreRefused)
{
    lang::Array<unsigned char> shortKey;
    // 31 bytes is one short of a file key and more than an upload key, so each setter is tried
    // from a different side of its length.
    shortKey.resize(31);
    EXPECT_FALSE(KeyStore::setFileKey(shortKey));
    EXPECT_FALSE(KeyStore::setUploadKey(shortKey));
    lang::Array<unsigned char> key;
    key.resize(KeyStore::UPLOAD_KEY_BYTES, 5);
    EXPECT_TRUE(KeyStore::setUploadKey(key));
    EXPECT_EQ(KeyStore::UPLOAD_KEY_BYTES, KeyStore::getUploadKey().size());
}

TEST(KeyStore, DecodesExactlyTheGivenNumberOfBytes)
{
    lang::Array<unsigned char> bytes;
    EXPECT_TRUE(KeyStore::decodeHex("00fFa5", 3, bytes));
    EXPECT_EQ("00ffa5", hexOf(bytes));
    // Too few digits, too many, a letter beyond f, a space and an empty text are all refused. The
    // output array must still hold the bytes of the successful call above.
    for (const char* hex : {"00ff", "00ffa5b6", "00fg00", "0 ffa5", ""})
    {
        EXPECT_FALSE(KeyStore::decodeHex(hex, 3, bytes)) << hex;
        EXPECT_EQ("00ffa5", hexOf(bytes));
    }
    EXPECT_FALSE(KeyStore::decodeHex(nullptr, 3, bytes));
}

TEST(KeyStore, TheDevelopmentKeysFileLoads)
{
    std::ifstream in(std::string(LU4M_SOURCE_DIR) + "/assets/config/keys.txt");
    // Without this stop a missing file would look like an empty text, which load refuses as well,
    // and the failure would point at the wrong cause.
    ASSERT_TRUE(in.good());
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(KeyStore::load(text.str().c_str()));
}

} // namespace

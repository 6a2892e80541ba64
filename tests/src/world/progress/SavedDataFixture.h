/*
 * Gives each test a key and folders of its own, and puts the earlier key back afterwards. The
 * encipher and decipher helpers use the same key as the code under test, so a test can forge a
 * file or look inside a saved one without going through the game's own reader and writer.
 */
#pragma once

#include "crypto/KeyStore.h"
#include "engine/core/io/AppDataFixture.h"
#include "lang/AESUtil.h"
#include "lang/Array.h"

#include <filesystem>
#include <string>

namespace test
{

// A fresh data directory with the profile state folders the game creates at start-up, and a file key
// of the tests' own.
class SavedDataFixture : public AppDataFixture
{
protected:
    void SetUp() override
    {
        AppDataFixture::SetUp();
        // The key is kept before it is replaced, because KeyStore holds it beyond the life of one
        // test.
        m_previousKey = crypto::KeyStore::getFileKey();
        crypto::KeyStore::setFileKey(testKey());
        for (int profile = 0; profile < 6; ++profile)
        {
            std::filesystem::create_directories(path("State/Profile" + std::to_string(profile)));
        }
    }

    void TearDown() override
    {
        // Only a key of the full length is put back.
        if (m_previousKey.size() == crypto::KeyStore::FILE_KEY_BYTES)
        {
            crypto::KeyStore::setFileKey(m_previousKey);
        }
        AppDataFixture::TearDown();
    }

    static lang::Array<unsigned char> testKey()
    {
        lang::Array<unsigned char> key;
        for (int i = 0; i < crypto::KeyStore::FILE_KEY_BYTES; ++i)
        {
            // The product passes 255 from i = 9 on (9 * 29 = 261), and the cast keeps the low
            // eight bits.
            key.add(static_cast<unsigned char>(0x5C ^ (i * 29)));
        }
        return key;
    }

    static std::string encipher(const std::string& plain)
    {
        lang::Array<unsigned char> bytes;
        for (const char c : plain)
        {
            bytes.add(static_cast<unsigned char>(c));
        }
        // The same array is input and output, so the plain bytes are replaced by the longer,
        // padded cipher text.
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(testKey(), bytes, bytes);
        return std::string(bytes.begin(), bytes.end());
    }

    // Empty when the cipher refuses the file.
    static std::string decipher(const std::string& file)
    {
        lang::Array<unsigned char> bytes;
        for (const char c : file)
        {
            bytes.add(static_cast<unsigned char>(c));
        }
        lang::Array<unsigned char> plain;
        // An enciphered empty text also gives an empty result, so callers check the size they
        // expect.
        if (!lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).decrypt(testKey(), bytes, plain))
        {
            return "";
        }
        return std::string(plain.begin(), plain.end());
    }

private:
    lang::Array<unsigned char> m_previousKey;
};

} // namespace test

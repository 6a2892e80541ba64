/*
 * Holds three keys in file-local variables shared by the whole process, and lets a key in only
 * after checking its form. The single setters check and store one key each, while load parses a
 * settings text, decodes the two hexadecimal keys into locals and stores all three together once
 * every check has passed. Nothing here locks, so storing must not overlap with reading on another
 * thread.
 */
#include "crypto/KeyStore.h"

#include "io/SettingsText.h"

#include <cstring>

namespace crypto
{

namespace
{

lang::Array<unsigned char> fileKey;
lang::Array<unsigned char> uploadKey;
lang::String analyticsKey;

const char* const FILE_KEY_NAME = "file_key";
const char* const UPLOAD_KEY_NAME = "upload_key";
const char* const ANALYTICS_KEY_NAME = "analytics_key";
const int KEY_COUNT = 3;

// Returns the digit's value from 0 to 15, or -1 for any other character, the terminating NUL
// included.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// An empty array fails the length test too, so a key once set can be replaced but not cleared.
bool setKey(lang::Array<unsigned char>& target, const lang::Array<unsigned char>& key, int bytes)
{
    if (key.size() != bytes)
    {
        return false;
    }
    target = key;
    return true;
}

bool isAnalyticsKey(const lang::String& key)
{
    if (key.length() != KeyStore::ANALYTICS_KEY_LENGTH)
    {
        return false;
    }
    for (int i = 0; i < key.length(); ++i)
    {
        const char c = key.charAt(i);
        if (!(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9'))
        {
            return false;
        }
    }
    return true;
}

} // namespace

// Hands out the stored array itself rather than a copy, so a later set or load shows through a
// reference that a caller has kept.
const lang::Array<unsigned char>& KeyStore::getFileKey()
{
    return fileKey;
}

const lang::Array<unsigned char>& KeyStore::getUploadKey()
{
    return uploadKey;
}

const lang::String& KeyStore::getAnalyticsKey()
{
    return analyticsKey;
}

bool KeyStore::setFileKey(const lang::Array<unsigned char>& key)
{
    return setKey(fileKey, key, FILE_KEY_BYTES);
}

bool KeyStore::setUploadKey(const lang::Array<unsigned char>& key)
{
    return setKey(uploadKey, key, UPLOAD_KEY_BYTES);
}

bool KeyStore::setAnalyticsKey(const lang::String& key)
{
    if (!isAnalyticsKey(key))
    {
        return false;
    }
    analyticsKey = key;
    return true;
}

bool KeyStore::load(const lang::String& text)
{
    io::SettingsText::Settings settings;
    lang::Array<unsigned char> file;
    lang::Array<unsigned char> upload;
    // The count refuses a text with additional entries, even when the three named ones are well
    // formed.
    if (!io::SettingsText::read(text, settings) || settings.size() != KEY_COUNT ||
        !decodeHex(settings.get(FILE_KEY_NAME).c_str(), FILE_KEY_BYTES, file) ||
        !decodeHex(settings.get(UPLOAD_KEY_NAME).c_str(), UPLOAD_KEY_BYTES, upload) ||
        !isAnalyticsKey(settings.get(ANALYTICS_KEY_NAME)))
    {
        return false;
    }
    fileKey = file;
    uploadKey = upload;
    analyticsKey = settings.get(ANALYTICS_KEY_NAME);
    return true;
}

bool KeyStore::decodeHex(const char* hex, int bytes, lang::Array<unsigned char>& out)
{
    // The length is checked first, so the loop below can read two characters for each byte without
    // running past the end.
    if (!hex || std::strlen(hex) != static_cast<size_t>(2 * bytes))
    {
        return false;
    }
    lang::Array<unsigned char> decoded;
    decoded.resize(bytes);
    for (int i = 0; i < bytes; ++i)
    {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
        {
            return false;
        }
        // The first digit of a pair is the high half: "4f" gives 4 * 16 + 15 = 79.
        decoded[i] = static_cast<unsigned char>(high * 16 + low);
    }
    // Assigned only after every pair has decoded, so a failure leaves out as it was.
    out = decoded;
    return true;
}

} // namespace crypto

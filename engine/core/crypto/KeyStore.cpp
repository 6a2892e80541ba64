#include "crypto/KeyStore.h"

#include <cstring>

namespace crypto
{

namespace
{

lang::Array<unsigned char> fileKey;
lang::Array<unsigned char> uploadKey;

const char* const FILE_KEY_NAME = "file_key";
const char* const UPLOAD_KEY_NAME = "upload_key";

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

bool setKey(lang::Array<unsigned char>& target, const lang::Array<unsigned char>& key, int bytes)
{
    if (key.size() != bytes)
    {
        return false;
    }
    target = key;
    return true;
}

// Reads one "name = HEX" line into the key of that name; false for any other line.
bool parseLine(const lang::String& line, lang::Array<unsigned char>& file, lang::Array<unsigned char>& upload,
               bool& haveFile, bool& haveUpload)
{
    const int equals = line.indexOf("=");
    if (equals < 0)
    {
        return false;
    }
    lang::String name;
    name.assign(line, 0, static_cast<unsigned>(equals));
    lang::String value;
    value.assign(line, equals + 1);
    name = name.trim();
    value = value.trim();
    if (name == FILE_KEY_NAME && !haveFile)
    {
        haveFile = KeyStore::decodeHex(value.c_str(), KeyStore::FILE_KEY_BYTES, file);
        return haveFile;
    }
    if (name == UPLOAD_KEY_NAME && !haveUpload)
    {
        haveUpload = KeyStore::decodeHex(value.c_str(), KeyStore::UPLOAD_KEY_BYTES, upload);
        return haveUpload;
    }
    return false;
}

} // namespace

const lang::Array<unsigned char>& KeyStore::getFileKey()
{
    return fileKey;
}

const lang::Array<unsigned char>& KeyStore::getUploadKey()
{
    return uploadKey;
}

bool KeyStore::setFileKey(const lang::Array<unsigned char>& key)
{
    return setKey(fileKey, key, FILE_KEY_BYTES);
}

bool KeyStore::setUploadKey(const lang::Array<unsigned char>& key)
{
    return setKey(uploadKey, key, UPLOAD_KEY_BYTES);
}

bool KeyStore::load(const lang::String& text)
{
    lang::Array<unsigned char> file;
    lang::Array<unsigned char> upload;
    bool haveFile = false;
    bool haveUpload = false;
    const lang::Array<lang::String> lines = text.replace('\r', '\n').split("\n");
    for (const lang::String& raw : lines)
    {
        const lang::String line = raw.trim();
        if (line.length() == 0 || line.charAt(0) == '#')
        {
            continue;
        }
        if (!parseLine(line, file, upload, haveFile, haveUpload))
        {
            return false;
        }
    }
    if (!haveFile || !haveUpload)
    {
        return false;
    }
    fileKey = file;
    uploadKey = upload;
    return true;
}

bool KeyStore::decodeHex(const char* hex, int bytes, lang::Array<unsigned char>& out)
{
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
        decoded[i] = static_cast<unsigned char>(high * 16 + low);
    }
    out = decoded;
    return true;
}

} // namespace crypto

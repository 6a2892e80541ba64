/*
 * Turns a key argument of the asset tools, hexadecimal digits or the path of a keys file, into key
 * bytes through crypto::KeyStore, with a BuildError for malformed input.
 */
#include "asset-build/plists/FileKey.h"

#include "asset-build/BuildError.h"
#include "asset-build/Files.h"
#include "crypto/KeyStore.h"

namespace assetbuild
{

lang::Array<unsigned char> FileKey::fromHex(const std::string& hex)
{
    lang::Array<unsigned char> key;
    if (!crypto::KeyStore::decodeHex(hex.c_str(), crypto::KeyStore::FILE_KEY_BYTES, key))
    {
        throw BuildError("--key needs exactly 64 hexadecimal digits");
    }
    return key;
}

lang::Array<unsigned char> FileKey::fromKeysFile(const std::string& path)
{
    if (!crypto::KeyStore::load(Files::read(path).c_str()))
    {
        throw BuildError("keys file " + path +
                         " does not hold a valid file_key, upload_key and analytics_key");
    }
    // getFileKey takes no argument and returns what load has just stored, so it has to follow a
    // successful load.
    return crypto::KeyStore::getFileKey();
}

} // namespace assetbuild

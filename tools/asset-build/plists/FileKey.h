#pragma once

#include "lang/Array.h"

#include <string>

namespace assetbuild
{

// The 32-byte key of the enciphered files, as the asset tools take it on their command lines.
class FileKey
{
public:
    // From 64 hexadecimal digits.
    static lang::Array<unsigned char> fromHex(const std::string& hex);
    // The file_key of a keys file, which must also hold the other keys.
    static lang::Array<unsigned char> fromKeysFile(const std::string& path);
};

} // namespace assetbuild

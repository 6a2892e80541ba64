// plist: enciphers a plain XML property list into the file form of the system and deciphers one back.
//
//   plist [--keys FILE | --key HEX] encode IN OUT
//   plist [--keys FILE | --key HEX] decode IN OUT
//
// IN and OUT may be "-" for standard input and output. The key is never printed.

#include "asset-build/BuildError.h"
#include "asset-build/Files.h"
#include "asset-build/plists/FileKey.h"
#include "asset-build/plists/PropertyListFile.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

namespace
{

const char* const USAGE =
    "usage: plist [--keys FILE | --key HEX] encode|decode IN OUT\n"
    "  encode  enciphers a plain XML property list into the file form\n"
    "  decode  deciphers a property-list file back to its text\n"
    "  IN, OUT file names, or - for standard input and output\n"
    "  --keys  keys file with file_key, upload_key and analytics_key (default: the project's)\n"
    "  --key   the 32-byte file key as 64 hexadecimal digits\n";

std::string readAll(const std::string& name)
{
    if (name == "-")
    {
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    return assetbuild::Files::read(name);
}

void writeAll(const std::string& name, const std::string& bytes)
{
    if (name != "-")
    {
        assetbuild::Files::write(name, bytes);
        return;
    }
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (!std::cout)
    {
        throw assetbuild::BuildError("cannot write to standard output");
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string keysFile = LU4M_KEYS_FILE;
    std::string hexKey;
    int next = 1;
    for (; next + 1 < argc && std::strncmp(argv[next], "--", 2) == 0; next += 2)
    {
        if (std::strcmp(argv[next], "--keys") == 0)
        {
            keysFile = argv[next + 1];
        }
        else if (std::strcmp(argv[next], "--key") == 0)
        {
            hexKey = argv[next + 1];
        }
        else
        {
            break;
        }
    }
    const bool encoding = next < argc && std::strcmp(argv[next], "encode") == 0;
    const bool decoding = next < argc && std::strcmp(argv[next], "decode") == 0;
    if (argc - next != 3 || !(encoding || decoding))
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string in = argv[next + 1];
    const std::string out = argv[next + 2];
    try
    {
        const lang::Array<unsigned char> key = hexKey.empty() ? assetbuild::FileKey::fromKeysFile(keysFile)
                                                              : assetbuild::FileKey::fromHex(hexKey);
        const std::string input = readAll(in);
        writeAll(out, encoding ? assetbuild::PropertyListFile::encipher(in, input, key)
                               : assetbuild::PropertyListFile::decipher(in, input, key));
    }
    catch (const assetbuild::BuildError& error)
    {
        std::fprintf(stderr, "plist: %s\n", error.what());
        return 1;
    }
    return 0;
}

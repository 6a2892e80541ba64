// plist: enciphers a plain XML property list into the file form of the system and deciphers one back.
//
//   plist [--keys FILE | --key HEX] encode IN OUT
//   plist [--keys FILE | --key HEX] decode IN OUT
//
// IN and OUT may be "-" for standard input and output. The key is never printed.

#include "asset-build/BuildError.h"
#include "asset-build/Files.h"
#include "asset-build/plists/PropertyListFile.h"
#include "common/ToolOptions.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const char* const USAGE =
    "usage: plist [--keys FILE | --key HEX] encode|decode IN OUT\n"
    "  encode  enciphers a plain XML property list into the file form\n"
    "  decode  deciphers a property-list file back to its text\n"
    "  IN, OUT file names, or - for standard input and output\n"
    "  --keys  keys file with file_key, upload_key and analytics_key (default: the project's)\n"
    "  --key   the 32-byte file key as 64 hexadecimal digits\n";

// For "-" the stream buffer iterators take standard input byte for byte up to its end; formatted
// reading with >> would skip white space and damage an enciphered file.
std::string readAll(const std::string& name)
{
    if (name == "-")
    {
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    return tools::ToolOptions::readFile(name);
}

// Its result is the exit status for a wrong command line, 2, so that a script can tell it from 1,
// a run that was asked for properly but failed.
int usage()
{
    std::fputs(USAGE, stderr);
    return 2;
}

void writeAll(const std::string& name, const std::string& bytes)
{
    if (name != "-")
    {
        assetbuild::Files::write(name, bytes);
        return;
    }
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Output may still sit in the stream's buffer after write, so it is flushed first; a full disk
    // or closed pipe then shows in the stream state tested below.
    std::cout.flush();
    if (!std::cout)
    {
        throw assetbuild::BuildError("cannot write to standard output");
    }
}

} // namespace

int main(int argc, char** argv)
{
    tools::ToolOptions line(argc, argv);
    tools::FileKeyOption key{LU4M_KEYS_FILE, ""};
    try
    {
        while (line.atOption())
        {
            if (!line.takeKey(key))
            {
                throw tools::ToolOptions::unknown(line.next());
            }
        }
    }
    catch (const tools::ToolError&)
    {
        return usage();
    }
    const std::vector<std::string> words = line.rest();
    const bool encoding = !words.empty() && words[0] == "encode";
    const bool decoding = !words.empty() && words[0] == "decode";
    // Exactly three words must be left once the options are taken, so a missing OUT or a surplus
    // name ends here, before the key or a file is read.
    if (words.size() != 3 || !(encoding || decoding))
    {
        return usage();
    }
    const std::string& in = words[1];
    const std::string& out = words[2];
    try
    {
        const lang::Array<unsigned char> fileKey = tools::ToolOptions::useFileKey(key);
        // The whole input is in memory, and its conversion is done as an argument, before writeAll
        // starts. IN and OUT may therefore name one file, and a conversion that throws leaves OUT
        // as it was.
        const std::string input = readAll(in);
        writeAll(out, encoding ? assetbuild::PropertyListFile::encipher(in, input, fileKey)
                               : assetbuild::PropertyListFile::decipher(in, input, fileKey));
    }
    catch (const tools::ToolError& error)
    {
        std::fprintf(stderr, "plist: %s\n", error.what());
        return 1;
    }
    return 0;
}

// plist: enciphers a plain XML property list into the file form of the system and deciphers one back.
//
//   plist [--keys FILE | --key HEX] encode IN OUT
//   plist [--keys FILE | --key HEX] decode IN OUT
//
// IN and OUT may be "-" for standard input and output. The key is never printed.

#include "Containers/DataDictionary.h"
#include "Containers/XMLNestingCheck.h"
#include "crypto/KeyStore.h"
#include "lang/AES.h"
#include "lang/AESUtil.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{

const int BLOCK_BYTES = 16;

// A failure with the message the user sees.
class ToolError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

const char* const USAGE =
    "usage: plist [--keys FILE | --key HEX] encode|decode IN OUT\n"
    "  encode  enciphers a plain XML property list into the file form\n"
    "  decode  deciphers a property-list file back to its text\n"
    "  IN, OUT file names, or - for standard input and output\n"
    "  --keys  keys file with file_key, upload_key and analytics_key (default: the project's)\n"
    "  --key   the 32-byte file key as 64 hexadecimal digits\n";

// Input and output

std::string readAll(const std::string& name)
{
    if (name == "-")
    {
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    std::ifstream in(name, std::ios::binary);
    if (!in)
    {
        throw ToolError("cannot open " + name);
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeAll(const std::string& name, const std::string& bytes)
{
    if (name == "-")
    {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        if (!std::cout)
        {
            throw ToolError("cannot write to standard output");
        }
        return;
    }
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
    {
        throw ToolError("cannot write " + name);
    }
}

lang::Array<unsigned char> bytesOf(const std::string& text)
{
    lang::Array<unsigned char> bytes;
    bytes.resize(static_cast<int>(text.size()));
    if (!text.empty())
    {
        std::memcpy(bytes.data(), text.data(), text.size());
    }
    return bytes;
}

// Keys

lang::Array<unsigned char> fileKey(const std::string& keysFile, const std::string& hexKey)
{
    lang::Array<unsigned char> key;
    if (!hexKey.empty())
    {
        if (!crypto::KeyStore::decodeHex(hexKey.c_str(), crypto::KeyStore::FILE_KEY_BYTES, key))
        {
            throw ToolError("--key needs exactly 64 hexadecimal digits");
        }
        return key;
    }
    if (!crypto::KeyStore::load(readAll(keysFile).c_str()))
    {
        throw ToolError("keys file " + keysFile +
                        " does not hold a valid file_key, upload_key and analytics_key");
    }
    return crypto::KeyStore::getFileKey();
}

// Checking the text

// The reason why the text is not a property list that the game reads, or empty when it is one.
std::string propertyListError(const std::string& text)
{
    if (text.find('\0') != std::string::npos)
    {
        return "the text holds a NUL byte";
    }
    if (!Containers::XMLNestingCheck::Accepts(text.c_str(), Containers::XMLNestingCheck::MAX_DEPTH))
    {
        return "elements nested too deeply, or malformed UTF-8 or markup";
    }
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (document.Error())
    {
        return std::string("bad XML at line ") + std::to_string(document.ErrorRow()) + ", column " +
               std::to_string(document.ErrorCol()) + ": " + document.ErrorDesc();
    }
    Containers::DataDictionary dictionary;
    if (!dictionary.FromString(text.c_str()))
    {
        return "the root element does not start with a dict or array element";
    }
    return "";
}

// The two directions

std::string encode(const std::string& name, const std::string& text, const lang::Array<unsigned char>& key)
{
    const std::string error = propertyListError(text);
    if (!error.empty())
    {
        throw ToolError(name + ": not a property list: " + error);
    }
    lang::Array<unsigned char> bytes = bytesOf(text);
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(key, bytes, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string decode(const std::string& name, const std::string& file, const lang::Array<unsigned char>& key)
{
    if (file.empty() || file.size() % BLOCK_BYTES != 0)
    {
        throw ToolError(name + ": not a property-list file: its length " + std::to_string(file.size()) +
                        " is not a positive multiple of 16");
    }
    // Deciphered block by block so that the whole padding can be checked, which the game does not do.
    lang::Array<unsigned char> bytes = bytesOf(file);
    lang::AES cipher;
    cipher.SetParameters(8 * crypto::KeyStore::FILE_KEY_BYTES, 8 * BLOCK_BYTES);
    cipher.StartDecryption(key.data());
    cipher.Decrypt(bytes.data(), bytes.data(), bytes.size() / BLOCK_BYTES, lang::AES::CBC);
    const int padding = bytes[bytes.size() - 1];
    bool padded = padding >= 1 && padding <= BLOCK_BYTES;
    for (int i = 1; padded && i <= padding; ++i)
    {
        padded = bytes[bytes.size() - i] == padding;
    }
    if (!padded)
    {
        throw ToolError(name + ": wrong key or damaged file: bad padding");
    }
    const std::string text(bytes.begin(), bytes.end() - padding);
    const std::string error = propertyListError(text);
    if (!error.empty())
    {
        throw ToolError(name +
                        ": wrong key or damaged file: the deciphered text is not a property list: " + error);
    }
    return text;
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
        const lang::Array<unsigned char> key = fileKey(keysFile, hexKey);
        const std::string input = readAll(in);
        writeAll(out, encoding ? encode(in, input, key) : decode(in, input, key));
    }
    catch (const ToolError& error)
    {
        std::fprintf(stderr, "plist: %s\n", error.what());
        return 1;
    }
    return 0;
}

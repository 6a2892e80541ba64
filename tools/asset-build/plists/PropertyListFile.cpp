/*
 * Converts property-list text to its enciphered file form and back. Both directions share
 * problemOf: encipher runs it before the text is enciphered, and decipher runs it on the result,
 * so neither hands on text that fails the check. encipherText skips the check for text of other
 * kinds.
 */
#include "asset-build/plists/PropertyListFile.h"

#include "Containers/DataDictionary.h"
#include "Containers/XMLNestingCheck.h"
#include "asset-build/BuildError.h"
#include "crypto/KeyStore.h"
#include "lang/AES.h"
#include "lang/AESUtil.h"

#include <tinyxml.h>

#include <cstring>

namespace assetbuild
{

namespace
{

// The AES block size, which is also the largest padding that decipher accepts.
const int BLOCK_BYTES = 16;

lang::Array<unsigned char> bytesOf(const std::string& text)
{
    lang::Array<unsigned char> bytes;
    bytes.resize(static_cast<int>(text.size()));
    // memcpy must not be given a null pointer even for zero bytes, so an empty text skips it.
    if (!text.empty())
    {
        std::memcpy(bytes.data(), text.data(), text.size());
    }
    return bytes;
}

} // namespace

std::string PropertyListFile::problemOf(const std::string& text)
{
    // The checks below take a C string and would stop at the first NUL, leaving the rest of the
    // text unchecked.
    if (text.find('\0') != std::string::npos)
    {
        return "the text holds a NUL byte";
    }
    // Runs ahead of both parsers, so that they meet only text whose nesting is bounded.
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
    // Well-formed XML is not enough: the dictionary must also accept the root element.
    Containers::DataDictionary dictionary;
    if (!dictionary.FromString(text.c_str()))
    {
        return "the root element does not start with a dict or array element";
    }
    return "";
}

std::string PropertyListFile::encipher(const std::string& name, const std::string& text,
                                       const lang::Array<unsigned char>& key)
{
    const std::string problem = problemOf(text);
    if (!problem.empty())
    {
        throw BuildError(name + ": not a property list: " + problem);
    }
    return encipherText(text, key);
}

std::string PropertyListFile::encipherText(const std::string& text, const lang::Array<unsigned char>& key)
{
    lang::Array<unsigned char> bytes = bytesOf(text);
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(key, bytes, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string PropertyListFile::decipher(const std::string& name, const std::string& file,
                                       const lang::Array<unsigned char>& key)
{
    // The empty case is tested by itself because 0 is a multiple of 16 too, and the padding is
    // read from the last byte.
    if (file.empty() || file.size() % BLOCK_BYTES != 0)
    {
        throw BuildError(name + ": not a property-list file: its length " + std::to_string(file.size()) +
                         " is not a positive multiple of 16");
    }
    // Deciphered block by block so that the whole padding can be checked.
    lang::Array<unsigned char> bytes = bytesOf(file);
    lang::AES cipher;
    // Both sizes are given in bits, hence the factor 8: the 16-byte block becomes 128.
    cipher.SetParameters(8 * crypto::KeyStore::FILE_KEY_BYTES, 8 * BLOCK_BYTES);
    cipher.StartDecryption(key.data());
    cipher.Decrypt(bytes.data(), bytes.data(), bytes.size() / BLOCK_BYTES, lang::AES::CBC);
    // The last byte tells how many bytes of padding there are, and each of them must hold that
    // number. In a 32-byte file ending in 5, the last five bytes must all be 5, and the text is
    // the first 27.
    const int padding = bytes[bytes.size() - 1];
    bool padded = padding >= 1 && padding <= BLOCK_BYTES;
    for (int i = 1; padded && i <= padding; ++i)
    {
        padded = bytes[bytes.size() - i] == padding;
    }
    if (!padded)
    {
        throw BuildError(name + ": wrong key or damaged file: bad padding");
    }
    const std::string text(bytes.begin(), bytes.end() - padding);
    // A wrong key can still yield valid padding by chance, for instance a last byte of 1, so the
    // text is checked as well. A message template made with encipherText is therefore refused here
    // unless it is also a property list.
    const std::string problem = problemOf(text);
    if (!problem.empty())
    {
        throw BuildError(
            name + ": wrong key or damaged file: the deciphered text is not a property list: " + problem);
    }
    return text;
}

} // namespace assetbuild

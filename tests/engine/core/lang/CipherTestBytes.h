/*
 * Supplies the cipher tests with input bytes, conversions between lang::Array, vectors and hex
 * text, and an independent AES result from libcrypto to compare with.
 */
#pragma once

#include "lang/Array.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace test
{

inline lang::Array<unsigned char> bytesOf(const std::vector<unsigned char>& values)
{
    lang::Array<unsigned char> bytes;
    for (const unsigned char value : values)
    {
        bytes.add(value);
    }
    return bytes;
}

inline std::vector<unsigned char> vectorOf(const lang::Array<unsigned char>& bytes)
{
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Reads two digits at a time and ignores an odd last one; std::stoi throws if a pair does not
// start with a hex digit.
inline std::vector<unsigned char> fromHex(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
    {
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

inline std::string hexOf(const unsigned char* bytes, size_t count)
{
    std::string hex;
    // Two digits and the terminator that snprintf writes.
    char pair[3];
    for (size_t i = 0; i < count; ++i)
    {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        hex += pair;
    }
    return hex;
}

// Steps by 7 and wraps at 256: from 0, entry 37 is 259, stored as 3. Neighbouring bytes differ, so
// shifted output shows.
inline std::vector<unsigned char> countingBytes(int count, int start = 0)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i < count; ++i)
    {
        bytes.push_back(static_cast<unsigned char>(start + i * 7));
    }
    return bytes;
}

// The reference: libcrypto's AES-256-CBC with a zero initialisation vector and standard padding. Deciphering
// checks the padding and gives nothing when it is wrong.
inline std::vector<unsigned char> referenceCipher(bool encipher, const unsigned char* key,
                                                  const unsigned char* data, size_t size)
{
    // The unique_ptr frees the context on both ways out.
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                             EVP_CIPHER_CTX_free);
    const unsigned char iv[16] = {};
    // Padding adds at most one block of 16 bytes.
    std::vector<unsigned char> out(size + 16);
    int written = 0;
    int last = 0;
    EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv, encipher ? 1 : 0);
    EVP_CipherUpdate(context.get(), out.data(), &written, data, static_cast<int>(size));
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &last) != 1)
    {
        return {};
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

} // namespace test

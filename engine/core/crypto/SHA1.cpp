/*
 * Passes the hashing on to SHA1Impl and adds the hexadecimal form, written from the same digest
 * bytes.
 */
#include "crypto/SHA1.h"

#include <cstdio>

namespace crypto
{

SHA1::SHA1() : m_impl(new SHA1Impl()) {}

SHA1::~SHA1() = default;

lang::Array<unsigned char> SHA1::getHash(const lang::String& text) const
{
    return m_impl->getHash(text);
}

lang::String SHA1::getHashAsHex(const lang::String& text) const
{
    const lang::Array<unsigned char> digest = getHash(text);
    char hex[2 * SHA1Impl::DIGEST_BYTES + 1];
    for (int i = 0; i < digest.size(); ++i)
    {
        // Size 3 is two digits and a NUL, which the next pair overwrites; the last NUL ends the
        // string.
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    }
    return lang::String(hex);
}

} // namespace crypto

#pragma once

#include "crypto/SHA1Impl.h"
#include "lang/Ptr.h"

namespace crypto
{

// The SHA-1 digest of a string's bytes; the level-sharing service signs its requests with it.
// An object may be used for any number of digests, one after another.
class SHA1 : public lang::Object
{
public:
    SHA1();
    ~SHA1() override;

    // The 20 bytes of the digest, each chaining word most significant byte first.
    lang::Array<unsigned char> getHash(const lang::String& text) const;
    // The digest as 40 lower-case hexadecimal characters.
    lang::String getHashAsHex(const lang::String& text) const;

private:
    lang::Ptr<SHA1Impl> m_impl;
};

} // namespace crypto

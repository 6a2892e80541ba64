#pragma once

#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/String.h"

namespace crypto
{

// The SHA-1 computation behind crypto::SHA1; each digest is computed from scratch in local storage.
class SHA1Impl : public lang::Object
{
public:
    static constexpr int DIGEST_BYTES = 20;

    // The 20-byte digest of the string's bytes over its full length, NUL bytes included.
    lang::Array<unsigned char> getHash(const lang::String& text) const;
};

} // namespace crypto

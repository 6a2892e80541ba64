#pragma once

#include "lang/Array.h"
#include "lang/String.h"

namespace crypto
{

// The two secrets of the system: the 32-byte key of every enciphered file and the 19-byte key that signs
// the level server's requests. They are configuration, never part of the code: the application fills the
// store at start-up, before any worker thread exists, and everything else only reads it.
class KeyStore
{
public:
    static constexpr int FILE_KEY_BYTES = 32;
    static constexpr int UPLOAD_KEY_BYTES = 19;

    // Empty until set.
    static const lang::Array<unsigned char>& getFileKey();
    static const lang::Array<unsigned char>& getUploadKey();

    // False, with the key unchanged, for a key of another length.
    static bool setFileKey(const lang::Array<unsigned char>& key);
    static bool setUploadKey(const lang::Array<unsigned char>& key);

    // Sets both keys from configuration text: lines "file_key = HEX" and "upload_key = HEX", blank lines
    // and lines starting with '#' ignored. False, with both keys unchanged, unless the text holds exactly
    // these two keys with the right lengths.
    static bool load(const lang::String& text);

    // Exactly 2 * bytes hexadecimal digits, in either case, into bytes bytes; false otherwise.
    static bool decodeHex(const char* hex, int bytes, lang::Array<unsigned char>& out);
};

} // namespace crypto

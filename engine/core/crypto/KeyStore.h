#pragma once

#include "lang/Array.h"
#include "lang/String.h"

namespace crypto
{

// The secrets of the system: the 32-byte key of every enciphered file, the 19-byte key that signs the
// level server's requests and the application key of the analytics service (20 upper-case letters and
// digits). They are configuration, never part of the code: the application fills the store at start-up,
// before any worker thread exists, and everything else only reads it.
class KeyStore
{
public:
    static constexpr int FILE_KEY_BYTES = 32;
    static constexpr int UPLOAD_KEY_BYTES = 19;
    static constexpr int ANALYTICS_KEY_LENGTH = 20;

    // Empty until set.
    static const lang::Array<unsigned char>& getFileKey();
    static const lang::Array<unsigned char>& getUploadKey();
    static const lang::String& getAnalyticsKey();

    // False, with the key unchanged, for a key of another length.
    static bool setFileKey(const lang::Array<unsigned char>& key);
    static bool setUploadKey(const lang::Array<unsigned char>& key);
    // False, with the key unchanged, for anything but 20 upper-case letters and digits.
    static bool setAnalyticsKey(const lang::String& key);

    // Sets every key from the keys file's settings text (io::SettingsText): "file_key = HEX",
    // "upload_key = HEX" and "analytics_key = KEY". False, with every key unchanged, unless the text
    // holds exactly these three keys, each of its right form.
    static bool load(const lang::String& text);

    // Exactly 2 * bytes hexadecimal digits, in either case, into bytes bytes; false otherwise.
    static bool decodeHex(const char* hex, int bytes, lang::Array<unsigned char>& out);
};

} // namespace crypto

#pragma once

#include "lang/AES.h"
#include "lang/Array.h"

namespace lang
{

// The one entry point for the system's enciphered data: pads a whole byte array with 1 to 16 bytes that
// each hold the padding count and enciphers it with AES in CBC mode from an all-zero initialisation vector.
// An object prepares its key schedule on its first operation and keeps it, so each operation uses a new one.
class AESUtil
{
public:
    // Any value above 2 also selects 256 bits.
    enum KeyLengthBits : int
    {
        KEY_LENGTH_128 = 0,
        KEY_LENGTH_192 = 1,
        KEY_LENGTH_256 = 2
    };

    explicit AESUtil(KeyLengthBits keyLength);
    ~AESUtil();
    AESUtil(const AESUtil&) = delete;
    AESUtil& operator=(const AESUtil&) = delete;

    // The output may be the input array itself. Throws lang::Exception when the key holds fewer bytes than
    // the key length.
    void encrypt(const Array<unsigned char>& key, const Array<unsigned char>& input,
                 Array<unsigned char>& output);
    // False, with the output untouched, for an input that is empty or not a multiple of 16 bytes. The
    // padding count comes from the last byte alone (at most 16); a wrong key is left to the caller's parser.
    bool decrypt(const Array<unsigned char>& key, const Array<unsigned char>& input,
                 Array<unsigned char>& output);

private:
    enum ScheduleState
    {
        NOT_PREPARED = 0,
        ENCRYPTING = 1,
        DECRYPTING = 2
    };

    // The key bytes that the schedule is made of, after checking that there are enough of them.
    const unsigned char* scheduleKey(const Array<unsigned char>& key) const;

    ScheduleState m_scheduleState;
    int m_keyBytes;
    AES m_cipher;
};

} // namespace lang

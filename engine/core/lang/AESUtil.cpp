/*
 * Turns a byte array into padded AES-CBC ciphertext and back, with the work done in the output
 * array. The constructor fixes the key length and block size; the first operation then builds the
 * key schedule for its direction and records that in m_scheduleState, after which later calls no
 * longer read their key argument.
 */
#include "lang/AESUtil.h"

#include "lang/Exception.h"

namespace lang
{

namespace
{

const int BLOCK_BYTES = 16;

int keyBytesOf(AESUtil::KeyLengthBits keyLength)
{
    switch (keyLength)
    {
    case AESUtil::KEY_LENGTH_128:
        return 16;
    case AESUtil::KEY_LENGTH_192:
        return 24;
    default:
        return 32;
    }
}

} // namespace

AESUtil::AESUtil(KeyLengthBits keyLength) : m_scheduleState(NOT_PREPARED), m_keyBytes(keyBytesOf(keyLength))
{
    m_cipher.SetParameters(8 * m_keyBytes, 8 * BLOCK_BYTES);
}

AESUtil::~AESUtil() = default;

const unsigned char* AESUtil::scheduleKey(const Array<unsigned char>& key) const
{
    if (key.size() < m_keyBytes)
    {
        throwError(
            Exception(Format("The cipher key holds {0} bytes instead of {1}", key.size(), m_keyBytes)));
    }
    return key.data();
}

void AESUtil::encrypt(const Array<unsigned char>& key, const Array<unsigned char>& input,
                      Array<unsigned char>& output)
{
    const int length = input.size();
    // Rounds up to the next multiple strictly above the length, so there is room for padding at
    // every length: 20 bytes become 32 with 12 of padding, and 16 become 32 with 16.
    const int paddedLength = (length + BLOCK_BYTES) / BLOCK_BYTES * BLOCK_BYTES;
    if (m_scheduleState == NOT_PREPARED)
    {
        m_cipher.StartEncryption(scheduleKey(key));
        m_scheduleState = ENCRYPTING;
    }
    if (&output != &input)
    {
        output = input;
    }
    output.resize(paddedLength, static_cast<unsigned char>(paddedLength - length));
    m_cipher.Encrypt(output.data(), output.data(), paddedLength / BLOCK_BYTES, AES::CBC);
}

bool AESUtil::decrypt(const Array<unsigned char>& key, const Array<unsigned char>& input,
                      Array<unsigned char>& output)
{
    const int length = input.size();
    if (length == 0 || length % BLOCK_BYTES != 0)
    {
        return false;
    }
    if (m_scheduleState == NOT_PREPARED)
    {
        m_cipher.StartDecryption(scheduleKey(key));
        m_scheduleState = DECRYPTING;
    }
    // When output is the input array, this changes nothing, so the ciphertext is still there to be
    // deciphered in place.
    output.resize(length);
    m_cipher.Decrypt(input.data(), output.data(), length / BLOCK_BYTES, AES::CBC);
    const int padding = output[length - 1];
    // The cap keeps the new size from going negative: of 32 bytes, a last byte of 5 leaves 27 and
    // one of 200 leaves 16.
    output.resize(length - (padding < BLOCK_BYTES ? padding : BLOCK_BYTES));
    return true;
}

} // namespace lang

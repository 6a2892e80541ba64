/*
 * Splits numbers into bytes, highest first, and passes them to the target stream. Shifting gives
 * the same order on every host, so no byte-order test is needed as in the reader.
 */
#include "io/DataOutputStream.h"

#include "io/IOException.h"

namespace io
{

DataOutputStream::DataOutputStream(OutputStream* target) : m_target(target) {}

void DataOutputStream::write(const void* data, int size)
{
    m_target->write(data, size);
}

void DataOutputStream::writeByte(int value)
{
    const unsigned char byte = static_cast<unsigned char>(value);
    m_target->write(&byte, 1);
}

void DataOutputStream::writeShort(int value)
{
    // Shifts work on the unsigned pattern: 258 is written as 01 02 and -1 as FF FF.
    const unsigned int bits = static_cast<unsigned int>(value);
    const unsigned char bytes[2] = {static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
    m_target->write(bytes, 2);
}

void DataOutputStream::writeInt(int value)
{
    const unsigned int bits = static_cast<unsigned int>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(bits >> 24),
                                    static_cast<unsigned char>(bits >> 16),
                                    static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
    m_target->write(bytes, 4);
}

void DataOutputStream::writeUTF(const lang::String& text)
{
    // Checked before the count goes out, so a refused string leaves nothing in the target. Empty
    // text is written as two zero bytes.
    if (text.length() > 32767)
    {
        throw IOException(
            lang::Format("String of {0} bytes is too long for {1}.", text.length(), m_target->toString()));
    }
    writeShort(text.length());
    m_target->write(text.c_str(), text.length());
}

} // namespace io

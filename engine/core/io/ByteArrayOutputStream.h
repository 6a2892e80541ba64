#pragma once

#include "io/OutputStream.h"
#include "lang/Array.h"

namespace io
{

// Appends to a byte array: the caller's, which it empties first and leaves with the caller, or one of
// its own, freed with the stream.
class ByteArrayOutputStream : public OutputStream
{
public:
    explicit ByteArrayOutputStream(lang::Array<unsigned char>* target);
    explicit ByteArrayOutputStream(int initialCapacity);
    ByteArrayOutputStream(const ByteArrayOutputStream&) = delete;
    ByteArrayOutputStream& operator=(const ByteArrayOutputStream&) = delete;

    // A negative size writes nothing.
    void write(const void* data, int size) override;
    void reset();
    int size() const { return m_target->size(); }
    // The bytes written so far; callers may work on them in place.
    lang::Array<unsigned char>& bytes() { return *m_target; }
    const lang::Array<unsigned char>& bytes() const { return *m_target; }
    // "ByteArrayOutputStream".
    lang::String toString() const override;

private:
    // Either the caller's array or m_ownBytes.
    lang::Array<unsigned char>* m_target;
    lang::Array<unsigned char> m_ownBytes;
};

} // namespace io

#pragma once

#include "lang/String.h"

namespace lang
{

// Hash of a key as a 32-bit value; the table reduces it to a bucket.
template <class K> struct Hash;

template <> struct Hash<String>
{
    // h = 31 * h + byte over the unsigned bytes, wrapping at 32 bits; four bytes a step with the powers
    // of 31 folded in, which gives the same value with a shorter chain of multiplications.
    unsigned int operator()(const String& key) const
    {
        const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(key.c_str());
        const int length = key.length();
        unsigned int h = 0;
        int i = 0;
        for (; i + 4 <= length; i += 4)
        {
            h = h * 923521u + bytes[i] * 29791u + bytes[i + 1] * 961u + bytes[i + 2] * 31u + bytes[i + 3];
        }
        for (; i < length; ++i)
        {
            h = 31 * h + bytes[i];
        }
        return h;
    }
};

template <> struct Hash<int>
{
    unsigned int operator()(int key) const { return static_cast<unsigned int>(key); }
};

template <> struct Hash<unsigned int>
{
    unsigned int operator()(unsigned int key) const { return key; }
};

template <> struct Hash<unsigned short>
{
    unsigned int operator()(unsigned short key) const { return key; }
};

} // namespace lang

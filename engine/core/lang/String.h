#pragma once

#include "lang/Array.h"

#include <cstdlib>
#include <cstring>

namespace lang
{

class Converter;

// Value string of bytes (UTF-8 by convention), always NUL-terminated. Up to 15 bytes live inline;
// longer content lives in a heap block that only grows. Copies are deep.
// Positions and counts are in bytes; a count of the largest unsigned value means "up to the end".
class String
{
public:
    static constexpr unsigned END = ~0u;

    String() : m_length(0), m_capacity(INLINE_CAPACITY) { m_storage.characters[0] = 0; }
    // A null pointer gives the empty string.
    String(const char* text);
    String(const String& other) : m_length(0), m_capacity(INLINE_CAPACITY)
    {
        // Copies of short strings are the common case: keys, names, message arguments. Inline text is
        // copied as the whole fixed block, which costs less than measuring out its length.
        if (other.m_capacity <= INLINE_CAPACITY)
        {
            std::memcpy(m_storage.characters, other.m_storage.characters, sizeof m_storage.characters);
            m_length = other.m_length;
        }
        else if (other.m_length <= INLINE_CAPACITY)
        {
            std::memcpy(m_storage.characters, other.data(), static_cast<size_t>(other.m_length) + 1);
            m_length = other.m_length;
        }
        else
        {
            copyLong(other);
        }
    }
    // Takes over the other's heap block; the other is left empty.
    String(String&& other) noexcept
        : m_storage(other.m_storage), m_length(other.m_length), m_capacity(other.m_capacity)
    {
        other.m_storage.characters[0] = 0;
        other.m_length = 0;
        other.m_capacity = INLINE_CAPACITY;
    }
    // The count bytes decoded with from, as UTF-8. What cannot be decoded or encoded is dropped: an
    // undecodable byte by itself, and every code above 0x1FFFFF.
    String(const void* bytes, int count, const Converter& from);
    ~String()
    {
        if (m_capacity > INLINE_CAPACITY)
        {
            std::free(m_storage.heap);
        }
    }

    // A zero-terminated little-endian UTF-16 text.
    static String fromUTF16(const short* text);

    String& operator=(const String& other)
    {
        if (!copyInline(other))
        {
            assignCopy(other);
        }
        return *this;
    }
    // Takes over the other's heap block only when this one's capacity is too small, so no capacity shrinks.
    String& operator=(String&& other) noexcept
    {
        if (!copyInline(other))
        {
            assignMove(other);
        }
        return *this;
    }
    String& operator=(const char* text);

    // Modification
    // The byte counts of the C-text forms are ints, so that assign("ab", 2) is not taken for a range of a
    // string; a negative count is 0.
    void assign(const char* source, int count);
    void assign(const String& source, int position = 0, unsigned count = END);
    void assign(int count, char c);
    // Appends that fit the capacity are done here, without a call; growing is not.
    void append(const char* source, int count)
    {
        if (count > 0 && count <= m_capacity - m_length)
        {
            char* const bytes = data();
            std::memmove(bytes + m_length, source, static_cast<size_t>(count));
            m_length += count;
            bytes[m_length] = 0;
        }
        else
        {
            appendGrowing(source, count);
        }
    }
    void append(const String& source, int position = 0, unsigned count = END)
    {
        if (position == 0 && count == END)
        {
            append(source.data(), source.m_length);
        }
        else
        {
            appendRange(source, position, count);
        }
    }
    void append(int count, char c);
    void erase(int position, unsigned count = END);
    void clear();

    // Read access
    int length() const { return m_length; }
    int capacity() const { return m_capacity; }
    const char* c_str() const { return data(); }
    char charAt(int index) const { return data()[index]; }
    void get(char* destination, int destinationSize) const;
    void getChars(int begin, int end, char* destination) const;

    // Encoded forms
    // Writes the text encoded with to into at most dstSize bytes, without terminator, and returns the
    // bytes the whole text needs, which may be more than dstSize.
    int getBytes(void* dst, int dstSize, const Converter& to) const;
    // Writes the text as little-endian UTF-16 into count units of room, zero-terminated, and returns the
    // units before the terminator: at most count - 1. Nothing is written when count is below 1.
    int getUTF16(short* dst, int count) const;

    // Search and comparison
    int indexOf(const String& s, int from = 0) const;
    int lastIndexOf(const String& s, int from) const;
    bool regionMatches(int position, const String& other, int offset, int count) const;
    bool startsWith(const String& s) const;
    bool endsWith(const String& s) const;
    int compare(const char* s) const;

    // New strings
    String trim() const;
    String toLowerCase() const;
    String toUpperCase() const;
    String replace(char from, char to) const;
    Array<String> split(const String& separator) const;

    // Scanning of C text
    static int scanString(const char* source, char* destination, int destinationSize, const char** end);
    static double scanDouble(const char* text, const char** end, int* error);

    // scanDouble error codes
    static constexpr int ERROR_POINT_WITHOUT_DIGITS = 623;
    static constexpr int ERROR_EXPONENT_WITHOUT_DIGITS = 648;

private:
    static constexpr int INLINE_CAPACITY = 15;

    char* data() { return m_capacity > INLINE_CAPACITY ? m_storage.heap : m_storage.characters; }
    const char* data() const { return m_capacity > INLINE_CAPACITY ? m_storage.heap : m_storage.characters; }
    void reserve(long long needed);
    void copyLong(const String& other);
    // Inline text onto inline room, the common case of assignments, as a copy of the fixed block; false
    // for every other case.
    bool copyInline(const String& other)
    {
        if (m_capacity > INLINE_CAPACITY || other.m_capacity > INLINE_CAPACITY)
        {
            return false;
        }
        if (this != &other)
        {
            std::memcpy(m_storage.characters, other.m_storage.characters, sizeof m_storage.characters);
            m_length = other.m_length;
        }
        return true;
    }
    void appendGrowing(const char* source, int count);
    void appendRange(const String& source, int position, unsigned count);
    void assignCopy(const String& other);
    void assignMove(String& other) noexcept;
    template <class Map> String mapBytes(Map map) const;
    void setLength(int length);

    union Storage
    {
        char characters[INLINE_CAPACITY + 1];
        char* heap;
    } m_storage;
    int m_length;
    int m_capacity;
};

// Equal lengths and bytes; inline because every hash-table lookup compares keys this way.
inline bool operator==(const String& a, const String& b)
{
    return a.length() == b.length() &&
           std::memcmp(a.c_str(), b.c_str(), static_cast<size_t>(a.length())) == 0;
}
bool operator==(const String& a, const char* b);
bool operator!=(const String& a, const String& b);
bool operator!=(const String& a, const char* b);
// Byte order (unsigned); a string before every longer string that starts with it.
bool operator<(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const String& a, const String& b);

} // namespace lang

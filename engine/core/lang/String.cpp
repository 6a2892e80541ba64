/*
 * Keeps byte text in an inline buffer or, once m_capacity exceeds INLINE_CAPACITY, in a malloc
 * block, always with a terminator behind m_length bytes. Modifying methods first call reserve, the
 * place where existing text grows, then write through data() and finish by storing the new length.
 * Range arguments are clamped to the text rather than rejected. Text in other encodings is turned
 * into UTF-8 on the way in and out of UTF-8 on the way out, both through convertCodes, which walks
 * the input code by code. The number and token scanners work on plain C text and touch no String
 * state.
 */
#include "lang/String.h"

#include "lang/Character.h"
#include "lang/OutOfMemoryException.h"
#include "lang/UTFConverter.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace lang
{

namespace
{

// The cast keeps bytes above 127 from arriving as negative numbers where char is signed.
bool isWhitespaceByte(char c)
{
    return Character::isWhitespace(static_cast<unsigned char>(c));
}

// A negative position means the start, and one past the end becomes the end, where a range is
// empty.
int clampPosition(int position, int length)
{
    return position < 0 ? 0 : (position > length ? length : position);
}

// Bytes a range operation takes: min(available, count), compared unsigned so END takes everything.
int rangeCount(int available, unsigned count)
{
    return static_cast<unsigned>(available) < count ? available : static_cast<int>(count);
}

// The end is inclusive, so a pointer to the terminator counts as inside. Addresses are compared as
// integers because ordering pointers into unrelated objects has no defined result.
bool pointsInto(const char* p, const char* begin, int length)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    const uintptr_t start = reinterpret_cast<uintptr_t>(begin);
    return address >= start && address <= start + static_cast<uintptr_t>(length);
}

// Walks a number text; the end pointer always designates the last byte looked at, which is the last byte of
// the text once the text has ended.
class NumberCursor
{
public:
    NumberCursor(const char* text, const char** end) : m_position(text), m_end(end) { *m_end = text; }

    char current() const { return *m_position; }
    bool atEnd() const { return *m_position == 0; }
    bool atDigit() const { return Character::isDigit(static_cast<unsigned char>(*m_position)); }
    int digit() const { return *m_position - '0'; }
    // Steps over an optional '+' or '-'.
    double readSign()
    {
        const char c = *m_position;
        if (c != '+' && c != '-')
        {
            return 1;
        }
        advance();
        return c == '-' ? -1 : 1;
    }
    // The end pointer follows only while there is a byte to show: after reading "12" it stays on
    // the '2', after the digits of "12x" it is on the 'x'.
    void advance()
    {
        ++m_position;
        if (*m_position != 0)
        {
            *m_end = m_position;
        }
    }

private:
    const char* m_position;
    const char** m_end;
};

// Entry k is the weight of fraction digit k + 1. Reading it from a table avoids the rounding error
// that repeated multiplication by 0.1 would pile up.
const double FRACTION_FACTORS[] = {1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,
                                   1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18};

double infinity(double sign)
{
    return sign < 0 ? -HUGE_VAL : HUGE_VAL;
}

// Enough for the longest code of every encoding.
const int CODE_SCRATCH = 8;

// Calls emit(bytes, count) with the to-form of every code that from can decode in [bytes, bytes + count).
template <class Emit>
void convertCodes(const unsigned char* bytes, int count, const Converter& from, const Converter& to,
                  Emit emit)
{
    unsigned char scratch[CODE_SCRATCH];
    int position = 0;
    while (position < count)
    {
        int used = 0;
        int code = 0;
        // Bytes that do not decode are skipped one at a time, so conversion picks up again at the
        // next decodable position and emits nothing for them.
        if (!from.decode(bytes + position, bytes + count, &used, &code))
        {
            ++position;
            continue;
        }
        int written = 0;
        // A code that the target encoding cannot express is dropped without a substitute.
        if (to.encode(scratch, scratch + CODE_SCRATCH, &written, code))
        {
            emit(scratch, written);
        }
        // Moving at least one byte guarantees that the loop ends even if a decoder reports no
        // bytes used.
        position += used > 0 ? used : 1;
    }
}

} // namespace

// Construction and assignment

String::String(const char* text) : String()
{
    // Null leaves the empty string made by the delegated constructor.
    if (text)
    {
        assign(text, static_cast<int>(std::strlen(text)));
    }
}

void String::copyLong(const String& other)
{
    // Only called on a fresh string; the capacity is the one that growing from the inline text gives.
    const int grown = INLINE_CAPACITY + INLINE_CAPACITY / 2;
    const int capacity = other.m_length > grown ? other.m_length : grown;
    char* const block = static_cast<char*>(std::malloc(static_cast<size_t>(capacity) + 1));
    if (!block)
    {
        throw std::bad_alloc();
    }
    // The extra byte brings the terminator along. The fields are set after this, so a failed
    // allocation leaves the fresh string empty.
    std::memcpy(block, other.data(), static_cast<size_t>(other.m_length) + 1);
    m_storage.heap = block;
    m_capacity = capacity;
    m_length = other.m_length;
}

// Copies the terminator with the text, which is why no setLength follows. The self test avoids a
// memcpy of a block onto itself.
void String::assignCopy(const String& other)
{
    if (this != &other)
    {
        reserve(other.m_length);
        std::memcpy(data(), other.data(), static_cast<size_t>(other.m_length) + 1);
        m_length = other.m_length;
    }
}

void String::assignMove(String& other) noexcept
{
    if (this == &other)
    {
        return;
    }
    // A block is taken over only when other owns one and its text is too long for this string. In
    // the copying case other keeps both its text and its block, so a moved-from string is not
    // necessarily empty.
    if (other.m_capacity <= INLINE_CAPACITY || other.m_length <= m_capacity)
    {
        // Fits: a copy never allocates here.
        std::memcpy(data(), other.data(), static_cast<size_t>(other.m_length) + 1);
        m_length = other.m_length;
        return;
    }
    if (m_capacity > INLINE_CAPACITY)
    {
        std::free(m_storage.heap);
    }
    m_storage.heap = other.m_storage.heap;
    m_length = other.m_length;
    m_capacity = other.m_capacity;
    // The capacity drops to the inline size first, so that setLength writes the terminator into
    // the inline buffer and not into the block that now belongs to this string.
    other.m_capacity = INLINE_CAPACITY;
    other.setLength(0);
}

// Null empties the string but keeps its capacity.
String& String::operator=(const char* text)
{
    if (text)
    {
        assign(text, static_cast<int>(std::strlen(text)));
    }
    else
    {
        clear();
    }
    return *this;
}

// Growth

void String::reserve(long long needed)
{
    // Capacity never shrinks here, and it does not count the terminator, which gets the extra byte
    // in the allocation below.
    if (needed <= m_capacity)
    {
        return;
    }
    // needed is a long long so that callers can pass a sum of two ints without wrapping. INT_MAX
    // itself is refused, which keeps capacity plus terminator within int range.
    if (needed >= INT_MAX)
    {
        throw_OutOfMemoryException();
    }
    // Growing by at least half keeps a series of small appends from reallocating each time: from
    // capacity 100, a need of 101 gives 150, while a need of 400 gives exactly 400.
    const long long grown = static_cast<long long>(m_capacity) + m_capacity / 2;
    const int capacity = static_cast<int>(needed > grown ? needed : (grown < INT_MAX ? grown : INT_MAX - 1));
    const size_t bytes = static_cast<size_t>(capacity) + 1;
    // realloc copies the content itself and can often extend a large block in place.
    char* const block = static_cast<char*>(m_capacity > INLINE_CAPACITY ? std::realloc(m_storage.heap, bytes)
                                                                        : std::malloc(bytes));
    // A failed realloc leaves the old block valid, and no field has changed yet, so the string is
    // still intact when this throws.
    if (!block)
    {
        throw std::bad_alloc();
    }
    if (m_capacity <= INLINE_CAPACITY)
    {
        // Only inline text needs copying by hand, and it must be read before m_storage.heap is
        // set.
        std::memcpy(block, m_storage.characters, static_cast<size_t>(m_length) + 1);
    }
    m_storage.heap = block;
    m_capacity = capacity;
}

// Does not check the capacity: the caller must have reserved length bytes beforehand.
void String::setLength(int length)
{
    m_length = length;
    data()[length] = 0;
}

// Modification

void String::assign(const char* source, int count)
{
    const int n = count > 0 ? count : 0;
    // Text from within this string goes to the range version, which cuts in place; reserving and
    // copying here could read from a replaced block or overlap.
    if (pointsInto(source, data(), m_length))
    {
        assign(*this, static_cast<int>(source - data()), static_cast<unsigned>(n));
        return;
    }
    reserve(n);
    // With nothing to copy, source is not touched and may be null.
    if (n > 0)
    {
        std::memcpy(data(), source, static_cast<size_t>(n));
    }
    setLength(n);
}

void String::assign(const String& source, int position, unsigned count)
{
    const int start = clampPosition(position, source.m_length);
    const int taken = rangeCount(source.m_length - start, count);
    if (&source == this)
    {
        // The tail goes first, while start still refers to the original text. For "abcdef" with
        // position 2 and count 3, erasing from 5 leaves "abcde", then erasing the first two bytes
        // leaves "cde".
        erase(start + taken, END);
        erase(0, static_cast<unsigned>(start));
        return;
    }
    reserve(taken);
    std::memcpy(data(), source.data() + start, static_cast<size_t>(taken));
    setLength(taken);
}

// A negative count acts as zero and gives an empty string.
void String::assign(int count, char c)
{
    const int n = count > 0 ? count : 0;
    reserve(n);
    std::memset(data(), c, static_cast<size_t>(n));
    setLength(n);
}

void String::appendGrowing(const char* source, int count)
{
    if (count <= 0)
    {
        return;
    }
    const char* from = source;
    const long long needed = static_cast<long long>(m_length) + count;
    if (needed > m_capacity)
    {
        // The source may lie in this string's own block, which growth replaces.
        const bool own = pointsInto(source, data(), m_length);
        // The offset is taken before reserve, because afterwards source may point into a freed
        // block; the pointer is then rebuilt from the new data().
        const long long offset = own ? source - data() : 0;
        reserve(needed);
        from = own ? data() + offset : source;
    }
    char* const bytes = data();
    // memmove also copes with an own source range that reaches the terminator, the byte where the
    // destination begins.
    std::memmove(bytes + m_length, from, static_cast<size_t>(count));
    m_length += count;
    bytes[m_length] = 0;
}

// A range that lies outside source after clamping appends nothing.
void String::appendRange(const String& source, int position, unsigned count)
{
    const int start = clampPosition(position, source.m_length);
    const int taken = rangeCount(source.m_length - start, count);
    if (taken > 0)
    {
        append(source.data() + start, taken);
    }
}

void String::append(int count, char c)
{
    if (count <= 0)
    {
        return;
    }
    // Widened before adding, so that an oversized total reaches the limit test in reserve instead
    // of wrapping.
    reserve(static_cast<long long>(m_length) + count);
    std::memset(data() + m_length, c, static_cast<size_t>(count));
    setLength(m_length + count);
}

void String::erase(int position, unsigned count)
{
    const int start = clampPosition(position, m_length);
    const int removed = rangeCount(m_length - start, count);
    char* const bytes = data();
    // The tail slides down over itself, hence memmove. For "abcdef" with position 1 and count 2,
    // the three bytes "def" move to index 1 and setLength ends the text as "adef".
    std::memmove(bytes + start, bytes + start + removed, static_cast<size_t>(m_length - start - removed));
    setLength(m_length - removed);
}

void String::clear()
{
    setLength(0);
}

// Read access

void String::get(char* destination, int destinationSize) const
{
    // Without room for even a terminator the destination is left untouched.
    if (destinationSize <= 0)
    {
        return;
    }
    // One byte is held back for the terminator: a destination of 8 receives at most 7 bytes of
    // text.
    const int n = m_length < destinationSize - 1 ? m_length : destinationSize - 1;
    std::memcpy(destination, data(), static_cast<size_t>(n));
    destination[n] = 0;
}

// Copies the bytes from begin up to but not including end, and writes no terminator. A reversed or
// empty range copies nothing.
void String::getChars(int begin, int end, char* destination) const
{
    const int from = clampPosition(begin, m_length);
    const int to = clampPosition(end, m_length);
    if (from < to)
    {
        std::memcpy(destination, data() + from, static_cast<size_t>(to - from));
    }
}

// Search and comparison

int String::indexOf(const String& s, int from) const
{
    // An empty search text is never found, which also lets split end at once when its separator is
    // empty.
    if (s.m_length == 0 || m_length == 0)
    {
        return -1;
    }
    const char* const bytes = data();
    // The bound is the last position where s still fits, so a longer s skips the loop altogether.
    for (int p = from > 0 ? from : 0; p <= m_length - s.m_length; ++p)
    {
        if (std::memcmp(bytes + p, s.data(), static_cast<size_t>(s.m_length)) == 0)
        {
            return p;
        }
    }
    return -1;
}

int String::lastIndexOf(const String& s, int from) const
{
    // A start too close to the end is pulled back to the last position where s fits: with 10 bytes
    // of text, 3 of s and from 9, the search starts at 7. A negative start finds nothing.
    const bool pastEnd = static_cast<long long>(m_length) < static_cast<long long>(from) + s.m_length;
    const int start = pastEnd ? m_length - s.m_length : from;
    if (start < 0)
    {
        return -1;
    }
    // Unlike in indexOf, an empty s is found, at the start position itself.
    if (s.m_length == 0)
    {
        return start;
    }
    const char* const bytes = data();
    for (int p = start; p >= 0; --p)
    {
        if (std::memcmp(bytes + p, s.data(), static_cast<size_t>(s.m_length)) == 0)
        {
            return p;
        }
    }
    return -1;
}

bool String::regionMatches(int position, const String& other, int offset, int count) const
{
    // Both regions must lie wholly inside their strings; nothing is clamped here. The sums are
    // widened so that large arguments cannot wrap past the test.
    if (offset < 0 || position < 0 ||
        static_cast<long long>(m_length) < static_cast<long long>(position) + count ||
        static_cast<long long>(other.m_length) < static_cast<long long>(offset) + count)
    {
        return false;
    }
    // An empty region matches, but only after the range test above has passed.
    if (count <= 0)
    {
        return true;
    }
    return std::memcmp(data() + position, other.data() + offset, static_cast<size_t>(count)) == 0;
}

bool String::startsWith(const String& s) const
{
    // An empty prefix does not match, whereas endsWith accepts an empty suffix.
    if (m_length < s.m_length || m_length == 0 || s.m_length == 0)
    {
        return false;
    }
    return std::strncmp(data(), s.data(), static_cast<size_t>(s.m_length)) == 0;
}

bool String::endsWith(const String& s) const
{
    if (m_length < s.m_length)
    {
        return false;
    }
    return std::memcmp(data() + m_length - s.m_length, s.data(), static_cast<size_t>(s.m_length)) == 0;
}

// Returns the difference of the first unequal bytes, else -1, 0 or 1 by length: "a" against "d"
// gives -3, "abc" against "ab" gives 1. Bytes compare unsigned, so non-ASCII text sorts after
// ASCII. Null counts as empty text.
int String::compare(const char* s) const
{
    const char* const other = s ? s : "";
    const int otherLength = static_cast<int>(std::strlen(other));
    const int common = m_length < otherLength ? m_length : otherLength;
    const unsigned char* const a = reinterpret_cast<const unsigned char*>(data());
    const unsigned char* const b = reinterpret_cast<const unsigned char*>(other);
    for (int i = 0; i < common; ++i)
    {
        if (a[i] != b[i])
        {
            return a[i] - b[i];
        }
    }
    return m_length < otherLength ? -1 : (m_length > otherLength ? 1 : 0);
}

// New strings

String String::trim() const
{
    const char* const bytes = data();
    int begin = 0;
    int end = m_length;
    while (begin < end && isWhitespaceByte(bytes[begin]))
    {
        ++begin;
    }
    // Stopping at begin makes a text of white space alone come out empty.
    while (end > begin && isWhitespaceByte(bytes[end - 1]))
    {
        --end;
    }
    String result;
    result.assign(*this, begin, static_cast<unsigned>(end - begin));
    return result;
}

// Maps each byte of a copy in place, so the length cannot change and map must give one byte for
// one byte.
template <class Map> String String::mapBytes(Map map) const
{
    String result(*this);
    char* const bytes = result.data();
    for (int i = 0; i < m_length; ++i)
    {
        bytes[i] = map(bytes[i]);
    }
    return result;
}

String String::toLowerCase() const
{
    return mapBytes(
        [](char c)
        {
            const unsigned char byte = static_cast<unsigned char>(c);
            // Bytes from 128 up belong to multi-byte UTF-8 codes; changing them singly would break
            // the code, so only ASCII letters change case.
            return byte < 128 ? static_cast<char>(std::tolower(byte)) : c;
        });
}

String String::toUpperCase() const
{
    return mapBytes(
        [](char c)
        {
            const unsigned char byte = static_cast<unsigned char>(c);
            return byte < 128 ? static_cast<char>(std::toupper(byte)) : c;
        });
}

String String::replace(char from, char to) const
{
    return mapBytes([from, to](char c) { return c == from ? to : c; });
}

// Gives one segment more than there are separators, empty ones included: "a,,b" splits into "a",
// "" and "b", and a text without a separator comes back whole as the single segment.
Array<String> String::split(const String& separator) const
{
    Array<String> segments;
    String segment;
    int start = 0;
    for (int found = indexOf(separator, 0); found >= 0; found = indexOf(separator, start))
    {
        segment.assign(*this, start, static_cast<unsigned>(found - start));
        segments.add(segment);
        // The search resumes behind the separator, so matches never overlap.
        start = found + separator.m_length;
    }
    segment.assign(*this, start, END);
    segments.add(segment);
    return segments;
}

// Scanning of C text

int String::scanString(const char* source, char* destination, int destinationSize, const char** end)
{
    // Null is scanned as empty text, in which case *end points to an empty literal rather than
    // null.
    const char* p = source ? source : "";
    while (isWhitespaceByte(*p))
    {
        ++p;
    }
    const char* const token = p;
    while (*p != 0 && !isWhitespaceByte(*p))
    {
        ++p;
    }
    // Set before the size test, so a destination size of 0 can be used to step over a token.
    if (end)
    {
        *end = p;
    }
    if (destinationSize <= 0)
    {
        return 0;
    }
    const long long tokenLength = p - token;
    // A long token is cut, yet *end already lies behind all of it: "hello world" into 4 bytes
    // stores "hel", returns 3 and leaves *end at the space.
    const int copied =
        static_cast<int>(tokenLength < destinationSize - 1 ? tokenLength : destinationSize - 1);
    std::memcpy(destination, token, static_cast<size_t>(copied));
    destination[copied] = 0;
    return copied;
}

// Reads white space, a sign, digits, a fraction and an exponent in that order, returning as soon
// as the text ends. Null, blank text or a lone sign gives 0 without an error.
double String::scanDouble(const char* text, const char** end, int* error)
{
    const char* endLocal = nullptr;
    int errorLocal = 0;
    const char** const endOut = end ? end : &endLocal;
    int* const errorOut = error ? error : &errorLocal;
    *errorOut = 0;
    if (!text)
    {
        *endOut = text;
        return 0;
    }
    NumberCursor cursor(text, endOut);
    while (isWhitespaceByte(cursor.current()))
    {
        cursor.advance();
    }
    if (cursor.atEnd())
    {
        return 0;
    }

    const double sign = cursor.readSign();
    if (cursor.atEnd())
    {
        return 0;
    }

    double value = 0;
    bool integerDigits = false;
    while (cursor.atDigit())
    {
        integerDigits = true;
        value += cursor.digit();
        cursor.advance();
        if (cursor.atDigit())
        {
            // The multiplication waits until another digit is known to follow: "42" goes 4, 40,
            // 42.
            value *= 10;
            if (std::fabs(value) >= DBL_MAX)
            {
                return infinity(sign);
            }
        }
    }
    if (cursor.atEnd())
    {
        return sign * value;
    }

    bool fractionDigits = false;
    if (cursor.current() == '.')
    {
        cursor.advance();
        // A point that ends the text is accepted: "5." gives 5.
        if (cursor.atEnd())
        {
            return integerDigits ? sign * value : 0;
        }
        // A point needs a digit on at least one side: ".x" is an error, while "5.x" goes on and
        // gives 5.
        if (!cursor.atDigit() && !integerDigits)
        {
            *errorOut = ERROR_POINT_WITHOUT_DIGITS;
            return 0;
        }
        double factor = 1;
        for (int k = 0; cursor.atDigit(); ++k)
        {
            // "1.25" adds 2 * 0.1 and 5 * 0.01 to 1. Digits beyond the table's 18 derive their
            // weight from the previous one.
            factor = k < 18 ? FRACTION_FACTORS[k] : factor * 0.1;
            value += cursor.digit() * factor;
            fractionDigits = true;
            cursor.advance();
        }
        if (fractionDigits && cursor.atEnd())
        {
            return sign * value;
        }
    }

    const char letter = cursor.current();
    // 'd' and 'D' mark an exponent just as 'e' does, so "1.5d3" reads as 1500.
    if (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D')
    {
        cursor.advance();
        if (cursor.atEnd())
        {
            return 0;
        }
        const double exponentSign = cursor.readSign();
        if (cursor.atEnd())
        {
            return 0;
        }
        // A letter followed by neither digits nor a signed number, as in "3ex", sets the error and
        // gives 0.
        if (!cursor.atDigit())
        {
            *errorOut = ERROR_EXPONENT_WITHOUT_DIGITS;
            return 0;
        }
        // Held as a double so that a long run of exponent digits cannot overflow an integer.
        double exponent = 0;
        while (cursor.atDigit())
        {
            exponent = exponent * 10 + cursor.digit();
            if (exponent >= DBL_MAX)
            {
                return infinity(sign);
            }
            cursor.advance();
        }
        const double power = std::pow(10.0, exponentSign * exponent);
        if (power >= DBL_MAX)
        {
            return infinity(sign);
        }
        const double result = power * (sign * value);
        // The product can overflow although the power did not: in "20e307" the power is 1e307, but
        // 2e308 exceeds DBL_MAX and becomes infinity with the sign of the number.
        return std::fabs(result) >= DBL_MAX ? infinity(result) : result;
    }
    // Other trailing text ends the number without an error: "12px" gives 12 with the end pointer
    // on the 'p'.
    return integerDigits || fractionDigits ? sign * value : 0;
}

// Operators

bool operator==(const String& a, const char* b)
{
    // Null equals the empty string.
    const char* const other = b ? b : "";
    const size_t length = std::strlen(other);
    // The length test comes first, so memcmp never reads beyond either text.
    return static_cast<size_t>(a.length()) == length && std::memcmp(a.c_str(), other, length) == 0;
}

bool operator!=(const String& a, const String& b)
{
    return !(a == b);
}

bool operator!=(const String& a, const char* b)
{
    return !(a == b);
}

// Orders by unsigned bytes, and a text that is a prefix of the other comes first: "ab" is less
// than "abc".
bool operator<(const String& a, const String& b)
{
    const int common = a.length() < b.length() ? a.length() : b.length();
    const int order = std::memcmp(a.c_str(), b.c_str(), static_cast<size_t>(common));
    return order != 0 ? order < 0 : a.length() < b.length();
}

// A null b adds nothing.
String operator+(const String& a, const char* b)
{
    String result(a);
    if (b)
    {
        result.append(b, static_cast<int>(std::strlen(b)));
    }
    return result;
}

String operator+(const String& a, const String& b)
{
    String result(a);
    result.append(b, 0, String::END);
    return result;
}

// Encoded forms

String::String(const void* bytes, int count, const Converter& from) : String()
{
    if (!bytes || count <= 0)
    {
        return;
    }
    const unsigned char* const source = static_cast<const unsigned char*>(bytes);
    const UTFConverter utf8(UTFConverter::ENCODING_UTF8);
    // The input is converted twice: the first pass only adds up the UTF-8 size, so that the second
    // can write into a buffer allocated once at the right length.
    int total = 0;
    convertCodes(source, count, from, utf8, [&total](const unsigned char*, int size) { total += size; });
    if (total > 0)
    {
        Array<char> converted;
        converted.resize(total);
        int end = 0;
        convertCodes(source, count, from, utf8,
                     [&converted, &end](const unsigned char* code, int size)
                     {
                         std::memcpy(converted.data() + end, code, size);
                         end += size;
                     });
        assign(converted.data(), total);
    }
}

// Takes the units up to the first zero one; null gives an empty string. The count is doubled
// because the converting constructor expects bytes.
String String::fromUTF16(const short* text)
{
    int units = 0;
    while (text && text[units] != 0)
    {
        ++units;
    }
    return String(text, 2 * units, UTFConverter(UTFConverter::ENCODING_UTF16_LE));
}

namespace
{

// Converts count UTF-8 bytes into at most dstSize bytes of the target encoding; the size of the whole
// conversion, also when it did not fit.
int convertInto(const unsigned char* source, int count, const Converter& to, unsigned char* target, int dstSize)
{
    int total = 0;
    convertCodes(source, count, UTFConverter(UTFConverter::ENCODING_UTF8), to,
                 [&](const unsigned char* code, int size)
                 {
                     // Goes to zero or below once the target is full; total still grows, so a
                     // caller can learn the size needed, even with a dstSize of 0. The code that
                     // crosses the end is copied in part.
                     const int room = dstSize - total;
                     if (room > 0)
                     {
                         std::memcpy(target + total, code, size < room ? size : room);
                     }
                     total += size;
                 });
    return total;
}

} // namespace

// Returns the full converted size, which may exceed dstSize, and adds no terminator.
int String::getBytes(void* dst, int dstSize, const Converter& to) const
{
    return convertInto(reinterpret_cast<const unsigned char*>(c_str()), length(), to,
                       static_cast<unsigned char*>(dst), dstSize);
}

int String::getUTF16(short* dst, int count) const
{
    // count includes the terminating zero unit, so without room for that nothing is written.
    if (count < 1)
    {
        return 0;
    }
    // ASCII, most of what fonts draw, is one unit per byte; what follows it goes through the converters.
    const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(c_str());
    int ascii = 0;
    while (ascii < length() && ascii < count && bytes[ascii] < 0x80)
    {
        dst[ascii] = static_cast<short>(bytes[ascii]);
        ++ascii;
    }
    int units = ascii;
    if (ascii < length())
    {
        // convertInto counts bytes, hence the factor of 2 each way. Its result covers text that
        // did not fit, so units can exceed count here.
        units += convertInto(bytes + ascii, length() - ascii, UTFConverter(UTFConverter::ENCODING_UTF16_LE),
                             reinterpret_cast<unsigned char*>(dst + ascii), 2 * (count - ascii)) /
                 2;
    }
    // Gives the last unit up to the terminator. For "abcdef" and a count of 4, four units are
    // stored and units is 6; it becomes 3, and "abc" remains with a zero behind it.
    if (units >= count)
    {
        units = count - 1;
    }
    dst[units] = 0;
    return units;
}

} // namespace lang

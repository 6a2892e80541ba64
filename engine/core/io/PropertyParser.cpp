/*
 * Reads a text of "key = value" pairs in two passes: reset first copies it without comments, then
 * an iterator walks the copy and gathers the pairs, which are sorted for the binary search in get.
 * The typed lookups go through requireValue, which puts the value into m_scratch, and then convert
 * it. Iterators use the same buffer for the current pair, so a lookup during a walk overwrites
 * what key() and value() return, and even const methods change shared state.
 */
#include "io/PropertyParser.h"

#include "io/IOException.h"
#include "lang/Character.h"
#include "lang/Format.h"
#include "lang/quicksort.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace io
{

namespace
{

const char* const MISSING_NUMBER = "Failed to parse number, no key {0} in \"{1}\"";

bool isSpace(char c)
{
    // Without the cast, a byte above 127 could reach isWhitespace as a negative number.
    return lang::Character::isWhitespace(static_cast<unsigned char>(c));
}

bool isDigit(char c)
{
    return lang::Character::isDigit(static_cast<unsigned char>(c));
}

char toLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

const char* skipDigits(const char* p, int* digits)
{
    while (isDigit(*p))
    {
        ++p;
        ++*digits;
    }
    return p;
}

// Reads one decimal number after optional white space and sets *next right behind it. False when no
// number starts there, so that a word or a missing vector component is not read as 0.
bool scanNumber(const char* text, const char** next, double* value)
{
    const char* p = text;
    while (isSpace(*p))
    {
        ++p;
    }
    const char* const start = p;
    if (*p == '+' || *p == '-')
    {
        ++p;
    }
    // Digits on both sides of the point count together: "5." and ".5" are numbers, "." and "-" are
    // not.
    int mantissaDigits = 0;
    p = skipDigits(p, &mantissaDigits);
    if (*p == '.')
    {
        p = skipDigits(p + 1, &mantissaDigits);
    }
    if (mantissaDigits == 0)
    {
        return false;
    }
    // An exponent letter needs digits after it: "1e3" is 1000, while "1e" fails as a whole instead
    // of reading as 1.
    if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')
    {
        ++p;
        if (*p == '+' || *p == '-')
        {
            ++p;
        }
        int exponentDigits = 0;
        p = skipDigits(p, &exponentDigits);
        if (exponentDigits == 0)
        {
            return false;
        }
    }
    int error = 0;
    *value = lang::String::scanDouble(start, nullptr, &error);
    *next = p;
    return error == 0;
}

// Fills a pattern's {0} with the key and {1} with the set's name. Being noreturn, it lets
// getBoolean end without a return.
[[noreturn]] void throwLookupError(const char* pattern, const char* key, const lang::String& name)
{
    lang::throwError(IOException(lang::Format(pattern, key, name)));
}

} // namespace

// Iteration

PropertyParser::ConstIterator::ConstIterator() : m_parser(nullptr), m_position(0), m_line(0) {}

PropertyParser::ConstIterator::ConstIterator(const PropertyParser* parser, int position, int line)
    : m_parser(parser), m_position(position), m_line(line)
{
}

PropertyParser::ConstIterator& PropertyParser::ConstIterator::operator++()
{
    // m_position is where the text behind the current pair begins. When just white space or
    // comments are left, the iterator turns into the default one, which is what end() returns.
    const int position = m_parser->skipComments(m_position, &m_line);
    if (position >= m_parser->m_length || m_parser->m_text.charAt(position) == '\0')
    {
        *this = ConstIterator();
        return *this;
    }
    m_position = m_parser->parsePair(position, &m_line);
    return *this;
}

bool PropertyParser::ConstIterator::operator!=(const ConstIterator& other) const
{
    // After the last pair the position is at the end, but m_parser is still set, so that pair is
    // visited before the walk ends.
    return m_parser != other.m_parser || m_position != other.m_position;
}

const char* PropertyParser::ConstIterator::key() const
{
    return m_parser->m_scratch.data();
}

const char* PropertyParser::ConstIterator::value() const
{
    const char* const k = key();
    return k + strlen(k) + 1;
}

PropertyParser::ConstIterator PropertyParser::begin() const
{
    // Starts before the first pair; the increment reads it, so this can throw too, and an empty
    // text gives end() at once.
    ConstIterator it(this, 0, 1);
    ++it;
    return it;
}

PropertyParser::ConstIterator PropertyParser::end() const
{
    return ConstIterator();
}

// Parsing

PropertyParser::PropertyParser() : m_length(0) {}

PropertyParser::PropertyParser(const lang::String& text, const lang::String& name) : m_length(0)
{
    reset(text, name);
}

void PropertyParser::reset(const lang::String& text, const lang::String& name)
{
    m_scratch.clear();
    const char* const source = text.c_str();
    int i = 0;
    while (source[i] != '\0')
    {
        if (isComment(source, i))
        {
            // The comment goes with its line break and the white space after it.
            i = skipLine(source, i);
            while (isSpace(source[i]))
            {
                ++i;
            }
        }
        else
        {
            m_scratch.add(source[i++]);
        }
    }
    m_scratch.add('\0');

    // m_text has to take the copy before the buffer is cleared for the pairs. Line numbers in
    // messages count within this stripped text, which the messages quote.
    m_text = m_scratch.data();
    m_length = m_text.length();
    m_name = name;
    m_scratch.clear();
    m_pairs.clear();

    try
    {
        for (ConstIterator it = begin(); it != end(); ++it)
        {
            Pair pair;
            pair.key = it.key();
            pair.value = it.value();
            m_pairs.add(pair);
        }
    }
    catch (const IOException&)
    {
        // The pairs read before the faulty one stay, and lookups need them sorted.
        sortPairs();
        throw;
    }
    sortPairs();
}

void PropertyParser::sortPairs()
{
    // Equal keys are not ordered among themselves, so which of two duplicates a lookup finds
    // depends on the sort.
    lang::quicksort(m_pairs.begin(), m_pairs.end(),
                    [](const Pair& a, const Pair& b) { return a.key < b.key; });
}

bool PropertyParser::isComment(const char* text, int position)
{
    return text[position] == '-' && text[position + 1] == '-';
}

int PropertyParser::skipLine(const char* text, int position)
{
    while (text[position] != '\0' && text[position] != '\n')
    {
        ++position;
    }
    return position;
}

int PropertyParser::skipSpace(int position, int* line) const
{
    const char* const text = m_text.c_str();
    while (isSpace(text[position]))
    {
        if (text[position] == '\n')
        {
            ++*line;
        }
        ++position;
    }
    return position;
}

int PropertyParser::skipComments(int position, int* line) const
{
    position = skipSpace(position, line);
    while (isComment(m_text.c_str(), position))
    {
        position = skipSpace(skipLine(m_text.c_str(), position), line);
    }
    return position;
}

int PropertyParser::parsePair(int position, int* line) const
{
    m_scratch.clear();
    position = skipSpace(position, line);
    // Taken before the key is read, as line breaks may lie between the key and its '=' and the
    // message should name the key's line.
    const int keyLine = *line;
    position = parseKey(position);
    position = skipSpace(position, line);
    // A key ends at white space, so "two words = 1" stops here at 'w'.
    if (m_text.charAt(position) != '=')
    {
        lang::throwError(
            IOException(lang::Format("Missing \"{0}=<value>\" on line {1} of property set \"{2}\":\n{3}",
                                     m_scratch.data(), keyLine, m_name, m_text)));
    }
    return parseValue(skipSpace(position + 1, line));
}

int PropertyParser::parseKey(int position) const
{
    const char* const text = m_text.c_str();
    while (text[position] != '\0' && text[position] != '=' && !isSpace(text[position]))
    {
        m_scratch.add(toLower(text[position++]));
    }
    m_scratch.add('\0');
    return position;
}

int PropertyParser::parseValue(int position) const
{
    const char* const text = m_text.c_str();
    int end = position;
    // Stops at a line break without taking it, so that skipSpace still counts it for the next
    // pair. In "Width = 5 ; Height = 7" the key is stored as "width", the value as "5", and the
    // walk goes on behind the semicolon.
    while (text[end] != '\0' && text[end] != '\n' && text[end] != ';')
    {
        ++end;
    }
    int last = end;
    while (last > position && isSpace(text[last - 1]))
    {
        --last;
    }
    for (int i = position; i < last; ++i)
    {
        m_scratch.add(text[i]);
    }
    m_scratch.add('\0');
    // The semicolon belongs to neither pair.
    return text[end] == ';' ? end + 1 : end;
}

// Lookups

bool PropertyParser::get(const char* key, lang::Array<char>& out) const
{
    if (!key)
    {
        return false;
    }
    // Finds the first key not less than the wanted one. With keys a, c and e, "d" moves low to 2,
    // where "e" differs, so it is missing. Stored keys are lower-case and key is compared as
    // given, so "Width" is not found.
    int low = 0;
    int high = m_pairs.size();
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if (m_pairs[middle].key.compare(key) < 0)
        {
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    if (low == m_pairs.size() || m_pairs[low].key != key)
    {
        return false;
    }
    const lang::String& value = m_pairs[low].value;
    out.resize(value.length() + 1);
    memcpy(out.data(), value.c_str(), value.length() + 1);
    return true;
}

bool PropertyParser::hasKey(const char* key) const
{
    // Goes through the shared buffer, so a pointer from getString is overwritten by this test as
    // well.
    return get(key, m_scratch);
}

const char* PropertyParser::getString(const char* key) const
{
    return get(key, m_scratch) ? m_scratch.data() : nullptr;
}

const char* PropertyParser::requireValue(const char* key, const char* missingPattern) const
{
    if (!get(key, m_scratch))
    {
        throwLookupError(missingPattern, key, m_name);
    }
    return m_scratch.data();
}

void PropertyParser::getNumbers(const char* key, int count, float* out, const char* badPattern) const
{
    // text points into m_scratch, so no other lookup may run inside the loop.
    const char* text = requireValue(key, MISSING_NUMBER);
    for (int i = 0; i < count; ++i)
    {
        double value = 0;
        // Each scan starts where the one before stopped. "1 2" read as three numbers fails on the
        // third, while text after the last number is not looked at, so "5 px" reads as 5. Numbers
        // stored before a failure stay in out.
        if (!scanNumber(text, &text, &value))
        {
            throwLookupError(badPattern, key, m_name);
        }
        out[i] = static_cast<float>(value);
    }
}

float PropertyParser::getFloat(const char* key) const
{
    float value = 0.f;
    getNumbers(key, 1, &value, "Failed to parse number {0} from \"{1}\"");
    return value;
}

int PropertyParser::getInt(const char* key) const
{
    const char* const text = requireValue(key, MISSING_NUMBER);
    const char* next = nullptr;
    double value = 0;
    // A number beyond the int range cannot be converted, so it counts as no integer at all.
    if (!scanNumber(text, &next, &value) || !(value >= INT_MIN && value <= INT_MAX))
    {
        throwLookupError("Failed to parse integer {0} from \"{1}\"", key, m_name);
    }
    // Tests the value, not the spelling: "3.0" and "1e3" pass, "2.5" does not.
    if (value != std::floor(value))
    {
        throwLookupError("Failed to parse integer {0} from \"{1}\" (number is not integer)", key, m_name);
    }
    return static_cast<int>(value);
}

bool PropertyParser::getBoolean(const char* key) const
{
    requireValue(key, "Failed to parse boolean, no key {0} in \"{1}\"");
    for (char& c : m_scratch)
    {
        c = toLower(c);
    }
    const char* const value = m_scratch.data();
    for (const char* word : {"enabled", "true", "1", "yes"})
    {
        if (strcmp(value, word) == 0)
        {
            return true;
        }
    }
    for (const char* word : {"disabled", "false", "0", "no"})
    {
        if (strcmp(value, word) == 0)
        {
            return false;
        }
    }
    throwLookupError("Failed to parse boolean {0} from \"{1}\"", key, m_name);
}

math::float2 PropertyParser::getFloat2(const char* key) const
{
    // Filled completely or not used, since getNumbers throws when a component is missing.
    float v[2];
    getNumbers(key, 2, v, "Failed to parse 2-vector {0} from  \"{1}\"");
    return math::float2(v[0], v[1]);
}

math::float3 PropertyParser::getFloat3(const char* key) const
{
    float v[3];
    getNumbers(key, 3, v, "Failed to parse 3-vector {0} from  \"{1}\"");
    return math::float3(v[0], v[1], v[2]);
}

math::float4 PropertyParser::getFloat4(const char* key) const
{
    float v[4];
    getNumbers(key, 4, v, "Failed to parse 4-vector {0} from  \"{1}\"");
    return math::float4(v[0], v[1], v[2], v[3]);
}

} // namespace io

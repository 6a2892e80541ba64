#pragma once

#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/String.h"
#include "math/float2.h"
#include "math/float3.h"
#include "math/float4.h"

namespace io
{

// A property set written as text: "key = value" pairs, one after another, with "--" comments. The
// whole text is parsed at once; afterwards the parser only answers lookups by lower-case key.
// Keys are lower-cased; a value runs to the end of its line or to a semicolon, without trailing
// white space. The next pair may follow a semicolon on the same line.
class PropertyParser : public lang::Object
{
public:
    class Pair
    {
    public:
        lang::String key;
        lang::String value;
    };

    // Walks the pairs of the text, reading each into the parser's scratch buffer.
    class ConstIterator
    {
    public:
        ConstIterator();
        ConstIterator(const PropertyParser* parser, int position, int line);

        // Throws io::IOException for a key without an equals sign.
        ConstIterator& operator++();
        bool operator!=(const ConstIterator& other) const;
        bool operator==(const ConstIterator& other) const { return !(*this != other); }

        const char* key() const;
        const char* value() const;

    private:
        const PropertyParser* m_parser;
        int m_position;
        int m_line;
    };

    PropertyParser();
    // Throws io::IOException for a key without an equals sign.
    PropertyParser(const lang::String& text, const lang::String& name);

    // Parses a new text, replacing everything held; the name is the set's name in every message.
    // On failure the parser keeps the new text and the pairs read before the faulty one.
    void reset(const lang::String& text, const lang::String& name);

    // The set's name, as the messages quote it.
    const lang::String& name() const { return m_name; }

    bool hasKey(const char* key) const;
    // Valid until the next lookup on this parser; null when the key is missing.
    const char* getString(const char* key) const;

    // The typed lookups throw io::IOException for a missing key or a value of the wrong kind.
    float getFloat(const char* key) const;
    int getInt(const char* key) const;
    // "enabled", "true", "1", "yes" and "disabled", "false", "0", "no", in any case.
    bool getBoolean(const char* key) const;
    // Numbers separated by white space.
    math::float2 getFloat2(const char* key) const;
    math::float3 getFloat3(const char* key) const;
    math::float4 getFloat4(const char* key) const;

    // Sets out to the value and a NUL when the key is present; otherwise leaves out as it was.
    bool get(const char* key, lang::Array<char>& out) const;

    ConstIterator begin() const;
    ConstIterator end() const;

private:
    static bool isComment(const char* text, int position);
    static int skipLine(const char* text, int position);
    int skipSpace(int position, int* line) const;
    int skipComments(int position, int* line) const;
    int parsePair(int position, int* line) const;
    int parseKey(int position) const;
    int parseValue(int position) const;
    void sortPairs();

    const char* requireValue(const char* key, const char* missingPattern) const;
    void getNumbers(const char* key, int count, float* out, const char* badPattern) const;

    lang::String m_text;
    int m_length;
    lang::String m_name;
    // While parsing: the current key, a NUL, its value and a NUL; afterwards the last looked-up value.
    mutable lang::Array<char> m_scratch;
    lang::Array<Pair> m_pairs;
};

} // namespace io

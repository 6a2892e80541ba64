#include "Containers/XMLNestingCheck.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace Containers
{

namespace
{

// Characters as the library classifies them, looked up in tables made from the C library's classes of the
// moment, which the library consults too.
struct CharacterClasses
{
    bool space[256];
    // Every byte from 127 up counts as a letter.
    bool nameStart[256];
    bool nameChar[256];

    CharacterClasses()
    {
        for (int c = 0; c < 256; ++c)
        {
            space[c] = std::isspace(c) != 0;
            nameStart[c] = c >= 127 || std::isalpha(c) || c == '_';
            nameChar[c] = c >= 127 || std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
        }
    }

    bool isSpace(char c) const { return space[static_cast<unsigned char>(c)]; }
    bool isNameStart(char c) const { return nameStart[static_cast<unsigned char>(c)]; }
    bool isNameChar(char c) const { return nameChar[static_cast<unsigned char>(c)]; }

    const char* skipSpace(const char* p) const
    {
        while (*p && isSpace(*p))
        {
            ++p;
        }
        return p;
    }

    const char* skipName(const char* p) const
    {
        while (isNameChar(*p))
        {
            ++p;
        }
        return p;
    }
};

// Exact bytes first, so that the case is folded only where a letter differs.
bool startsWith(const char* p, const char* prefix, bool ignoreCase)
{
    for (; *prefix; ++p, ++prefix)
    {
        const bool same = *p == *prefix || (ignoreCase && *p &&
                                            std::tolower(static_cast<unsigned char>(*p)) ==
                                                std::tolower(static_cast<unsigned char>(*prefix)));
        if (!same)
        {
            return false;
        }
    }
    return true;
}

// The marks that the library skips wherever it skips white space, the byte-order mark and the two
// non-characters U+FFFE and U+FFFF.
bool isSkippedMark(const unsigned char* p)
{
    return p[0] == 0xEF &&
           ((p[1] == 0xBB && p[2] == 0xBF) || (p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)));
}

// The length of the character that a byte from 0xC0 up begins, as the library steps over it: the lead
// byte and its continuation bytes. 0 when reading the bytes one by one would see other markup than the
// library does: a lead byte without all its continuation bytes, or a byte that leads no character.
int leadCharacterLength(const unsigned char* p)
{
    if (*p >= 0xF8)
    {
        return 0;
    }
    const int continuations = *p < 0xE0 ? 1 : *p < 0xF0 ? 2 : 3;
    for (int i = 1; i <= continuations; ++i)
    {
        if (p[i] < 0x80 || p[i] > 0xBF)
        {
            return 0;
        }
    }
    return continuations + 1;
}

// The library treats a UTF-8 lead byte and its continuation bytes as one character and skips the marks
// wherever it skips white space; with well-formed lead bytes and no mark after the start, reading byte
// by byte sees the same markup as the library does.
bool hasPlainUtf8(const unsigned char* text)
{
    const unsigned char* const end = text + std::strlen(reinterpret_cast<const char*>(text));
    for (const unsigned char* p = text; p < end; ++p)
    {
        // Runs of ASCII, most of every property list, are passed eight bytes at a time.
        uint64_t eight;
        while (end - p >= 8 && (std::memcpy(&eight, p, 8), (eight & 0x8080808080808080u) == 0))
        {
            p += 8;
        }
        if (p == end || *p < 0xC0)
        {
            continue;
        }
        const bool orderMark = p == text && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
        const int length = leadCharacterLength(p);
        if ((isSkippedMark(p) && !orderMark) || length == 0)
        {
            return false;
        }
        p += length - 1;
    }
    return true;
}

// Markup

// Outcome of reading one construct of markup: go on after it, stop reading (the library reads no further
// either), or refuse the text.
enum Outcome
{
    NEXT,
    STOP,
    REFUSE
};

// A numeric character reference, which the library reads up to the first ';' after it, whatever lies
// between, once the digits just before that ';' back to the '#' or the last 'x' are valid.
Outcome characterReference(const char*& p)
{
    const bool hex = p[2] == 'x';
    const char* const end = std::strchr(p + (hex ? 3 : 2), ';');
    if (!end)
    {
        return REFUSE;
    }
    for (const char* digit = end - 1; *digit != (hex ? 'x' : '#'); --digit)
    {
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(*digit))
                  : std::isdigit(static_cast<unsigned char>(*digit))))
        {
            return REFUSE;
        }
    }
    p = end + 1;
    return NEXT;
}

// Text up to the terminator, which p is left on.
Outcome readText(const char*& p, char terminator)
{
    const char stops[] = {terminator, '&', 0};
    for (p += std::strcspn(p, stops); *p == '&'; p += std::strcspn(p, stops))
    {
        if (p[1] == '#' && p[2])
        {
            if (characterReference(p) == REFUSE)
            {
                return REFUSE;
            }
        }
        else
        {
            ++p;
        }
    }
    return *p ? NEXT : REFUSE;
}

// name = "value", name = 'value' or name = value; p is left after it.
Outcome attribute(const CharacterClasses& classes, const char*& p)
{
    if (!classes.isNameStart(*p))
    {
        return REFUSE;
    }
    p = classes.skipSpace(classes.skipName(p));
    if (*p != '=')
    {
        return REFUSE;
    }
    p = classes.skipSpace(p + 1);
    if (*p == '"' || *p == '\'')
    {
        const char quote = *p++;
        if (readText(p, quote) == REFUSE)
        {
            return REFUSE;
        }
        ++p;
        return NEXT;
    }
    for (; *p && !classes.isSpace(*p) && *p != '/' && *p != '>'; ++p)
    {
        if (*p == '"' || *p == '\'')
        {
            return REFUSE;
        }
    }
    return NEXT;
}

// "<?xml" and what follows up to its '>'; only version, encoding and standalone have quoted values.
Outcome declaration(const CharacterClasses& classes, const char*& p)
{
    p += 5;
    while (*p)
    {
        if (*p == '>')
        {
            ++p;
            return NEXT;
        }
        p = classes.skipSpace(p);
        if (startsWith(p, "version", true) || startsWith(p, "encoding", true) ||
            startsWith(p, "standalone", true))
        {
            if (attribute(classes, p) == REFUSE)
            {
                return REFUSE;
            }
        }
        else
        {
            while (*p && *p != '>' && !classes.isSpace(*p))
            {
                ++p;
            }
        }
    }
    return REFUSE;
}

// Skips past the terminator; the library reads to the end of the text when it is missing.
Outcome skipPast(const char*& p, const char* terminator)
{
    const char* const end = std::strstr(p, terminator);
    if (!end)
    {
        return STOP;
    }
    p = end + std::strlen(terminator);
    return NEXT;
}

// A start tag after its name: attributes, then "/>" (an element without content) or ">" (one level deeper).
Outcome startTag(const CharacterClasses& classes, const char*& p, int& depth, int maxDepth)
{
    for (;;)
    {
        p = classes.skipSpace(p);
        if (*p == '/')
        {
            if (p[1] != '>')
            {
                return REFUSE;
            }
            p += 2;
            return depth + 1 <= maxDepth ? NEXT : REFUSE;
        }
        if (*p == '>')
        {
            ++p;
            return ++depth <= maxDepth ? NEXT : REFUSE;
        }
        if (attribute(classes, p) == REFUSE)
        {
            return REFUSE;
        }
    }
}

// One node starting at '<', told apart in the library's order.
Outcome node(const CharacterClasses& classes, const char*& p, int& depth, int maxDepth)
{
    if (depth > 0 && p[1] == '/')
    {
        --depth;
        return skipPast(p, ">");
    }
    if (p[1] == '?' && startsWith(p, "<?xml", true))
    {
        return declaration(classes, p);
    }
    // The terminator is looked for after the opening, which it may overlap as in "<!-->".
    if (startsWith(p, "<!--", false))
    {
        p += 4;
        return skipPast(p, "-->");
    }
    if (startsWith(p, "<![CDATA[", false))
    {
        p += 9;
        return skipPast(p, "]]>");
    }
    if (classes.isNameStart(p[1]))
    {
        p = classes.skipName(p + 1);
        return startTag(classes, p, depth, maxDepth);
    }
    return skipPast(p, ">");
}

} // namespace

bool XMLNestingCheck::Accepts(const char* text, int maxDepth)
{
    const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(text);
    if (!hasPlainUtf8(bytes))
    {
        return false;
    }
    const CharacterClasses classes;
    const char* p = bytes[0] == 0xEF ? text + 3 : text;
    int depth = 0;
    for (;;)
    {
        p = classes.skipSpace(p);
        if (!*p)
        {
            return true;
        }
        Outcome outcome;
        if (*p == '<')
        {
            outcome = node(classes, p, depth, maxDepth);
        }
        else if (depth == 0)
        {
            // The library ends the document at text outside every element.
            outcome = STOP;
        }
        else
        {
            outcome = readText(p, '<');
        }
        if (outcome != NEXT)
        {
            return outcome == STOP;
        }
    }
}

lang::String XMLNestingCheck::Readable(const char* text)
{
    lang::String readable;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
    {
        const unsigned char* run = p;
        while (*run && *run < 0xC0)
        {
            ++run;
        }
        readable.append(reinterpret_cast<const char*>(p), static_cast<int>(run - p));
        p = run;
        if (!*p)
        {
            break;
        }
        const int length = leadCharacterLength(p);
        if (isSkippedMark(p))
        {
            p += 3;
        }
        else if (length > 0)
        {
            readable.append(reinterpret_cast<const char*>(p), length);
            p += length;
        }
        else
        {
            const char latin1[2] = {static_cast<char>(0xC0 | (*p >> 6)),
                                    static_cast<char>(0x80 | (*p & 0x3F))};
            readable.append(latin1, 2);
            ++p;
        }
    }
    return readable;
}

} // namespace Containers

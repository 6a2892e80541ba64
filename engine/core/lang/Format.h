#pragma once

#include "lang/Formattable.h"
#include "lang/String.h"

#include <initializer_list>

namespace lang
{

// Message pattern with up to 10 arguments: "{N}" inserts argument N (one digit), optionally followed by a
// comma and a number picture ("{0,00}", "{0,#.##}", "{0,x}"); a backslash takes the next byte literally.
// A malformed pattern throws lang::FormatException when formatted.
class Format
{
public:
    static constexpr int MAX_ARGUMENTS = 10;

    Format();
    explicit Format(String pattern);
    Format(String pattern, Formattable a0);
    Format(String pattern, Formattable a0, Formattable a1);
    Format(String pattern, Formattable a0, Formattable a1, Formattable a2);
    Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3);
    Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4);
    Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4,
           Formattable a5);
    Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4,
           Formattable a5, Formattable a6);
    Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4,
           Formattable a5, Formattable a6, Formattable a7);
    Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4,
           Formattable a5, Formattable a6, Formattable a7, Formattable a8);
    Format(String pattern, Formattable a0, Formattable a1, Formattable a2, Formattable a3, Formattable a4,
           Formattable a5, Formattable a6, Formattable a7, Formattable a8, Formattable a9);
    // Takes the first min(count, 10) arguments of the array.
    Format(String pattern, int count, const Formattable* arguments);

    const String& pattern() const { return m_pattern; }
    void setPattern(const String& pattern);
    int arguments() const { return m_argumentCount; }
    // No range check; 0 to 9.
    const Formattable& getArgument(int index) const { return m_arguments[index]; }

    // Formats into the caller's buffer, cut to fit, and returns the bytes the whole result needs including
    // its terminator; the result is complete when that is at most size.
    int format(char* buffer, int size) const;
    String format() const;

private:
    void setArguments(std::initializer_list<Formattable*> arguments);

    String m_pattern;
    int m_argumentCount;
    Formattable m_arguments[MAX_ARGUMENTS];
};

} // namespace lang

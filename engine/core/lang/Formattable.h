#pragma once

#include "lang/String.h"

#include <type_traits>

namespace lang
{

// One argument of a message pattern: nothing, a number (held as a double) or a string.
class Formattable
{
public:
    enum FormattableType
    {
        NONE = 0,
        NUMBER = 1,
        STRING = 2
    };

    Formattable() : m_number(0), m_type(NONE) {}
    Formattable(double number) : m_number(number), m_type(NUMBER) {}
    // Every integer or other arithmetic value is a number; taking them exactly keeps a literal 0
    // from being read as a null string.
    template <class N, class = std::enable_if_t<std::is_arithmetic_v<N>>>
    Formattable(N number) : Formattable(static_cast<double>(number))
    {
    }
    // A null pointer is the empty string.
    Formattable(const char* text);
    Formattable(const String& text);

    FormattableType type() const { return m_type; }
    double doubleValue() const { return m_number; }
    String stringValue() const { return m_text; }

    // Writes this argument's text into destination, cut to destinationSize - 1 bytes and NUL-terminated,
    // and returns the full length of the text. A number is printed by the picture that starts at
    // pictureStart in pattern and runs to the next closing brace.
    int format(char* destination, int destinationSize, const String& pattern, int pictureStart) const;

private:
    double m_number;
    String m_text;
    FormattableType m_type;
};

} // namespace lang

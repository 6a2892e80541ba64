#include "lang/Formattable.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace lang
{

namespace
{

int copyText(char* destination, int destinationSize, const char* text, int length)
{
    if (destinationSize > 0)
    {
        const int copied = length < destinationSize ? length : destinationSize - 1;
        std::memcpy(destination, text, static_cast<size_t>(copied));
        destination[copied] = 0;
    }
    return length;
}

// Prints into a small scratch buffer, or into one of the needed size when the text is longer, so a number
// always comes back whole.
template <class... Arguments>
int printNumber(char* destination, int destinationSize, const char* format, Arguments... arguments)
{
    char scratch[32];
    const int length = std::snprintf(scratch, sizeof scratch, format, arguments...);
    if (length < static_cast<int>(sizeof scratch))
    {
        return copyText(destination, destinationSize, scratch, length);
    }
    const std::unique_ptr<char[]> text(new char[length + 1]);
    std::snprintf(text.get(), static_cast<size_t>(length) + 1, format, arguments...);
    return copyText(destination, destinationSize, text.get(), length);
}

// Truncation toward zero that saturates at the int range, as the 32-bit target's conversion does.
int truncateToInt(double number)
{
    if (std::isnan(number))
    {
        return 0;
    }
    if (number >= static_cast<double>(INT_MAX))
    {
        return INT_MAX;
    }
    if (number <= static_cast<double>(INT_MIN))
    {
        return INT_MIN;
    }
    return static_cast<int>(number);
}

} // namespace

Formattable::Formattable() : m_number(0), m_type(NONE) {}

Formattable::Formattable(double number) : m_number(number), m_type(NUMBER) {}

Formattable::Formattable(const char* text) : m_number(0), m_text(text), m_type(STRING) {}

Formattable::Formattable(const String& text) : m_number(0), m_text(text), m_type(STRING) {}

int Formattable::format(char* destination, int destinationSize, const String& pattern, int pictureStart) const
{
    if (m_type == NONE)
    {
        return 0;
    }
    if (m_type == STRING)
    {
        return copyText(destination, destinationSize, m_text.c_str(), m_text.length());
    }

    // Number picture: '0' counts a digit of minimum width or a decimal, '#' marks an integer picture or
    // counts a decimal, '.' starts the decimals, a conversion letter prints the truncated integer.
    int width = 0;
    int decimals = 0;
    bool integerPicture = false;
    bool decimalPart = false;
    for (int i = pictureStart; i < pattern.length() && pattern.charAt(i) != '}'; ++i)
    {
        const char c = pattern.charAt(i);
        switch (c)
        {
        case 'x':
            return printNumber(destination, destinationSize, "%x",
                               static_cast<unsigned>(truncateToInt(m_number)));
        case 'X':
            return printNumber(destination, destinationSize, "%X",
                               static_cast<unsigned>(truncateToInt(m_number)));
        case 'd':
        case 'i':
            return printNumber(destination, destinationSize, "%d", truncateToInt(m_number));
        case '.':
            decimalPart = true;
            break;
        case '0':
        case '#':
            if (decimalPart)
            {
                ++decimals;
            }
            else
            {
                width += c == '0' ? 1 : 0;
                integerPicture = true;
            }
            break;
        default:
            break;
        }
    }
    if (decimals == 0 && !integerPicture)
    {
        return printNumber(destination, destinationSize, "%g", m_number);
    }
    if (width > 0)
    {
        return printNumber(destination, destinationSize, "%0*.*f", width, decimals, m_number);
    }
    return printNumber(destination, destinationSize, "%.*f", decimals, m_number);
}

} // namespace lang

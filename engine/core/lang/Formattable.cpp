#include "lang/Formattable.h"

#include <cctype>
#include <charconv>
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

// Integers

// The digits of magnitude in the base, upper-case letters when asked, left-padded with zeros and a sign in
// front to a text of at least width characters: what printf makes of an integer with "%0*d", "%x" or
// "%X". The digits are written by to_chars, which does the same work several times faster.
int printInteger(char* destination, int destinationSize, unsigned long long magnitude, bool negative,
                 int base, bool upperCase, int width)
{
    char digits[24];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, magnitude, base);
    const int digitCount = static_cast<int>(result.ptr - digits);
    if (upperCase)
    {
        for (int i = 0; i < digitCount; ++i)
        {
            digits[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(digits[i])));
        }
    }
    const int sign = negative ? 1 : 0;
    const int zeros = width > sign + digitCount ? width - sign - digitCount : 0;
    if (sign + zeros + digitCount >= 32)
    {
        return printNumber(destination, destinationSize, "%s%0*llu", negative ? "-" : "", width - sign,
                           magnitude);
    }
    char text[32];
    text[0] = '-';
    std::memset(text + sign, '0', static_cast<size_t>(zeros));
    std::memcpy(text + sign + zeros, digits, static_cast<size_t>(digitCount));
    return copyText(destination, destinationSize, text, sign + zeros + digitCount);
}

int printInteger(char* destination, int destinationSize, int value, int width)
{
    const unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return printInteger(destination, destinationSize, magnitude, value < 0, 10, false, width);
}

// "%g" writes an integer of at most six digits, -0 aside, as that integer.
bool printsAsInteger(double number)
{
    return std::fabs(number) < 1e6 && number == static_cast<double>(static_cast<int>(number)) &&
           (number != 0 || !std::signbit(number));
}

// "%0*.0f" and "%.0f" round to an integer in the current rounding mode, as nearbyint does, and keep the
// sign of the number, also when it rounds to 0. Beyond 2^63 printf's exact digits are left to printf.
bool printRounded(char* destination, int destinationSize, double number, int width, int& length)
{
    const double rounded = std::nearbyint(number);
    if (!(std::fabs(rounded) < 9.2e18))
    {
        return false;
    }
    const long long integer = static_cast<long long>(rounded);
    const unsigned long long magnitude = integer < 0 ? 0ull - static_cast<unsigned long long>(integer)
                                                     : static_cast<unsigned long long>(integer);
    length = printInteger(destination, destinationSize, magnitude, std::signbit(number), 10, false, width);
    return true;
}

} // namespace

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
        case 'X':
            return printInteger(destination, destinationSize, static_cast<unsigned>(truncateToInt(m_number)),
                                false, 16, c == 'X', 0);
        case 'd':
        case 'i':
            return printInteger(destination, destinationSize, truncateToInt(m_number), 0);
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
    int length = 0;
    if (decimals == 0 && !integerPicture)
    {
        if (printsAsInteger(m_number))
        {
            return printInteger(destination, destinationSize, static_cast<int>(m_number), 0);
        }
        return printNumber(destination, destinationSize, "%g", m_number);
    }
    if (decimals == 0 && printRounded(destination, destinationSize, m_number, width, length))
    {
        return length;
    }
    if (width > 0)
    {
        return printNumber(destination, destinationSize, "%0*.*f", width, decimals, m_number);
    }
    return printNumber(destination, destinationSize, "%.*f", decimals, m_number);
}

} // namespace lang

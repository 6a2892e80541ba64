#include "Containers/TypeConverter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Containers
{

namespace
{

// Writes a finite value as to_chars does and terminates it; false when it does not fit.
bool write(double value, std::chars_format format, char* buffer, int size, int& count)
{
    const std::to_chars_result result = std::to_chars(buffer, buffer + size - 1, value, format, 17);
    if (result.ec != std::errc())
    {
        return false;
    }
    *result.ptr = 0;
    count = static_cast<int>(result.ptr - buffer);
    return true;
}

// Seventeen decimals hold seventeen significant digits, which name every double, from a magnitude of 0.1
// on; below it the fixed text of a value may read back as another value, down to 0.
bool readsBack(double value, const char* text, int count)
{
    if (std::fabs(value) >= 0.1)
    {
        return true;
    }
    double read = 0.0;
    const std::from_chars_result result = std::from_chars(text, text + count, read);
    return result.ec == std::errc() && read == value;
}

} // namespace

int TypeConverter::DoubleToString(double value, char* buffer, int size)
{
    // to_chars gives exactly the digits of printf's "%18.17f" and "%.17g" for finite values, several times
    // faster; only the padded texts of infinities and NaN need printf itself.
    int count = 0;
    if (!std::isfinite(value) || size <= 0)
    {
        return std::snprintf(buffer, static_cast<size_t>(size > 0 ? size : 0), "%18.17f", value);
    }
    if ((write(value, std::chars_format::fixed, buffer, size, count) && readsBack(value, buffer, count)) ||
        write(value, std::chars_format::general, buffer, size, count))
    {
        return count;
    }
    return std::snprintf(buffer, static_cast<size_t>(size), "%.17g", value);
}

int TypeConverter::FloatToString(float value, char* buffer, int size)
{
    return DoubleToString(value, buffer, size);
}

// to_chars writes the digits of "%d" without the work of a format string.
int TypeConverter::IntegerToString(int value, char* buffer, int size)
{
    char digits[16];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits, value);
    const int count = static_cast<int>(result.ptr - digits);
    if (size > 0)
    {
        const int written = count < size ? count : size - 1;
        std::memcpy(buffer, digits, static_cast<size_t>(written));
        buffer[written] = 0;
    }
    return count;
}

} // namespace Containers

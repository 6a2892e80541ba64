#include "lang/Integer.h"

#include <climits>
#include <cstdlib>

namespace lang
{

int Integer::parse(const char* text, const char** end, int*)
{
    if (!text)
    {
        if (end)
        {
            *end = text;
        }
        return 0;
    }
    char* stop = nullptr;
    const long value = std::strtol(text, &stop, 10);
    if (end)
    {
        *end = stop;
    }
    // The 32-bit target's conversion saturates at the int range.
    if (value > INT_MAX)
    {
        return INT_MAX;
    }
    if (value < INT_MIN)
    {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

} // namespace lang

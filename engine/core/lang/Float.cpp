/*
 * Scans the text in double precision and narrows the value last; the error pointer decides whether
 * a failed scan is reported or thrown.
 */
#include "lang/Float.h"

#include "lang/FormatException.h"
#include "lang/String.h"

namespace lang
{

float Float::parse(const char* text, const char** end, int* error)
{
    int scanError = 0;
    const double value = String::scanDouble(text, end, &scanError);
    if (error)
    {
        *error = scanError;
    }
    else if (scanError != 0)
    {
        throwError(FormatException(Format("Double::parse({0}) failed", text)));
    }
    return static_cast<float>(value);
}

} // namespace lang

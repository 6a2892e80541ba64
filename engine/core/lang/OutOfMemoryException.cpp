/*
 * Raises the exception through a free function that callers use without constructing it.
 */
#include "lang/OutOfMemoryException.h"

namespace lang
{

void throw_OutOfMemoryException()
{
    throwError(OutOfMemoryException());
}

} // namespace lang

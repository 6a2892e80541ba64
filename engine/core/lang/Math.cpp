/*
 * Draws from lrand48; narrowing the double to float can round up to 1.
 */
#include "lang/Math.h"

#include <cstdlib>

namespace lang
{

float Math::random()
{
    return static_cast<float>(static_cast<double>(lrand48()) * (1.0 / 2147483648.0));
}

} // namespace lang

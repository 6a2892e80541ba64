/*
 * Prints the broken invariant to stderr and aborts; returns only when it holds.
 */
#include "support/require.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz
{

void require(bool holds, const char* what)
{
    if (!holds)
    {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz

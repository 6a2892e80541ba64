/*
 * Skips by reading: bytes pass through a 256-byte scratch buffer and are dropped until count is
 * reached or a read yields nothing.
 */
#include "io/InputStream.h"

namespace io
{

int InputStream::skip(int count)
{
    char scratch[256];
    int skipped = 0;
    while (skipped < count)
    {
        const int wanted = count - skipped < 256 ? count - skipped : 256;
        const int got = read(scratch, wanted);
        if (got <= 0)
        {
            break;
        }
        skipped += got;
    }
    return skipped;
}

} // namespace io

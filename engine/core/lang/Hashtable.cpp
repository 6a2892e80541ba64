/*
 * Chooses the bucket count a growing table moves to.
 */
#include "lang/Hashtable.h"

namespace lang
{

namespace
{

const int BUCKET_COUNTS[] = {37, 67, 131, 257, 521, 1031, 2053, 4099, 8209, 16411, 32771, 65543, 129403};

} // namespace

int Hashtable_getLargerInt(int capacity)
{
    for (const int count : BUCKET_COUNTS)
    {
        if (count > capacity)
        {
            return count;
        }
    }
    // Past the list the result stays odd: 129403 gives 258806, then 258807.
    return static_cast<int>((static_cast<unsigned int>(capacity) + 129403u) | 1u);
}

} // namespace lang

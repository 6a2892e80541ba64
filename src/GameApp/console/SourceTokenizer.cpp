/*
 * Takes bytes one at a time from a source, collects them in a member buffer and hands out a token
 * when the delimiter arrives. Bytes still in the buffer when the source runs dry are continued by
 * the next GetToken.
 */
#include "GameApp/console/SourceTokenizer.h"

#include <algorithm>
#include <cstring>

namespace zq
{

SourceTokenizer::SourceTokenizer(IDataSource& input, char end)
    : source(input), delimiter(end), pendingLength(0), pending()
{
}

bool SourceTokenizer::GetToken(char* destination, int capacity)
{
    int left = source.GetBytesLeft();
    while (left > 0)
    {
        unsigned char byte = 0;
        const int delivered = source.Read(&byte, 1);
        const int before = left;
        left = source.GetBytesLeft();
        if (delivered != 1)
        {
            // A filtering source may consume bytes and deliver none; one that consumes none is stuck.
            if (left >= before)
            {
                break;
            }
            continue;
        }
        if (static_cast<char>(byte) != delimiter)
        {
            if (pendingLength < Capacity)
            {
                pending[pendingLength++] = static_cast<char>(byte);
            }
            continue;
        }
        // With capacity 4 and "hello" pending, n is 3 and the caller gets "hel"; the other two
        // letters are dropped with the reset below.
        const int n = std::min(pendingLength, capacity - 1);
        pendingLength = 0;
        // An empty token, as between two delimiters in a row, is skipped and reading goes on.
        if (n > 0)
        {
            std::memcpy(destination, pending, static_cast<size_t>(n));
            destination[n] = '\0';
            return true;
        }
    }
    return false;
}

} // namespace zq

/*
 * Hashes a lower-cased copy on the stack, so the caller's name stays unchanged.
 */
#include "world/base/UidUtils.h"

#include "world/base/HashUtils.h"

#include <cctype>

namespace zq
{

uint32_t UidUtils::GetResourceUid(const char* name)
{
    char lowered[MaxNameLength + 1];
    int length = 0;
    for (; length < MaxNameLength && name[length] != '\0'; ++length)
    {
        // tolower is undefined for negative values other than EOF, hence the cast.
        lowered[length] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[length])));
    }
    lowered[length] = '\0';
    return HashUtils::HashString(lowered);
}

} // namespace zq

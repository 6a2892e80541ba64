/*
 * Maps a write type to a string literal; stored numbers outside the enum fall through to the last
 * return.
 */
#include "world/base/tweaks/TweakUtils.h"

namespace zq
{

const char* TweakUtils::GetWriteTypeString(Tweak::WriteType writeType)
{
    switch (writeType)
    {
    case Tweak::ReadWrite:
        return "RW";
    case Tweak::ReadOnly:
        return "RO";
    }
    return "Unknown";
}

} // namespace zq

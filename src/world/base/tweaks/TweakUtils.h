#pragma once

#include "world/base/tweaks/Tweak.h"

namespace zq
{

// Texts of a tweak's fields as the console shows them.
class TweakUtils
{
public:
    // "RW", "RO", or "Unknown".
    static const char* GetWriteTypeString(Tweak::WriteType writeType);
};

} // namespace zq

#pragma once

#include "world/base/tweaks/TweakType.h"

namespace zq
{

// Texts of the registry's tweak types as the console lists them.
class TweakRegistryUtils
{
public:
    // "bool", "int", "float", "vec4", "vec2", "color", or "Unknown".
    static const char* GetTypeString(TweakType::Enum type);
};

} // namespace zq

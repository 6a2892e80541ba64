/*
 * Maps a tweak type to a string literal, which callers must not free.
 */
#include "world/base/tweaks/TweakRegistryUtils.h"

namespace zq
{

const char* TweakRegistryUtils::GetTypeString(TweakType::Enum type)
{
    switch (type)
    {
    case TweakType::Bool:
        return "bool";
    case TweakType::Int:
        return "int";
    case TweakType::Float:
        return "float";
    case TweakType::Vec4:
        return "vec4";
    case TweakType::Vec2:
        return "vec2";
    case TweakType::Color:
        return "color";
    case TweakType::None:
        break;
    }
    // Reached by None and by numbers outside the enum, which a switch without a default lets
    // through.
    return "Unknown";
}

} // namespace zq

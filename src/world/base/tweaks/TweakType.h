#pragma once

#include <cstdint>

namespace zq
{

// The kinds of program variable a tweak can point to.
struct TweakType
{
    enum Enum : int32_t
    {
        None = 0,
        Bool = 1,
        Int = 2,
        Float = 3,
        Vec4 = 4,
        Vec2 = 5,
        Color = 6
    };
};

} // namespace zq

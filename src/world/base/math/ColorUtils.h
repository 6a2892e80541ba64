#pragma once

#include "world/base/math/Color.h"
#include "world/base/math/Vec4.h"

#include <cstdint>

namespace zq
{

// Conversions between float colours and the 0xAARRGGBB words and byte quadruples of the drawing code.
class ColorUtils
{
public:
    static uint32_t MakePackedColor(const Color& color);
    // x, y, z and w are red, green, blue and alpha.
    static uint32_t MakePackedColorFromRgba(const Vec4& rgba);
    static Color PackedToColor(uint32_t packed);
    static void ConvertToRGBA(uint8_t* bytes, const Color& color);
    static Vec4 ColorToVec4(const Color& color);
};

} // namespace zq

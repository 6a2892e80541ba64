#include "world/base/math/ColorUtils.h"

namespace zq
{

namespace
{

// Channel times 255, truncated and masked to a byte. Out-of-range channels take the saturated result
// of the device's float conversion instead of undefined behaviour: negative and NaN give 0.
uint32_t ChannelByte(float channel)
{
    const float scaled = channel * 255.0f;
    if (!(scaled > 0.0f))
    {
        return 0;
    }
    if (scaled >= 4294967296.0f)
    {
        return 0xFF;
    }
    return static_cast<uint32_t>(scaled) & 0xFF;
}

uint32_t Pack(float red, float green, float blue, float alpha)
{
    return ChannelByte(alpha) << 24 | ChannelByte(red) << 16 | ChannelByte(green) << 8 | ChannelByte(blue);
}

} // namespace

uint32_t ColorUtils::MakePackedColor(const Color& color)
{
    return Pack(color.red, color.green, color.blue, color.alpha);
}

uint32_t ColorUtils::MakePackedColorFromRgba(const Vec4& rgba)
{
    return Pack(rgba.x, rgba.y, rgba.z, rgba.w);
}

Color ColorUtils::PackedToColor(uint32_t packed)
{
    return {static_cast<float>((packed >> 16) & 0xFF) / 255.0f,
            static_cast<float>((packed >> 8) & 0xFF) / 255.0f, static_cast<float>(packed & 0xFF) / 255.0f,
            static_cast<float>((packed >> 24) & 0xFF) / 255.0f};
}

void ColorUtils::ConvertToRGBA(uint8_t* bytes, const Color& color)
{
    bytes[0] = static_cast<uint8_t>(ChannelByte(color.red));
    bytes[1] = static_cast<uint8_t>(ChannelByte(color.green));
    bytes[2] = static_cast<uint8_t>(ChannelByte(color.blue));
    bytes[3] = static_cast<uint8_t>(ChannelByte(color.alpha));
}

Vec4 ColorUtils::ColorToVec4(const Color& color)
{
    return {color.red, color.green, color.blue, color.alpha};
}

} // namespace zq

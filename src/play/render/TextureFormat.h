#pragma once

namespace zq
{

// The pixel formats of a blank texture.
struct TextureFormat
{
    enum Enum
    {
        RGBA8888 = 0,
        RGB565 = 1,
        A8 = 2,
    };
};

} // namespace zq

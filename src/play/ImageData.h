#pragma once

namespace zq
{

// A screenshot in memory, handed to the level upload: 4 bytes a pixel (blue, green, red, alpha), rows
// from the bottom. The pixels belong to whoever made the picture.
struct ImageData
{
    int width = 0;
    int height = 0;
    const unsigned char* pixels = nullptr;
};

} // namespace zq

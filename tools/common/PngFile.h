#pragma once

#include <string>

namespace tools
{

// PNG files of 8-bit RGBA pixels, as the tools write pictures and frames.
class PngFile
{
public:
    // Writes width x height pixels, four bytes each in R, G, B, A order, rows top first and packed;
    // std::runtime_error naming the file when it cannot be written.
    static void write(const std::string& path, int width, int height, const unsigned char* rgba);
};

} // namespace tools

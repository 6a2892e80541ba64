#pragma once

#include <string>
#include <vector>

namespace tools
{

// PNG files of 8-bit RGBA pixels, as the tools write pictures and frames. The same pixels always give the
// same bytes: no time stamp or other varying chunk is written.
class PngFile
{
public:
    // Writes width x height pixels, four bytes each in R, G, B, A order, rows top first and packed;
    // std::runtime_error naming the file when it cannot be written.
    static void write(const std::string& path, int width, int height, const unsigned char* rgba);
    // The bytes of that file; std::runtime_error when the pixels cannot be encoded.
    static std::string encode(int width, int height, const unsigned char* rgba);
    // The pixels of a PNG file's bytes, in the same layout, whatever colour type the file has;
    // std::runtime_error when the bytes are no PNG.
    static std::vector<unsigned char> decode(const std::string& bytes, int& width, int& height);
};

} // namespace tools

/*
 * Encodes RGBA pixels as a PNG in memory with libpng. The size is checked first, then the row
 * pointers are prepared, and only then does the error jump get its target. From there on libpng
 * hands its output piece by piece to a callback that appends it to a string.
 */
#include "assetbuild/PngFile.h"

#include "assetbuild/BuildError.h"

#include <png.h>

#include <csetjmp>

namespace assetbuild
{

namespace
{

void append(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flush(png_structp) {}

} // namespace

std::string PngFile::rgba(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    // Widened before multiplying, so that a large picture does not overflow int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    {
        throw BuildError("a PNG needs width × height RGBA pixels");
    }
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        throw BuildError("libpng cannot start");
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        // Row y starts at byte y * width * 4: with width 10, row 2 starts at 80. The const is cast
        // away for libpng's pointer type; writing does not change the pixels.
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]);
    }
    // libpng leaves through here on any error; nothing above holds what the jump would skip.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        throw BuildError("libpng failed to write a picture");
    }
    // append gets &bytes back through png_get_io_ptr.
    png_set_write_fn(png, &bytes, append, flush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace assetbuild

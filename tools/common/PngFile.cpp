/*
 * Writes, encodes and decodes RGBA pictures with libpng's simplified API, in which a png_image
 * struct carries the size, the format and, after a failure, the message that goes into the
 * exception.
 */
#include "common/PngFile.h"

#include <png.h>

#include <stdexcept>

namespace tools
{

namespace
{

// The braces zero the whole struct, as libpng expects before first use; only then are version,
// size and format set.
png_image imageOf(int width, int height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return image;
}

} // namespace

void PngFile::write(const std::string& path, int width, int height, const unsigned char* rgba)
{
    png_image image = imageOf(width, height);
    // A row stride of 0 tells libpng that the rows are packed, here width * 4 bytes each.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr))
    {
        throw std::runtime_error(path + ": " + image.message);
    }
}

std::string PngFile::encode(int width, int height, const unsigned char* rgba)
{
    png_image image = imageOf(width, height);
    png_alloc_size_t size = 0;
    // This pass stores nothing and only finds the size. It is a macro that takes the struct
    // itself, not its address.
    if (!png_image_write_get_memory_size(image, size, 0, rgba, 0, nullptr))
    {
        throw std::runtime_error(std::string("cannot encode a PNG: ") + image.message);
    }
    std::string bytes(size, '\0');
    // The sizing pass has already used the struct, so the real pass starts from a fresh one.
    image = imageOf(width, height);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba, 0, nullptr))
    {
        throw std::runtime_error(std::string("cannot encode a PNG: ") + image.message);
    }
    // size now holds the count of bytes really written.
    bytes.resize(size);
    return bytes;
}

std::vector<unsigned char> PngFile::decode(const std::string& bytes, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    {
        throw std::runtime_error(std::string("cannot read a PNG: ") + image.message);
    }
    // Set between the two read calls, this makes libpng convert to RGBA. It must come before
    // PNG_IMAGE_SIZE, which depends on it: 2 x 3 pixels need 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
    {
        throw std::runtime_error(std::string("cannot read a PNG: ") + image.message);
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgba;
}

} // namespace tools

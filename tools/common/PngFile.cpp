#include "common/PngFile.h"

#include <png.h>

#include <stdexcept>

namespace tools
{

void PngFile::write(const std::string& path, int width, int height, const unsigned char* rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr))
    {
        throw std::runtime_error(path + ": " + image.message);
    }
}

} // namespace tools

// image-tool: reports what an image file holds and converts its first surface.
//
//   image-tool info FILE
//   image-tool convert IN OUT [--quality Q]
//
// The kind of file (BMP, TGA, PNG, JPEG, PVR, NTX) comes from its name, as the game's readers take it. info
// prints one JSON object; convert writes OUT as an RGBA PNG, or through the engine's JPEG writer when OUT
// ends in ".jpg" (quality Q from 1 to 100, default 100). A file the readers refuse ends the tool with
// exit status 1 and the reader's message.

#include "gr/SurfaceFormat.h"
#include "img/ImageReader.h"
#include "img/ImageWriter.h"
#include "io/AppDataInputStream.h"
#include "io/FileFormat.h"
#include "lang/Exception.h"
#include "lang/String.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using gr::SurfaceFormat;

// A failure with the message the user sees.
class ToolError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

const char* const USAGE =
    "usage: image-tool info FILE\n"
    "       image-tool convert IN OUT [--quality Q]\n"
    "  info     prints the file's format, palette format, size, mip levels, surfaces and\n"
    "           whether it is a cube map, as JSON\n"
    "  convert  writes the first surface of IN to OUT: JPEG when OUT ends in .jpg\n"
    "           (quality Q from 1 to 100, default 100), an RGBA PNG otherwise\n";

// The file is read as the game reads a file of its data directory: through the app-data stream, with the
// file's folder as the root.
class ImageFile
{
public:
    explicit ImageFile(const std::string& path)
    {
        const std::filesystem::path full = std::filesystem::absolute(path);
        io::AppDataInputStream::setRootPath(full.parent_path().string().c_str());
        m_stream = std::make_unique<io::AppDataInputStream>(full.filename().string().c_str());
        m_reader = std::make_unique<img::ImageReader>(m_stream.get(), io::guessFileFormat(path.c_str()));
    }
    ~ImageFile()
    {
        m_reader.reset();
        m_stream.reset();
        io::AppDataInputStream::setRootPath("");
    }

    img::ImageReader& reader() { return *m_reader; }

private:
    std::unique_ptr<io::AppDataInputStream> m_stream;
    std::unique_ptr<img::ImageReader> m_reader;
};

std::string info(const std::string& path)
{
    ImageFile file(path);
    const img::ImageReader& reader = file.reader();
    char json[512];
    std::snprintf(json, sizeof(json),
                  "{\"format\": \"%s\", \"paletteFormat\": \"%s\", \"width\": %d, \"height\": %d, "
                  "\"mipLevels\": %d, \"surfaces\": %d, \"cubeMap\": %s}\n",
                  reader.format().toString(), reader.paletteFormat().toString(), reader.surfaceWidth(),
                  reader.surfaceHeight(), reader.mipLevels(), reader.surfaces(),
                  reader.cubeMap() ? "true" : "false");
    return json;
}

// The first surface in the given 32-bit format, rows packed.
std::vector<unsigned char> firstSurface(const std::string& path, SurfaceFormat format, int* width,
                                        int* height)
{
    ImageFile file(path);
    img::ImageReader& reader = file.reader();
    const SurfaceFormat::SurfaceFormatType source = reader.format().type();
    if (source >= SurfaceFormat::SURFACE_RGB_PVRTC_GL_2BPP &&
        source <= SurfaceFormat::SURFACE_RGBA_PVRTC_GL_4BPP)
    {
        throw ToolError(path + ": " + reader.format().toString() +
                        " pixels are handed to the GPU as they are and "
                        "cannot be converted");
    }
    *width = reader.surfaceWidth();
    *height = reader.surfaceHeight();
    std::vector<unsigned char> pixels(static_cast<size_t>(format.getMemoryUsage(*width, *height)));
    reader.readSurface(pixels.data(), format.getMemoryUsage(*width, 1), *width, *height, format, nullptr,
                       SurfaceFormat());
    return pixels;
}

void convert(const std::string& in, const std::string& out, int quality)
{
    int width = 0;
    int height = 0;
    if (io::guessFileFormat(out.c_str()) == io::FILEFORMAT_JPG)
    {
        const std::vector<unsigned char> pixels =
            firstSurface(in, SurfaceFormat::SURFACE_A8R8G8B8, &width, &height);
        img::ImageWriter::writeJPG(out.c_str(), pixels.data(), width, height, SurfaceFormat::SURFACE_A8R8G8B8,
                                   quality);
        return;
    }
    const std::vector<unsigned char> pixels =
        firstSurface(in, SurfaceFormat::SURFACE_A8B8G8R8, &width, &height);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, out.c_str(), 0, pixels.data(), 0, nullptr))
    {
        throw ToolError(out + ": " + image.message);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> operands;
    std::string qualityText = "100";
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--quality" && i + 1 < args.size())
        {
            qualityText = args[++i];
        }
        else
        {
            operands.push_back(args[i]);
        }
    }
    char* end = nullptr;
    const long quality = std::strtol(qualityText.c_str(), &end, 10);
    const bool infoCommand = operands.size() == 2 && operands[0] == "info";
    const bool convertCommand = operands.size() == 3 && operands[0] == "convert";
    if (!(infoCommand || convertCommand) || *end != '\0' || quality < 1 || quality > 100)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    try
    {
        if (infoCommand)
        {
            std::fputs(info(operands[1]).c_str(), stdout);
        }
        else
        {
            convert(operands[1], operands[2], static_cast<int>(quality));
        }
    }
    catch (const lang::Exception& error)
    {
        std::fprintf(stderr, "image-tool: %s\n", error.getMessage().format().c_str());
        return 1;
    }
    catch (const ToolError& error)
    {
        std::fprintf(stderr, "image-tool: %s\n", error.what());
        return 1;
    }
    return 0;
}

// image-tool: reports what an image file holds, converts its first surface, and draws it as the game does.
//
//   image-tool info FILE
//   image-tool convert IN OUT [--quality Q]
//   image-tool render IN OUT.png [--size WxH] [--at X,Y] [--alpha A] [--background AARRGGBB]
//
// The kind of file (BMP, TGA, PNG, JPEG, PVR, NTX) comes from its name, as the game's readers take it. info
// prints one JSON object; convert writes OUT as an RGBA PNG, or through the engine's JPEG writer when OUT
// ends in ".jpg" (quality Q from 1 to 100, default 100). render draws the picture whole at its own size at
// (X, Y) (default 0,0) with the alpha factor A (default 1) on a headless OpenGL ES 1.1 surface of W x H
// pixels (default the picture's size) cleared to the colour (default opaque black), and writes what the
// surface shows as an RGBA PNG, top row first. A file the readers refuse ends the tool with exit status 1
// and the reader's message.

#include "EglSurface.h"
#include "common/PngFile.h"
#include "common/ToolOptions.h"
#include "gr/EGL_Context.h"
#include "gr/EGL_Texture.h"
#include "gr/Image.h"
#include "gr/SurfaceFormat.h"
#include "img/ImageReader.h"
#include "img/ImageWriter.h"
#include "io/AppDataInputStream.h"
#include "io/FileFormat.h"
#include "lang/Exception.h"
#include "lang/String.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using gr::SurfaceFormat;
using tools::ToolError;

const char* const USAGE =
    "usage: image-tool info FILE\n"
    "       image-tool convert IN OUT [--quality Q]\n"
    "       image-tool render IN OUT.png [--size WxH] [--at X,Y] [--alpha A] [--background AARRGGBB]\n"
    "  info     prints the file's format, palette format, size, mip levels, surfaces and\n"
    "           whether it is a cube map, as JSON\n"
    "  convert  writes the first surface of IN to OUT: JPEG when OUT ends in .jpg\n"
    "           (quality Q from 1 to 100, default 100), an RGBA PNG otherwise\n"
    "  render   draws IN whole at (X, Y) (default 0,0) with the alpha factor A (default 1)\n"
    "           through the engine's OpenGL ES 1.1 context on a headless W x H surface (default\n"
    "           the picture's size) cleared to the colour (default FF000000), and writes the\n"
    "           surface to OUT.png\n";

// The file is read as the game reads a file of its data directory: through the app-data stream, with the
// file's folder as the root.
class DataFile
{
public:
    explicit DataFile(const std::string& path)
    {
        const std::filesystem::path full = std::filesystem::absolute(path);
        io::AppDataInputStream::setRootPath(full.parent_path().string().c_str());
        m_stream = std::make_unique<io::AppDataInputStream>(full.filename().string().c_str());
    }
    ~DataFile()
    {
        m_stream.reset();
        io::AppDataInputStream::setRootPath("");
    }

    io::InputStream& stream() { return *m_stream; }

private:
    std::unique_ptr<io::AppDataInputStream> m_stream;
};

class ImageFile
{
public:
    explicit ImageFile(const std::string& path)
        : m_file(path), m_reader(&m_file.stream(), io::guessFileFormat(path.c_str()))
    {
    }

    img::ImageReader& reader() { return m_reader; }

private:
    DataFile m_file;
    img::ImageReader m_reader;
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
    tools::PngFile::write(out, width, height, pixels.data());
}

struct RenderOptions
{
    // 0 x 0: the picture's size.
    int width = 0;
    int height = 0;
    float x = 0.0f;
    float y = 0.0f;
    float alpha = 1.0f;
    unsigned int background = 0xFF000000;
};

void render(const std::string& in, const std::string& out, RenderOptions options)
{
    if (options.width == 0)
    {
        ImageFile file(in);
        options.width = file.reader().surfaceWidth();
        options.height = file.reader().surfaceHeight();
    }
    host::EglSurface surface;
    if (!surface.create(options.width, options.height))
    {
        throw ToolError("cannot make a " + std::to_string(options.width) + " x " +
                        std::to_string(options.height) + " OpenGL ES surface: " + surface.error());
    }
    const lang::Ptr<gr::Context> context(
        gr::EGL_createContext(options.width, options.height, gr::Context::ORIENTATION_0));
    context->clear(options.background, true, false, false);
    lang::Ptr<gr::Image> image;
    {
        DataFile file(in);
        image = context->createImage(file.stream(), lang::String(in.c_str()));
    }
    context->getRenderState2D().alphaFactor = options.alpha;
    image->draw(context.ptr(), options.x, options.y, 0, 0, image->width(), image->height(),
                static_cast<float>(image->width()), static_cast<float>(image->height()));
    context->present();
    // GL cannot read a texture back: the shadow copy of the capture's one write holds its pixels.
    context->enableTextureShadowing(true);
    const lang::Ptr<gr::Image> shot = context->capture(static_cast<gr::Image*>(nullptr));
    const gr::EGL_Texture& texture = static_cast<const gr::EGL_Texture&>(*shot->getTexture());
    tools::PngFile::write(out, shot->width(), shot->height(), texture.shadowCopies()[0]->bytes.data());
}

// ---- Arguments

bool parseInt(const std::string& text, long minimum, long maximum, int* value)
{
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < minimum || number > maximum)
    {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

bool parseFloat(const std::string& text, float* value)
{
    char* end = nullptr;
    const float number = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(number))
    {
        return false;
    }
    *value = number;
    return true;
}

// "A<separator>B" of two parts that each parse.
template <class Parse> bool parsePair(const std::string& text, char separator, Parse parse)
{
    const size_t at = text.find(separator);
    return at != std::string::npos && parse(text.substr(0, at), text.substr(at + 1));
}

bool parseRenderOptions(const std::map<std::string, std::string>& values, RenderOptions* options)
{
    for (const auto& [name, value] : values)
    {
        bool ok = false;
        if (name == "--size")
        {
            ok = parsePair(value, 'x',
                           [&](const std::string& w, const std::string& h) {
                               return parseInt(w, 1, 16384, &options->width) &&
                                      parseInt(h, 1, 16384, &options->height);
                           });
        }
        else if (name == "--at")
        {
            ok = parsePair(value, ',',
                           [&](const std::string& x, const std::string& y)
                           { return parseFloat(x, &options->x) && parseFloat(y, &options->y); });
        }
        else if (name == "--alpha")
        {
            ok = parseFloat(value, &options->alpha);
        }
        else if (name == "--background")
        {
            char* end = nullptr;
            options->background = static_cast<unsigned int>(std::strtoul(value.c_str(), &end, 16));
            ok = value.size() == 8 && *end == '\0' &&
                 value.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        }
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    tools::ToolOptions line(argc, argv);
    std::vector<std::string> operands;
    std::map<std::string, std::string> options;
    while (line.more())
    {
        // Any option is kept, for the command to refuse; a last word is an operand, whatever it looks like.
        if (line.atOption() && line.left() >= 2)
        {
            const std::string option = line.next();
            options[option] = line.next();
        }
        else
        {
            operands.push_back(line.next());
        }
    }
    const bool infoCommand = operands.size() == 2 && operands[0] == "info" && options.empty();
    const bool convertCommand = operands.size() == 3 && operands[0] == "convert";
    const bool renderCommand = operands.size() == 3 && operands[0] == "render";
    int quality = 100;
    RenderOptions renderOptions;
    bool valid = infoCommand;
    if (convertCommand)
    {
        const auto given = options.find("--quality");
        valid = options.size() == (given == options.end() ? 0u : 1u) &&
                (given == options.end() || parseInt(given->second, 1, 100, &quality));
    }
    else if (renderCommand)
    {
        valid = options.count("--quality") == 0 && parseRenderOptions(options, &renderOptions);
    }
    if (!valid)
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
        else if (convertCommand)
        {
            convert(operands[1], operands[2], quality);
        }
        else
        {
            render(operands[1], operands[2], renderOptions);
        }
    }
    catch (const lang::Exception& error)
    {
        std::fprintf(stderr, "image-tool: %s\n", error.getMessage().format().c_str());
        return 1;
    }
    catch (const std::runtime_error& error)
    {
        std::fprintf(stderr, "image-tool: %s\n", error.what());
        return 1;
    }
    return 0;
}

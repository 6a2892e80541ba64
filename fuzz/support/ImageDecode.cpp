#include "support/ImageDecode.h"

#include "gr/SurfaceFormat.h"
#include "img/ImageReader.h"
#include "io/ByteArrayInputStream.h"
#include "lang/Exception.h"
#include "support/require.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace fuzz
{

namespace
{

using gr::SurfaceFormat;

// Larger surfaces are left unread: a mutated size gives a big but well-formed image, not a new path.
const long long MAX_PIXELS = 1 << 20;

bool IsPvrtc(const SurfaceFormat& format)
{
    return format.type() >= SurfaceFormat::SURFACE_RGB_PVRTC_GL_2BPP &&
           format.type() <= SurfaceFormat::SURFACE_RGBA_PVRTC_GL_4BPP;
}

void ReadSurfaces(const uint8_t* data, size_t size, io::FileFormat kind, SurfaceFormat* ownFormat,
                  SurfaceFormat* paletteFormat, const SurfaceFormat* destination)
{
    io::ByteArrayInputStream stream(data, static_cast<int>(size));
    try
    {
        img::ImageReader reader(&stream, kind);
        require(reader.surfaces() >= 1 && reader.mipLevels() >= 1 &&
                    reader.surfaces() % reader.mipLevels() == 0,
                "an accepted image has whole mip chains");
        *ownFormat = reader.format();
        *paletteFormat = reader.paletteFormat();
        const SurfaceFormat format =
            destination ? *destination : SurfaceFormat(SurfaceFormat::SURFACE_A8B8G8R8);
        // Sizes of four-bit surfaces are whole bytes rounded down, too small for an odd width's last pixel.
        if (format == SurfaceFormat() || format == SurfaceFormat::SURFACE_P4)
        {
            return;
        }
        for (int surface = 0; surface < reader.surfaces(); ++surface)
        {
            const int width = reader.surfaceWidth();
            const int height = reader.surfaceHeight();
            require(width >= 0 && height >= 0 && width <= img::ImageReader::MAX_SIDE &&
                        height <= img::ImageReader::MAX_SIDE,
                    "surface sides lie within the readers' bound");
            if (static_cast<long long>(width) * height > MAX_PIXELS)
            {
                return;
            }
            // PVRTC surfaces are handed over as they are, so their own size is what the buffer must hold.
            const int bytes = IsPvrtc(reader.format()) ? reader.format().getMemoryUsage(width, height)
                                                       : format.getMemoryUsage(width, height);
            const std::unique_ptr<uint8_t[]> pixels(new uint8_t[std::max(bytes, 1)]);
            reader.readSurface(pixels.get(), format.getMemoryUsage(width, 1), width, height, format, nullptr,
                               SurfaceFormat());
        }
    }
    catch (const lang::Exception&)
    {
    }
}

} // namespace

void decodeImage(const uint8_t* data, size_t size, io::FileFormat format)
{
    // libjpeg sizes its buffers of a multi-scan image by the image; a tiny file may name a huge one.
    static const bool memoryCapped = setenv("JPEGMEM", "256M", 0) == 0;
    require(memoryCapped, "libjpeg's memory is capped");
    if (size > (1 << 20))
    {
        return;
    }
    SurfaceFormat own;
    SurfaceFormat palette;
    ReadSurfaces(data, size, format, &own, &palette, nullptr);
    if (own != SurfaceFormat())
    {
        SurfaceFormat ignored;
        ReadSurfaces(data, size, format, &ignored, &ignored, &own);
    }
    if (palette != SurfaceFormat())
    {
        SurfaceFormat ignored;
        ReadSurfaces(data, size, format, &ignored, &ignored, &palette);
    }
}

} // namespace fuzz

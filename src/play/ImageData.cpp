/*
 * Turns a bottom-up picture into a temporary top-down copy and has the encoder write that copy to
 * the stream as a JPEG.
 */
#include "play/ImageData.h"

#include "gr/SurfaceFormat.h"
#include "img/ImageWriter.h"
#include "lang/Array.h"

#include <cstring>

namespace zq
{

void ImageData::WriteJPG(io::OutputStream* out, int quality) const
{
    lang::Array<unsigned char> topDown;
    if (width > 0 && height > 0 && pixels != nullptr)
    {
        // Rows are packed without padding: a picture 100 pixels wide has rows of 400 bytes.
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        topDown.resize(static_cast<int>(rowBytes * static_cast<size_t>(height)));
        for (int row = 0; row < height; ++row)
        {
            // With a height of 3, target row 0 takes source row 2 and row 1 stays in place.
            std::memcpy(topDown.data() + rowBytes * static_cast<size_t>(row),
                        pixels + rowBytes * static_cast<size_t>(height - 1 - row), rowBytes);
        }
    }
    // An empty image reaches the encoder as it is, which refuses its sides.
    img::ImageWriter::writeJPG(out, topDown.size() > 0 ? topDown.data() : pixels, width, height,
                               gr::SurfaceFormat(gr::SurfaceFormat::SURFACE_A8R8G8B8), quality);
}

} // namespace zq

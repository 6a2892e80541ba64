#pragma once

#include <string>

namespace assetbuild
{

// The texture files of the world's sprite pages: the legacy PVR container with its 52-byte version-2
// header and one uncompressed RGBA 8888 surface without mipmaps, because the GLES 1.1 drivers the game
// runs on here decode no PVRTC.
class PvrFile
{
public:
    static const int HEADER_BYTES = 52;
    // The pixel type of RGBA 8888 in the header's flags.
    static const unsigned int RGBA8888 = 0x12;

    // The bytes of the file of width x height pixels, four bytes each in R, G, B, A order, premultiplied,
    // rows top first and packed. A BuildError for a side below 1 or above 4096.
    static std::string encode(int width, int height, const unsigned char* rgba);
};

} // namespace assetbuild

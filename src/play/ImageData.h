#pragma once

namespace io
{
class OutputStream;
}

namespace zq
{

// A screenshot in memory, handed to the level upload: 4 bytes a pixel (blue, green, red, alpha), rows
// from the bottom as the frame buffer is read. The pixels belong to whoever made the picture.
struct ImageData
{
    int width = 0;
    int height = 0;
    const unsigned char* pixels = nullptr;

    // As a JPEG of the given quality, upright: the encoder takes rows from the top, so they are handed
    // over in the opposite order. The encoder's and the stream's io::IOException pass out.
    void WriteJPG(io::OutputStream* out, int quality) const;
};

} // namespace zq

#pragma once

#include "gr/SurfaceFormat.h"
#include "lang/String.h"

#include <cstdio>

#include <jpeglib.h>

namespace io
{
class OutputStream;
}

namespace img
{

// Encodes 32-bit pixels (bytes blue, green, red, unused; rows from the top, packed) as a baseline JPEG of
// three components, written to the stream in blocks of 16384 bytes. The format argument is not consulted.
class ImageWriter
{
public:
    // An error of the stream passes out unchanged once the compressor is released; a library error
    // becomes io::IOException "JPEG {0} writing failed: {1}"; a side below 1 or above the library's 65500
    // is refused with io::IOException before the library sees it.
    static void writeJPG(io::OutputStream* out, const void* pixels, int width, int height,
                         gr::SurfaceFormat format, int quality);
    // The same into a file, opened with io::FileOutputStream and closed when done or failed; a close that
    // cannot confirm the bytes reached the file throws io::IOException "Failed to close {0}".
    static void writeJPG(const lang::String& path, const void* pixels, int width, int height,
                         gr::SurfaceFormat format, int quality);
};

// The destination manager's callbacks: take the buffer, hand a full buffer to the stream, hand over the rest.
void init_destination(jpeg_compress_struct* cinfo);
boolean empty_output_buffer(jpeg_compress_struct* cinfo);
void term_destination(jpeg_compress_struct* cinfo);

} // namespace img

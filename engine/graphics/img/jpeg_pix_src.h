#pragma once

#include <cstdio>

#include <jpeglib.h>

namespace io
{
class InputStream;
}

namespace img
{

// Installs a libjpeg source manager that reads the decompressor's input from the stream, as the library's
// own file source does: 4096 bytes at a time, an end-of-image marker supplied (with the library's warning)
// when a file ends early, and the library's empty-input error when there is no data at all. An exception
// of the stream becomes the library's read error, so it never crosses the library's frames. Must be
// called where the decompressor's error manager can jump back.
void jpeg_pix_src(jpeg_decompress_struct* cinfo, io::InputStream* stream);

} // namespace img

#pragma once

#include "io/FileFormat.h"

#include <cstddef>
#include <cstdint>

namespace fuzz
{

// The image factories' path for the image targets: the file is read as a file of the given kind, and once
// the reader has accepted it, every surface is delivered into a buffer of exactly the surface's size, in
// A8B8G8R8, in the file's own format and, for a paletted file, in its palette's format (the paths of a
// conversion, a straight copy and a palette lookup). The reader may refuse the file or a surface only with
// a lang::Exception, and what it reports must describe a sound image.
void decodeImage(const uint8_t* data, size_t size, io::FileFormat format);

} // namespace fuzz

#include "asset-build/art/PvrFile.h"

#include "asset-build/BuildError.h"
#include "asset-build/art/SheetLayout.h"

#include <cstdint>

namespace assetbuild
{

namespace
{

void putWord(std::string& bytes, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
    }
}

} // namespace

std::string PvrFile::encode(int width, int height, const unsigned char* rgba)
{
    if (width < 1 || height < 1 || width > SheetLayout::LARGEST || height > SheetLayout::LARGEST)
    {
        throw BuildError("a texture of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels cannot be written");
    }
    const std::uint32_t dataBytes =
        static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) * 4;
    std::string bytes;
    bytes.reserve(HEADER_BYTES + dataBytes);
    putWord(bytes, HEADER_BYTES);
    putWord(bytes, static_cast<std::uint32_t>(height));
    putWord(bytes, static_cast<std::uint32_t>(width));
    // No mipmaps: the sprite batches draw the pages at about their own size.
    putWord(bytes, 0);
    putWord(bytes, RGBA8888);
    putWord(bytes, dataBytes);
    putWord(bytes, 32);
    // The bytes of a pixel lie in R, G, B, A order, so the masks of a little-endian word.
    putWord(bytes, 0x000000FFu);
    putWord(bytes, 0x0000FF00u);
    putWord(bytes, 0x00FF0000u);
    putWord(bytes, 0xFF000000u);
    bytes.append("PVR!", 4);
    putWord(bytes, 1);
    bytes.append(reinterpret_cast<const char*>(rgba), dataBytes);
    return bytes;
}

} // namespace assetbuild

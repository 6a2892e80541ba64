#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetbuild
{

// PNG files of RGBA pictures as the asset tools write them: 8 bits a channel, no time stamp or other
// varying chunk, fixed compression, so the same pixels always give the same bytes.
class PngFile
{
public:
    // rgba holds width × height pixels of four bytes, the top row first.
    static std::string rgba(int width, int height, const std::vector<std::uint8_t>& rgba);
};

} // namespace assetbuild

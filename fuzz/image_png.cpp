// The PNG reader of image files: a file is refused with an exception or reads to its last surface. Mutations
// mostly break a chunk's checksum, which the library refuses before anything else, so each input is also
// read with every checksum made right, to reach the header and pixel paths behind them.
#include "support/FuzzTarget.h"
#include "support/ImageDecode.h"

#include <zlib.h>

#include <vector>

namespace
{

unsigned ReadBigEndian(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<unsigned>(bytes[at]) << 24 | static_cast<unsigned>(bytes[at + 1]) << 16 |
           static_cast<unsigned>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The chunks after the signature, each with the checksum of its type and data; a chunk that runs past the
// end is left as it is.
std::vector<uint8_t> WithChecksums(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    for (size_t at = 8; at + 12 <= bytes.size();)
    {
        const size_t length = ReadBigEndian(bytes, at);
        if (length > bytes.size() - at - 12)
        {
            break;
        }
        const unsigned crc = static_cast<unsigned>(crc32(0, &bytes[at + 4], static_cast<uInt>(length + 4)));
        for (int i = 0; i < 4; ++i)
        {
            bytes[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        }
        at += 12 + length;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::decodeImage(data, size, io::FILEFORMAT_PNG);
    const std::vector<uint8_t> repaired = WithChecksums(data, size);
    if (!repaired.empty())
    {
        fuzz::decodeImage(repaired.data(), repaired.size(), io::FILEFORMAT_PNG);
    }
    return 0;
}

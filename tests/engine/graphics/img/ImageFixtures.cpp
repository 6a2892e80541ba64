/*
 * Builds small image files in memory for the image tests, along with streams that can deliver data
 * in pieces or fail on purpose. BMP, TGA, PVR and NTX files are put together field by field from
 * plain structs, so a test can write a header that contradicts its data; PNG and JPEG files come
 * out of libpng, libjpeg or the engine's writer. A struct is filled first and its bytes() then
 * serialises it without changing it. allFixtures() combines these builders into a list of files,
 * each with the offset at which its header part ends, and readSurface() decodes a surface from a
 * reader into a packed buffer.
 */
#include "ImageFixtures.h"

#include "img/ImageWriter.h"
#include "io/IOException.h"
#include "lang/Array.h"
#include "lang/Format.h"
#include "lang/Huffman16.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace test
{

using gr::SurfaceFormat;

// Low byte first, so 0x1234 becomes 34 12. Higher bits are dropped without an error, which lets a
// test pass values that do not fit.
Bytes le16(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

Bytes le32(unsigned value)
{
    return le16(value & 0xFFFF) + le16(value >> 16);
}

// ---- Streams

MemoryStream::MemoryStream(Bytes bytes, const std::string& name, int step)
    : m_bytes(std::move(bytes)), m_name(name), m_step(step)
{
}

int MemoryStream::read(void* data, int size)
{
    // Counted before the failure check, so a read that throws is included.
    ++m_reads;
    int count = std::min({size, m_step, available()});
    // A read that would cross the failure point throws without delivering the bytes before it:
    // with the point at 10 and the position at 8, a request for 4 bytes throws and the position
    // stays 8. A read that ends exactly at 10 still succeeds.
    if (m_failAt >= 0 && m_position + count > m_failAt)
    {
        throw io::IOException(lang::Format("disk gone"));
    }
    // At the end of the data the result is 0; a negative size is also turned into an empty read
    // before it reaches memcpy.
    count = std::max(count, 0);
    std::memcpy(data, m_bytes.data() + m_position, static_cast<size_t>(count));
    m_position += count;
    return count;
}

bool MemoryStream::seek(int offset, SeekMode mode)
{
    const int base = mode == SEEK_FROM_START     ? 0
                     : mode == SEEK_FROM_CURRENT ? m_position
                                                 : static_cast<int>(m_bytes.size());
    // Targets outside the data are moved to the nearest end instead of being refused, so the
    // position stays within 0 and the size, and the call reports success either way.
    m_position = std::clamp(base + offset, 0, static_cast<int>(m_bytes.size()));
    return true;
}

int MemoryStream::available() const
{
    return static_cast<int>(m_bytes.size()) - m_position;
}

lang::String MemoryStream::toString() const
{
    return lang::String(m_name.c_str());
}

void RecordingOutputStream::write(const void* data, int size)
{
    // The size is recorded before the failure check, so the failing write appears in the list
    // while its data does not reach bytes. Numbering starts at 1, which is why a failing write of
    // 0 never matches.
    writes.push_back(size);
    if (static_cast<int>(writes.size()) == m_failingWrite)
    {
        throw io::IOException(lang::Format("disk full"));
    }
    bytes.append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// ---- Files written byte by byte

Bytes BmpFile::bytes() const
{
    // The 12-byte header has 16-bit sizes, no compression or colour fields, and palette entries of
    // 3 bytes instead of 4.
    const bool core = infoSize == 12;
    const int entryBytes = core ? 3 : 4;
    Bytes info = le32(static_cast<unsigned>(infoSize));
    if (core)
    {
        info += le16(width) + le16(height) + le16(planes) + le16(bits);
    }
    else
    {
        info += le32(width) + le32(height) + le16(planes) + le16(bits) + le32(compression) +
                le32(static_cast<unsigned>(pixels.size())) + le32(2835) + le32(2835) + le32(colorsUsed) +
                le32(0);
    }
    // Forces the header to the length it claims: 52 appends 12 zero bytes to the 40 written, and 8
    // cuts it after the width. At least the 4 bytes of the size field remain.
    info.resize(std::max(4, infoSize), '\0');
    Bytes colors;
    for (const std::uint32_t entry : palette)
    {
        colors += Bytes{static_cast<char>(entry & 0xFF), static_cast<char>((entry >> 8) & 0xFF),
                        static_cast<char>((entry >> 16) & 0xFF)};
        if (!core)
        {
            colors += '\0';
        }
    }
    // The real end of the headers, computed in 64 bits: 14 + 40 + 16 * 4 = 118 for a 4-bit file
    // with a full palette.
    const long long headers =
        14 + static_cast<long long>(info.size()) + static_cast<long long>(palette.size()) * entryBytes;
    const long long offset = dataOffset >= 0 ? dataOffset : headers;
    // The offset field takes the requested value even if it points into the headers. The pixels
    // still follow the palette then, so only the field is wrong, and the file size counts from the
    // larger of the two.
    Bytes file = "BM" + le32(static_cast<unsigned>(std::max(offset, headers) + pixels.size())) + le32(0) +
                 le32(static_cast<unsigned>(offset)) + info + colors;
    if (offset > headers)
    {
        file.append(static_cast<size_t>(offset - headers), '\0');
    }
    return file + pixels;
}

Bytes TgaFile::bytes() const
{
    // The id length is stored in one byte, so an id may have at most 255 characters. The fixed
    // header takes 18 bytes; the id, the colour map and the pixels follow in that order.
    Bytes header{static_cast<char>(id.size()), static_cast<char>(mapType), static_cast<char>(imageType)};
    header += le16(firstEntry) + le16(mapLength) + Bytes(1, static_cast<char>(entryBits)) + le16(0) +
              le16(0) + le16(width) + le16(height) +
              Bytes{static_cast<char>(bits), static_cast<char>(descriptor)};
    return header + id + colorMap + pixels;
}

Bytes PvrFile::bytes() const
{
    // Thirteen fields of 4 bytes give 52 bytes, with the height ahead of the width. A smaller
    // headerSize changes only the first field, while a larger one also adds zero bytes before the
    // data.
    Bytes header = le32(headerSize) + le32(height) + le32(width) + le32(mipCount) + le32(flags) +
                   le32(static_cast<unsigned>(data.size())) + le32(32) + le32(0) + le32(0) + le32(0) +
                   le32(0) + "PVR!" + le32(faces);
    if (headerSize > 52)
    {
        header.append(static_cast<size_t>(headerSize - 52), '\0');
    }
    return header + data;
}

Bytes NtxFile::bytes() const
{
    // Seven 16-bit fields make 14 bytes. Without compression the body follows directly; with it a
    // 32-bit symbol count comes first, so the packed stream starts at byte 18.
    const Bytes header = le16(version) + le16(width) + le16(height) + le16(format) + le16(paletteCount) +
                         le16(compressed ? 2 : 0) + le16(0);
    if (!compressed)
    {
        return header + body;
    }
    // The coder works on 16-bit symbols, so bytes are paired low byte first: 0x10, 0x20 becomes
    // 0x2010. An odd last byte gets a zero high byte.
    std::vector<unsigned short> values((body.size() + 1) / 2, 0);
    for (size_t i = 0; i < body.size(); ++i)
    {
        values[i / 2] |= static_cast<unsigned short>(static_cast<unsigned char>(body[i]) << (8 * (i % 2)));
    }
    lang::Huffman16 coder;
    lang::Array<unsigned char> stream;
    if (!coder.compress(values.data(), static_cast<int>(values.size()), stream))
    {
        throw std::runtime_error("the NTX body does not compress");
    }
    // A count set by the test replaces the true one, so the header can promise more or fewer
    // symbols than the stream holds.
    const unsigned count =
        static_cast<unsigned>(symbols >= 0 ? symbols : static_cast<long long>(values.size()));
    return header + le32(count) +
           Bytes(reinterpret_cast<const char*>(stream.data()), static_cast<size_t>(stream.size()));
}

// ---- Files written by the libraries

namespace
{

// The io pointer is the output string that PngFile::bytes() registered with libpng.
void appendPng(png_structp png, png_bytep data, size_t length)
{
    static_cast<Bytes*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Has to be passed although there is nothing to flush: given a null flush function, libpng falls
// back to its own, which treats the io pointer as a FILE.
void flushNothing(png_structp) {}

} // namespace

Bytes PngFile::bytes() const
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPng, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
                 colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors;
    // Takes whole red, green, blue triples; one or two leftover bytes are ignored.
    for (size_t i = 0; i + 2 < palette.size(); i += 3)
    {
        colors.push_back({static_cast<png_byte>(palette[i]), static_cast<png_byte>(palette[i + 1]),
                          static_cast<png_byte>(palette[i + 2])});
    }
    if (!colors.empty())
    {
        png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
    }
    // There may be fewer alphas than palette entries; PNG treats the remaining entries as opaque.
    if (!alphas.empty())
    {
        png_set_tRNS(png, info, reinterpret_cast<png_const_bytep>(alphas.data()),
                     static_cast<int>(alphas.size()), nullptr);
    }
    // The zeroed colour makes black the transparent colour of grey and RGB images.
    png_color_16 transparent{};
    if (transparentColor)
    {
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    }
    // The palette and transparency must be set by now, because this call writes the chunks that
    // precede the image data.
    png_write_info(png, info);
    // libpng wants pointers to writable rows, so it gets copies and this const object stays
    // untouched. There must be at least `height` rows, each long enough for the width, since
    // libpng reads that many without knowing their real size.
    std::vector<Bytes> copies = rows;
    std::vector<png_bytep> pointers;
    for (Bytes& row : copies)
    {
        pointers.push_back(reinterpret_cast<png_bytep>(row.data()));
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes jpegFile(const Pixels& pixels, int width, int height, int quality)
{
    RecordingOutputStream out;
    img::ImageWriter::writeJPG(&out, pixels.data(), width, height, SurfaceFormat(), quality);
    return out.bytes;
}

Bytes libjpegFile(int width, int height, int components, bool progressive)
{
    jpeg_compress_struct compressor{};
    jpeg_error_mgr error{};
    compressor.err = jpeg_std_error(&error);
    jpeg_create_compress(&compressor);
    // Starting from a null buffer, libjpeg allocates the memory itself and leaves it to the caller
    // to free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = components;
    compressor.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Needs the input colour space set above, and in turn resets the parameters, so the
    // progressive script has to be chosen after it.
    jpeg_set_defaults(&compressor);
    if (progressive)
    {
        jpeg_simple_progression(&compressor);
    }
    jpeg_start_compress(&compressor, TRUE);
    // One noise row serves for each scanline. noise() returns 4 bytes per pixel, so the row is
    // longer than the width * components bytes libjpeg reads.
    const Pixels row = noise(width * components, 1, 17);
    JSAMPROW rows[1] = {const_cast<JSAMPROW>(row.data())};
    while (compressor.next_scanline < compressor.image_height)
    {
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    // The buffer and size are final only once jpeg_finish_compress has run. Destroying the
    // compressor leaves the buffer alive, so it can be copied here and then freed.
    const Bytes file(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return file;
}

Pixels noise(int width, int height, unsigned seed)
{
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    for (std::uint8_t& byte : pixels)
    {
        // A linear congruential step in wrapping unsigned arithmetic. The byte is taken from bits
        // 16 to 23 because the lowest bits of such a generator repeat after short periods; seed 3
        // gives 83 as its first byte.
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(seed >> 16);
    }
    return pixels;
}

// ---- Reading

Pixels readSurface(img::ImageReader& reader, SurfaceFormat format)
{
    const int width = reader.surfaceWidth();
    const int height = reader.surfaceHeight();
    // Compressed surfaces a reader hands over unchanged need their own size.
    const SurfaceFormat::SurfaceFormatType source = reader.format().type();
    // Relies on the PVRTC formats lying next to each other in the enumeration.
    const bool raw = source >= SurfaceFormat::SURFACE_RGB_PVRTC_GL_2BPP &&
                     source <= SurfaceFormat::SURFACE_RGBA_PVRTC_GL_4BPP;
    Pixels pixels(static_cast<size_t>((raw ? reader.format() : format).getMemoryUsage(width, height)));
    reader.readSurface(pixels.data(), format.getMemoryUsage(width, 1), width, height, format, nullptr,
                       SurfaceFormat());
    return pixels;
}

// ---- The fixtures of every kind

namespace
{

int offsetAfter(const Bytes& bytes, const Bytes& marker, int extra)
{
    // Finds the first occurrence of the marker and steps over it and `extra` more bytes. Without a
    // match the whole file counts as header.
    const size_t at = bytes.find(marker);
    return at == Bytes::npos ? static_cast<int>(bytes.size()) : static_cast<int>(at + marker.size()) + extra;
}

Bytes repeat(const Bytes& unit, int times)
{
    Bytes out;
    for (int i = 0; i < times; ++i)
    {
        out += unit;
    }
    return out;
}

} // namespace

std::vector<Fixture> allFixtures()
{
    std::vector<Fixture> fixtures;

    BmpFile bmp24;
    bmp24.width = 3;
    bmp24.height = 2;
    // Three pixels take 9 bytes and are padded to 12. raw() keeps the zero bytes, at which a plain
    // conversion from a literal would stop.
    bmp24.pixels = repeat(raw("\x10\x20\x30\x40\x50\x60\x70\x80\x90\0\0\0"), 2);
    fixtures.push_back({"bmp-24", io::FILEFORMAT_BMP, bmp24.bytes(), 54});

    BmpFile bmp4;
    bmp4.width = 9;
    bmp4.height = 2;
    bmp4.bits = 4;
    bmp4.colorsUsed = 16;
    for (std::uint32_t i = 0; i < 16; ++i)
    {
        bmp4.palette.push_back(i * 0x101010u);
    }
    bmp4.pixels = repeat(raw("\x01\x23\x45\x67\x80\0\0\0"), 2);
    fixtures.push_back({"bmp-4", io::FILEFORMAT_BMP, bmp4.bytes(), 54 + 64});

    BmpFile bmp8;
    bmp8.width = 4;
    bmp8.height = 2;
    bmp8.bits = 8;
    bmp8.infoSize = 12;
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        bmp8.palette.push_back(i * 0x010203u);
    }
    bmp8.pixels = raw("\x00\x10\x20\xFF\x01\x02\x03\x04");
    // The pixels start after 14 + 12 header bytes and 256 palette entries of 3 bytes.
    fixtures.push_back({"bmp-8-core", io::FILEFORMAT_BMP, bmp8.bytes(), 26 + 768});

    TgaFile tga;
    tga.width = 2;
    tga.height = 2;
    tga.id = "id";
    tga.pixels = repeat("\x01\x02\x03", 4);
    // The header part is the 18 fixed bytes plus the two characters of the id.
    fixtures.push_back({"tga-24", io::FILEFORMAT_TGA, tga.bytes(), 20});

    TgaFile rle;
    rle.width = 5;
    rle.height = 2;
    rle.bits = 32;
    rle.imageType = 10;
    rle.descriptor = 0x20;
    rle.pixels =
        raw("\x01\x10\x20\x30\x40\x50\x60\x70\x80\x89\x11\x22\x33\x44") + raw("\x84\x01\x02\x03\x04");
    fixtures.push_back({"tga-rle-32", io::FILEFORMAT_TGA, rle.bytes(), 18});

    TgaFile mapped;
    mapped.width = 2;
    mapped.height = 1;
    mapped.bits = 8;
    mapped.imageType = 1;
    mapped.mapType = 1;
    mapped.mapLength = 2;
    mapped.entryBits = 24;
    mapped.colorMap = "\x01\x02\x03\x04\x05\x06";
    mapped.pixels = raw("\x00\x01");
    fixtures.push_back({"tga-8-mapped", io::FILEFORMAT_TGA, mapped.bytes(), 24});

    PngFile rgba;
    rgba.width = 2;
    rgba.height = 2;
    rgba.rows = {"\x10\x20\x30\x40\x50\x60\x70\x80", "\x90\xA0\xB0\xC0\xD0\xE0\xF0\xFF"};
    const Bytes rgbaBytes = rgba.bytes();
    fixtures.push_back({"png-rgba", io::FILEFORMAT_PNG, rgbaBytes, offsetAfter(rgbaBytes, "IDAT", 0)});

    PngFile palette4;
    palette4.width = 3;
    palette4.height = 1;
    palette4.colorType = PNG_COLOR_TYPE_PALETTE;
    palette4.bitDepth = 4;
    palette4.palette = raw("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF");
    palette4.alphas = raw("\x80\x00");
    // Two pixels share a byte, high nibble first, so 01 20 holds the indices 0, 1, 2 and an unused
    // nibble. The third entry has no alpha of its own.
    palette4.rows = {raw("\x01\x20")};
    const Bytes palette4Bytes = palette4.bytes();
    fixtures.push_back(
        {"png-palette-4", io::FILEFORMAT_PNG, palette4Bytes, offsetAfter(palette4Bytes, "IDAT", 0)});

    PngFile palette8 = palette4;
    palette8.bitDepth = 8;
    palette8.alphas = raw("\x40");
    palette8.rows = {raw("\x00\x01\x02")};
    const Bytes palette8Bytes = palette8.bytes();
    fixtures.push_back(
        {"png-palette-8", io::FILEFORMAT_PNG, palette8Bytes, offsetAfter(palette8Bytes, "IDAT", 0)});

    PngFile grey16;
    grey16.width = 2;
    grey16.height = 2;
    grey16.colorType = PNG_COLOR_TYPE_GRAY;
    grey16.bitDepth = 16;
    grey16.interlaced = true;
    grey16.rows = {raw("\x12\x34\x56\x78"), raw("\x9A\xBC\xDE\xF0")};
    const Bytes grey16Bytes = grey16.bytes();
    fixtures.push_back(
        {"png-grey16-interlaced", io::FILEFORMAT_PNG, grey16Bytes, offsetAfter(grey16Bytes, "IDAT", 0)});

    const Bytes jpeg = jpegFile(noise(16, 8, 3), 16, 8);
    // The 12 extra bytes skip the scan header of a three-component image: 2 for the length, 1 for
    // the count, 3 * 2 for the components and 3 closing parameters. The entropy-coded data
    // follows.
    fixtures.push_back({"jpeg", io::FILEFORMAT_JPG, jpeg, offsetAfter(jpeg, "\xFF\xDA", 12)});
    const Bytes progressive = libjpegFile(24, 16, 3, true);
    fixtures.push_back(
        {"jpeg-progressive", io::FILEFORMAT_JPG, progressive, offsetAfter(progressive, "\xFF\xDA", 12)});

    PvrFile cube;
    cube.width = 2;
    cube.height = 2;
    cube.mipCount = 1;
    cube.flags = 0x1000 | 0x13;
    cube.faces = 6;
    // Ten bytes a face fit a 2 x 2 level and a 1 x 1 level at 2 bytes a pixel: (4 + 1) * 2.
    cube.data = repeat("\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA", 6);
    fixtures.push_back({"pvr-cube", io::FILEFORMAT_PVR, cube.bytes(), 52});

    PvrFile etc;
    etc.width = 4;
    etc.height = 4;
    etc.flags = 0x36;
    etc.data = "\x12\x34\x56\x78\x9A\xBC\xDE\xF0";
    fixtures.push_back({"pvr-etc1", io::FILEFORMAT_PVR, etc.bytes(), 52});

    PvrFile pvrtc;
    pvrtc.width = 8;
    pvrtc.height = 8;
    pvrtc.flags = 0x8000 | 0x19;
    // 8 x 8 pixels in 32 bytes come to 4 bits a pixel.
    pvrtc.data = repeat("\x5A", 32);
    fixtures.push_back({"pvr-pvrtc", io::FILEFORMAT_PVR, pvrtc.bytes(), 52});

    NtxFile plain;
    plain.width = 2;
    plain.height = 2;
    plain.format = SurfaceFormat::SURFACE_R5G6B5;
    plain.body = "\x01\x02\x03\x04\x05\x06\x07\x08";
    fixtures.push_back({"ntx-plain", io::FILEFORMAT_NTX, plain.bytes(), 14});

    NtxFile paletted;
    paletted.width = 3;
    paletted.height = 2;
    paletted.format = SurfaceFormat::SURFACE_A8R8G8B8;
    paletted.paletteCount = 2;
    // Two palette entries of 4 bytes come first, then one index byte for each of the 3 x 2 pixels.
    // The header part therefore ends at 14 + 8 = 22.
    paletted.body = raw("\x10\x20\x30\x40\x50\x60\x70\x80\x00\x01\x01\x00\x01\x00");
    fixtures.push_back({"ntx-palette", io::FILEFORMAT_NTX, paletted.bytes(), 22});

    NtxFile packed = paletted;
    packed.compressed = true;
    fixtures.push_back({"ntx-compressed", io::FILEFORMAT_NTX, packed.bytes(), 18});
    return fixtures;
}

} // namespace test

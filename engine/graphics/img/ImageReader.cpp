/*
 * Decodes BMP, TGA, JPEG, PNG, NTX and PVR images from a stream into a caller's buffer, converting
 * the pixel format where needed. reset picks the header reader, which checks the sizes and sets
 * format, palette, row size and surface count; readSurface then delivers the surfaces in order.
 * PNG and PVR pixels are loaded whole during reset and wait in m_surfaceBuffers, while the others
 * are read from the stream during readSurface, so the stream has to outlive it. Errors of the C
 * libraries return by longjmp to small wrapper functions and leave the reader as exceptions.
 */
#include "img/ImageReader.h"

#include "img/JpegErrorManager.h"
#include "img/jpeg_pix_src.h"
#include "io/DataCorruptedException.h"
#include "io/IOException.h"
#include "io/InputStream.h"
#include "lang/ByteTempBuffer.h"
#include "lang/Exception.h"
#include "lang/Format.h"
#include "lang/Huffman16.h"
#include "lang/OutOfMemoryException.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include <png.h>

namespace img
{

// The decompressor holds a pointer to the error manager beside it, so the pair must not move while
// in use; the reader keeps it in one heap block.
struct ImageReader::JpegState
{
    jpeg_decompress_struct decompressor;
    JpegErrorManager error;
};

namespace
{

using gr::SurfaceFormat;
using lang::Format;

[[noreturn]] void fail(const Format& message)
{
    lang::throwError(io::IOException(message));
}

bool isPvrtc(SurfaceFormat::SurfaceFormatType type)
{
    // The range test depends on the PVRTC enumerators standing next to each other in the
    // enumeration.
    return type >= SurfaceFormat::SURFACE_RGB_PVRTC_GL_2BPP &&
           type <= SurfaceFormat::SURFACE_RGBA_PVRTC_GL_4BPP;
}

// The scratch block of one surface: from the temporary pool, or from the heap when the rows are too wide for
// what the pool has left.
class Scratch
{
public:
    explicit Scratch(int bytes)
    {
        try
        {
            // If the pool throws, the optional stays empty and the heap array takes over; m_data
            // points into whichever of the two holds the block.
            m_pooled.emplace(bytes);
            m_data = m_pooled->data();
        }
        catch (const lang::OutOfMemoryException&)
        {
            m_heap.resize(bytes);
            m_data = m_heap.data();
        }
    }
    // A copy's m_data would still point into the block of the original.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    unsigned char* data() const { return reinterpret_cast<unsigned char*>(m_data); }

private:
    std::optional<lang::ByteTempBuffer> m_pooled;
    lang::Array<char> m_heap;
    char* m_data = nullptr;
};

// BMP and TGA pixels by their bits: indices into X8B8G8R8 entries, or direct colour, whose 32-bit form the
// two kinds lay out apart.
void setFormatByBits(int bits, SurfaceFormat thirtyTwoBits, SurfaceFormat* format,
                     SurfaceFormat* paletteFormat)
{
    // The palette format is written only for 4 and 8 bits, so direct colour keeps the empty one
    // from reset. The callers have already refused other depths, which leaves 32 for the default
    // case.
    switch (bits)
    {
    case 4:
    case 8:
        *format = bits == 4 ? SurfaceFormat::SURFACE_P4 : SurfaceFormat::SURFACE_P8;
        *paletteFormat = SurfaceFormat::SURFACE_X8B8G8R8;
        break;
    case 16:
        *format = SurfaceFormat::SURFACE_R5G5B5;
        break;
    case 24:
        *format = SurfaceFormat::SURFACE_R8G8B8;
        break;
    default:
        *format = thirtyTwoBits;
        break;
    }
}

// ---- libjpeg calls. Each function sets the jump target before its calls and holds nothing with a
// destructor, so that the error manager's longjmp skips no C++ clean-up.

// What libjpeg may take for one picture: a baseline picture of the largest size needs a few rows of it,
// a progressive one keeps every coefficient (a 4096 x 4096 colour picture about 100 MB).
const long JPEG_MEMORY_LIMIT = 256L * 1024 * 1024;

// A refusal for size is kept apart from a decoding error so that the caller can report the
// dimensions.
enum JpegStart
{
    JPEG_STARTED,
    JPEG_FAILED,
    JPEG_TOO_LARGE
};

JpegStart startJpeg(jpeg_decompress_struct& decompressor, JpegErrorManager& error, io::InputStream* stream,
                    const ImageReader::Limits& limits)
{
    // The error manager goes in before the first library call, because even creating the
    // decompressor can report an error.
    decompressor.err = error.install();
    // setjmp returns 0 when it is set; a library error jumps back here with another value and
    // takes the branch.
    if (setjmp(error.jump))
    {
        return JPEG_FAILED;
    }
    jpeg_CreateDecompress(&decompressor, JPEG_LIB_VERSION, sizeof(decompressor));
    // A small progressive file may name a huge picture, whose coefficients libjpeg would hold whole: past
    // the cap it fails instead, and the file is refused.
    decompressor.mem->max_memory_to_use = JPEG_MEMORY_LIMIT;
    // The source and the memory cap are set after creation, which initialises the structure and
    // its memory manager, and before the header is read through them.
    jpeg_pix_src(&decompressor, stream);
    jpeg_read_header(&decompressor, TRUE);
    // Refused before the library sizes its buffers for the image.
    const long long pixels = static_cast<long long>(decompressor.image_width) * decompressor.image_height;
    // Negative limits are raised to 0 before the cast: as an unsigned value, -1 would become the
    // largest number and admit every picture.
    if (decompressor.image_width > static_cast<JDIMENSION>(ImageReader::MAX_SIDE) ||
        decompressor.image_height > static_cast<JDIMENSION>(ImageReader::MAX_SIDE) ||
        decompressor.image_width > static_cast<JDIMENSION>(std::max(limits.maxWidth, 0)) ||
        decompressor.image_height > static_cast<JDIMENSION>(std::max(limits.maxHeight, 0)) ||
        (limits.maxPixels > 0 && pixels > limits.maxPixels))
    {
        return JPEG_TOO_LARGE;
    }
    jpeg_start_decompress(&decompressor);
    return JPEG_STARTED;
}

// Each wrapper sets its own jump target, since jumping into startJpeg after it has returned would
// be undefined.
bool readJpegScanline(jpeg_decompress_struct& decompressor, JpegErrorManager& error, unsigned char* row)
{
    JSAMPROW rows[1] = {row};
    if (setjmp(error.jump))
    {
        return false;
    }
    // The library may deliver no row without raising an error, so anything but one row counts as
    // failure.
    return jpeg_read_scanlines(&decompressor, rows, 1) == 1;
}

bool finishJpeg(jpeg_decompress_struct& decompressor, JpegErrorManager& error)
{
    if (setjmp(error.jump))
    {
        return false;
    }
    jpeg_finish_decompress(&decompressor);
    return true;
}

// ---- libpng calls, under the same rule as the libjpeg ones.

// What the read and error functions share with the reader: the stream, the stream's own exception when
// it threw, and the library's last error message.
struct PngInput
{
    io::InputStream* stream;
    // Set only when the stream threw; failPng then prefers it to the library's message.
    std::exception_ptr failure;
    char message[256];
};

// The library's objects, released once whichever way the reading ends.
struct PngReadStructs
{
    png_structp png = nullptr;
    png_infop info = nullptr;

    PngReadStructs() = default;
    PngReadStructs(const PngReadStructs&) = delete;
    PngReadStructs& operator=(const PngReadStructs&) = delete;
    ~PngReadStructs()
    {
        if (png)
        {
            // Frees the info structure as well, which may still be null when its creation failed.
            png_destroy_read_struct(&png, &info, nullptr);
        }
    }
};

struct PngHeader
{
    // Sizes, depth and colour type are filled twice, before and after the transformations, and
    // then describe the output.
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    // Of the file's own rows, before any transformation.
    size_t fileRowBytes;
};

// An exception must not unwind through libpng's C frames, so it is stored here and thrown again by
// failPng once the library has returned.
bool readPngBytes(PngInput& input, png_bytep data, int size) noexcept
{
    try
    {
        ImageReader::readFully(input.stream, data, size);
        return true;
    }
    catch (...)
    {
        input.failure = std::current_exception();
        return false;
    }
}

void readPngData(png_structp png, png_bytep data, size_t length)
{
    // readFully counts in int, so a longer request would turn negative in the cast.
    if (length > static_cast<size_t>(INT_MAX))
    {
        png_error(png, "read request too large");
    }
    if (!readPngBytes(*static_cast<PngInput*>(png_get_io_ptr(png)), data, static_cast<int>(length)))
    {
        // png_error does not return. The text given here is not what the user sees, because the
        // stored exception takes precedence.
        png_error(png, "read failed");
    }
}

void onPngError(png_structp png, png_const_charp message)
{
    PngInput* const input = static_cast<PngInput*>(png_get_error_ptr(png));
    // The text is copied before the jump, as the library may have built it in a stack frame that
    // the jump discards. Long messages are cut to 255 characters.
    std::snprintf(input->message, sizeof(input->message), "%s", message ? message : "");
    png_longjmp(png, 1);
}

// Warnings are dropped, and reading goes on.
void onPngWarning(png_structp, png_const_charp) {}

bool readPngInfo(png_structp png, png_infop info, PngInput* input, PngHeader* header)
{
    if (setjmp(png_jmpbuf(png)))
    {
        return false;
    }
    png_set_read_fn(png, input, readPngData);
    // readPngHeader has already consumed the 8 signature bytes; without this call the library
    // would look for them again in the bytes that follow.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colorType, nullptr,
                 nullptr, nullptr);
    // Has to be taken before transformPng: a 4-bit palette row of 10 pixels has 5 bytes in the
    // file but 30 once expanded to RGB.
    header->fileRowBytes = png_get_rowbytes(png, info);
    return true;
}

// Every image comes out with 8 bits per channel: lower depths expanded (a palette image to RGB or RGBA, a
// grey one to 8-bit grey), 16-bit channels reduced.
bool transformPng(png_structp png, png_infop info, PngHeader* header)
{
    if (setjmp(png_jmpbuf(png)))
    {
        return false;
    }
    // An 8-bit palette image is not expanded: it keeps its indices and reaches the palette case in
    // readPngHeader.
    if (header->bitDepth < 8)
    {
        png_set_expand(png);
    }
    if (header->bitDepth == 16)
    {
        png_set_strip_16(png);
    }
    // All transformations must be requested before the update call, which applies them to the info
    // structure. The header is then fetched again, since depth and colour type may have changed.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colorType, nullptr,
                 nullptr, nullptr);
    return true;
}

// Needs one pointer per image row, each to a buffer of the transformed row size; an interlaced
// image revisits them in several passes.
bool readPngImage(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
    {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

// The stream's own error passes unchanged; the library's becomes an IOException naming the file.
[[noreturn]] void failPng(const PngInput& input, const lang::String& name)
{
    // A stream failure also leaves a message from readPngData, so the exception has to be looked
    // at first.
    if (input.failure)
    {
        std::rethrow_exception(input.failure);
    }
    fail(Format("png decoding failed while loading \"{0}\": {1}", name, input.message));
}

// A deflate stream carries at most 1032 bytes for each of its bytes (a 258-byte match in 2 bits).
const long long DEFLATE_MAX_RATIO = 1032;

} // namespace

// ---- Construction

ImageReader::ImageReader()
    : m_stream(nullptr), m_fileFormat(io::FILEFORMAT_NONE), m_surfaceWidth(0), m_surfaceHeight(0),
      m_bitsPerPixel(0), m_rowBytes(0), m_mipLevels(1), m_surfaces(0), m_surfaceIndex(0), m_palette{},
      m_bottomUp(false), m_runLength(false), m_cubeMap(false)
{
}

// The delegated constructor has completed by the time reset runs, so if reset throws, the
// destructor still runs and releases any JPEG state.
ImageReader::ImageReader(io::InputStream* stream, io::FileFormat format) : ImageReader()
{
    reset(stream, format);
}

ImageReader::ImageReader(io::InputStream* stream, io::FileFormat format, const Limits& limits) : ImageReader()
{
    reset(stream, format, limits);
}

ImageReader::~ImageReader()
{
    // Releases a decompressor whose rows were never all read; finishing it would be an error in
    // libjpeg.
    closeJpeg(false);
}

void ImageReader::reset(io::InputStream* stream, io::FileFormat format)
{
    reset(stream, format, Limits());
}

void ImageReader::reset(io::InputStream* stream, io::FileFormat format, const Limits& limits)
{
    // A JPEG left half read by the previous use is released before its stream is replaced.
    closeJpeg(false);
    m_stream = stream;
    m_limits = limits;
    // Taken before any header is read, because the error messages name the file with it.
    m_name = stream->toString();
    m_fileFormat = format;
    // Everything returns to its default, as each header reader sets only what its format needs;
    // PNG, for one, leaves m_bottomUp alone.
    m_mipLevels = 1;
    m_surfaceWidth = 0;
    m_surfaceHeight = 0;
    m_bitsPerPixel = 0;
    m_rowBytes = 0;
    m_surfaces = 0;
    m_surfaceIndex = 0;
    m_bottomUp = false;
    m_runLength = false;
    m_cubeMap = false;
    m_format = SurfaceFormat();
    m_paletteFormat = SurfaceFormat();
    std::memset(m_palette, 0, sizeof(m_palette));
    m_surfaceBuffers.clear();
    m_memoryStream.reset(nullptr, 0);

    // Each header reader sets m_surfaces as its last step, so after an exception it is still 0 and
    // readSurface refuses to read.
    switch (format)
    {
    case io::FILEFORMAT_BMP:
        readBmpHeader();
        break;
    case io::FILEFORMAT_TGA:
        readTgaHeader();
        break;
    case io::FILEFORMAT_JPG:
        readJpegHeader();
        break;
    case io::FILEFORMAT_PNG:
        readPngHeader();
        break;
    case io::FILEFORMAT_NTX:
        readNtxHeader();
        break;
    case io::FILEFORMAT_PVR:
        readPvrHeader();
        break;
    default:
        fail(Format("Unsupported image file format while reading {0}", m_name));
    }
}

// ---- Headers

void ImageReader::readBmpHeader()
{
    unsigned char fileHeader[14];
    readFully(m_stream, fileHeader, sizeof(fileHeader));
    // The letters B and M, 0x42 and 0x4D, read as a little-endian number.
    if (getUInt16LE(fileHeader, 0) != 0x4D42)
    {
        fail(Format("BMP {0} header corrupted, id invalid", m_name));
    }
    // Kept in 64 bits so that the gap computed from it below can turn negative instead of
    // wrapping.
    const long long dataOffset = getUInt32LE(fileHeader, 10);

    unsigned char info[64];
    readFully(m_stream, info, 4);
    const unsigned int infoSize = getUInt32LE(info, 0);
    // The upper bound is the size of the info array, and the lower one keeps the remaining read at
    // 8 bytes or more.
    if (infoSize < 12 || infoSize > 64)
    {
        fail(Format("BMP {0} header corrupted, header wrong size", m_name));
    }
    readFully(m_stream, info + 4, static_cast<int>(infoSize) - 4);

    int width = 0;
    int height = 0;
    int bits = 0;
    int entryBytes = 0;
    long long entries = 0;
    // Sizes 40 and 64 share the fields read here. Size 12 has its own narrower layout below, and
    // any size between is refused.
    if (infoSize == 40 || infoSize == 64)
    {
        width = getUInt16LE(info, 4);
        height = getUInt16LE(info, 8);
        const int planes = getUInt16LE(info, 12);
        bits = getUInt16LE(info, 14);
        const unsigned int compression = getUInt32LE(info, 16);
        if (bits == 4 || bits == 8)
        {
            entryBytes = 4;
            // The file's own count of colours; zero is resolved further down.
            entries = getUInt32LE(info, 32);
        }
        else if (bits != 16 && bits != 24 && bits != 32)
        {
            fail(Format("BMP {0} header corrupted, invalid bits per pixel ({1})", m_name, bits));
        }
        if (planes != 1)
        {
            fail(Format("BMP {0} header corrupted, invalid planes ({1})", m_name, planes));
        }
        if (compression != 0)
        {
            fail(Format("BMP {0} header corrupted, invalid compression ({1})", m_name, compression));
        }
    }
    else if (infoSize == 12)
    {
        width = getUInt16LE(info, 4);
        height = getUInt16LE(info, 6);
        bits = getUInt16LE(info, 10);
        if (bits == 8)
        {
            // This short header has no colour count, so the palette is always 256 entries of three
            // bytes.
            entryBytes = 3;
            entries = 256;
        }
        else if (bits != 24)
        {
            fail(Format("BMP {0} header corrupted, invalid bits per pixel ({1})", m_name, bits));
        }
    }
    else
    {
        fail(Format("BMP {0} header corrupted, invalid compression ({1})", m_name, 0));
    }

    if (entryBytes != 0)
    {
        if (entries < 1)
        {
            // Zero stands for a full palette: 16 entries at 4 bits, 256 at 8 bits.
            entries = 1LL << bits;
        }
        // The palette array is filled at four bytes per entry for at most 256 entries.
        if (entries > 256)
        {
            fail(Format("BMP {0} header corrupted, invalid no of used colors ({1})", m_name, entries));
        }
        std::memset(m_palette, 0, sizeof(m_palette));
        readColorMap(m_stream, entryBytes, static_cast<int>(entries), m_palette);
    }
    checkSides(width, height);
    // With a 40-byte header and 256 four-byte entries the pixels can start at 14 + 40 + 1024 =
    // 1078 at the earliest. A smaller offset would place them inside the palette, and a larger one
    // leaves bytes to skip.
    const long long gap = dataOffset - 14 - infoSize - entries * entryBytes;
    if (gap < 0)
    {
        fail(Format("BMP {0} header corrupted, invalid data offset ({1})", m_name, dataOffset));
    }
    skipFully(gap);

    m_surfaceWidth = width;
    m_surfaceHeight = height;
    m_bitsPerPixel = bits;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which (120 + 31) / 32 * 4
    // turns into 16 bytes.
    m_rowBytes = (width * bits + 31) / 32 * 4;
    // The file's first row is the bottom one of the picture; readRows turns the order round.
    m_bottomUp = true;
    setFormatByBits(bits, SurfaceFormat::SURFACE_X8R8G8B8, &m_format, &m_paletteFormat);
    // A truncated file is refused here, before the caller prepares a surface for it.
    checkBytesLeft(static_cast<long long>(m_rowBytes) * height);
    m_surfaces = 1;
}

void ImageReader::readTgaHeader()
{
    unsigned char header[18];
    readFully(m_stream, header, sizeof(header));
    const int idLength = header[0];
    const int mapType = header[1];
    const int imageType = header[2];
    const int firstEntry = getUInt16LE(header, 3);
    const int mapLength = getUInt16LE(header, 5);
    const int entryBits = header[7];
    const int width = getUInt16LE(header, 12);
    const int height = getUInt16LE(header, 14);
    const int bits = header[16];
    const int descriptor = header[17];

    // The two top bits of the descriptor stand for interleaved rows, which readRows cannot put in
    // order.
    if (mapType > 1 || (descriptor & 0xC0) != 0 || bits % 8 != 0)
    {
        fail(Format("Invalid bits per pixel in {0}", m_name));
    }
    // The run-length types are the plain ones plus 8, such as 10 for direct colour against 2.
    m_runLength = imageType > 8;
    if (m_runLength && bits < 8)
    {
        fail(Format("RLE Targa ({0}) not supported with 4-bit images", m_name));
    }
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
    {
        fail(Format("Invalid bits per pixel in {0}", m_name));
    }
    // The identification text lies between header and colour map, so it has to be passed before
    // the map is read.
    skipFully(idLength);
    if (mapLength == 0 && mapType != 0)
    {
        fail(Format("Invalid color map type in {0}", m_name));
    }
    // Pixel indices address m_palette directly, so the map has to start at entry 0 and fit its 256
    // places.
    if (mapLength > 256 || firstEntry != 0)
    {
        fail(Format("Invalid color map length in {0}", m_name));
    }
    // Keeps an entry within the four bytes that readColorMap has room for.
    if (entryBits > 32)
    {
        fail(Format("Invalid color map entry size ({0} bits) in {1}", entryBits, m_name));
    }
    if (mapLength > 0)
    {
        readColorMap(m_stream, entryBits / 8, mapLength, m_palette);
    }
    else if (bits == 8)
    {
        // A grey image: its indices are the grey levels.
        for (int i = 0; i < 256; ++i)
        {
            // The fourth byte stays 0 from reset; the palette format set for 8 bits has no alpha.
            m_palette[4 * i] = m_palette[4 * i + 1] = m_palette[4 * i + 2] = static_cast<unsigned char>(i);
        }
    }
    checkSides(width, height);

    m_surfaceWidth = width;
    m_surfaceHeight = height;
    m_bitsPerPixel = bits;
    // Unlike BMP rows these have no padding: 5 pixels of 24 bits take 15 bytes.
    m_rowBytes = (bits + 7) / 8 * width;
    // Bit 5 of the descriptor marks a file that stores its top row first.
    m_bottomUp = (descriptor & 0x20) == 0;
    setFormatByBits(bits, SurfaceFormat::SURFACE_A8R8G8B8, &m_format, &m_paletteFormat);
    // A run-length row takes at least one packet of a header byte and a pixel per 128 pixels.
    const long long pixelBytes = bits / 8;
    // A row of 300 pixels at 24 bits needs at least 3 packets of 4 bytes, so 12 bytes instead of
    // the 900 of a plain row.
    const long long leastRowBytes = m_runLength ? (width + 127) / 128 * (1 + pixelBytes) : m_rowBytes;
    checkBytesLeft(leastRowBytes * height);
    m_surfaces = 1;
}

void ImageReader::readPngHeader()
{
    // Zeroed because the read's count is not looked at: after a short read the remaining zeros
    // fail the signature comparison.
    unsigned char signature[8] = {};
    m_stream->read(signature, sizeof(signature));
    if (png_sig_cmp(signature, 0, sizeof(signature)) != 0)
    {
        fail(Format("png_check_sig failed while loading \"{0}\". File is not png?", m_name));
    }
    // Declared before structs, so that it is destroyed after them; the library keeps its address
    // for the read and error functions.
    PngInput input{m_stream, nullptr, {}};
    PngReadStructs structs;
    structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, onPngError, onPngWarning);
    if (!structs.png)
    {
        fail(Format("png_create_read_struct failed while loading \"{0}\"", m_name));
    }
    structs.info = png_create_info_struct(structs.png);
    if (!structs.info)
    {
        fail(Format("png_create_info_struct failed while loading \"{0}\"", m_name));
    }
    PngHeader header{};
    if (!readPngInfo(structs.png, structs.info, &input, &header))
    {
        failPng(input, m_name);
    }
    // Done before any pixel memory is requested, since these numbers come straight from the file.
    checkSides(header.width, header.height);
    // The compressed rows, each with its filter byte, are what the rest of the file must be able to hold.
    const long long rawBytes = (static_cast<long long>(header.fileRowBytes) + 1) * header.height;
    // A 1000 x 1000 RGB image has 3001 * 1000 raw bytes, so at least 2908 compressed ones must
    // follow. A smaller file cannot hold the picture.
    checkBytesLeft((rawBytes + DEFLATE_MAX_RATIO - 1) / DEFLATE_MAX_RATIO);
    if (!transformPng(structs.png, structs.info, &header))
    {
        failPng(input, m_name);
    }

    switch (header.colorType)
    {
    case PNG_COLOR_TYPE_GRAY:
        m_format = SurfaceFormat::SURFACE_L8;
        break;
    case PNG_COLOR_TYPE_RGB:
        m_format = SurfaceFormat::SURFACE_B8G8R8;
        break;
    case PNG_COLOR_TYPE_PALETTE:
    {
        m_format = SurfaceFormat::SURFACE_P8;
        m_paletteFormat = SurfaceFormat::SURFACE_A8R8G8B8;
        // Entries without an alpha in the file become opaque, and indices beyond the file's
        // palette show as white.
        std::memset(m_palette, 0xFF, sizeof(m_palette));
        png_colorp colors = nullptr;
        int count = 0;
        if (png_get_PLTE(structs.png, structs.info, &colors, &count) != 0)
        {
            for (int i = 0; i < std::min(count, 256); ++i)
            {
                // Blue goes first, the byte order of A8R8G8B8 in memory; readColorMap puts red
                // first because its palettes are X8B8G8R8.
                m_palette[4 * i] = colors[i].blue;
                m_palette[4 * i + 1] = colors[i].green;
                m_palette[4 * i + 2] = colors[i].red;
            }
        }
        // Only a palette image's tRNS chunk lists alphas; a grey or RGB image's names one colour.
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (png_get_valid(structs.png, structs.info, PNG_INFO_tRNS) != 0 &&
            png_get_tRNS(structs.png, structs.info, &alphas, &alphaCount, nullptr) != 0 && alphas)
        {
            // The list may be shorter than the palette; the entries after it keep 0xFF.
            for (int i = 0; i < std::min(alphaCount, 256); ++i)
            {
                m_palette[4 * i + 3] = alphas[i];
            }
        }
        break;
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        m_format = SurfaceFormat::SURFACE_A8L8;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        m_format = SurfaceFormat::SURFACE_A8B8G8R8;
        break;
    default:
        fail(Format("png decoding failed while loading \"{0}\": {1}", m_name, "unexpected color type"));
    }

    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    m_bitsPerPixel = m_format.bitsPerPixel();
    // From here on the row size is that of the engine's format, without padding between rows.
    m_rowBytes = m_format.getMemoryUsage(width, 1);
    // The library writes its own row size into each row: it must be the one the buffer has.
    if (png_get_rowbytes(structs.png, structs.info) != static_cast<size_t>(m_rowBytes))
    {
        fail(Format("png decoding failed while loading \"{0}\": {1}", m_name, "unexpected row size"));
    }
    m_surfaceBuffers.add(Surface());
    Surface& surface = m_surfaceBuffers[0];
    surface.width = width;
    surface.height = height;
    surface.data.resize(m_rowBytes * height);
    lang::Array<png_bytep> rows;
    rows.resize(height);
    for (int y = 0; y < height; ++y)
    {
        // The offset is computed in 64 bits, and the rows run from top to bottom, so m_bottomUp
        // stays false.
        rows[y] = surface.data.data() + static_cast<long long>(y) * m_rowBytes;
    }
    // The picture is decoded here in one go, which is why the library's objects can be local to
    // this function.
    if (!readPngImage(structs.png, rows.data()))
    {
        failPng(input, m_name);
    }
    m_surfaceWidth = width;
    m_surfaceHeight = height;
    m_surfaces = 1;
}

void ImageReader::readJpegHeader()
{
    // Kept beyond this function, because readRows pulls the scanlines from the same decompressor
    // later.
    m_jpeg.reset(new JpegState());
    jpeg_decompress_struct& decompressor = m_jpeg->decompressor;
    const JpegStart started = startJpeg(decompressor, m_jpeg->error, m_stream, m_limits);
    // Copied out now, since closeJpeg frees the structure that holds them before the messages are
    // made.
    const long long width = decompressor.image_width;
    const long long height = decompressor.image_height;
    if (started == JPEG_TOO_LARGE)
    {
        closeJpeg(false);
        // startJpeg refused the picture by the same limits, so this call throws, with the
        // dimensions in its message.
        checkSides(width, height);
    }
    // Greyscale and CMYK images are not read.
    if (started != JPEG_STARTED || decompressor.output_components != 3)
    {
        closeJpeg(false);
        fail(Format("JPEG {0} reading failed", m_name));
    }
    // The output fields are valid only after decompression has started, which JPEG_STARTED
    // guarantees.
    m_surfaceWidth = static_cast<int>(decompressor.output_width);
    m_surfaceHeight = static_cast<int>(decompressor.output_height);
    m_bitsPerPixel = decompressor.output_components * 8;
    m_rowBytes = m_surfaceWidth * decompressor.output_components;
    m_bottomUp = false;
    m_format = SurfaceFormat::SURFACE_B8G8R8;
    m_surfaces = 1;
}

void ImageReader::readPvrHeader()
{
    unsigned char header[52];
    readFully(m_stream, header, 4);
    const long long headerSize = getUInt32LE(header, 0);
    // A header may be longer than the 52 bytes known here, and the excess is skipped. A shorter
    // one would make that skip count negative.
    if (headerSize < static_cast<long long>(sizeof(header)))
    {
        fail(Format("PVR texture {0} has an invalid header size ({1})", m_name, headerSize));
    }
    readFully(m_stream, header + 4, sizeof(header) - 4);
    skipFully(headerSize - static_cast<long long>(sizeof(header)));

    const long long height = getUInt32LE(header, 4);
    const long long width = getUInt32LE(header, 8);
    // The field counts the levels below the full-size one. The sum is 64-bit so that 0xFFFFFFFF
    // becomes a huge count and is refused, not 0.
    const long long levels = getUInt32LE(header, 12) + 1LL;
    const unsigned int flags = getUInt32LE(header, 16);
    const long long faces = getUInt32LE(header, 48);
    checkSides(width, height);

    // The low byte of the flags chooses the pixel format; the alpha bit only matters for the two
    // PVRTC types.
    const int pixelType = static_cast<int>(flags & 0xFF);
    const bool alpha = (flags & 0x8000) != 0;
    switch (pixelType)
    {
    case 0x10:
        m_format = SurfaceFormat::SURFACE_R4G4B4A4;
        break;
    case 0x11:
        m_format = SurfaceFormat::SURFACE_R5G5B5A1;
        break;
    case 0x12:
        m_format = SurfaceFormat::SURFACE_A8B8G8R8;
        break;
    case 0x13:
        m_format = SurfaceFormat::SURFACE_R5G6B5;
        break;
    case 0x15:
        m_format = SurfaceFormat::SURFACE_B8G8R8;
        break;
    case 0x16:
        m_format = SurfaceFormat::SURFACE_L8;
        break;
    case 0x17:
        m_format = SurfaceFormat::SURFACE_A8L8;
        break;
    case 0x18:
        m_format =
            alpha ? SurfaceFormat::SURFACE_RGBA_PVRTC_GL_2BPP : SurfaceFormat::SURFACE_RGB_PVRTC_GL_2BPP;
        break;
    case 0x19:
        m_format =
            alpha ? SurfaceFormat::SURFACE_RGBA_PVRTC_GL_4BPP : SurfaceFormat::SURFACE_RGB_PVRTC_GL_4BPP;
        break;
    case 0x1A:
        m_format = SurfaceFormat::SURFACE_A8R8G8B8;
        break;
    case 0x36:
        m_format = SurfaceFormat::SURFACE_ETC1_RGB_4BPP;
        break;
    default:
        lang::throwError(lang::Exception(
            Format("Unsupported surface format {0} while reading PVR texture: {1}", pixelType, m_name)));
    }

    // The chain of levels ends at 1 x 1.
    long long levelsToOne = 1;
    // An 8 x 4 texture halves its longer side three times, 8, 4, 2, 1, and so may have 4 levels.
    // The bound also keeps the shifts by level below the width of the type.
    for (long long side = std::max(width, height); side > 1; side >>= 1)
    {
        ++levelsToOne;
    }
    if (levels > levelsToOne)
    {
        fail(Format("PVR texture {0} has {1} mip levels, more than the {2} of a {3} x {4} texture", m_name,
                    levels, levelsToOne, width, height));
    }
    // At least one face is needed, since the first buffer is used unconditionally at the end; with
    // at most six, the surface count stays small.
    if (faces < 1 || faces > 6)
    {
        fail(Format("PVR texture {0} has an invalid number of surfaces ({1})", m_name, faces));
    }

    const int mipLevels = static_cast<int>(levels);
    const int count = static_cast<int>(faces) * mipLevels;
    long long bytes = 0;
    for (int level = 0; level < mipLevels; ++level)
    {
        // The shorter side runs out first and is held at 1: an 8 x 2 texture goes 8 x 2, 4 x 1, 2
        // x 1, 1 x 1.
        bytes += m_format.getMemoryUsage(std::max(1, static_cast<int>(width >> level)),
                                         std::max(1, static_cast<int>(height >> level)));
    }
    // The sum covers one face, and all faces are equal in size. Checking it here refuses a short
    // file before its buffers are allocated.
    checkBytesLeft(bytes * faces);
    // All records first, so that growing the array copies only empty ones.
    for (int surface = 0; surface < count; ++surface)
    {
        m_surfaceBuffers.add(Surface());
    }
    for (int face = 0; face < faces; ++face)
    {
        for (int level = 0; level < mipLevels; ++level)
        {
            // The file stores a whole mip chain per face. With 3 levels, level 2 of face 1 is
            // surface 5, and readSurface hands them out in that order.
            Surface& surface = m_surfaceBuffers[face * mipLevels + level];
            surface.width = std::max(1, static_cast<int>(width >> level));
            surface.height = std::max(1, static_cast<int>(height >> level));
            surface.data.resize(m_format.getMemoryUsage(surface.width, surface.height));
            readFully(m_stream, surface.data.data(), surface.data.size());
        }
    }
    // Row pitches follow the format: the file's own bits-per-pixel field could point past a buffer.
    m_bitsPerPixel = m_format.bitsPerPixel();
    m_mipLevels = mipLevels;
    m_cubeMap = (flags & 0x1000) != 0;
    // readSurface compares the caller's size with these, so they start with the first surface and
    // move on after each one.
    m_surfaceWidth = m_surfaceBuffers[0].width;
    m_surfaceHeight = m_surfaceBuffers[0].height;
    m_surfaces = count;
}

void ImageReader::readNtxHeader()
{
    unsigned char header[14];
    readFully(m_stream, header, sizeof(header));
    const int version = getUInt16LE(header, 0);
    if (version != 259 && version != 260)
    {
        fail(Format("NTX file {0} has incorrect version ({1}, expected to be from {2} to {3}", m_name,
                    version, 259, 260));
    }
    const int width = getUInt16LE(header, 2);
    const int height = getUInt16LE(header, 4);
    const int type = getUInt16LE(header, 6);
    const int paletteCount = getUInt16LE(header, 8);
    const int flags = getUInt16LE(header, 10);
    checkSides(width, height);

    // Pixels and palette entries of whole bytes, one to four, of a direct-colour format.
    const SurfaceFormat pixelFormat(static_cast<SurfaceFormat::SurfaceFormatType>(type));
    const int bits = pixelFormat.bitsPerPixel();
    if (type >= SurfaceFormat::SURFACE_COUNT || pixelFormat.paletteEntries() != 0 ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    {
        fail(Format("NTX file {0} has an unsupported pixel format ({1})", m_name, type));
    }
    const int entryBytes = bits / 8;
    const long long paletteBytes = static_cast<long long>(paletteCount) * entryBytes;
    // The palette is read into m_palette as it stands in the file, so its byte count must fit: 256
    // entries of 4 bytes need 1024.
    if (paletteBytes > static_cast<long long>(sizeof(m_palette)))
    {
        fail(Format("NTX file {0} has a palette of {1} bytes, more than {2}", m_name, paletteBytes,
                    static_cast<int>(sizeof(m_palette))));
    }
    // With a palette each pixel is a one-byte index, otherwise a whole entry of the pixel format.
    const long long pixelBytes =
        static_cast<long long>(width) * height * (paletteCount != 0 ? 1 : entryBytes);

    // Bit 1 of the flags marks a body, palette and pixels together, packed as Huffman-coded 16-bit
    // symbols.
    if ((flags & 2) != 0)
    {
        unsigned char countField[4];
        readFully(m_stream, countField, sizeof(countField));
        const long long symbols = getUInt32LE(countField, 0);
        // An odd body is padded to whole symbols.
        const long long bodyBytes = paletteBytes + pixelBytes;
        // A body of 7 bytes may have 4 symbols, as 8 is not above 7 + 1, but 5 symbols are
        // refused.
        if (2 * symbols > bodyBytes + 1)
        {
            fail(Format("NTX file {0} has a compressed body of {1} symbols, more than its {2} bytes", m_name,
                        symbols, bodyBytes));
        }
        // The decoder takes one contiguous block, so the compressed data is first gathered in
        // memory.
        m_memoryStream = io::ByteArrayInputStream(*m_stream);
        // Created with the first compressed file and kept for later ones, since reset does not
        // drop it.
        if (!m_decoder)
        {
            m_decoder.reset(new lang::Huffman16());
        }
        lang::Array<unsigned short> decoded;
        bool wellFormed = true;
        try
        {
            m_decoder->decompress(reinterpret_cast<const unsigned char*>(m_memoryStream.data()),
                                  m_memoryStream.available(), decoded);
        }
        catch (const io::DataCorruptedException&)
        {
            wellFormed = false;
        }
        // The decoder grows its output with what the stream really holds, so a stream of fewer symbols
        // than announced is found after decoding rather than by a large allocation beforehand.
        if (!wellFormed || decoded.size() != symbols)
        {
            fail(Format("NTX file {0} has a corrupted compressed body", m_name));
        }
        // The memory stream can be reused for the result: the symbols are in their own array, and
        // the compressed bytes are no longer needed.
        m_memoryStream.reset(nullptr, decoded.size() * 2);
        char* const body = m_memoryStream.data();
        for (int i = 0; i < decoded.size(); ++i)
        {
            // Each symbol is written low byte first, so 0x1234 becomes 0x34, 0x12 whatever the
            // byte order of the machine.
            body[2 * i] = static_cast<char>(decoded[i] & 0xFF);
            body[2 * i + 1] = static_cast<char>(decoded[i] >> 8);
        }
        // From here on the palette and pixel reads, and the check of the bytes left, work on the
        // unpacked body.
        m_stream = &m_memoryStream;
    }

    m_surfaceWidth = width;
    m_surfaceHeight = height;
    m_format = pixelFormat;
    m_paletteFormat = SurfaceFormat();
    if (paletteCount != 0)
    {
        // The format in the file describes the palette entries in this case, while the pixels
        // themselves are 8-bit indices.
        m_paletteFormat = pixelFormat;
        m_format = SurfaceFormat::SURFACE_P8;
        readFully(m_stream, m_palette, static_cast<int>(paletteBytes));
    }
    m_bitsPerPixel = m_format.bitsPerPixel();
    m_rowBytes = width * (m_bitsPerPixel / 8);
    // Comes after the palette has been read, so what the stream has left is compared with the
    // pixels alone.
    checkBytesLeft(pixelBytes);
    m_surfaces = 1;
}

// ---- Surfaces

void ImageReader::readSurface(void* destination, int pitch, int width, int height,
                              gr::SurfaceFormat destinationFormat, const void* destinationPalette,
                              gr::SurfaceFormat destinationPaletteFormat)
{
    if (m_surfaceIndex >= m_surfaces)
    {
        fail(Format("No surface left to read in {0}", m_name));
    }
    // The caller has to ask for exactly the current surface's size; mip levels differ from one
    // call to the next.
    if (width != m_surfaceWidth || height != m_surfaceHeight)
    {
        lang::throwError(
            lang::Exception(Format("Surface {0} of {1} is {2} x {3}, not {4} x {5}", m_surfaceIndex, m_name,
                                   m_surfaceWidth, m_surfaceHeight, width, height)));
    }
    unsigned char* const out = static_cast<unsigned char*>(destination);
    // A surface is used up even when reading it fails.
    ++m_surfaceIndex;
    // These two were loaded by reset. The index has already moved on, so convertSurfaceBuffer
    // looks at the one before it.
    if (m_fileFormat == io::FILEFORMAT_PNG || m_fileFormat == io::FILEFORMAT_PVR)
    {
        convertSurfaceBuffer(out, pitch, destinationFormat, destinationPalette, destinationPaletteFormat);
        return;
    }
    readRows(out, pitch, destinationFormat, destinationPalette, destinationPaletteFormat);
}

void ImageReader::readRows(unsigned char* destination, int pitch, gr::SurfaceFormat destinationFormat,
                           const void* destinationPalette, gr::SurfaceFormat destinationPaletteFormat)
{
    // Tried first, as it avoids the row buffer; on false it has consumed nothing from the stream,
    // and the loop below starts at the first pixel.
    if (m_fileFormat == io::FILEFORMAT_NTX &&
        readNtxDirectly(destination, pitch, destinationFormat, destinationPaletteFormat))
    {
        return;
    }
    const void* const palette = m_paletteFormat == SurfaceFormat() ? nullptr : m_palette;
    // The bytes that carry pixels, without the padding: 15 of the 16 in a BMP row of 5 pixels at
    // 24 bits.
    const int copyBytes = (m_surfaceWidth * m_bitsPerPixel + 7) / 8;
    Scratch row(2 * m_rowBytes);
    for (int y = 0; y < m_surfaceHeight; ++y)
    {
        switch (m_fileFormat)
        {
        case io::FILEFORMAT_JPG:
            if (!readJpegScanline(m_jpeg->decompressor, m_jpeg->error, row.data()))
            {
                // The decompressor is of no use after an error. The surface index was advanced
                // beforehand, so a second call cannot reach the released state.
                closeJpeg(false);
                fail(Format("JPEG {0} reading failed", m_name));
            }
            break;
        case io::FILEFORMAT_TGA:
            if (m_runLength)
            {
                readRunLengthRow(row.data());
                // Leaves the switch, so that the plain read below is not done as well.
                break;
            }
            readFully(m_stream, row.data(), m_rowBytes);
            break;
        case io::FILEFORMAT_BMP:
        case io::FILEFORMAT_NTX:
            readFully(m_stream, row.data(), m_rowBytes);
            break;
        default:
            fail(Format("Unsupported image file format while reading {0}", m_name));
        }
        // In a bottom-up picture of 4 rows, the first row read goes to row 3.
        const int target = m_bottomUp ? m_surfaceHeight - 1 - y : y;
        unsigned char* const out = destination + static_cast<long long>(target) * pitch;
        if (destinationFormat.type() == m_format.type())
        {
            // Equal types are copied as they are, indices included, without applying a palette.
            // The padding stays behind, so a tight destination row is not overrun.
            std::memcpy(out, row.data(), copyBytes);
        }
        else
        {
            destinationFormat.copyPixels(out, destinationPaletteFormat, destinationPalette, m_format,
                                         row.data(), m_paletteFormat, palette, m_surfaceWidth);
        }
    }
    // Finishing is allowed only after the last scanline, and an error found at that point still
    // fails the surface.
    if (m_fileFormat == io::FILEFORMAT_JPG && !closeJpeg(true))
    {
        fail(Format("JPEG {0} reading failed", m_name));
    }
}

bool ImageReader::readNtxDirectly(unsigned char* destination, int pitch, gr::SurfaceFormat destinationFormat,
                                  gr::SurfaceFormat destinationPaletteFormat)
{
    // In the file's own format: the whole surface in one read.
    if (destinationFormat == m_format && destinationPaletteFormat == SurfaceFormat() && pitch == m_rowBytes)
    {
        // One read can fill the surface because the pitch equals the file's row size and leaves no
        // gaps.
        readFully(m_stream, destination, m_rowBytes * m_surfaceHeight);
        return true;
    }
    // Paletted into the palette's format: a lookup per index, 16 rows of indices at a time.
    const int entryBytes = m_paletteFormat.bitsPerPixel() / 8;
    // The pitch must leave no gaps here either, since the output pointer below runs on from row to
    // row without being set again.
    if (m_format != SurfaceFormat::SURFACE_P8 || m_paletteFormat == SurfaceFormat() ||
        destinationFormat != m_paletteFormat || pitch != m_surfaceWidth * entryBytes)
    {
        return false;
    }
    const int BLOCK_ROWS = 16;
    Scratch indices(m_surfaceWidth * BLOCK_ROWS);
    unsigned char* out = destination;
    for (int y = 0; y < m_surfaceHeight; y += BLOCK_ROWS)
    {
        // The last block may be shorter: 20 rows are read as 16 and 4.
        const int count = m_surfaceWidth * std::min(BLOCK_ROWS, m_surfaceHeight - y);
        readFully(m_stream, indices.data(), count);
        for (int i = 0; i < count; ++i, out += entryBytes)
        {
            // Entries lie packed at their own size here, not at four bytes as readColorMap leaves
            // them. An index past the file's palette finds the zeros from reset.
            std::memcpy(out, m_palette + indices.data()[i] * entryBytes, entryBytes);
        }
    }
    return true;
}

void ImageReader::readRunLengthRow(unsigned char* row)
{
    const int pixelBytes = m_bitsPerPixel / 8;
    // Room for the largest packet, 128 pixels of four bytes.
    unsigned char dropped[128 * 4];
    int x = 0;
    while (x < m_surfaceWidth)
    {
        unsigned char packet = 0;
        readFully(m_stream, &packet, 1);
        // The low seven bits hold the count less one and the top bit the kind: 0x83 repeats one
        // pixel 4 times, 0x03 is followed by 4 separate pixels.
        const int count = (packet & 0x7F) + 1;
        // A packet may run past the end of the row; only the part that fits is stored, so the row
        // buffer is not overrun.
        const int written = std::min(count, m_surfaceWidth - x);
        if ((packet & 0x80) != 0)
        {
            unsigned char pixel[4];
            readFully(m_stream, pixel, pixelBytes);
            for (int i = 0; i < written; ++i)
            {
                std::memcpy(row + (x + i) * pixelBytes, pixel, pixelBytes);
            }
            x += written;
        }
        else
        {
            readFully(m_stream, row + x * pixelBytes, written * pixelBytes);
            if (count > written)
            {
                // The surplus pixels are still read, or the next packet header would be taken from
                // the middle of pixel data. A repeated pixel has nothing further to consume.
                readFully(m_stream, dropped, (count - written) * pixelBytes);
            }
            x += count;
        }
    }
}

void ImageReader::convertSurfaceBuffer(unsigned char* destination, int pitch,
                                       gr::SurfaceFormat destinationFormat, const void* destinationPalette,
                                       gr::SurfaceFormat destinationPaletteFormat)
{
    const Surface& surface = m_surfaceBuffers[m_surfaceIndex - 1];
    const SurfaceFormat::SurfaceFormatType type = m_format.type();
    // Block-compressed data has no pixel rows to convert and is copied whole, without regard to
    // pitch, so the destination needs room for the full data size. ETC1 takes this way only when
    // the caller wants ETC1.
    if (isPvrtc(type) || (type == SurfaceFormat::SURFACE_ETC1_RGB_4BPP &&
                          destinationFormat == SurfaceFormat::SURFACE_ETC1_RGB_4BPP))
    {
        std::memcpy(destination, surface.data.data(), surface.data.size());
    }
    else
    {
        const void* const palette = m_paletteFormat == SurfaceFormat() ? nullptr : m_palette;
        destinationFormat.copyPixels(destination, pitch, destinationPaletteFormat, destinationPalette,
                                     m_format, surface.data.data(), (surface.width * m_bitsPerPixel + 7) / 8,
                                     m_paletteFormat, palette, surface.width, surface.height);
    }
    // Moves the expected size on to the next surface; after the last one it stays, and readSurface
    // refuses by index.
    if (m_surfaceIndex < m_surfaces)
    {
        m_surfaceWidth = m_surfaceBuffers[m_surfaceIndex].width;
        m_surfaceHeight = m_surfaceBuffers[m_surfaceIndex].height;
    }
}

bool ImageReader::closeJpeg(bool finish)
{
    // Allows the call from reset, the destructor and error paths whether or not a JPEG is open.
    if (!m_jpeg)
    {
        return false;
    }
    // True only when finishing was asked for and succeeded; the decompressor is destroyed in
    // either case, after the finish that still needs it.
    const bool finished = finish && finishJpeg(m_jpeg->decompressor, m_jpeg->error);
    jpeg_destroy_decompress(&m_jpeg->decompressor);
    m_jpeg.reset();
    return finished;
}

// ---- Checks

void ImageReader::checkSides(long long width, long long height) const
{
    if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE)
    {
        fail(Format("Image {0} is too large: {1} x {2} pixels, more than {3} on a side", m_name, width,
                    height, MAX_SIDE));
    }
    // A maxPixels of 0 or less sets no limit on the area. The product is formed in 64 bits, with
    // both sides already held to MAX_SIDE.
    if (width > m_limits.maxWidth || height > m_limits.maxHeight ||
        (m_limits.maxPixels > 0 && width * height > m_limits.maxPixels))
    {
        fail(Format("Image {0} is too large: {1} x {2} pixels, more than its reader takes", m_name, width,
                    height));
    }
}

void ImageReader::checkBytesLeft(long long bytes) const
{
    const int left = m_stream->available();
    // A negative answer from the stream disables the check, and a short file is then found by
    // readFully.
    if (left >= 0 && bytes > left)
    {
        fail(Format("Image {0} is cut short: its pixels need {1} bytes, {2} are left", m_name, bytes, left));
    }
}

void ImageReader::skipFully(long long count)
{
    for (long long left = count; left > 0;)
    {
        // The stream counts in int and may skip less than asked, so the distance is covered in
        // pieces; a count of 0 makes no call.
        const int skipped = m_stream->skip(static_cast<int>(std::min<long long>(left, INT_MAX)));
        if (skipped <= 0)
        {
            fail(Format("Failed to read {0} bytes from {1}", count, m_name));
        }
        left -= skipped;
    }
}

// ---- Utilities

void ImageReader::readFully(io::InputStream* stream, void* data, int size)
{
    unsigned char* const out = static_cast<unsigned char*>(data);
    for (int done = 0; done < size;)
    {
        const int got = stream->read(out + done, size - done);
        // Zero bytes count as the end too, as the loop could otherwise go on forever without
        // progress.
        if (got <= 0)
        {
            fail(Format("Failed to read {0} bytes from {1}", size, stream->toString()));
        }
        done += got;
    }
}

int ImageReader::getUInt16LE(const void* data, int offset)
{
    const unsigned char* const p = static_cast<const unsigned char*>(data) + offset;
    // Put together byte by byte, so neither the alignment of the data nor the machine's byte order
    // matters: 0x34, 0x12 gives 0x1234.
    return p[0] | (p[1] << 8);
}

unsigned int ImageReader::getUInt32LE(const void* data, int offset)
{
    const unsigned char* const p = static_cast<const unsigned char*>(data) + offset;
    // Each byte is made unsigned before the shift, because a top byte of 0x80 or more shifted by
    // 24 would not fit a signed int.
    return static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8) |
           (static_cast<unsigned int>(p[2]) << 16) | (static_cast<unsigned int>(p[3]) << 24);
}

void ImageReader::readColorMap(io::InputStream* stream, int entryBytes, int count, unsigned char* palette)
{
    for (int i = 0; i < count; ++i)
    {
        // Cleared for each entry, so that three-byte entries get 0 as their fourth byte.
        unsigned char entry[4] = {};
        readFully(stream, entry, entryBytes);
        // The first and third bytes change places: 10, 20, 30 in the file becomes 30, 20, 10, 0.
        // Entries take four bytes in the palette whatever their size in the file.
        palette[4 * i] = entry[2];
        palette[4 * i + 1] = entry[1];
        palette[4 * i + 2] = entry[0];
        palette[4 * i + 3] = entry[3];
    }
}

} // namespace img

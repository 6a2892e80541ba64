#pragma once

#include "gr/SurfaceFormat.h"
#include "io/ByteArrayInputStream.h"
#include "io/FileFormat.h"
#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/String.h"

#include <memory>

namespace io
{
class InputStream;
}

namespace lang
{
class Huffman16;
}

namespace img
{

// Decodes one BMP, TGA, JPEG, PNG, PVR or NTX file from a stream into surfaces: the constructor reads the
// header (PNG and PVR all their pixels), readSurface hands out each surface in the caller's format. Every
// number of a file is taken as outside input: sizes are checked before anything is allocated, and a file
// that cannot be read throws io::IOException naming it.
class ImageReader : public lang::Object
{
public:
    // The pixels of one surface held by the reader (PNG, PVR): rows packed without padding for PNG, as the
    // file stores them for PVR.
    struct Surface
    {
        lang::Array<unsigned char> data;
        int width = 0;
        int height = 0;
    };

    // The longest side a file may give.
    static const int MAX_SIDE = 16384;

    // What a caller lets a file be, checked from the header before any pixel is allocated or decoded; a
    // file beyond it throws io::IOException. The default holds any picture up to MAX_SIDE on a side, so
    // the game's own art reads as before; a caller reading outside pictures asks for the size it needs.
    struct Limits
    {
        int maxWidth = MAX_SIDE;
        int maxHeight = MAX_SIDE;
        // Pixels of the largest surface; 0 for no bound beyond the sides.
        long long maxPixels = 0;
    };

    ImageReader();
    ImageReader(io::InputStream* stream, io::FileFormat format);
    ImageReader(io::InputStream* stream, io::FileFormat format, const Limits& limits);
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;
    ~ImageReader() override;

    // Starts over on the stream, which the reader does not own, and reads the header of the file kind.
    void reset(io::InputStream* stream, io::FileFormat format);
    void reset(io::InputStream* stream, io::FileFormat format, const Limits& limits);

    // The size of the next surface to deliver.
    int surfaceWidth() const { return m_surfaceWidth; }
    int surfaceHeight() const { return m_surfaceHeight; }
    gr::SurfaceFormat format() const { return m_format; }
    gr::SurfaceFormat paletteFormat() const { return m_paletteFormat; }
    // The 1024 palette bytes, in the palette format.
    const void* paletteData() const { return m_palette; }
    int mipLevels() const { return m_mipLevels; }
    int surfaces() const { return m_surfaces; }
    int surfaceIndex() const { return m_surfaceIndex; }
    bool cubeMap() const { return m_cubeMap; }

    // Writes the next surface, converted, into rows pitch bytes apart. The size must be the one the reader
    // reports for this surface; PVRTC surfaces are copied as they are, whatever the destination format.
    // Throws lang::Exception for another size, io::IOException past the last surface.
    void readSurface(void* destination, int pitch, int width, int height, gr::SurfaceFormat destinationFormat,
                     const void* destinationPalette, gr::SurfaceFormat destinationPaletteFormat);

    // Reads exactly size bytes, or throws io::IOException "Failed to read {0} bytes from {1}".
    static void readFully(io::InputStream* stream, void* data, int size);
    static int getUInt16LE(const void* data, int offset);
    static unsigned int getUInt32LE(const void* data, int offset);
    // Reads count entries of entryBytes bytes (blue, green, red, alpha order) into 4-byte palette entries in
    // red, green, blue, alpha order; bytes a file entry lacks are 0.
    static void readColorMap(io::InputStream* stream, int entryBytes, int count, unsigned char* palette);

private:
    struct JpegState;

    void readBmpHeader();
    void readTgaHeader();
    void readPngHeader();
    void readJpegHeader();
    void readPvrHeader();
    void readNtxHeader();

    void readRows(unsigned char* destination, int pitch, gr::SurfaceFormat destinationFormat,
                  const void* destinationPalette, gr::SurfaceFormat destinationPaletteFormat);
    bool readNtxDirectly(unsigned char* destination, int pitch, gr::SurfaceFormat destinationFormat,
                         gr::SurfaceFormat destinationPaletteFormat);
    void readRunLengthRow(unsigned char* row);
    void convertSurfaceBuffer(unsigned char* destination, int pitch, gr::SurfaceFormat destinationFormat,
                              const void* destinationPalette, gr::SurfaceFormat destinationPaletteFormat);
    // Releases the decompressor, finishing the decompression first when asked; true when it finished.
    bool closeJpeg(bool finish);

    // Refuses a side above MAX_SIDE or a size beyond the caller's limits.
    void checkSides(long long width, long long height) const;
    // Refuses pixel data larger than what the stream still holds.
    void checkBytesLeft(long long bytes) const;
    void skipFully(long long count);

    io::InputStream* m_stream;
    Limits m_limits;
    // The file's description for every message: the stream's own, kept while the NTX memory stream is read.
    lang::String m_name;
    io::FileFormat m_fileFormat;
    int m_surfaceWidth;
    int m_surfaceHeight;
    int m_bitsPerPixel;
    int m_rowBytes;
    int m_mipLevels;
    int m_surfaces;
    int m_surfaceIndex;
    unsigned char m_palette[1024];
    gr::SurfaceFormat m_format;
    gr::SurfaceFormat m_paletteFormat;
    bool m_bottomUp;
    bool m_runLength;
    bool m_cubeMap;
    std::unique_ptr<JpegState> m_jpeg;
    lang::Array<Surface> m_surfaceBuffers;
    io::ByteArrayInputStream m_memoryStream;
    std::unique_ptr<lang::Huffman16> m_decoder;
};

} // namespace img

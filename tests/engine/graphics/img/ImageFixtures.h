#pragma once

#include "gr/SurfaceFormat.h"
#include "img/ImageReader.h"
#include "io/InputStream.h"
#include "io/OutputStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test
{

// Image files the tests build byte by byte (BMP, TGA, PVR, NTX), through libpng (PNG) or through the
// engine's writer (JPEG), and the streams they are read from and written to.

using Bytes = std::string;
using Pixels = std::vector<std::uint8_t>;

// The bytes of a literal, zero bytes included.
template <size_t N> Bytes raw(const char (&text)[N])
{
    return Bytes(text, N - 1);
}

Bytes le16(unsigned value);
Bytes le32(unsigned value);

// A named stream over bytes that hands out at most `step` bytes a read, so that readers must loop, counts
// its reads and throws io::IOException "disk gone" once `failAt` bytes have been read.
class MemoryStream : public io::InputStream
{
public:
    explicit MemoryStream(Bytes bytes, const std::string& name = "fixture", int step = 1 << 30);

    int read(void* data, int size) override;
    bool seek(int offset, SeekMode mode) override;
    int available() const override;
    lang::String toString() const override;

    int reads() const { return m_reads; }
    void failAt(int position) { m_failAt = position; }

private:
    Bytes m_bytes;
    std::string m_name;
    int m_step;
    int m_position = 0;
    int m_reads = 0;
    int m_failAt = -1;
};

// Records the size of every write; the write numbered `failingWrite` (from 1) throws
// io::IOException "disk full".
class RecordingOutputStream : public io::OutputStream
{
public:
    explicit RecordingOutputStream(int failingWrite = 0) : m_failingWrite(failingWrite) {}

    void write(const void* data, int size) override;
    lang::String toString() const override { return "recording"; }

    Bytes bytes;
    std::vector<int> writes;

private:
    int m_failingWrite;
};

struct BmpFile
{
    int width = 1;
    int height = 1;
    int bits = 24;
    int infoSize = 40;
    int planes = 1;
    unsigned compression = 0;
    unsigned colorsUsed = 0;
    // Written after the information header: 4 bytes each (3 with a 12-byte header), blue, green, red.
    std::vector<std::uint32_t> palette;
    // The rows as the file stores them, bottom row first, padding included.
    Bytes pixels;
    // Where the pixels start; by default right after the palette.
    long long dataOffset = -1;

    Bytes bytes() const;
};

struct TgaFile
{
    int width = 1;
    int height = 1;
    int bits = 24;
    int imageType = 2;
    int mapType = 0;
    int firstEntry = 0;
    int mapLength = 0;
    int entryBits = 0;
    int descriptor = 0;
    Bytes id;
    Bytes colorMap;
    Bytes pixels;

    Bytes bytes() const;
};

struct PvrFile
{
    int width = 1;
    int height = 1;
    int mipCount = 0;
    unsigned flags = 0x12;
    int faces = 1;
    int headerSize = 52;
    Bytes data;

    Bytes bytes() const;
};

struct NtxFile
{
    int version = 260;
    int width = 1;
    int height = 1;
    int format = gr::SurfaceFormat::SURFACE_A8R8G8B8;
    int paletteCount = 0;
    bool compressed = false;
    // The body: the palette, then the pixels or indices.
    Bytes body;
    // With compression: the symbol count written, -1 for the body's own.
    long long symbols = -1;

    Bytes bytes() const;
};

struct PngFile
{
    int width = 1;
    int height = 1;
    int colorType = 6;
    int bitDepth = 8;
    bool interlaced = false;
    // Each row as the file holds it, packed, before filtering.
    std::vector<Bytes> rows;
    // Red, green, blue bytes per entry.
    Bytes palette;
    Bytes alphas;
    bool transparentColor = false;

    Bytes bytes() const;
};

// A JPEG of the 32-bit pixels (bytes blue, green, red, unused) through the engine's writer.
Bytes jpegFile(const Pixels& pixels, int width, int height, int quality = 100);
// A JPEG of grey (one component) or colour (three) noise written by libjpeg itself, baseline or progressive.
Bytes libjpegFile(int width, int height, int components, bool progressive);
// Noise pixels of the writer's layout, the same for the same seed.
Pixels noise(int width, int height, unsigned seed);

// Decodes the next surface into a packed buffer of the format.
Pixels readSurface(img::ImageReader& reader, gr::SurfaceFormat format);

// Every fixture kind the mutation tests start from, with its file format and the length of its header.
struct Fixture
{
    std::string name;
    io::FileFormat format;
    Bytes bytes;
    int headerBytes;
};
std::vector<Fixture> allFixtures();

} // namespace test

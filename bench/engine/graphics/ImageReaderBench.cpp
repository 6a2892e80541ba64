// Decoding a 1024 x 1024 picture the way the image factories do, beside the plainest use of the libraries
// for the same file: an RGBA PNG into A8B8G8R8 beside libpng's simplified read, and a JPEG into B8G8R8
// beside a libjpeg scanline loop. Each pair must give the same bytes before it is timed.
#include "gr/SurfaceFormat.h"
#include "img/ImageReader.h"
#include "img/ImageWriter.h"
#include "io/ByteArrayInputStream.h"
#include "io/ByteArrayOutputStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{

using gr::SurfaceFormat;
using Bytes = std::vector<unsigned char>;

// A generated picture is encoded in memory as PNG or JPEG and then decoded either by
// img::ImageReader or by the library directly. All four benchmarks go through decode, which runs
// both decoders once, compares their output and then times the one chosen by byEngine. Buffer
// sizes and row offsets are derived from SIZE rather than from the encoded file, so picture,
// encoders and decoders must keep to the same dimensions.
const int SIZE = 1024;

// A thumbnail-like picture: smooth gradients under a little noise, in blue, green, red, alpha bytes.
Bytes makePicture()
{
    Bytes pixels(static_cast<size_t>(SIZE) * SIZE * 4);
    // The fixed seed gives the same noise on each run, so the encoded files stay comparable.
    srand48(5);
    for (int y = 0; y < SIZE; ++y)
    {
        for (int x = 0; x < SIZE; ++x)
        {
            unsigned char* const p = &pixels[(static_cast<size_t>(y) * SIZE + x) * 4];
            const int grain = static_cast<int>(lrand48() % 16);
            // x / 4 spans 0 to 255 and the grain adds up to 15, so the mask wraps the sum: 255 + 3
            // becomes 2. The same grain goes into all three colours of a pixel.
            p[0] = static_cast<unsigned char>((x / 4 + grain) & 0xFF);
            p[1] = static_cast<unsigned char>((y / 4 + grain) & 0xFF);
            p[2] = static_cast<unsigned char>(((x + y) / 8 + grain) & 0xFF);
            // Falls from 255 at the left edge to 128 at the right, so no pixel is fully
            // transparent.
            p[3] = static_cast<unsigned char>(255 - (x / 8));
        }
    }
    return pixels;
}

Bytes pngFile(const Bytes& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = SIZE;
    image.height = SIZE;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With no buffer this call only reports the size needed. The second call takes size as the
    // capacity and sets it to the bytes written, to which the vector is then cut.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    Bytes file(size);
    png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr);
    file.resize(size);
    return file;
}

Bytes jpegFile(const Bytes& pixels)
{
    io::ByteArrayOutputStream out(1 << 20);
    img::ImageWriter::writeJPG(&out, pixels.data(), SIZE, SIZE, SurfaceFormat(), 90);
    return Bytes(out.bytes().begin(), out.bytes().end());
}

void readWithEngine(io::ByteArrayInputStream& stream, io::FileFormat kind, SurfaceFormat format, Bytes& out)
{
    // The stream is reused for each decode and the previous one has moved its position, so it must
    // be rewound first.
    stream.seek(0, io::InputStream::SEEK_FROM_START);
    img::ImageReader reader(&stream, kind);
    // The pitch is the memory of a single row, which packs the rows without gaps as the plain
    // decoders do; otherwise the byte comparison in decode would fail.
    reader.readSurface(out.data(), format.getMemoryUsage(SIZE, 1), SIZE, SIZE, format, nullptr,
                       SurfaceFormat());
}

void readPngSimplified(const Bytes& file, Bytes& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, file.data(), file.size());
    // Must come after the begin call, which fills in the format found in the file; setting it here
    // asks the finish call to convert to RGBA bytes.
    image.format = PNG_FORMAT_RGBA;
    png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
}

void readJpegScanlines(const Bytes& file, Bytes& out)
{
    jpeg_decompress_struct decompressor{};
    jpeg_error_mgr error{};
    // The error handler has to be in place before the decompressor is created. The standard one
    // ends the process on a fatal error, so no return codes are checked here.
    decompressor.err = jpeg_std_error(&error);
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);
    while (decompressor.output_scanline < decompressor.output_height)
    {
        JSAMPROW row = &out[static_cast<size_t>(decompressor.output_scanline) * SIZE * 3];
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
}

// Times one of the two ways of reading the file, after checking that both give the same bytes.
void decode(benchmark::State& state, const Bytes& file, io::FileFormat kind, SurfaceFormat format,
            const std::function<void(const Bytes&, Bytes&)>& plain, bool byEngine)
{
    const size_t bytes = static_cast<size_t>(format.getMemoryUsage(SIZE, SIZE));
    Bytes engineOut(bytes);
    Bytes plainOut(bytes);
    io::ByteArrayInputStream stream(file.data(), static_cast<int>(file.size()));
    readWithEngine(stream, kind, format, engineOut);
    plain(file, plainOut);
    // Returning before the timed loop keeps a speed from being reported for decoders that do
    // different work.
    if (engineOut != plainOut)
    {
        state.SkipWithError("the reader and the plain library call disagree");
        return;
    }
    for (auto _ : state)
    {
        if (byEngine)
        {
            readWithEngine(stream, kind, format, engineOut);
        }
        else
        {
            plain(file, plainOut);
        }
        benchmark::ClobberMemory();
    }
    // Counts decoded bytes, not the size of the compressed file, so the rate does not depend on
    // how well the picture compressed.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

const Bytes& picture()
{
    static const Bytes pixels = makePicture();
    return pixels;
}

void ReaderPngToA8B8G8R8(benchmark::State& state)
{
    // Encoding happens before decode starts its loop and is not timed. The temporary file lives
    // until decode returns, so the stream made over its bytes stays valid.
    decode(state, pngFile(picture()), io::FILEFORMAT_PNG, SurfaceFormat::SURFACE_A8B8G8R8, readPngSimplified,
           true);
}

void LibpngSimplifiedRead(benchmark::State& state)
{
    decode(state, pngFile(picture()), io::FILEFORMAT_PNG, SurfaceFormat::SURFACE_A8B8G8R8, readPngSimplified,
           false);
}

void ReaderJpegToB8G8R8(benchmark::State& state)
{
    decode(state, jpegFile(picture()), io::FILEFORMAT_JPG, SurfaceFormat::SURFACE_B8G8R8, readJpegScanlines,
           true);
}

void LibjpegScanlineLoop(benchmark::State& state)
{
    decode(state, jpegFile(picture()), io::FILEFORMAT_JPG, SurfaceFormat::SURFACE_B8G8R8, readJpegScanlines,
           false);
}

BENCHMARK(ReaderPngToA8B8G8R8)->Unit(benchmark::kMillisecond);
BENCHMARK(LibpngSimplifiedRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ReaderJpegToB8G8R8)->Unit(benchmark::kMillisecond);
BENCHMARK(LibjpegScanlineLoop)->Unit(benchmark::kMillisecond);

} // namespace

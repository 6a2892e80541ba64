// Pixel conversion of a 1024 x 1024 picture, the path every image file takes into a texture, beside
// hand-written loops for the same conversions; and ETC1 expansion, in bytes of A8R8G8B8 texels a second.
#include "gr/SurfaceFormat.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

using gr::SurfaceFormat;

const int SIZE = 1024;
const int PIXELS = SIZE * SIZE;

// The seed is set on each call, so each conversion benchmark works on the same pixels. mrand48
// covers the full signed 32-bit range and the cast keeps its bits, so all four channels vary.
std::vector<std::uint32_t> makePicture()
{
    std::vector<std::uint32_t> pixels(PIXELS);
    srand48(7);
    for (std::uint32_t& pixel : pixels)
    {
        pixel = static_cast<std::uint32_t>(mrand48());
    }
    return pixels;
}

// The conversions written out by hand, for comparison.
void handToA8B8G8R8(const std::vector<std::uint32_t>& src, std::uint8_t* dst)
{
    std::uint32_t* const out = reinterpret_cast<std::uint32_t*>(dst);
    for (int i = 0; i < PIXELS; ++i)
    {
        const std::uint32_t c = src[i];
        // Alpha and green stay in place while red and blue change ends: 0x11223344 becomes
        // 0x11443322.
        out[i] = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
    }
}

void handToR5G6B5(const std::vector<std::uint32_t>& src, std::uint8_t* dst)
{
    std::uint16_t* const out = reinterpret_cast<std::uint16_t*>(dst);
    for (int i = 0; i < PIXELS; ++i)
    {
        const std::uint32_t c = src[i];
        // Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha. The low bits are
        // cut off, not rounded: 0xFFFF8040 gives 0xF800, 0x0400 and 0x0008, together 0xFC08. An
        // engine that rounded would fail the comparison in convert.
        out[i] =
            static_cast<std::uint16_t>(((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) | ((c >> 3) & 0x001Fu));
    }
}

using HandConversion = void (*)(const std::vector<std::uint32_t>& src, std::uint8_t* dst);

// Times the engine's conversion of the picture, or the hand-written one; both must give the same bytes.
void convert(benchmark::State& state, SurfaceFormat::SurfaceFormatType dstType, int dstBytes,
             HandConversion hand, bool byHand)
{
    const std::vector<std::uint32_t> src = makePicture();
    std::vector<std::uint8_t> dst(static_cast<size_t>(PIXELS) * dstBytes);
    std::vector<std::uint8_t> expected(dst.size());
    const SurfaceFormat format(dstType);
    const auto engine = [&]
    {
        // The pitches are in bytes: a source row takes 4096, a destination row 4096 or 2048
        // depending on dstBytes.
        format.copyPixels(dst.data(), SIZE * dstBytes, SurfaceFormat(), nullptr,
                          SurfaceFormat(SurfaceFormat::SURFACE_A8R8G8B8), src.data(), SIZE * 4,
                          SurfaceFormat(), nullptr, SIZE, SIZE);
    };
    // Both conversions run once before the timing, into separate buffers, so that a difference in
    // a single byte stops the benchmark instead of letting unequal work be compared.
    hand(src, expected.data());
    engine();
    if (dst != expected)
    {
        state.SkipWithError("the engine and the hand-written loop disagree");
        return;
    }
    // Lets the buffer's address escape, so that ClobberMemory in the loop makes the compiler treat
    // the written pixels as needed.
    benchmark::DoNotOptimize(dst.data());
    for (auto _ : state)
    {
        if (byHand)
        {
            hand(src, dst.data());
        }
        else
        {
            engine();
        }
        benchmark::ClobberMemory();
    }
    // Counts the four source bytes of each pixel whatever the destination's size, 4,194,304 a
    // pass, so that the rates for 16-bit and 32-bit destinations compare pixel for pixel.
    state.SetBytesProcessed(state.iterations() * PIXELS * 4);
}

void CopyPixelsToA8B8G8R8(benchmark::State& state)
{
    convert(state, SurfaceFormat::SURFACE_A8B8G8R8, 4, handToA8B8G8R8, false);
}

void HandLoopToA8B8G8R8(benchmark::State& state)
{
    convert(state, SurfaceFormat::SURFACE_A8B8G8R8, 4, handToA8B8G8R8, true);
}

void CopyPixelsToR5G6B5(benchmark::State& state)
{
    convert(state, SurfaceFormat::SURFACE_R5G6B5, 2, handToR5G6B5, false);
}

void HandLoopToR5G6B5(benchmark::State& state)
{
    convert(state, SurfaceFormat::SURFACE_R5G6B5, 2, handToR5G6B5, true);
}

// Expands random bytes as if they were compressed blocks. The format itself gives the size of the
// input, which at four bits a texel is 524,288 bytes for this picture.
void Etc1Decode(benchmark::State& state)
{
    const SurfaceFormat etc1(SurfaceFormat::SURFACE_ETC1_RGB_4BPP);
    std::vector<std::uint8_t> blocks(static_cast<size_t>(etc1.getMemoryUsage(SIZE, SIZE)));
    srand48(11);
    for (std::uint8_t& byte : blocks)
    {
        byte = static_cast<std::uint8_t>(lrand48());
    }
    std::vector<std::uint32_t> texels(PIXELS);
    const SurfaceFormat argb(SurfaceFormat::SURFACE_A8R8G8B8);
    for (auto _ : state)
    {
        // ETC1 data comes in blocks of 4 x 4 texels and not in rows of pixels; the source pitch is
        // given as 0.
        argb.copyPixels(texels.data(), SIZE * 4, SurfaceFormat(), nullptr, etc1, blocks.data(), 0,
                        SurfaceFormat(), nullptr, SIZE, SIZE);
        benchmark::ClobberMemory();
    }
    // The rate is that of the expanded texels, eight times the compressed bytes read.
    state.SetBytesProcessed(state.iterations() * PIXELS * 4);
}

BENCHMARK(CopyPixelsToA8B8G8R8)->Unit(benchmark::kMillisecond);
BENCHMARK(HandLoopToA8B8G8R8)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyPixelsToR5G6B5)->Unit(benchmark::kMillisecond);
BENCHMARK(HandLoopToR5G6B5)->Unit(benchmark::kMillisecond);
BENCHMARK(Etc1Decode)->Unit(benchmark::kMillisecond);

} // namespace

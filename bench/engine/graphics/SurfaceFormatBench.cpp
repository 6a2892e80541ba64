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

void convert(benchmark::State& state, SurfaceFormat::SurfaceFormatType dstType, int dstBytes)
{
    const std::vector<std::uint32_t> src = makePicture();
    std::vector<std::uint8_t> dst(static_cast<size_t>(PIXELS) * dstBytes);
    const SurfaceFormat format(dstType);
    for (auto _ : state)
    {
        format.copyPixels(dst.data(), SIZE * dstBytes, SurfaceFormat(), nullptr,
                          SurfaceFormat(SurfaceFormat::SURFACE_A8R8G8B8), src.data(), SIZE * 4,
                          SurfaceFormat(), nullptr, SIZE, SIZE);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PIXELS * 4);
}

void CopyPixelsToA8B8G8R8(benchmark::State& state)
{
    convert(state, SurfaceFormat::SURFACE_A8B8G8R8, 4);
}

void CopyPixelsToR5G6B5(benchmark::State& state)
{
    convert(state, SurfaceFormat::SURFACE_R5G6B5, 2);
}

void HandLoopToA8B8G8R8(benchmark::State& state)
{
    const std::vector<std::uint32_t> src = makePicture();
    std::vector<std::uint32_t> dst(PIXELS);
    benchmark::DoNotOptimize(dst.data());
    for (auto _ : state)
    {
        for (int i = 0; i < PIXELS; ++i)
        {
            const std::uint32_t c = src[i];
            dst[i] = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PIXELS * 4);
}

void HandLoopToR5G6B5(benchmark::State& state)
{
    const std::vector<std::uint32_t> src = makePicture();
    std::vector<std::uint16_t> dst(PIXELS);
    benchmark::DoNotOptimize(dst.data());
    for (auto _ : state)
    {
        for (int i = 0; i < PIXELS; ++i)
        {
            const std::uint32_t c = src[i];
            dst[i] = static_cast<std::uint16_t>(((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) |
                                                ((c >> 3) & 0x001Fu));
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PIXELS * 4);
}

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
        argb.copyPixels(texels.data(), SIZE * 4, SurfaceFormat(), nullptr, etc1, blocks.data(), 0,
                        SurfaceFormat(), nullptr, SIZE, SIZE);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * PIXELS * 4);
}

BENCHMARK(CopyPixelsToA8B8G8R8)->Unit(benchmark::kMillisecond);
BENCHMARK(HandLoopToA8B8G8R8)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyPixelsToR5G6B5)->Unit(benchmark::kMillisecond);
BENCHMARK(HandLoopToR5G6B5)->Unit(benchmark::kMillisecond);
BENCHMARK(Etc1Decode)->Unit(benchmark::kMillisecond);

} // namespace

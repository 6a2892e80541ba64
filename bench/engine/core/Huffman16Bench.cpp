// Decompression speed of a texture body, reported in bytes of unpacked texels per second, against zlib's
// inflate of the same texels deflated, measured in the same run.
#include "lang/Huffman16.h"
#include "support/Ratio.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <vector>

namespace
{

// 512 x 1024 texels of 16 bits: a 1 MB body like that of an RGB565 texture, with smooth gradients and
// a little noise, so that a few thousand distinct texel values occur with very unequal counts.
std::vector<unsigned short> makeTexels()
{
    const int width = 512;
    const int height = 1024;
    std::vector<unsigned short> texels(width * height);
    srand48(5);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const int red = (x / 32 + (lrand48() % 8 == 0 ? 1 : 0)) & 31;
            const int green = (y / 32) & 63;
            const int blue = static_cast<int>(lrand48() % 4);
            texels[y * width + x] = static_cast<unsigned short>((red << 11) | (green << 5) | blue);
        }
    }
    return texels;
}

void Huffman16Decompress(benchmark::State& state)
{
    const std::vector<unsigned short> texels = makeTexels();
    lang::Huffman16 coder;
    lang::Array<unsigned char> stream;
    if (!coder.compress(texels.data(), static_cast<int>(texels.size()), stream))
    {
        state.SkipWithError("compression failed");
        return;
    }
    std::vector<unsigned short> out(texels.size());
    for (auto _ : state)
    {
        coder.decompress(stream.data(), stream.size(), out.data(), static_cast<int>(out.size()));
        benchmark::ClobberMemory();
    }
    if (out != texels)
    {
        state.SkipWithError("decompressed texels differ");
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<long long>(texels.size() * sizeof(unsigned short)));
    state.counters["compressed_bytes"] = stream.size();
}
BENCHMARK(Huffman16Decompress)->Name("Decompress/huffman16")->Unit(benchmark::kMillisecond);

void ZlibInflate(benchmark::State& state)
{
    const std::vector<unsigned short> texels = makeTexels();
    const uLong size = static_cast<uLong>(texels.size() * sizeof(unsigned short));
    std::vector<Bytef> deflated(compressBound(size));
    uLongf deflatedSize = static_cast<uLongf>(deflated.size());
    if (compress2(deflated.data(), &deflatedSize, reinterpret_cast<const Bytef*>(texels.data()), size,
                  Z_DEFAULT_COMPRESSION) != Z_OK)
    {
        state.SkipWithError("deflating failed");
        return;
    }
    std::vector<unsigned short> out(texels.size());
    for (auto _ : state)
    {
        uLongf outSize = size;
        uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize, deflated.data(), deflatedSize);
        benchmark::ClobberMemory();
    }
    if (out != texels)
    {
        state.SkipWithError("inflated texels differ");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(size));
    state.counters["compressed_bytes"] = static_cast<double>(deflatedSize);
}
BENCHMARK(ZlibInflate)->Name("Decompress/zlib")->Unit(benchmark::kMillisecond);

const bench::Ratio ratio("Decompress/huffman16", "Decompress/zlib", 1.5);

} // namespace

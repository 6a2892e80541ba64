// Reading a featured pack's reply against parsing the same reply alone, for lists of growing length: the
// reading follows the parse in proportion to the reply, however many more levels are listed than are
// fetched. The quarter-megabyte reply of 130,000 entries is the largest the download takes.
#include "sharing/LevelSharingProtocol.h"
#include "support/Ratio.h"

#include <benchmark/benchmark.h>
#include <cJSON.h>

#include <string>

namespace
{

lang::Array<unsigned char> PackReply(int entries)
{
    std::string text = "{\"hash\":\"week\",\"levels\":[";
    for (int i = 0; i < entries; ++i)
    {
        text += i > 0 ? "," : "";
        text += i < 9 ? "{\"data_server\":\"d\",\"player_id\":\"p\",\"uuid\":\"u\"}" : "0";
    }
    text += "]}";
    lang::Array<unsigned char> body;
    body.resize(static_cast<int>(text.size()));
    for (size_t i = 0; i < text.size(); ++i)
        body[static_cast<int>(i)] = static_cast<unsigned char>(text[i]);
    return body;
}

void BM_ReadFeaturedPack(benchmark::State& state)
{
    const lang::Array<unsigned char> body = PackReply(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        lang::String hash;
        lang::Array<LevelSharingProtocol::FeaturedEntry> levels;
        if (!LevelSharingProtocol::ReadFeaturedPack(body, hash, levels) ||
            levels.size() != LevelSharingProtocol::FeaturedPackLevels)
        {
            state.SkipWithError("the pack was not read");
            return;
        }
        benchmark::DoNotOptimize(levels.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadFeaturedPack)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 17)
    ->Arg(130000)
    ->Complexity(benchmark::oN);

void BM_ParsePackAlone(benchmark::State& state)
{
    lang::Array<unsigned char> body = PackReply(static_cast<int>(state.range(0)));
    body.add(0);
    for (auto _ : state)
    {
        cJSON* const tree = cJSON_Parse(reinterpret_cast<const char*>(body.data()));
        benchmark::DoNotOptimize(tree);
        cJSON_Delete(tree);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParsePackAlone)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 17)
    ->Arg(130000)
    ->Complexity(benchmark::oN);

// Reading is a copy of the reply with its terminator, the parse and eight entries: at every length it stays
// within a small factor of the parse, where a walk of every entry by index would grow a thousandfold.
const bench::Ratio ratios[] = {{"BM_ReadFeaturedPack", "BM_ParsePackAlone", 3.0}};

} // namespace

// getSprite by name with 50 sheets of 100 sprites filed in the registry, beside lookups of the same names
// in a std::unordered_map from name to sprite. Each iteration looks up every one of the 5,000 names once,
// in an order that jumps between sheets. The registry should stay within twice the map's time.
#include "game/Resources.h"
#include "game/SpriteSheet.h"
#include "lang/Ptr.h"
#include "support/Ratio.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace
{

const int SHEETS = 50;
const int SPRITES = 100;

struct Registry
{
    lang::Ptr<game::Resources> resources = new game::Resources(nullptr);
    std::vector<lang::String> names;
    std::vector<std::string> plainNames;
    std::unordered_map<std::string, game::Sprite*> map;

    Registry()
    {
        for (int s = 0; s < SHEETS; ++s)
        {
            const lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(nullptr);
            for (int i = 0; i < SPRITES; ++i)
            {
                const std::string name = "SHEET_" + std::to_string(s) + "_SPRITE_" + std::to_string(i);
                map[name] = sheet->createSprite(name.c_str(), i, s, 16, 16, 8, 8);
            }
            resources->addSpriteSheet(("SHEET_" + std::to_string(s)).c_str(), sheet.ptr());
        }
        for (int i = 0; i < SPRITES; ++i)
        {
            for (int s = 0; s < SHEETS; ++s)
            {
                plainNames.push_back("SHEET_" + std::to_string(s) + "_SPRITE_" + std::to_string(i));
                names.push_back(plainNames.back().c_str());
            }
        }
    }
};

Registry& registry()
{
    static Registry shared;
    return shared;
}

void BM_ResourcesGetSprite(benchmark::State& state)
{
    Registry& r = registry();
    for (auto _ : state)
    {
        for (const lang::String& name : r.names)
        {
            benchmark::DoNotOptimize(r.resources->getSprite(name));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(r.names.size()));
}
BENCHMARK(BM_ResourcesGetSprite);

void BM_UnorderedMapLookup(benchmark::State& state)
{
    Registry& r = registry();
    for (auto _ : state)
    {
        for (const std::string& name : r.plainNames)
        {
            const auto found = r.map.find(name);
            benchmark::DoNotOptimize(found == r.map.end() ? nullptr : found->second);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(r.plainNames.size()));
}
BENCHMARK(BM_UnorderedMapLookup);

const bench::Ratio ratio("BM_ResourcesGetSprite", "BM_UnorderedMapLookup", 2.0);

} // namespace

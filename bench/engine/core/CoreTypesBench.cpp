// The engine's String and Hashtable against std::string and std::unordered_map on the same data; each
// pair of results carries the same name with /lang or /std appended, so they read side by side.
#include "lang/Hashtable.h"
#include "lang/String.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

// Settings-style keys, short enough to stay inline, and asset paths, long enough to live on the heap.
template <class S> std::vector<S> makeKeys(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<S> keys;
    keys.reserve(count);
    char text[64];
    for (int i = 0; i < count; ++i)
    {
        if (i % 2 == 0)
        {
            std::snprintf(text, sizeof text, "level_%05d", i);
        }
        else
        {
            std::snprintf(text, sizeof text, "Data/Levels/Location%d/level_%05d.plist", i % 7, i);
        }
        keys.push_back(S(text));
    }
    return keys;
}

template <class S> void StringAppend(benchmark::State& state)
{
    const std::vector<S> segments = makeKeys<S>(state);
    for (auto _ : state)
    {
        S text;
        for (const S& segment : segments)
        {
            text.append(segment);
        }
        benchmark::DoNotOptimize(text.c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class S> void StringAssign(benchmark::State& state)
{
    const std::vector<S> sources = makeKeys<S>(state);
    for (auto _ : state)
    {
        S target;
        for (const S& source : sources)
        {
            target = source;
            benchmark::DoNotOptimize(target.c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class S> void StringCopy(benchmark::State& state)
{
    const std::vector<S> sources = makeKeys<S>(state);
    for (auto _ : state)
    {
        for (const S& source : sources)
        {
            const S copy(source);
            benchmark::DoNotOptimize(copy.c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The two maps' own words for storing and looking up.
void store(lang::Hashtable<lang::String, int>& table, const lang::String& key, int value)
{
    table.put(key, value);
}

void store(std::unordered_map<std::string, int>& table, const std::string& key, int value)
{
    table[key] = value;
}

int lookUp(const lang::Hashtable<lang::String, int>& table, const lang::String& key)
{
    return table.get(key);
}

int lookUp(const std::unordered_map<std::string, int>& table, const std::string& key)
{
    const auto found = table.find(key);
    return found != table.end() ? found->second : 0;
}

template <class S, class Map> void HashtableInsert(benchmark::State& state)
{
    const std::vector<S> keys = makeKeys<S>(state);
    for (auto _ : state)
    {
        Map table;
        int value = 0;
        for (const S& key : keys)
        {
            store(table, key, ++value);
        }
        benchmark::DoNotOptimize(table.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Half the looked-up keys are missing, as in the resource caches that probe before loading.
template <class S, class Map> void HashtableLookup(benchmark::State& state)
{
    const std::vector<S> keys = makeKeys<S>(state);
    Map table;
    for (size_t i = 0; i < keys.size(); i += 2)
    {
        store(table, keys[i], static_cast<int>(i));
    }
    for (auto _ : state)
    {
        long long sum = 0;
        for (const S& key : keys)
        {
            sum += lookUp(table, key);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

typedef lang::Hashtable<lang::String, int> LangTable;
typedef std::unordered_map<std::string, int> StdTable;

} // namespace

BENCHMARK_TEMPLATE(StringAppend, lang::String)->Name("StringAppend/lang")->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(StringAppend, std::string)->Name("StringAppend/std")->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(StringAssign, lang::String)->Name("StringAssign/lang")->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(StringAssign, std::string)->Name("StringAssign/std")->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(StringCopy, lang::String)->Name("StringCopy/lang")->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(StringCopy, std::string)->Name("StringCopy/std")->Arg(1000)->Arg(10000);
BENCHMARK_TEMPLATE(HashtableInsert, lang::String, LangTable)
    ->Name("HashtableInsert/lang")
    ->Arg(1000)
    ->Arg(10000);
BENCHMARK_TEMPLATE(HashtableInsert, std::string, StdTable)
    ->Name("HashtableInsert/std")
    ->Arg(1000)
    ->Arg(10000);
BENCHMARK_TEMPLATE(HashtableLookup, lang::String, LangTable)
    ->Name("HashtableLookup/lang")
    ->Arg(1000)
    ->Arg(10000);
BENCHMARK_TEMPLATE(HashtableLookup, std::string, StdTable)
    ->Name("HashtableLookup/std")
    ->Arg(1000)
    ->Arg(10000);

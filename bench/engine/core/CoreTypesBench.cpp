// The engine's Array, String and Hashtable against std::vector, std::string and std::unordered_map on the
// same data; each pair of results carries the same name with /lang or /std appended, so they read side by
// side, and the ratios are printed after the run.
#include "lang/Array.h"
#include "lang/Hashtable.h"
#include "lang/String.h"
#include "support/Ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

// Settings-style keys, short enough to stay inline, and asset paths, long enough to live on the heap.
template <class S> std::vector<S> makeKeys(benchmark::State& state)
{
    // The count is the Arg given at registration, which the library hands over as range(0).
    const int count = static_cast<int>(state.range(0));
    std::vector<S> keys;
    keys.reserve(count);
    // The longest key, such as Data/Levels/Location6/level_09999.plist, has 39 characters, so 64
    // leaves ample room.
    char text[64];
    for (int i = 0; i < count; ++i)
    {
        // Even indices give 11-character keys and odd ones 39-character paths. The zero-padded
        // number keeps the lengths equal at the sizes used here, and since the index is part of
        // each key, no two keys are the same.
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

// Joins all segments into one string that starts empty in each iteration, so the growth of its
// buffer is timed. With 1000 segments the result has 500 * 11 + 500 * 39 = 25000 characters.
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
        // Handing the text to DoNotOptimize keeps the compiler from dropping the appends, whose
        // result nobody else reads.
        benchmark::DoNotOptimize(text.c_str());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One target takes every source in turn, alternating short and long. It lives through the inner
// loop, so a string class that keeps its capacity allocates rarely here, in contrast to
// StringCopy, which builds a new string for each source.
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

// Each copy is constructed and destroyed within one step of the inner loop, so the time covers
// both, including a heap block taken and released wherever the class needs one.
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

// The two arrays' own words for appending and resizing.
template <class T> void append(lang::Array<T>& array, const T& element)
{
    array.add(element);
}

// Overloads on the container type let one benchmark template drive both arrays. ArrayAddInts,
// ArrayFindInts, ArrayAddStrings and filled all append through this pair.
template <class T> void append(std::vector<T>& array, const T& element)
{
    array.push_back(element);
}

// Nothing is reserved beforehand, so the repeated growth while appending is part of what is
// compared.
template <class Vector> void ArrayAddInts(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        Vector numbers;
        for (int i = 0; i < count; ++i)
        {
            append(numbers, i);
        }
        benchmark::DoNotOptimize(numbers.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

template <class T> int find(const lang::Array<T>& array, const T& element)
{
    return array.indexOf(element);
}

// Turns the iterator into an index, with -1 for a missing element, so that both overloads return
// an int the caller can sum.
template <class T> int find(const std::vector<T>& array, const T& element)
{
    const auto found = std::find(array.begin(), array.end(), element);
    return found != array.end() ? static_cast<int>(found - array.begin()) : -1;
}

// Ids looked up in a list, as the mixer finds its clip instances: one found at each quarter of the list,
// and one missing, which scans it whole.
template <class Vector> void ArrayFindInts(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Vector numbers;
    for (int i = 0; i < count; ++i)
    {
        // Multiples of 3 are distinct and never negative, so each target has one position and -1
        // is surely absent.
        append(numbers, 3 * i);
    }
    // With a count of 1000 the targets are 750, 1500, 2250 and 2997, found at indices 250, 500,
    // 750 and 999, then the missing -1. The comparisons come to about 250 + 500 + 750 + 1000 +
    // 1000 = 3500, the number reported per iteration.
    const int targets[] = {3 * (count / 4), 3 * (count / 2), 3 * (3 * count / 4), 3 * (count - 1), -1};
    for (auto _ : state)
    {
        // Adding up the positions makes each search's result count, so none can be optimised away.
        long long sum = 0;
        for (const int target : targets)
        {
            sum += find(numbers, target);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Elements compared: a quarter, a half, three quarters and twice the whole list.
    state.SetItemsProcessed(state.iterations() * (count / 4 + count / 2 + 3 * count / 4 + 2 * count));
}

// Both containers hold lang::String, so the pair compares the arrays alone and not the string
// classes. The keys are made before the loop, and what is timed is copying them in and relocating
// them as the array grows.
template <class Vector> void ArrayAddStrings(benchmark::State& state)
{
    const std::vector<lang::String> keys = makeKeys<lang::String>(state);
    for (auto _ : state)
    {
        Vector strings;
        for (const lang::String& key : keys)
        {
            append(strings, key);
        }
        benchmark::DoNotOptimize(strings.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Vector appears only in the return type, so callers must name it explicitly, as ArrayCopyStrings
// does.
template <class Vector> Vector filled(const std::vector<lang::String>& keys)
{
    Vector strings;
    for (const lang::String& key : keys)
    {
        append(strings, key);
    }
    return strings;
}

template <class Vector> void ArrayCopyStrings(benchmark::State& state)
{
    // The source is filled once, outside the timed loop. The temporary key list lasts until filled
    // has returned.
    const Vector strings = filled<Vector>(makeKeys<lang::String>(state));
    for (auto _ : state)
    {
        const Vector copy(strings);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Copies a block of bytes that need no constructor calls, which leaves allocation and the raw copy
// as the main costs. Here range(0) is a number of bytes, not of elements to append.
template <class Vector> void ArrayCopyBytes(benchmark::State& state)
{
    Vector bytes;
    bytes.resize(static_cast<int>(state.range(0)), static_cast<unsigned char>(7));
    for (auto _ : state)
    {
        const Vector copy(bytes);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// A buffer sized for a whole file, as the readers do before they fill it.
template <class Vector> void ArrayResizeBytes(benchmark::State& state)
{
    for (auto _ : state)
    {
        Vector bytes;
        // No fill value is given, so std::vector sets the new bytes to zero, and that work counts
        // in its time.
        bytes.resize(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Doubling a filled buffer in steps, each growth moving what it holds.
template <class Vector> void ArrayGrowBytes(benchmark::State& state)
{
    for (auto _ : state)
    {
        Vector bytes;
        // For 1 MB the sizes run 1024, 2048 and so on to 1048576, eleven resizes in all. The
        // growths after the first carry over 1024 + ... + 524288 = 1047552 bytes, nearly as much
        // as the final size. The reported bytes match the final size because the argument is 1024
        // times a power of two.
        for (int size = 1024; size <= state.range(0); size *= 2)
        {
            bytes.resize(size, static_cast<unsigned char>(1));
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The two maps' own words for storing and looking up.
void store(lang::Hashtable<lang::String, int>& table, const lang::String& key, int value)
{
    table.put(key, value);
}

// The subscript creates a missing entry and overwrites an existing one.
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
    // A missing key counts as 0. The search goes through find because the subscript would insert
    // the missing keys, and it cannot be used on a const map.
    return found != table.end() ? found->second : 0;
}

// Each iteration fills a new table with distinct keys and without reserving room, so growing and
// rehashing are timed, as is destroying the table at the end of the iteration.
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
    // Only even indices are stored, and makeKeys gives those the short names. The hits are
    // therefore all 11-character keys and the misses all 39-character paths, so a change to the
    // key pattern also changes what this measures.
    for (size_t i = 0; i < keys.size(); i += 2)
    {
        store(table, keys[i], static_cast<int>(i));
    }
    for (auto _ : state)
    {
        long long sum = 0;
        for (const S& key : keys)
        {
            // Misses add 0, so for 1000 keys the sum is 0 + 2 + ... + 998 = 249500 with the map
            // that returns 0 for them.
            sum += lookUp(table, key);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Unlike in the array pairs, the key type differs as well, so the hashtable results include
// hashing, comparing and copying each library's own strings.
typedef lang::Hashtable<lang::String, int> LangTable;
typedef std::unordered_map<std::string, int> StdTable;

// One limit for all pairs: at 1.2, a std time of 100 goes with a lang time of up to 120.
const double LIMIT = 1.2;
// The strings repeat the names given at registration below, so a renamed benchmark has to be
// changed in both places. The library appends the argument to the reported name, as in
// StringAppend/lang/1000, and the entries here leave it out.
const bench::Ratio ratios[] = {
    {"ArrayAddInts/lang", "ArrayAddInts/std", LIMIT},
    {"ArrayFindInts/lang", "ArrayFindInts/std", LIMIT},
    {"ArrayAddStrings/lang", "ArrayAddStrings/std", LIMIT},
    {"ArrayCopyStrings/lang", "ArrayCopyStrings/std", LIMIT},
    {"ArrayCopyBytes/lang", "ArrayCopyBytes/std", LIMIT},
    {"ArrayResizeBytes/lang", "ArrayResizeBytes/std", LIMIT},
    {"ArrayGrowBytes/lang", "ArrayGrowBytes/std", LIMIT},
    {"StringAppend/lang", "StringAppend/std", LIMIT},
    {"StringAssign/lang", "StringAssign/std", LIMIT},
    {"StringCopy/lang", "StringCopy/std", LIMIT},
    {"HashtableInsert/lang", "HashtableInsert/std", LIMIT},
    {"HashtableLookup/lang", "HashtableLookup/std", LIMIT},
};

} // namespace

BENCHMARK_TEMPLATE(ArrayAddInts, lang::Array<int>)->Name("ArrayAddInts/lang")->Arg(10000);
BENCHMARK_TEMPLATE(ArrayAddInts, std::vector<int>)->Name("ArrayAddInts/std")->Arg(10000);
// A count divisible by 4 makes the quarter positions in ArrayFindInts exact.
BENCHMARK_TEMPLATE(ArrayFindInts, lang::Array<int>)->Name("ArrayFindInts/lang")->Arg(1000);
BENCHMARK_TEMPLATE(ArrayFindInts, std::vector<int>)->Name("ArrayFindInts/std")->Arg(1000);
BENCHMARK_TEMPLATE(ArrayAddStrings, lang::Array<lang::String>)->Name("ArrayAddStrings/lang")->Arg(1000);
BENCHMARK_TEMPLATE(ArrayAddStrings, std::vector<lang::String>)->Name("ArrayAddStrings/std")->Arg(1000);
BENCHMARK_TEMPLATE(ArrayCopyStrings, lang::Array<lang::String>)->Name("ArrayCopyStrings/lang")->Arg(1000);
BENCHMARK_TEMPLATE(ArrayCopyStrings, std::vector<lang::String>)->Name("ArrayCopyStrings/std")->Arg(1000);
BENCHMARK_TEMPLATE(ArrayCopyBytes, lang::Array<unsigned char>)->Name("ArrayCopyBytes/lang")->Arg(1 << 20);
BENCHMARK_TEMPLATE(ArrayCopyBytes, std::vector<unsigned char>)->Name("ArrayCopyBytes/std")->Arg(1 << 20);
BENCHMARK_TEMPLATE(ArrayResizeBytes, lang::Array<unsigned char>)->Name("ArrayResizeBytes/lang")->Arg(1 << 20);
BENCHMARK_TEMPLATE(ArrayResizeBytes, std::vector<unsigned char>)->Name("ArrayResizeBytes/std")->Arg(1 << 20);
BENCHMARK_TEMPLATE(ArrayGrowBytes, lang::Array<unsigned char>)->Name("ArrayGrowBytes/lang")->Arg(1 << 20);
BENCHMARK_TEMPLATE(ArrayGrowBytes, std::vector<unsigned char>)->Name("ArrayGrowBytes/std")->Arg(1 << 20);

// Two sizes show whether the cost per item stays level as the text grows from 25000 to 250000
// characters.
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
// With 1000 keys the table holds 500 entries, and with 10000 it holds 5000.
BENCHMARK_TEMPLATE(HashtableLookup, lang::String, LangTable)
    ->Name("HashtableLookup/lang")
    ->Arg(1000)
    ->Arg(10000);
BENCHMARK_TEMPLATE(HashtableLookup, std::string, StdTable)
    ->Name("HashtableLookup/std")
    ->Arg(1000)
    ->Arg(10000);

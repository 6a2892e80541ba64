// Message patterns against snprintf writing the same texts into a buffer of the same size: a name with a
// number, the date of the saved files, an integer and a hexadecimal picture, a real and a string argument.
#include "lang/Format.h"
#include "support/Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{

// Each workload is a pair of functions, one building its text with lang::Format and one with
// snprintf, registered under a common name that ends in /lang or /snprintf. All of them write
// COUNT messages per timed iteration, with arguments computed from the loop index so that the text
// changes from one message to the next, and report iterations times COUNT as items. The ratios
// table at the end joins each pair again by those registered names.
const int COUNT = 1000;

void FormatProfileName(benchmark::State& state)
{
    char text[64];
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            // The Format object is built anew for each message, so the timing covers its
            // construction as well as the writing. sizeof gives the full 64 bytes only while text
            // is an array in this scope; for a pointer it would give the pointer's size.
            lang::Format("Profile{0}", i).format(text, sizeof text);
            // Makes the compiler treat the buffer as used. Without it the writes could be dropped
            // as dead, since nothing reads the text.
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(FormatProfileName)->Name("FormatProfileName/lang");

void PrintProfileName(benchmark::State& state)
{
    char text[64];
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            std::snprintf(text, sizeof text, "Profile%d", i);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(PrintProfileName)->Name("FormatProfileName/snprintf");

// The whole message as a string object, the form that exceptions and file names take.
void FormatProfileString(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            // The string is created and destroyed inside the loop, so the cost of producing the
            // object counts as part of each message.
            const lang::String text = lang::Format("Profile{0}", i).format();
            benchmark::DoNotOptimize(text.c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(FormatProfileString)->Name("FormatProfileString/lang");

void PrintProfileString(benchmark::State& state)
{
    char buffer[512];
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            std::snprintf(buffer, sizeof buffer, "Profile%d", i);
            // Copies only up to the terminator, at most the 10 characters of "Profile999", so the
            // 512 bytes of the buffer do not add to the cost.
            const std::string text(buffer);
            benchmark::DoNotOptimize(text.c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(PrintProfileString)->Name("FormatProfileString/snprintf");

void FormatDate(benchmark::State& state)
{
    char text[64];
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            // The remainders keep each date valid: years 2000 to 2029, months 1 to 12, and days
            // that stop at 28 so that they exist in February too.
            lang::Format("{0,0000}{1,00}{2,00}", 2000 + i % 30, 1 + i % 12, 1 + i % 28)
                .format(text, sizeof text);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(FormatDate)->Name("FormatDate/lang");

void PrintDate(benchmark::State& state)
{
    char text[64];
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            // For i = 999 the arguments are 2009, 4 and 20, which gives "20090420"; the zero
            // padding keeps the text at eight digits.
            std::snprintf(text, sizeof text, "%04d%02d%02d", 2000 + i % 30, 1 + i % 12, 1 + i % 28);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(PrintDate)->Name("FormatDate/snprintf");

void FormatInteger(benchmark::State& state)
{
    char text[64];
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            // The first argument is negative for i up to 6 (-2486) and positive from 7 on (5433),
            // so both signs are covered. The largest product, 999 * 104729 = 104624271, still fits
            // an int; a much larger COUNT could overflow it.
            lang::Format("{0,i} of {1,x}", i * 7919 - 50000, i * 104729).format(text, sizeof text);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(FormatInteger)->Name("FormatInteger/lang");

void PrintInteger(benchmark::State& state)
{
    char text[64];
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            // %x expects an unsigned argument, hence the cast; the product is not negative, so its
            // value is unchanged. i = 1 gives "-42081 of 19919".
            std::snprintf(text, sizeof text, "%d of %x", i * 7919 - 50000, static_cast<unsigned>(i * 104729));
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(PrintInteger)->Name("FormatInteger/snprintf");

void FormatReal(benchmark::State& state)
{
    char text[64];
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            lang::Format("{0} m, {1,#.##} s", i * 0.37, i * 1.25).format(text, sizeof text);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(FormatReal)->Name("FormatReal/lang");

void PrintReal(benchmark::State& state)
{
    char text[64];
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            // i = 3 gives "1.11 m, 3.75 s": %g keeps up to six significant digits, while %.2f
            // fixes two decimals.
            std::snprintf(text, sizeof text, "%g m, %.2f s", i * 0.37, i * 1.25);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(PrintReal)->Name("FormatReal/snprintf");

void FormatText(benchmark::State& state)
{
    // Made once before the timed loop, so that only building the message is measured, not creating
    // its argument.
    const lang::String name("Data/Levels/Location2/level_00042.plist");
    char text[128];
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            lang::Format("Failed to open {0}", name).format(text, sizeof text);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(FormatText)->Name("FormatText/lang");

void PrintText(benchmark::State& state)
{
    const std::string name("Data/Levels/Location2/level_00042.plist");
    char text[128];
    for (auto _ : state)
    {
        for (int i = 0; i < COUNT; ++i)
        {
            std::snprintf(text, sizeof text, "Failed to open %s", name.c_str());
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(PrintText)->Name("FormatText/snprintf");

const double LIMIT = 1.5;
// Rows find their benchmarks by text alone, the lang::Format side first. The strings must match
// the Name() calls exactly, and the compiler cannot notice when a renamed benchmark leaves its row
// behind.
const bench::Ratio ratios[] = {
    {"FormatProfileName/lang", "FormatProfileName/snprintf", LIMIT},
    {"FormatProfileString/lang", "FormatProfileString/snprintf", LIMIT},
    {"FormatDate/lang", "FormatDate/snprintf", LIMIT},
    {"FormatInteger/lang", "FormatInteger/snprintf", LIMIT},
    {"FormatReal/lang", "FormatReal/snprintf", LIMIT},
    {"FormatText/lang", "FormatText/snprintf", LIMIT},
};

} // namespace

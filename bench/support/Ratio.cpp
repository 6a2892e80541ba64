#include "support/Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench
{

namespace
{

struct Pair
{
    std::string ours;
    std::string counterpart;
    double limit;
    // The limit bounds ours' time, not a ratio; there is no counterpart.
    bool absolute;
};

std::vector<Pair>& pairs()
{
    static std::vector<Pair> declared;
    return declared;
}

// Median CPU time per iteration of every run name, from the repetitions' median or the single run.
std::map<std::string, double>& medians()
{
    static std::map<std::string, double> times;
    return times;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The console's report, remembering each run's median on the way.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!run.error_occurred && (median || single))
            {
                benchmark::BenchmarkName name = run.run_name;
                const bool manual = name.time_type == "manual_time";
                name.time_type.clear();
                medians()[name.str()] = (manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) /
                                        benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Prints every declared pair found among the runs; false when one exceeds its limit.
bool printRatios()
{
    bool within = true;
    std::printf("\n%-44s %12s %12s %7s %6s  %s\n", "ours / counterpart, median CPU time", "ours",
                "counterpart", "ratio", "limit", "counterpart family");
    for (const Pair& pair : pairs())
    {
        for (const auto& [name, time] : medians())
        {
            if (!startsWith(name, pair.ours))
            {
                continue;
            }
            const std::string suffix = name.substr(pair.ours.size());
            if (!suffix.empty() && suffix[0] != '/')
            {
                continue;
            }
            if (pair.absolute)
            {
                const bool ok = time <= pair.limit;
                within = within && ok;
                std::printf("%-44s %10.4gus %12s %7s %6.3gus%s\n", name.c_str(), time * 1e6, "-", "-",
                            pair.limit * 1e6, ok ? "" : "  OVER");
                continue;
            }
            const auto counterpart = medians().find(pair.counterpart + suffix);
            if (counterpart == medians().end())
            {
                continue;
            }
            const double ratio = time / counterpart->second;
            const bool ok = ratio <= pair.limit;
            within = within && ok;
            // A family held against two counterparts shows which one each line is.
            std::printf("%-44s %10.4gus %10.4gus %7.2f %6.2f  %s%s\n", name.c_str(), time * 1e6,
                        counterpart->second * 1e6, ratio, pair.limit, pair.counterpart.c_str(),
                        ok ? "" : "  OVER");
        }
    }
    return within;
}

} // namespace

Ratio::Ratio(const char* ours, const char* counterpart, double limit) : Ratio(ours, counterpart, limit, false)
{
}

Ratio Ratio::time(const char* ours, double seconds)
{
    return Ratio(ours, "", seconds, true);
}

Ratio::Ratio(const char* ours, const char* counterpart, double limit, bool absolute)
{
    pairs().push_back({ours, counterpart, limit, absolute});
}

int Ratio::runAll(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    // Many short runs: a slow moment of a shared machine then moves a median less than it moves a mean.
    char repetitions[] = "--benchmark_repetitions=20";
    char minimumTime[] = "--benchmark_min_time=0.05";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_display_aggregates_only=true";
    if (!pairs().empty() && argc > 0)
    {
        arguments.insert(arguments.begin() + 1, {repetitions, minimumTime, interleaving, aggregates});
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
    {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return pairs().empty() || printRatios() ? 0 : 1;
}

} // namespace bench

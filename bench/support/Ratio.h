#pragma once

// Pairs two families of benchmarks, ours and a counterpart measured in the same run, and has the ratio of
// their median CPU times printed after the run beside the limit the ratio should stay within. A run named
// ours plus a suffix ("/1000") pairs with the counterpart's run of the same suffix. A run timed by hand
// (UseManualTime) counts with the time it reports, under its name without "/manual_time".
//
// A program that declares a ratio runs each benchmark twenty times for 50 ms in random interleaving by
// default, so that a slow moment of the machine falls on both sides alike; flags given on the command line
// win.
namespace bench
{

class Ratio
{
public:
    Ratio(const char* ours, const char* counterpart, double limit);

    // A limit on ours alone: its median time per iteration, in seconds.
    static Ratio time(const char* ours, double seconds);

    // The benchmark programs' main: runs the benchmarks the command line selects and prints the declared
    // ratios; 1 when a ratio exceeds its limit or an argument is not understood.
    static int runAll(int argc, char** argv);

private:
    Ratio(const char* ours, const char* counterpart, double limit, bool absolute);
};

} // namespace bench

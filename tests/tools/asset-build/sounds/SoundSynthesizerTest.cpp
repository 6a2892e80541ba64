/*
 * Checks synthesized sound by measuring it: short recipe texts go through render(), which parses
 * and renders them, and the 16-bit samples that come back are judged by length, pitch, level and
 * smoothness. The measuring functions take times in seconds and turn them into sample indexes with
 * RATE. Pitch and loudness are held to tolerances or bounds, while lengths, the peak level and
 * silence must match exactly.
 */
#include "asset-build/sounds/SoundSynthesizer.h"

#include "../BuildErrorMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{

using assetbuild::SoundRecipe;
using assetbuild::SoundSynthesizer;
using assetbuildtest::buildErrorOf;

const int RATE = SoundSynthesizer::RATE;

std::vector<std::int16_t> render(const std::string& text)
{
    // Both steps get the same name, which is what an error message begins with.
    return SoundSynthesizer::render("r.sound", SoundRecipe::parse("r.sound", text));
}

// Hertz from the rising zero crossings between two times.
double frequency(const std::vector<std::int16_t>& samples, double from, double to)
{
    // The end is not limited to the recording here, so callers keep both times within its length.
    const size_t first = static_cast<size_t>(from * RATE);
    const size_t last = static_cast<size_t>(to * RATE);
    int crossings = 0;
    for (size_t i = first + 1; i < last; ++i)
    {
        // Zero counts as the upper side, so a wave that lands exactly on zero is counted once. In
        // a window of 0.05 s one crossing more or less shifts the result by 20 Hz, which the sweep
        // test's tolerances of 25 and more allow for.
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    }
    return crossings / (to - from);
}

double rms(const std::vector<std::int16_t>& samples, double from, double to)
{
    double sum = 0.0;
    const size_t first = static_cast<size_t>(from * RATE);
    const size_t last = std::min(samples.size(), static_cast<size_t>(to * RATE));
    for (size_t i = first; i < last; ++i)
    {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    // The range must hold at least one sample, as the mean divides by their number.
    return std::sqrt(sum / static_cast<double>(last - first));
}

// How rough a signal is: the mean step between samples over the mean level.
double roughness(const std::vector<std::int16_t>& samples)
{
    double steps = 0.0;
    double level = 0.0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        // Both samples widen to int before the subtraction, so even a step from -32768 to 32767
        // does not overflow.
        steps += std::abs(samples[i] - samples[i - 1]);
        level += std::abs(samples[i]);
    }
    return steps / level;
}

TEST(SoundSynthesizer, PlaysATonesPitchForItsLengthAndReleaseAtThePeakLevel)
{
    const std::vector<std::int16_t> samples = render("effect\npeak 0.5\nlayer\n  pitch 1000\n  length 0.5\n"
                                                     "  adsr 0 0 1 0.01\n");
    // The release follows the length instead of being part of it: 0.5 + 0.01 s.
    ASSERT_EQ(samples.size(), static_cast<size_t>(0.51 * RATE));
    EXPECT_NEAR(frequency(samples, 0.0, 0.5), 1000, 10);
    int loudest = 0;
    for (const std::int16_t sample : samples)
    {
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    // 0.5 * 32767 is 16383.5, which lround takes to 16384.
    EXPECT_EQ(loudest, std::lround(0.5 * 32767));
}

TEST(SoundSynthesizer, SweepsPitchByEqualRatiosOrInAStraightLine)
{
    const std::vector<std::int16_t> exponential = render("effect\nlayer\n  pitch 400 1600 exp\n  length 1\n");
    // Each window is compared with the pitch at its middle. By equal ratios that is 400 * 4^t: 414
    // at 0.025 s, 800 at 0.5 s and 1546 at 0.975 s; the straight line below passes 1000 at 0.5 s.
    EXPECT_NEAR(frequency(exponential, 0.0, 0.05), 414, 25);
    EXPECT_NEAR(frequency(exponential, 0.475, 0.525), 800, 25);
    EXPECT_NEAR(frequency(exponential, 0.95, 1.0), 1546, 40);
    const std::vector<std::int16_t> straight = render("effect\nlayer\n  pitch 400 1600 lin\n  length 1\n");
    EXPECT_NEAR(frequency(straight, 0.475, 0.525), 1000, 25);
}

TEST(SoundSynthesizer, StartsRepeatsAndEndsLayersWhereTheRecipeSays)
{
    const std::vector<std::int16_t> samples =
        render("effect\nlayer\n  pitch 500\n  start 0.2\n  length 0.05\n"
               "  adsr 0.001 0 1 0.001\n  repeat 3 0.2\n");
    // The third repeat starts at 0.2 + 2 * 0.2 = 0.6 s and adds 0.05 s of length and 0.001 s of
    // release.
    ASSERT_EQ(samples.size(), static_cast<size_t>(0.651 * RATE));
    for (const double silent : {0.0, 0.3, 0.5})
    {
        EXPECT_EQ(rms(samples, silent, silent + 0.09), 0.0) << silent;
    }
    for (const double sounding : {0.2, 0.4, 0.6})
    {
        // The window leaves out 5 ms at each end, where the attack and release lower the level.
        EXPECT_GT(rms(samples, sounding + 0.005, sounding + 0.045), 5000.0) << sounding;
    }
}

TEST(SoundSynthesizer, LowPassFilterSmoothsNoise)
{
    const double white = roughness(render("effect\nlayer\n  wave noise\n  length 0.5\n"));
    const double filtered = roughness(render("effect\nlayer\n  wave noise\n  length 0.5\n  lowpass 300\n"));
    // Independent samples spread evenly around zero would give 4/3: a mean step of 2/3 of the peak
    // over a mean level of 1/2.
    EXPECT_GT(white, 0.8);
    EXPECT_LT(filtered, white / 5);
}

TEST(SoundSynthesizer, LoopRunsOnIntoItsStartWithoutAStep)
{
    const std::vector<std::int16_t> samples = render("loop\nlength 1\nlayer\n  pitch 100\n");
    ASSERT_EQ(samples.size(), static_cast<size_t>(RATE));
    int largest = 0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    }
    // The seam from the last sample back to the first may not be a larger step than those inside
    // the loop.
    EXPECT_LE(std::abs(samples.front() - samples.back()), largest);
    // The tone sounds all through the loop: no fade at either end.
    EXPECT_NEAR(rms(samples, 0.0, 0.05), rms(samples, 0.45, 0.5), 200);
    EXPECT_NEAR(rms(samples, 0.95, 1.0), rms(samples, 0.45, 0.5), 200);
}

TEST(SoundSynthesizer, MusicLastsItsPatternTimesAndRingsOnIntoItsStart)
{
    // Ten bars of four beats at 120 a minute; the one note of a bar begins on its last beat and rings on.
    const std::vector<std::int16_t> samples =
        render("music\ntempo 120\nrepeat 10\nvoice\n  adsr 0.01 0 1 0.3\n"
               "  notes r:3 A4:1\n");
    ASSERT_EQ(samples.size(), static_cast<size_t>(20 * RATE));
    // The last note sounds from 19.5 to 20 s, so its release of 0.3 s has no room before the end
    // and is heard from 0 to 0.3 s.
    EXPECT_GT(rms(samples, 0.02, 0.1), 1000.0) << "the last note's release at the start";
    // By 0.5 s that release is over, and the first note waits for its beat at 1.5 s.
    EXPECT_EQ(rms(samples, 0.5, 1.5), 0.0);
    EXPECT_NEAR(frequency(samples, 1.5, 2.0), 440, 10);
}

TEST(SoundSynthesizer, GivesTheSameSamplesEveryTimeAndOtherNoiseForAnotherSeed)
{
    const std::string noise = "effect\nlayer\n  wave noise\n  length 0.1\n";
    EXPECT_EQ(render(noise), render(noise));
    EXPECT_NE(render(noise), render(noise + "  seed 7\n"));
}

TEST(SoundSynthesizer, RefusesARecipeThatMakesOnlySilence)
{
    EXPECT_EQ(buildErrorOf([] { render("effect\nlayer\n  pitch 440\n  length 0.1\n  gain 0\n"); }),
              "r.sound: the recipe makes only silence");
}

} // namespace

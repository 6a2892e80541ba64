// Mixing eight 16-bit instances into one 16000 Hz stereo buffer of the game's output, beside a plain
// loop that sums the same samples into 32-bit integers and saturates them. Reported in output bytes
// per second.
#include "audio/AudioClip.h"
#include "audio/AudioConfiguration.h"
#include "audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

const audio::AudioConfiguration OUTPUT = {2, 16, 16000};
const int BUFFER_BYTES = 16384;
const int INSTANCES = 8;
// One second of stereo sound per instance, each a different noise.
const int CLIP_SAMPLES = 2 * 16000;

std::vector<std::int16_t> noise(int seed)
{
    srand48(seed);
    std::vector<std::int16_t> samples(CLIP_SAMPLES);
    for (std::int16_t& sample : samples)
    {
        sample = static_cast<std::int16_t>(lrand48() % 16384 - 8192);
    }
    return samples;
}

void MixEightInstances(benchmark::State& state)
{
    audio::AudioMixer mixer;
    mixer.start();
    std::vector<lang::Ptr<audio::AudioClip>> clips;
    for (int i = 0; i < INSTANCES; ++i)
    {
        const std::vector<std::int16_t> samples = noise(i);
        clips.push_back(new audio::AudioClip(nullptr, samples.data(), CLIP_SAMPLES * 2, OUTPUT));
        mixer.playClip(clips.back().ptr(), 0.8f, true, i);
    }
    std::vector<unsigned char> buffer(BUFFER_BYTES);
    for (auto _ : state)
    {
        mixer.mixUnlimited16(OUTPUT, buffer.data(), BUFFER_BYTES);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * BUFFER_BYTES);
}
BENCHMARK(MixEightInstances);

void PlainSaturatingSum(benchmark::State& state)
{
    std::vector<std::vector<std::int16_t>> sources;
    for (int i = 0; i < INSTANCES; ++i)
    {
        sources.push_back(noise(i));
    }
    const int samples = BUFFER_BYTES / 2;
    std::vector<std::int32_t> sums(samples);
    std::vector<std::int16_t> out(samples);
    int position = 0;
    for (auto _ : state)
    {
        for (std::int32_t& sum : sums)
        {
            sum = 0;
        }
        for (const std::vector<std::int16_t>& source : sources)
        {
            // In runs up to the end of the source, where it wraps as the looping clips do.
            for (int k = 0, at = position; k < samples;)
            {
                const int run = samples - k < CLIP_SAMPLES - at ? samples - k : CLIP_SAMPLES - at;
                for (int i = 0; i < run; ++i)
                {
                    sums[k + i] += source[at + i];
                }
                k += run;
                at = (at + run) % CLIP_SAMPLES;
            }
        }
        for (int k = 0; k < samples; ++k)
        {
            out[k] = static_cast<std::int16_t>(sums[k] < -32768 ? -32768 : sums[k] > 32767 ? 32767 : sums[k]);
        }
        position = (position + samples) % CLIP_SAMPLES;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * BUFFER_BYTES);
}
BENCHMARK(PlainSaturatingSum);

} // namespace

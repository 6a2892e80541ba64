// Decoding a 30 s MP3 of the game's format (16000 Hz stereo) through audio::AudioReader in the mixer's
// requests, beside libmpg123 decoding it in one feed, and two instances of the sound read in turn, the
// second started a tenth of the way into the first. Reported in decoded bytes per second.
#include "audio/AudioReader.h"
#include "io/ByteArrayInputStream.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <mpg123.h>
#include <string>
#include <vector>

namespace
{

// A fixture that cannot be opened gives an empty string and no error at this point. The two
// AudioReader benchmarks notice it later, when their count of decoded bytes is still zero.
std::string tones()
{
    std::ifstream in(std::string(LU4M_AUDIO_FIXTURES_DIR) + "/tones_16000_stereo_30s.mp3", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void AudioReaderDecode(benchmark::State& state)
{
    const std::string mp3 = tones();
    std::vector<char> buffer(16384);
    long long decoded = 0;
    for (auto _ : state)
    {
        io::ByteArrayInputStream stream(mp3.data(), static_cast<int>(mp3.size()));
        // Both stream and reader are made anew in each iteration, so opening the MP3 is part of
        // the measured time and no decoded data carries over. The stream is declared first and so
        // outlives the reader that points to it.
        audio::AudioReader reader(&stream, io::FILEFORMAT_MP3);
        int position = 0;
        // The position is a byte offset into the decoded sound, not into the buffer, which is
        // overwritten by each read. A result of zero or less ends the pass.
        for (int got; (got = reader.readData(buffer.data(), position, static_cast<int>(buffer.size()))) > 0;)
        {
            position += got;
        }
        decoded += position;
        benchmark::ClobberMemory();
    }
    if (decoded == 0)
    {
        state.SkipWithError("nothing decoded");
    }
    state.SetBytesProcessed(decoded);
}
BENCHMARK(AudioReaderDecode)->Unit(benchmark::kMillisecond);

void AudioReaderTwoCursorsInTurn(benchmark::State& state)
{
    const std::string mp3 = tones();
    std::vector<char> buffer(2048);
    long long decoded = 0;
    for (auto _ : state)
    {
        io::ByteArrayInputStream stream(mp3.data(), static_cast<int>(mp3.size()));
        audio::AudioReader reader(&stream, io::FILEFORMAT_MP3);
        int positions[2] = {0, 0};
        bool ended[2] = {false, false};
        // One second is 16000 frames of 4 bytes, so three seconds are 192000 bytes. Divided by
        // 2048 this gives 93 turns, which puts the first cursor 190464 bytes ahead when the second
        // starts.
        const int secondStarts = 16000 * 4 * 3 / static_cast<int>(buffer.size());
        // Turns go on until both cursors have ended, so the second still reads its last three
        // seconds alone after the first is done.
        for (int turn = 0; !ended[0] || !ended[1]; ++turn)
        {
            for (int k = 0; k < 2; ++k)
            {
                if (ended[k] || (k == 1 && turn < secondStarts))
                {
                    continue;
                }
                const int got = reader.readData(buffer.data(), positions[k], static_cast<int>(buffer.size()));
                positions[k] += got;
                ended[k] = got == 0;
            }
        }
        // Both cursors count, so one iteration reports about twice the length of the sound.
        decoded += positions[0] + positions[1];
        benchmark::ClobberMemory();
    }
    if (decoded == 0)
    {
        state.SkipWithError("nothing decoded");
    }
    state.SetBytesProcessed(decoded);
}
BENCHMARK(AudioReaderTwoCursorsInTurn)->Unit(benchmark::kMillisecond);

void Mpg123OneFeed(benchmark::State& state)
{
    const std::string mp3 = tones();
    mpg123_init();
    // Room for the whole sound, so that one call decodes everything fed.
    std::vector<unsigned char> out(4 << 20);
    long long decoded = 0;
    for (auto _ : state)
    {
        int error = 0;
        mpg123_handle* const decoder = mpg123_new(nullptr, &error);
        mpg123_open_feed(decoder);
        size_t done = 0;
        size_t total = 0;
        int result = mpg123_decode(decoder, reinterpret_cast<const unsigned char*>(mp3.data()), mp3.size(),
                                   out.data(), out.size(), &done);
        total += done;
        // MPG123_NEW_FORMAT only announces the output format and is no end of data, so the loop
        // goes on. Later calls feed nothing and drain what the decoder holds, appending at total,
        // until it asks for more input.
        while (result == MPG123_NEW_FORMAT || (result == MPG123_OK && done > 0))
        {
            result = mpg123_decode(decoder, nullptr, 0, out.data() + total, out.size() - total, &done);
            total += done;
        }
        mpg123_delete(decoder);
        decoded += static_cast<long long>(total);
        benchmark::ClobberMemory();
    }
    mpg123_exit();
    state.SetBytesProcessed(decoded);
}
BENCHMARK(Mpg123OneFeed)->Unit(benchmark::kMillisecond);

} // namespace

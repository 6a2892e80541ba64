/*
 * Tests audio::AudioReader on byte strings built in memory. The chunk, formatBody and riff helpers
 * compose a file, streamOf wraps it in a stream, and the reader parses the header in its
 * constructor. The good cases therefore compare its fields and sound, while the bad ones catch
 * what the constructor throws. A read names its own byte offset into the sound, so ranges can be
 * asked for in whatever order a test needs. The last three tests stand outside the two tables.
 */
#include "audio/AudioReader.h"

#include "AudioTestSupport.h"
#include "io/ByteArrayInputStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using audiotest::chunk;
using audiotest::errorOf;
using audiotest::formatBody;
using audiotest::riff;

// Everything a reader delivers, read in requests of the given size.
std::string readAll(audio::AudioReader& reader, int request)
{
    std::string data;
    std::vector<char> buffer(static_cast<size_t>(request));
    // The bytes gathered so far are the next offset, so no separate position is kept. Eight bytes
    // in requests of 3 arrive as 3, 3 and 2; the request at offset 8 returns 0 and ends the loop.
    for (int got; (got = reader.readData(buffer.data(), static_cast<int>(data.size()), request)) > 0;)
    {
        data.append(buffer.data(), static_cast<size_t>(got));
    }
    return data;
}

// A source in memory, named as the messages show it.
io::ByteArrayInputStream streamOf(const std::string& bytes)
{
    // The length is passed explicitly because the files hold zero bytes, at which a C string would
    // end.
    return io::ByteArrayInputStream(bytes.data(), static_cast<int>(bytes.size()));
}

const std::string PCM = "abcdefgh";
const std::string FORMAT = chunk("fmt ", formatBody(1, 2, 16000, 16));

struct WavCase
{
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters, digits or underscores.
    const char* name;
    std::string file;
    std::string data;
};

class WavFile : public testing::TestWithParam<WavCase>
{
};

TEST_P(WavFile, ReadsTheFormatAndTheDataChunk)
{
    const WavCase& wav = GetParam();
    io::ByteArrayInputStream stream = streamOf(wav.file);
    audio::AudioReader reader(&stream, io::FILEFORMAT_WAV);
    EXPECT_EQ(1, reader.audioFormat());
    EXPECT_EQ(2, reader.channels());
    EXPECT_EQ(16000, reader.sampleRate());
    EXPECT_EQ(64000, reader.byteRate());
    EXPECT_EQ(4, reader.blockAlign());
    EXPECT_EQ(16, reader.bitsPerSample());
    EXPECT_EQ(static_cast<int>(wav.data.size()), reader.dataSize());
    // A request of 3 is no multiple of the 4-byte block, so reads need not start or end on a
    // frame.
    EXPECT_EQ(wav.data, readAll(reader, 3));
    char byte = 0;
    // A read at the end of the sound returns 0. Without a data chunk that end is offset 0.
    EXPECT_EQ(0, reader.readData(&byte, reader.dataSize(), 1));
}

// In DataCutShort the RIFF size is 4 + 24 = 28 and covers FORMAT alone, yet the data chunk behind
// it is read. The expected size is the 8 bytes present, not the stated 0xFFFFFFF0, which would be
// -16 as an int. The NoDataChunk cases stop between chunks, which means no sound rather than an
// error.
INSTANTIATE_TEST_SUITE_P(
    Files, WavFile,
    testing::Values(
        WavCase{"Plain", riff(FORMAT + chunk("data", PCM)), PCM},
        WavCase{"ListChunkBeforeData", riff(FORMAT + chunk("LIST", "INFOxxxx") + chunk("data", PCM)), PCM},
        WavCase{"FormatOf18Bytes", riff(chunk("fmt ", formatBody(1, 2, 16000, 16, 18)) + chunk("data", PCM)),
                PCM},
        WavCase{"FormatOf40Bytes", riff(chunk("fmt ", formatBody(1, 2, 16000, 16, 40)) + chunk("data", PCM)),
                PCM},
        // Beyond the 128 bytes that are read, the rest of the chunk is skipped.
        WavCase{"FormatOf200Bytes",
                riff(chunk("fmt ", formatBody(1, 2, 16000, 16, 200)) + chunk("data", PCM)), PCM},
        // A chunk of odd size is followed by its zero pad byte; a writer that left the pad out is read too.
        WavCase{"OddChunkWithPad", riff(FORMAT + chunk("junk", "xyz") + '\0' + chunk("data", PCM)), PCM},
        WavCase{"OddChunksWithPads",
                riff(FORMAT + chunk("LIST", "INFOx") + '\0' + chunk("junk", "x") + '\0' + chunk("data", PCM)),
                PCM},
        WavCase{"OddChunkWithoutPad", riff(FORMAT + chunk("junk", "xyz") + chunk("data", PCM)), PCM},
        WavCase{"NoDataChunk", riff(FORMAT + chunk("LIST", "INFO")), ""},
        WavCase{"NoDataChunkAfterOddChunk", riff(FORMAT + chunk("LIST", "INF") + '\0'), ""},
        WavCase{"NoDataChunkAfterOddChunkWithoutPad", riff(FORMAT + chunk("LIST", "INF")), ""},
        // A truncated file claims no more sound than it holds.
        WavCase{"DataCutShort", riff(FORMAT) + "data" + audiotest::littleEndian(0xFFFFFFF0u, 4) + PCM, PCM}),
    [](const testing::TestParamInfo<WavCase>& info) { return std::string(info.param.name); });

struct BadWavCase
{
    const char* name;
    std::string file;
    std::string error;
};

class BadWavFile : public testing::TestWithParam<BadWavCase>
{
};

TEST_P(BadWavFile, FailsWithItsMessage)
{
    const BadWavCase& wav = GetParam();
    io::ByteArrayInputStream stream = streamOf(wav.file);
    EXPECT_EQ(wav.error, errorOf([&] { audio::AudioReader reader(&stream, io::FILEFORMAT_WAV); }));
}

const std::string NOT_RIFF = "Only RIFF/WAVE sounds are currently supported";

// A file that stops inside a chunk header fails, here after 3 of 8 bytes, unlike one that stops
// between chunks. Cutting the fmt body to 14 bytes drops its last field, the bits per sample.
INSTANTIATE_TEST_SUITE_P(
    Files, BadWavFile,
    testing::Values(BadWavCase{"NotRiff", "RIFX" + riff(FORMAT + chunk("data", PCM)).substr(4), NOT_RIFF},
                    BadWavCase{"NotWave", riff(FORMAT + chunk("data", PCM)).replace(8, 4, "AVI "), NOT_RIFF},
                    BadWavCase{"Adpcm", riff(chunk("fmt ", formatBody(2, 2, 16000, 4)) + chunk("data", PCM)),
                               "WAV was not PCM! RIFF AudioEncoding TwoCC value: 0x2"},
                    BadWavCase{"DataBeforeFormat", riff(chunk("data", PCM) + FORMAT),
                               "Missing fmt chunk before data chunk in wav file"},
                    BadWavCase{"FormatOf14Bytes",
                               riff(chunk("fmt ", formatBody(1, 2, 16000, 16, 14)) + chunk("data", PCM)),
                               "WAV fmt chunk of 14 bytes is too short in ByteArrayInputStream"},
                    BadWavCase{"ShortHeader", "RIFF\x04",
                               "Failed to read 12 bytes from ByteArrayInputStream"},
                    BadWavCase{"ShortChunkHeader", riff(FORMAT) + "dat",
                               "Failed to read 8 bytes from ByteArrayInputStream"},
                    BadWavCase{"FormatCutShort", riff("fmt " + audiotest::littleEndian(16, 4) + "abc"),
                               "Failed to read 16 bytes from ByteArrayInputStream"}),
    [](const testing::TestParamInfo<BadWavCase>& info) { return std::string(info.param.name); });

TEST(AudioReader, RefusesKindsItCannotDecode)
{
    io::ByteArrayInputStream stream = streamOf(PCM);
    EXPECT_EQ("Unsupported audio file format while reading ByteArrayInputStream",
              errorOf([&] { audio::AudioReader reader(&stream, io::FILEFORMAT_PNG); }));
}

TEST(AudioReader, ReadsRawBytesAsTheStatedFormat)
{
    io::ByteArrayInputStream stream = streamOf("0123456789");
    // Raw bytes have no header, so the configuration supplies the format and the rest follows: 2 x
    // 16 / 8 = 4 bytes a block, and 4 x 16000 = 64000 bytes a second.
    audio::AudioReader reader(&stream, audio::AudioConfiguration{2, 16, 16000});
    EXPECT_EQ(1, reader.audioFormat());
    EXPECT_EQ(2, reader.channels());
    EXPECT_EQ(16000, reader.sampleRate());
    EXPECT_EQ(4, reader.blockAlign());
    EXPECT_EQ(64000, reader.byteRate());
    // Ten bytes are two and a half blocks; the size is not rounded to whole ones.
    EXPECT_EQ(10, reader.dataSize());

    char buffer[8] = {};
    // Four bytes remain from offset 6, so the request for 8 is cut to 4.
    EXPECT_EQ(4, reader.readData(buffer, 6, 8));
    EXPECT_EQ("6789", std::string(buffer, 4));
    EXPECT_EQ(3, reader.readData(buffer, 1, 3));
    EXPECT_EQ("123", std::string(buffer, 3));
    // A negative offset, or one right at the end, gives 0 and no error.
    EXPECT_EQ(0, reader.readData(buffer, -1, 3));
    EXPECT_EQ(0, reader.readData(buffer, 10, 3));
}

TEST(AudioReader, ReadsLittleEndianFields)
{
    const unsigned char bytes[] = {0x01, 0x02, 0x03, 0xF4, 0xFF};
    // Index 1 is an odd offset, and F4 and FF have their top bit set, so the bytes must be widened
    // as unsigned.
    EXPECT_EQ(0x0302u, audio::AudioReader::getUInt16LE(bytes, 1));
    EXPECT_EQ(0xFFF40302u, audio::AudioReader::getUInt32LE(bytes, 1));
}

} // namespace

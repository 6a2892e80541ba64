// libFuzzer target: WAV files through audio::AudioReader.
#include "AudioReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzAudioReader(data, size, io::FILEFORMAT_WAV);
}

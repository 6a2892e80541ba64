// libFuzzer target: MP3 files through audio::AudioReader, decoded by libmpg123 in feed mode.
#include "AudioReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzAudioReader(data, size, io::FILEFORMAT_MP3);
}

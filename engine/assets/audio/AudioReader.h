#pragma once

#include "audio/AudioConfiguration.h"
#include "io/FileFormat.h"
#include "lang/Object.h"

#include <memory>

namespace io
{
class InputStream;
}

namespace audio
{

// Reads the PCM of one sound source by byte position: a RIFF/WAVE file with PCM samples, an MP3 file
// decoded with libmpg123 in feed mode, or raw bytes of a stated format. The PCM comes out exactly as
// the source has it; nothing is resampled or converted. The stream is not owned and must outlive the
// reader.
class AudioReader : public lang::Object
{
public:
    // Reads nothing.
    AudioReader();
    // Reads the header of a WAV (io::FILEFORMAT_WAV) or MP3 (io::FILEFORMAT_MP3) source; throws when
    // it is malformed, io::IOException "Unsupported audio file format while reading {0}" for other kinds.
    AudioReader(io::InputStream* stream, io::FileFormat format);
    // Raw PCM of the given format: every byte of the stream is sound.
    AudioReader(io::InputStream* stream, const AudioConfiguration& configuration);
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;
    ~AudioReader() override;

    // Starts afresh on a source; format io::FILEFORMAT_NONE is raw PCM of the configuration, which
    // other formats ignore.
    void reset(io::InputStream* stream, io::FileFormat format, const AudioConfiguration& configuration);

    // Copies up to bytes bytes of PCM, from byte position of the data on, and returns the count; 0 at
    // the end. An MP3 source keeps a few decoders, each where one run of reads ended, so that cursors
    // reading in turn each go on from their own place; any other position is decoded to from the start
    // or from a decoder that stands before it.
    int readData(void* buffer, int position, int bytes);

    // 1 (PCM) for WAV and raw sources, 0 for MP3.
    int audioFormat() const { return m_audioFormat; }
    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    // Bytes per second and per sample frame; 0 for MP3.
    int byteRate() const { return m_byteRate; }
    int blockAlign() const { return m_blockAlign; }
    int bitsPerSample() const { return m_bitsPerSample; }
    // Bytes of PCM; -1 when unknown (MP3).
    int dataSize() const { return m_dataSize; }

    // Reads exactly bytes bytes or throws io::IOException "Failed to read {0} bytes from {1}".
    static void readFully(io::InputStream* stream, void* buffer, int bytes);
    static unsigned getUInt16LE(const void* data, int offset);
    static unsigned getUInt32LE(const void* data, int offset);

private:
    class Mp3Decoder;

    void readWavHeader();
    void readRawHeader(const AudioConfiguration& configuration);
    void readMp3Header();
    void closeMp3();
    static void releaseLibrary();
    int readWavData(void* buffer, int position, int bytes);
    int readMp3Data(void* buffer, int position, int bytes);
    Mp3Decoder* decoderAt(int position);
    std::unique_ptr<Mp3Decoder> startDecoder();
    int decode(Mp3Decoder& decoder, unsigned char* buffer, int bytes);
    int feedUntilFormat(Mp3Decoder& decoder);
    int nextFrame(Mp3Decoder& decoder, unsigned char* frame);

    io::InputStream* m_stream;
    io::FileFormat m_fileFormat;
    int m_audioFormat;
    int m_channels;
    int m_sampleRate;
    int m_byteRate;
    int m_blockAlign;
    int m_bitsPerSample;
    int m_dataSize;
    int m_dataOffset;
    // MP3: the header bits the stream's first frame set for all of them; 0 before it was found.
    unsigned m_frameKind;
    // MP3: where the stream's first frame starts, so that every decoder hands out the same frames.
    int m_firstFrame;
    // MP3: as many decoders as cursors are likely to read one clip at once; made when first needed.
    static const int MP3_DECODERS = 4;
    std::unique_ptr<Mp3Decoder> m_decoders[MP3_DECODERS];
    // Counts reads, to find the decoder used least recently.
    unsigned m_reads;
    // Whether this reader holds a share of the MP3 library.
    bool m_holdsLibrary;

    // Live MP3 readers: the library is set up for the first and shut down after the last.
    static int sm_refCount;
};

} // namespace audio

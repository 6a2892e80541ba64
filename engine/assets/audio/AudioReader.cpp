#include "audio/AudioReader.h"

#include "io/IOException.h"
#include "io/InputStream.h"
#include "lang/Debug.h"
#include "lang/Exception.h"
#include "lang/Mutex.h"
#include "lang/ScopedLock.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mpg123.h>

namespace audio
{

int AudioReader::sm_refCount = 0;

namespace
{

// A format chunk is read up to this size; the fields sit in its first 16 bytes.
const int FORMAT_BUFFER = 128;
const int FORMAT_FIELDS = 16;

// Guards the live MP3 reader count and the library's set-up and shut-down, since readers may come and
// go on more than one thread.
lang::Mutex& libraryLock()
{
    static lang::Mutex lock;
    return lock;
}

lang::String descriptionOf(const io::InputStream* stream)
{
    return stream ? stream->toString() : lang::String();
}

io::IOException mp3Failure(const char* pattern, const io::InputStream* stream)
{
    return io::IOException(lang::Format(pattern, descriptionOf(stream)));
}

io::IOException unsupportedFormat(const io::InputStream* stream)
{
    return mp3Failure("Unsupported audio file format while reading {0}", stream);
}

// A chunk size as a skip count: the stream ends long before INT_MAX bytes.
int skipCount(unsigned size)
{
    return size > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

int bitsOfEncoding(int encoding)
{
    if ((encoding & MPG123_ENC_8) == MPG123_ENC_8)
    {
        return 8;
    }
    if (encoding & MPG123_ENC_16)
    {
        return 16;
    }
    if (encoding & MPG123_ENC_32)
    {
        return 32;
    }
    return 0;
}

// MPEG audio frames. The decoder is handed one whole frame at a time, found from its header, so that a
// frame whose Layer III side information cannot be right is seen before the library decodes it: the
// library decodes such a frame from work arrays it has not filled and carries them on through its overlap
// state, without reporting anything.

// Room for the longest frame the headers can describe, with its next header behind it.
const int FRAME_BUFFER = 4096;
// The spectral lines of one granule's channel that can be coded in pairs.
const unsigned MAX_BIG_VALUES = 288;
// The furthest a frame's main data can start before the frame: the width of main_data_begin.
const int MAX_REACH_BACK = 511;

// What one frame header says about the frame's layout.
struct FrameLayout
{
    // The header bits every frame of one stream shares: version, layer, sample rate and whether mono.
    unsigned kind;
    int size;
    bool layer3;
    // MPEG-2 and 2.5 frames carry one granule and narrower side information fields.
    bool lowSampleRate;
    int channels;
    // Layer III: where the side information starts, and its length.
    int sideInfoOffset;
    int sideInfoSize;
};

unsigned bigEndian32(const unsigned char* bytes)
{
    return static_cast<unsigned>(bytes[0]) << 24 | static_cast<unsigned>(bytes[1]) << 16 |
           static_cast<unsigned>(bytes[2]) << 8 | static_cast<unsigned>(bytes[3]);
}

// Reads a frame header; false when the bytes are none. Free-format frames, whose size the header does not
// give, count as none.
bool readFrameHeader(const unsigned char* bytes, FrameLayout& layout)
{
    static const int KILOBITS[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int RATES[3] = {44100, 48000, 32000};
    const unsigned header = bigEndian32(bytes);
    const unsigned version = header >> 19 & 3;
    const unsigned layerBits = header >> 17 & 3;
    const unsigned bitrateIndex = header >> 12 & 15;
    const unsigned rateIndex = header >> 10 & 3;
    if ((header & 0xFFE00000u) != 0xFFE00000u || version == 1 || layerBits == 0 || bitrateIndex == 0 ||
        bitrateIndex == 15 || rateIndex == 3)
    {
        return false;
    }
    const int layer = 4 - static_cast<int>(layerBits);
    const bool mono = (header >> 6 & 3) == 3;
    layout.lowSampleRate = version != 3;
    layout.layer3 = layer == 3;
    layout.channels = mono ? 1 : 2;
    layout.kind = (header & 0xFFFE0C00u) | (mono ? 1u : 0u);
    const int bitrate = KILOBITS[layout.lowSampleRate ? 1 : 0][layer - 1][bitrateIndex] * 1000;
    const int rate = RATES[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int padding = static_cast<int>(header >> 9 & 1);
    if (layer == 1)
    {
        layout.size = (12 * bitrate / rate + padding) * 4;
    }
    else
    {
        layout.size = (layout.layer3 && layout.lowSampleRate ? 72 : 144) * bitrate / rate + padding;
    }
    layout.sideInfoOffset = (header >> 16 & 1) ? 4 : 6;
    layout.sideInfoSize = layout.lowSampleRate ? (mono ? 9 : 17) : (mono ? 17 : 32);
    return layout.size <= FRAME_BUFFER - 4 &&
           (!layout.layer3 || layout.sideInfoOffset + layout.sideInfoSize <= layout.size);
}

// Whether the frame at a position of a block is followed by one of its kind, or by the end of the block:
// the stream's first frame must be, since a stray sync word in other bytes seldom is.
bool followedByItsKind(const unsigned char* block, int size, int at, const FrameLayout& layout)
{
    const int next = at + layout.size;
    FrameLayout following;
    return next + 4 > size || (readFrameHeader(block + next, following) && following.kind == layout.kind);
}

// Reads the side information bit by bit, most significant first.
class BitReader
{
public:
    explicit BitReader(const unsigned char* bytes) : m_bytes(bytes), m_position(0) {}
    unsigned read(int count)
    {
        unsigned value = 0;
        for (; count > 0; --count, ++m_position)
        {
            value = value << 1 | (m_bytes[m_position >> 3] >> (7 - (m_position & 7)) & 1u);
        }
        return value;
    }

private:
    const unsigned char* m_bytes;
    int m_position;
};

// Whether a Layer III frame's side information can describe its sound: the bit reservoir it reaches back
// into is one the decoder holds, the coded bits of its granules fit in the reservoir and its own main
// data, and its big values and block types are ones a granule can have.
bool sideInfoFits(const unsigned char* frame, const FrameLayout& layout, int reservoir)
{
    BitReader bits(frame + layout.sideInfoOffset);
    const bool mono = layout.channels == 1;
    const int reachedBack = static_cast<int>(bits.read(layout.lowSampleRate ? 8 : 9));
    bits.read(layout.lowSampleRate ? (mono ? 1 : 2) : (mono ? 5 : 3));
    if (!layout.lowSampleRate)
    {
        bits.read(4 * layout.channels);
    }
    long codedBits = 0;
    bool granulesFit = true;
    const int granules = layout.lowSampleRate ? 1 : 2;
    for (int granule = 0; granule < granules * layout.channels; ++granule)
    {
        codedBits += bits.read(12);
        const unsigned bigValues = bits.read(9);
        bits.read(layout.lowSampleRate ? 8 + 9 : 8 + 4);
        if (bits.read(1))
        {
            const unsigned blockType = bits.read(2);
            bits.read(1 + 10 + 9);
            granulesFit = granulesFit && blockType != 0;
        }
        else
        {
            bits.read(15 + 7);
        }
        bits.read(layout.lowSampleRate ? 2 : 3);
        granulesFit = granulesFit && bigValues <= MAX_BIG_VALUES;
    }
    const int mainData = layout.size - layout.sideInfoOffset - layout.sideInfoSize;
    return granulesFit && reachedBack <= reservoir && codedBits <= 8L * (reachedBack + mainData);
}

// Bytes of an ID3v2 tag starting at the bytes, 0 when none starts there; needs 10 bytes.
int tagSize(const unsigned char* bytes)
{
    if (std::memcmp(bytes, "ID3", 3) != 0 || ((bytes[6] | bytes[7] | bytes[8] | bytes[9]) & 0x80) != 0)
    {
        return 0;
    }
    const int footer = (bytes[5] & 0x10) ? 10 : 0;
    return 10 + footer + (bytes[6] << 21 | bytes[7] << 14 | bytes[8] << 7 | bytes[9]);
}

// Reads until the buffer is full or the stream ends.
int readUpTo(io::InputStream* stream, unsigned char* buffer, int bytes)
{
    int got = 0;
    while (got < bytes)
    {
        const int read = stream->read(buffer + got, bytes - got);
        if (read <= 0)
        {
            if (read < 0)
            {
                lang::Debug::printf("AudioReader::readData_mp3() ANOMALOUS BUFFER READ, returned len: %d\n",
                                    read);
            }
            break;
        }
        got += read;
    }
    return got;
}

} // namespace

// Set-up

AudioReader::AudioReader()
    : m_stream(nullptr), m_fileFormat(io::FILEFORMAT_NONE), m_audioFormat(0), m_channels(0), m_sampleRate(0),
      m_byteRate(0), m_blockAlign(0), m_bitsPerSample(0), m_dataSize(0), m_dataOffset(0), m_frameKind(0),
      m_firstFrame(0), m_reads(0), m_holdsLibrary(false)
{
}

AudioReader::AudioReader(io::InputStream* stream, io::FileFormat format) : AudioReader()
{
    reset(stream, format, AudioConfiguration{0, 0, 0});
}

AudioReader::AudioReader(io::InputStream* stream, const AudioConfiguration& configuration) : AudioReader()
{
    reset(stream, io::FILEFORMAT_NONE, configuration);
}

AudioReader::~AudioReader()
{
    closeMp3();
}

void AudioReader::reset(io::InputStream* stream, io::FileFormat format,
                        const AudioConfiguration& configuration)
{
    closeMp3();
    m_stream = stream;
    m_fileFormat = format;
    m_audioFormat = 0;
    m_channels = 0;
    m_sampleRate = 0;
    m_byteRate = 0;
    m_blockAlign = 0;
    m_bitsPerSample = 0;
    m_dataSize = 0;
    m_dataOffset = 0;
    m_frameKind = 0;
    m_firstFrame = 0;
    switch (format)
    {
    case io::FILEFORMAT_WAV:
        readWavHeader();
        break;
    case io::FILEFORMAT_MP3:
        readMp3Header();
        break;
    case io::FILEFORMAT_NONE:
        readRawHeader(configuration);
        break;
    default:
        throw unsupportedFormat(m_stream);
    }
}

// WAV and raw sources

void AudioReader::readWavHeader()
{
    const int start = m_stream->available();
    unsigned char riff[12];
    readFully(m_stream, riff, sizeof riff);
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    {
        throw lang::Exception(lang::Format("Only RIFF/WAVE sounds are currently supported"));
    }
    bool formatSeen = false;
    // A chunk of odd size is followed by a zero pad byte; a writer that left it out starts the next
    // chunk's id there instead, and an id never starts with zero, so that byte is kept as the id's first.
    bool padMayFollow = false;
    while (m_stream->available() > 0)
    {
        unsigned char chunk[8];
        int carried = 0;
        if (padMayFollow)
        {
            readFully(m_stream, chunk, 1);
            carried = chunk[0] != 0 ? 1 : 0;
            padMayFollow = false;
            if (carried == 0 && m_stream->available() <= 0)
            {
                break;
            }
        }
        readFully(m_stream, chunk + carried, static_cast<int>(sizeof chunk) - carried);
        const unsigned size = getUInt32LE(chunk, 4);
        padMayFollow = (size & 1) != 0;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (size < static_cast<unsigned>(FORMAT_FIELDS))
            {
                throw io::IOException(lang::Format("WAV fmt chunk of {0} bytes is too short in {1}", size,
                                                   m_stream->toString()));
            }
            unsigned char format[FORMAT_BUFFER];
            const int kept =
                size < static_cast<unsigned>(FORMAT_BUFFER) ? static_cast<int>(size) : FORMAT_BUFFER;
            readFully(m_stream, format, kept);
            m_stream->skip(skipCount(size - kept));
            const unsigned tag = getUInt16LE(format, 0);
            if (tag != 1)
            {
                throw lang::Exception(
                    lang::Format("WAV was not PCM! RIFF AudioEncoding TwoCC value: 0x{0,x}", tag));
            }
            m_audioFormat = 1;
            m_channels = static_cast<int>(getUInt16LE(format, 2));
            m_sampleRate = static_cast<int>(getUInt32LE(format, 4));
            m_byteRate = static_cast<int>(getUInt32LE(format, 8));
            m_blockAlign = static_cast<int>(getUInt16LE(format, 12));
            m_bitsPerSample = static_cast<int>(getUInt16LE(format, 14));
            formatSeen = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!formatSeen)
            {
                throw lang::Exception(lang::Format("Missing fmt chunk before data chunk in wav file"));
            }
            // A truncated file cannot claim more sound than it holds.
            const int left = m_stream->available();
            m_dataSize = size < static_cast<unsigned>(left) ? static_cast<int>(size) : left;
            m_dataOffset = start - left;
            return;
        }
        else
        {
            m_stream->skip(skipCount(size));
        }
    }
}

void AudioReader::readRawHeader(const AudioConfiguration& configuration)
{
    m_audioFormat = 1;
    m_channels = configuration.channels;
    m_bitsPerSample = configuration.bitsPerSample;
    m_sampleRate = configuration.samplesPerSecond;
    m_blockAlign = m_channels * m_bitsPerSample / 8;
    m_byteRate = m_sampleRate * m_blockAlign;
    m_dataSize = m_stream->available();
    m_dataOffset = 0;
    // Raw PCM is read exactly like the data chunk of a WAV file.
    m_fileFormat = io::FILEFORMAT_WAV;
}

int AudioReader::readWavData(void* buffer, int position, int bytes)
{
    if (position < 0 || bytes <= 0 || position >= m_dataSize)
    {
        return 0;
    }
    if (bytes > m_dataSize - position)
    {
        bytes = m_dataSize - position;
    }
    m_stream->seek(m_dataOffset + position, io::InputStream::SEEK_FROM_START);
    const int got = m_stream->read(buffer, bytes);
    return got > 0 ? got : 0;
}

// MP3 sources

// One libmpg123 decoder in feed mode and where it stands: the PCM bytes it has handed out and the input
// bytes it has been fed, both counted from the start of the stream.
class AudioReader::Mp3Decoder
{
public:
    Mp3Decoder() : handle(nullptr), decodedBytes(0), fedBytes(0), reservoir(0), ended(false), lastRead(0) {}
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;
    ~Mp3Decoder()
    {
        if (handle)
        {
            mpg123_delete(handle);
        }
    }

    mpg123_handle* handle;
    int decodedBytes;
    int fedBytes;
    // Main data bytes of the Layer III frames handed over, which later frames may reach back into.
    int reservoir;
    // The stream ran out, or the decoder failed or changed its format: nothing more comes.
    bool ended;
    unsigned lastRead;
};

void AudioReader::readMp3Header()
{
    {
        const lang::ScopedLock lock(libraryLock());
        if (sm_refCount == 0 && mpg123_init() != MPG123_OK)
        {
            throw mp3Failure("Failed to initialize MPG123 while reading {0}", m_stream);
        }
        ++sm_refCount;
        m_holdsLibrary = true;
    }
    try
    {
        std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder);
        int error = MPG123_OK;
        decoder->handle = mpg123_new(nullptr, &error);
        if (!decoder->handle || error != MPG123_OK)
        {
            throw mp3Failure("Failed to allocate MPG123 while reading {0}", m_stream);
        }
        if (mpg123_open_feed(decoder->handle) != MPG123_OK)
        {
            throw mp3Failure("Failed to open MPG123 feed while reading {0}", m_stream);
        }
        if (feedUntilFormat(*decoder) != MPG123_NEW_FORMAT)
        {
            throw mp3Failure("Failed to read MP3 header while reading {0}", m_stream);
        }
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg123_getformat(decoder->handle, &rate, &channels, &encoding) != MPG123_OK)
        {
            throw mp3Failure("Failed to read MP3 header while reading {0}", m_stream);
        }
        m_bitsPerSample = bitsOfEncoding(encoding);
        if (m_bitsPerSample == 0)
        {
            throw mp3Failure("Invalid bits per sample while reading {0}", m_stream);
        }
        m_sampleRate = static_cast<int>(rate);
        m_channels = channels;
        m_dataSize = -1;
        m_decoders[0] = std::move(decoder);
    }
    catch (...)
    {
        // A failed header leaves no decoder behind and gives the library back.
        closeMp3();
        throw;
    }
}

// A decoder at the start of the stream that has found the format, or null when none can be made. Every
// decoder begins at the stream's first frame, so all of them hand out the same sound for a position.
std::unique_ptr<AudioReader::Mp3Decoder> AudioReader::startDecoder()
{
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder);
    int error = MPG123_OK;
    decoder->handle = mpg123_new(nullptr, &error);
    if (!decoder->handle || error != MPG123_OK || mpg123_open_feed(decoder->handle) != MPG123_OK ||
        feedUntilFormat(*decoder) != MPG123_NEW_FORMAT)
    {
        return nullptr;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder->handle, &rate, &channels, &encoding) != MPG123_OK || rate != m_sampleRate ||
        channels != m_channels || bitsOfEncoding(encoding) != m_bitsPerSample)
    {
        return nullptr;
    }
    return decoder;
}

// Feeds the decoder frames from the stream's first frame until it has the format, and returns its first
// answer other than "need more"; that answer when the stream ends first.
int AudioReader::feedUntilFormat(Mp3Decoder& decoder)
{
    decoder.fedBytes = m_firstFrame;
    unsigned char frame[FRAME_BUFFER];
    int result = MPG123_NEED_MORE;
    while (result == MPG123_NEED_MORE)
    {
        const int size = nextFrame(decoder, frame);
        if (size == 0)
        {
            break;
        }
        size_t done = 0;
        result = mpg123_decode(decoder.handle, frame, static_cast<size_t>(size), nullptr, 0, &done);
    }
    return result;
}

// Copies the next frame of the stream's kind from where the decoder's feeding stopped into the buffer,
// passing over tags and bytes that are no frame, and returns its size; 0 when the stream has no whole
// frame left. A Layer III frame whose side information cannot be right is handed over with that side
// information cleared: the library then decodes it as a silent frame with nothing left over for the
// next, and still keeps its main data for the frames that reach back into it.
int AudioReader::nextFrame(Mp3Decoder& decoder, unsigned char* frame)
{
    for (;;)
    {
        if (!m_stream->seek(decoder.fedBytes, io::InputStream::SEEK_FROM_START))
        {
            return 0;
        }
        const int got = readUpTo(m_stream, frame, FRAME_BUFFER);
        int at = 0;
        int skip = 0;
        FrameLayout layout = FrameLayout();
        for (; at + 4 <= got; ++at)
        {
            if (at + 10 <= got && (skip = tagSize(frame + at)) > 0)
            {
                break;
            }
            if (readFrameHeader(frame + at, layout) &&
                (m_frameKind == 0 ? followedByItsKind(frame, got, at, layout) : layout.kind == m_frameKind))
            {
                break;
            }
        }
        if (skip > 0 || (at + 4 <= got && at + layout.size > got && at > 0))
        {
            // A tag to pass over, or a frame that runs past the block: go on from there.
            decoder.fedBytes += at + skip;
            continue;
        }
        if (at + 4 > got || at + layout.size > got)
        {
            if (got < FRAME_BUFFER)
            {
                return 0;
            }
            // Keep the last bytes, in which a header may start.
            decoder.fedBytes += at;
            continue;
        }
        if (m_frameKind == 0)
        {
            // A later decoder could take a header before this one that the first frame's test refused.
            m_frameKind = layout.kind;
            m_firstFrame = decoder.fedBytes + at;
        }
        std::memmove(frame, frame + at, static_cast<size_t>(layout.size));
        decoder.fedBytes += at + layout.size;
        if (layout.layer3)
        {
            if (!sideInfoFits(frame, layout, decoder.reservoir))
            {
                std::memset(frame + layout.sideInfoOffset, 0, static_cast<size_t>(layout.sideInfoSize));
            }
            decoder.reservoir = std::min(MAX_REACH_BACK, decoder.reservoir + layout.size -
                                                             layout.sideInfoOffset - layout.sideInfoSize);
        }
        return layout.size;
    }
}

void AudioReader::closeMp3()
{
    for (std::unique_ptr<Mp3Decoder>& decoder : m_decoders)
    {
        decoder.reset();
    }
    if (m_holdsLibrary)
    {
        m_holdsLibrary = false;
        releaseLibrary();
    }
}

void AudioReader::releaseLibrary()
{
    const lang::ScopedLock lock(libraryLock());
    if (--sm_refCount == 0)
    {
        mpg123_exit();
    }
}

int AudioReader::readMp3Data(void* buffer, int position, int bytes)
{
    if (position < 0 || bytes <= 0)
    {
        return 0;
    }
    Mp3Decoder* const decoder = decoderAt(position);
    return decoder ? decode(*decoder, static_cast<unsigned char*>(buffer), bytes) : 0;
}

// The decoder that stands at a byte position: the one whose last read ended there, else one brought
// there by decoding: a spent decoder first, then a new one while there is room, then the one read least
// recently, each from where it stands when that lies before the position, else from the start.
AudioReader::Mp3Decoder* AudioReader::decoderAt(int position)
{
    ++m_reads;
    std::unique_ptr<Mp3Decoder>* chosen = nullptr;
    for (std::unique_ptr<Mp3Decoder>& decoder : m_decoders)
    {
        if (decoder && decoder->decodedBytes == position)
        {
            decoder->lastRead = m_reads;
            return decoder.get();
        }
    }
    for (std::unique_ptr<Mp3Decoder>& decoder : m_decoders)
    {
        if (decoder && decoder->ended)
        {
            chosen = &decoder;
            break;
        }
    }
    for (std::unique_ptr<Mp3Decoder>& decoder : m_decoders)
    {
        if (!chosen && !decoder)
        {
            chosen = &decoder;
        }
    }
    if (!chosen)
    {
        chosen = &m_decoders[0];
        for (std::unique_ptr<Mp3Decoder>& decoder : m_decoders)
        {
            if (decoder->lastRead < (*chosen)->lastRead)
            {
                chosen = &decoder;
            }
        }
    }
    if (!*chosen || (*chosen)->ended || (*chosen)->decodedBytes > position)
    {
        *chosen = startDecoder();
        if (!*chosen)
        {
            return nullptr;
        }
    }
    Mp3Decoder& decoder = **chosen;
    decoder.lastRead = m_reads;
    unsigned char discarded[4096];
    while (decoder.decodedBytes < position)
    {
        const int wanted = position - decoder.decodedBytes;
        if (decode(decoder, discarded,
                   wanted < static_cast<int>(sizeof discarded) ? wanted : sizeof discarded) == 0)
        {
            return nullptr;
        }
    }
    return &decoder;
}

// Decodes what the decoder holds, then feeds it frames from where its feeding stopped while it asks for
// more and there is room. An error or a change of format ends the decoder's sound there.
int AudioReader::decode(Mp3Decoder& decoder, unsigned char* buffer, int bytes)
{
    if (decoder.ended)
    {
        return 0;
    }
    size_t done = 0;
    int result = mpg123_decode(decoder.handle, nullptr, 0, buffer, static_cast<size_t>(bytes), &done);
    int total = static_cast<int>(done);
    unsigned char frame[FRAME_BUFFER];
    while (result == MPG123_NEED_MORE && total < bytes)
    {
        const int size = nextFrame(decoder, frame);
        if (size == 0)
        {
            result = MPG123_DONE;
            break;
        }
        result = mpg123_decode(decoder.handle, frame, static_cast<size_t>(size), buffer + total,
                               static_cast<size_t>(bytes - total), &done);
        total += static_cast<int>(done);
    }
    if (result != MPG123_OK && result != MPG123_NEED_MORE)
    {
        decoder.ended = true;
    }
    decoder.decodedBytes += total;
    return total;
}

// Reading

int AudioReader::readData(void* buffer, int position, int bytes)
{
    switch (m_fileFormat)
    {
    case io::FILEFORMAT_WAV:
        return readWavData(buffer, position, bytes);
    case io::FILEFORMAT_MP3:
        return readMp3Data(buffer, position, bytes);
    default:
        throw unsupportedFormat(m_stream);
    }
}

// Helpers

void AudioReader::readFully(io::InputStream* stream, void* buffer, int bytes)
{
    int got = 0;
    while (got < bytes)
    {
        const int read = stream->read(static_cast<char*>(buffer) + got, bytes - got);
        if (read <= 0)
        {
            throw io::IOException(
                lang::Format("Failed to read {0} bytes from {1}", bytes, stream->toString()));
        }
        got += read;
    }
}

unsigned AudioReader::getUInt16LE(const void* data, int offset)
{
    const unsigned char* const bytes = static_cast<const unsigned char*>(data) + offset;
    return static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8;
}

unsigned AudioReader::getUInt32LE(const void* data, int offset)
{
    const unsigned char* const bytes = static_cast<const unsigned char*>(data) + offset;
    return static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8 |
           static_cast<unsigned>(bytes[2]) << 16 | static_cast<unsigned>(bytes[3]) << 24;
}

} // namespace audio

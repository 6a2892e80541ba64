/*
 * Serves PCM bytes and their format from one source, which may be a file, a caller's stream or a
 * block of memory. Each constructor pairs a stream with a reader over it, and reads and format
 * queries go through that reader. The clip holds no play position: getData takes it from the
 * caller's cursor, so several instances can play one clip at different places.
 */
#include "audio/AudioClip.h"

#include "audio/AudioClipCursor.h"
#include "audio/AudioReader.h"
#include "io/ByteArrayInputStream.h"
#include "io/FileInputStream.h"

namespace audio
{

// Leaves the reader null, so a derived class must override whatever operation is called on it.
AudioClip::AudioClip() = default;

AudioClip::AudioClip(AudioOutput*, const lang::String& path)
    : m_stream(new io::FileInputStream(path)),
      m_reader(new AudioReader(m_stream.ptr(), io::guessFileFormat(path)))
{
}

AudioClip::AudioClip(AudioOutput*, io::InputStream* stream, io::FileFormat format)
    : m_stream(stream), m_reader(new AudioReader(stream, format))
{
}

AudioClip::AudioClip(AudioOutput*, const void* data, int bytes, const AudioConfiguration& configuration)
    : m_stream(new io::ByteArrayInputStream(data, bytes)),
      m_reader(new AudioReader(m_stream.ptr(), configuration))
{
}

AudioClip::~AudioClip()
{
    // The reader reads the stream until its end, so it goes first.
    m_reader = nullptr;
    m_stream = nullptr;
}

int AudioClip::getData(void* buffer, int bytes, AudioClipCursor* cursor)
{
    // The offset is handed over with each read, so cursors sharing this reader do not move one
    // another.
    const int got = m_reader->readData(buffer, cursor->position, bytes);
    cursor->position += got;
    return got;
}

int AudioClip::audioFormat() const
{
    return m_reader->audioFormat();
}

int AudioClip::channels() const
{
    return m_reader->channels();
}

int AudioClip::sampleRate() const
{
    return m_reader->sampleRate();
}

int AudioClip::byteRate() const
{
    return m_reader->byteRate();
}

int AudioClip::blockAlign() const
{
    return m_reader->blockAlign();
}

int AudioClip::bitsPerSample() const
{
    return m_reader->bitsPerSample();
}

int AudioClip::dataSize() const
{
    return m_reader->dataSize();
}

} // namespace audio

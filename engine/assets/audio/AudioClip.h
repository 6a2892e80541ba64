#pragma once

#include "audio/AudioConfiguration.h"
#include "io/FileFormat.h"
#include "lang/Object.h"
#include "lang/Ptr.h"

namespace io
{
class InputStream;
}

namespace lang
{
class String;
}

namespace audio
{

class AudioClipCursor;
class AudioOutput;
class AudioReader;

// A sound: a source of PCM bytes that the mixer pulls from while it plays, each playing instance
// through a cursor of its own. The PCM is delivered as the source has it. The output arguments of the
// constructors are not kept: a clip outlives any output.
class AudioClip : public lang::Object
{
public:
    // A sound asset of the application package, kept whole in memory and decoded as it plays; the
    // kind (WAV, MP3) comes from the name's extension. Throws the stream's or the reader's error.
    AudioClip(AudioOutput* output, const lang::String& path);
    // The sound of a stream, which the clip keeps.
    AudioClip(AudioOutput* output, io::InputStream* stream, io::FileFormat format);
    // A private copy of raw PCM of the given format.
    AudioClip(AudioOutput* output, const void* data, int bytes, const AudioConfiguration& configuration);
    ~AudioClip() override;

    // Reads up to bytes bytes at the cursor and moves it past them; 0 at the end.
    virtual int getData(void* buffer, int bytes, AudioClipCursor* cursor);

    virtual int audioFormat() const;
    virtual int channels() const;
    virtual int sampleRate() const;
    virtual int byteRate() const;
    virtual int blockAlign() const;
    virtual int bitsPerSample() const;
    // -1 when unknown (MP3).
    virtual int dataSize() const;

protected:
    // No source: the base of clips made of other clips, which override every operation.
    AudioClip();

private:
    lang::Ptr<io::InputStream> m_stream;
    lang::Ptr<AudioReader> m_reader;
};

} // namespace audio

#pragma once

#include "audio/AudioClip.h"
#include "lang/Array.h"

namespace audio
{

// A sound made of other clips played one after the other. Its cursor names the current part and the
// position within it. The format is that of the first part.
class CompositeAudioClip : public AudioClip
{
public:
    // Throws lang::Exception "CompositeAudioClip needs at least one part" for an empty array.
    CompositeAudioClip(AudioOutput* output, const lang::Array<lang::Ptr<AudioClip>>& parts);

    // Reads on in the current part; at its end the cursor moves to the next part and the bytes read
    // so far are returned, so the next call goes on from there.
    int getData(void* buffer, int bytes, AudioClipCursor* cursor) override;

    int audioFormat() const override;
    int channels() const override;
    int sampleRate() const override;
    int byteRate() const override;
    int blockAlign() const override;
    int bitsPerSample() const override;
    // The sum of the parts' sizes; -1 when any of them is unknown.
    int dataSize() const override;

private:
    const AudioClip& first() const { return *m_parts[0]; }

    lang::Array<lang::Ptr<AudioClip>> m_parts;
};

} // namespace audio

/*
 * Plays several clips as one by passing each read to the part the cursor names. The place in the
 * sound lives in the caller's cursor, as a part index and a position within that part, so the clip
 * itself changes nothing while reading. The format getters ask the first part alone, which is why
 * the constructor insists on having one.
 */
#include "audio/CompositeAudioClip.h"

#include "audio/AudioClipCursor.h"
#include "lang/Exception.h"

namespace audio
{

CompositeAudioClip::CompositeAudioClip(AudioOutput*, const lang::Array<lang::Ptr<AudioClip>>& parts)
    : m_parts(parts)
{
    if (m_parts.size() == 0)
    {
        throw lang::Exception(lang::Format("CompositeAudioClip needs at least one part"));
    }
}

int CompositeAudioClip::getData(void* buffer, int bytes, AudioClipCursor* cursor)
{
    // With 300 bytes left in part 0 and 1000 asked for, the first pass gets 300, the second gets
    // nothing, the cursor moves to part 1 and 300 is returned.
    int total = 0;
    while (total < bytes && cursor->part < m_parts.size())
    {
        // A raw pointer: the audio thread reads here and must not touch reference counts.
        AudioClip* const part = m_parts[cursor->part].ptr();
        const int got = part->getData(static_cast<char*>(buffer) + total, bytes - total, cursor);
        if (got <= 0)
        {
            // The cursor never steps past the last part, so a read after the end asks that part
            // again.
            if (cursor->part + 1 < m_parts.size())
            {
                ++cursor->part;
                cursor->position = 0;
            }
            break;
        }
        total += got;
    }
    return total;
}

int CompositeAudioClip::audioFormat() const
{
    return first().audioFormat();
}

int CompositeAudioClip::channels() const
{
    return first().channels();
}

int CompositeAudioClip::sampleRate() const
{
    return first().sampleRate();
}

int CompositeAudioClip::byteRate() const
{
    return first().byteRate();
}

int CompositeAudioClip::blockAlign() const
{
    return first().blockAlign();
}

int CompositeAudioClip::bitsPerSample() const
{
    return first().bitsPerSample();
}

int CompositeAudioClip::dataSize() const
{
    int total = 0;
    for (const lang::Ptr<AudioClip>& part : m_parts)
    {
        // An unknown size must end the sum: sizes 100, -1 and 50 give -1, where plain adding would
        // give 149.
        const int size = part->dataSize();
        if (size == -1)
        {
            return -1;
        }
        total += size;
    }
    return total;
}

} // namespace audio

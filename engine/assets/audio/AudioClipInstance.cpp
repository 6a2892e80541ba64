/*
 * Pulls the next stretch of PCM for one playing sound and decides when that sound has ended. The
 * mixer calls fetchData for each buffer and, at its next flush, retires an instance whose ended
 * flag is set.
 */
#include "audio/AudioClipInstance.h"

#include "audio/AudioBuffer.h"
#include "audio/AudioClip.h"
#include "audio/AudioClipCursor.h"

namespace audio
{

AudioClipInstance::AudioClipInstance(AudioClip* clip, float volume, bool loop, int track, int id)
    : clip(clip), cursor(new AudioClipCursor), volume(volume), id(id), track(track), loop(loop),
      paused(false), ended(false)
{
}

AudioClipInstance::~AudioClipInstance() = default;

int AudioClipInstance::fetchData(void* data, int bytes)
{
    char* const out = static_cast<char*>(data);
    int total = 0;
    bool rewound = false;
    while (total < bytes)
    {
        // A source may return less than asked, so each read continues behind the bytes already
        // gathered.
        const int got = buffer ? buffer->getData(out + total, bytes - total)
                               : clip->getData(out + total, bytes - total, cursor.ptr());
        if (got > 0)
        {
            total += got;
            rewound = false;
            if (!loop)
            {
                return total;
            }
        }
        else if (loop && !rewound)
        {
            cursor->rewind();
            // Two empty reads in a row end the loop, so an empty looping clip cannot spin here
            // forever.
            rewound = true;
        }
        else
        {
            ended = true;
            return total;
        }
    }
    return total;
}

} // namespace audio

#pragma once

#include "audio/AudioConfiguration.h"
#include "audio/RecordInfo.h"
#include "lang/Array.h"
#include "lang/Object.h"
#include "lang/Ptr.h"

namespace audio
{

class AudioInputListener;

// The recording side of the sound system. The platform captures nothing: a recording is silence of the
// requested length, handed to the listeners when it is stopped. Runs on the calling thread only.
class AudioInputImpl : public lang::Object
{
public:
    // Throws lang::Exception "Unsupported count of channels while creating AudioInput", then bits per
    // sample, then samples per second, as the output does.
    explicit AudioInputImpl(const AudioConfiguration& configuration);

    bool isStarted() const { return m_started; }
    // Once each; a null listener removes them all.
    void addListener(AudioInputListener* listener);
    void removeListener(AudioInputListener* listener);
    // Starts a recording of that many seconds and returns its handle; a length that is not a finite,
    // non-negative number of bytes gives an empty recording.
    int recordClip(float seconds);
    // Hands the recording to every listener in order and forgets it; an unknown handle does nothing.
    void stopRecord(int handle);

private:
    AudioConfiguration m_configuration;
    lang::Array<AudioInputListener*> m_listeners;
    lang::Array<lang::Ptr<RecordInfo>> m_records;
    bool m_started;

    // The handle of the next recording, process-wide.
    static int m_nextAvailableHandle;
};

} // namespace audio

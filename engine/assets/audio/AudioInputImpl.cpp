/*
 * Keeps a list of listeners and a list of open recordings, each with a handle and a byte buffer.
 * recordClip sizes the buffer at once from the format and the length; stopRecord finds it by
 * handle, shows it to the listeners and drops it.
 */
#include "audio/AudioInputImpl.h"

#include "audio/AudioInputListener.h"

namespace audio
{

int AudioInputImpl::m_nextAvailableHandle = 0;

namespace
{

// Runs the check inside the initialiser list, so an unsupported format throws before any member is
// built.
const AudioConfiguration& checked(const AudioConfiguration& configuration)
{
    checkAudioConfiguration(configuration, "AudioInput");
    return configuration;
}

// The byte count of a recording, in single precision as the recording side always computed it.
int recordBytes(const AudioConfiguration& configuration, float seconds)
{
    const float bytes = static_cast<float>(configuration.bitsPerSample) / 8.0f * seconds *
                        static_cast<float>(configuration.channels) *
                        static_cast<float>(configuration.samplesPerSecond);
    // For 16 bits, 2 channels and 44100 Hz, half a second gives 2 * 0.5 * 2 * 44100 = 88200 bytes.
    // NaN fails both comparisons and gives 0; the upper bound is the first float too large for an
    // int.
    return bytes >= 0.0f && bytes < 2147483648.0f ? static_cast<int>(bytes) : 0;
}

} // namespace

AudioInputImpl::AudioInputImpl(const AudioConfiguration& configuration)
    : m_configuration(checked(configuration)), m_started(false)
{
}

void AudioInputImpl::addListener(AudioInputListener* listener)
{
    if (m_listeners.indexOf(listener) < 0)
    {
        m_listeners.add(listener);
    }
}

void AudioInputImpl::removeListener(AudioInputListener* listener)
{
    if (!listener)
    {
        m_listeners.clear();
        return;
    }
    const int index = m_listeners.indexOf(listener);
    if (index >= 0)
    {
        m_listeners.remove(index);
    }
}

int AudioInputImpl::recordClip(float seconds)
{
    const lang::Ptr<RecordInfo> record = new RecordInfo(m_nextAvailableHandle);
    record->data.resize(recordBytes(m_configuration, seconds));
    m_records.add(record);
    // The handle advances after the record is stored, so a failed allocation uses up no number.
    return m_nextAvailableHandle++;
}

void AudioInputImpl::stopRecord(int handle)
{
    // This reference keeps the record and its bytes alive through the callbacks, even if a
    // listener stops the same handle again.
    lang::Ptr<RecordInfo> record;
    for (const lang::Ptr<RecordInfo>& candidate : m_records)
    {
        if (candidate->handle == handle)
        {
            record = candidate;
            break;
        }
    }
    if (!record)
    {
        return;
    }
    // By index: a listener may remove listeners while it is told.
    for (int i = 0; i < m_listeners.size(); ++i)
    {
        m_listeners[i]->recordStopped(record->data.data(), record->data.size(), m_configuration, handle);
    }
    // Looked up afresh, since a listener may have added or removed recordings and shifted the
    // index.
    const int index = m_records.indexOf(record);
    if (index >= 0)
    {
        m_records.remove(index);
    }
}

} // namespace audio

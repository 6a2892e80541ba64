/*
 * Forwards listeners and recordings to one implementation object, while starting and stopping
 * input leave that object untouched.
 */
#include "audio/AudioInput.h"

#include "audio/AudioInputImpl.h"

namespace audio
{

// The implementation checks the configuration while it is constructed, so a bad one throws here
// and no AudioInput comes into being.
AudioInput::AudioInput(const AudioConfiguration& configuration) : m_impl(new AudioInputImpl(configuration)) {}

AudioInput::~AudioInput() = default;

bool AudioInput::startInput()
{
    return true;
}

void AudioInput::stopInput() {}

bool AudioInput::isStarted() const
{
    return m_impl->isStarted();
}

void AudioInput::addListener(AudioInputListener* listener)
{
    m_impl->addListener(listener);
}

void AudioInput::removeListener(AudioInputListener* listener)
{
    m_impl->removeListener(listener);
}

int AudioInput::recordClip(float seconds)
{
    return m_impl->recordClip(seconds);
}

void AudioInput::stopRecord(int handle)
{
    m_impl->stopRecord(handle);
}

} // namespace audio

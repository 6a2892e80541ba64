#pragma once

namespace audio
{

struct AudioConfiguration;

// Receives the recordings of an audio input when they are stopped.
class AudioInputListener
{
public:
    virtual ~AudioInputListener() = default;
    // The recorded bytes, valid during the call, in the input's format.
    virtual void recordStopped(const void* data, int bytes, const AudioConfiguration& configuration,
                               int handle) = 0;
};

} // namespace audio

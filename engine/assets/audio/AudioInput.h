#pragma once

#include "lang/Object.h"
#include "lang/Ptr.h"

namespace audio
{

class AudioInputImpl;
class AudioInputListener;
struct AudioConfiguration;

// The recording interface of the sound system; every operation forwards to the implementation object.
// Nothing is captured on this platform: recordings are silence.
class AudioInput : public lang::Object
{
public:
    // Throws lang::Exception for an unsupported configuration.
    explicit AudioInput(const AudioConfiguration& configuration);
    ~AudioInput() override;

    // Starts nothing and answers true.
    bool startInput();
    void stopInput();
    // Always false: nothing is ever started.
    bool isStarted() const;
    void addListener(AudioInputListener* listener);
    void removeListener(AudioInputListener* listener);
    int recordClip(float seconds);
    void stopRecord(int handle);

private:
    lang::Ptr<AudioInputImpl> m_impl;
};

} // namespace audio

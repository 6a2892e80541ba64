#pragma once

#include "audio/AudioConfiguration.h"
#include "audio/AudioMixer.h"
#include "jni/JavaObject.h"
#include "lang/Object.h"

#include <jni.h>

namespace audio
{

// The sound device: the mixer and the host's Java playback object (com.kelto.lu4m.AudioOutput), which
// pulls every buffer it plays through the native mix entry point on its own thread. The object's
// address is the handle the peer passes back. Made, started, stopped and destroyed on the render
// thread.
class AudioOutputImpl : public lang::Object
{
public:
    // Checks the configuration (lang::Exception "Unsupported count of channels while creating
    // AudioOutput", then bits per sample, then samples per second) before any Java call, then creates
    // the peer with a buffer of about 200 ms rounded up to a power of two; throws lang::Exception
    // "Failed to create com.kelto.lu4m.AudioOutput object" when the peer class, its constructor or its
    // start and stop methods are missing or the constructor throws.
    explicit AudioOutputImpl(const AudioConfiguration& configuration);
    AudioOutputImpl(const AudioOutputImpl&) = delete;
    AudioOutputImpl& operator=(const AudioOutputImpl&) = delete;
    // Stops a started output first, so the peer no longer pulls sound once the object is gone.
    ~AudioOutputImpl() override;

    // Starts the mixer, then lets the peer pull sound; nothing when started.
    void startOutput();
    // Lets the peer stop pulling, then stops the mixer; nothing when stopped.
    void stopOutput();
    bool isStarted() const { return m_started; }

    // Stored only: the mix does not apply it.
    void setMasterVolume(float volume) { m_masterVolume = volume; }
    float getMasterVolume() const { return m_masterVolume; }

    const AudioConfiguration& configuration() const { return m_configuration; }
    AudioMixer& mixer() { return m_mixer; }

    // Mixes bytes bytes of the output's format into the buffer.
    void mixData(void* buffer, int bytes);

    // The peer's buffer size in bytes for a configuration.
    static int bufferSizeOf(const AudioConfiguration& configuration);

private:
    AudioConfiguration m_configuration;
    AudioMixer m_mixer;
    bool m_started;
    float m_masterVolume;
    jni::JavaObject m_peer;
};

} // namespace audio

// The mix entry point of the peer's native method nativeMixData, called on the peer's playback
// thread with that thread's environment. It trusts neither the handle nor the length: it mixes only
// for a live output and at most the array's length, and otherwise leaves the array as it was.
extern "C" JNIEXPORT void JNICALL Java_com_kelto_lu4m_AudioOutput_nativeMixData(JNIEnv* env, jobject peer,
                                                                                jlong handle,
                                                                                jbyteArray buffer,
                                                                                jint length);

#include "audio/AudioOutputImpl.h"

#include "lang/Array.h"
#include "lang/Exception.h"
#include "lang/Mutex.h"
#include "lang/ScopedLock.h"

#include <cstdint>

namespace audio
{

namespace
{

const char PEER_CLASS[] = "com/kelto/lu4m/AudioOutput";

// The outputs that exist. The peer hands back a handle it was given, but its thread may still call
// after the output is gone or with any number at all: only a handle found here is mixed for, and the
// destructor leaves the list, waiting for a mix in progress, before anything else.
struct LiveOutputs
{
    lang::Mutex lock;
    lang::Array<AudioOutputImpl*> outputs;
};

LiveOutputs& liveOutputs()
{
    static LiveOutputs live;
    return live;
}

jlong handleOf(const AudioOutputImpl* output)
{
    return static_cast<jlong>(reinterpret_cast<std::intptr_t>(output));
}

const AudioConfiguration& checked(const AudioConfiguration& configuration)
{
    checkAudioConfiguration(configuration, "AudioOutput");
    return configuration;
}

} // namespace

AudioOutputImpl::AudioOutputImpl(const AudioConfiguration& configuration)
    : m_configuration(checked(configuration)), m_started(false), m_masterVolume(1.0f),
      m_peer(PEER_CLASS, "(JIIII)V",
             {handleOf(this), configuration.samplesPerSecond, configuration.channels,
              configuration.bitsPerSample, bufferSizeOf(configuration)})
{
    if (m_peer.isNull() || !m_peer.hasMethod("startOutput", "()V") || !m_peer.hasMethod("stopOutput", "()V"))
    {
        throw lang::Exception(lang::Format("Failed to create com.kelto.lu4m.AudioOutput object"));
    }
    LiveOutputs& live = liveOutputs();
    const lang::ScopedLock lock(live.lock);
    live.outputs.add(this);
}

AudioOutputImpl::~AudioOutputImpl()
{
    {
        LiveOutputs& live = liveOutputs();
        const lang::ScopedLock lock(live.lock);
        live.outputs.remove(live.outputs.indexOf(this));
    }
    stopOutput();
}

void AudioOutputImpl::startOutput()
{
    if (m_started)
    {
        return;
    }
    m_started = true;
    m_mixer.start();
    m_peer.callVoidMethod("startOutput", "()V");
}

void AudioOutputImpl::stopOutput()
{
    if (!m_started)
    {
        return;
    }
    m_started = false;
    // The peer returns once its thread has stopped pulling sound.
    m_peer.callVoidMethod("stopOutput", "()V");
    m_mixer.stop();
}

void AudioOutputImpl::mixData(void* buffer, int bytes)
{
    if (m_configuration.bitsPerSample == 8)
    {
        m_mixer.mixUnlimited8(m_configuration, buffer, bytes);
    }
    else if (m_configuration.bitsPerSample == 16)
    {
        m_mixer.mixUnlimited16(m_configuration, buffer, bytes);
    }
}

int AudioOutputImpl::bufferSizeOf(const AudioConfiguration& configuration)
{
    const int frame = configuration.channels * configuration.bitsPerSample / 8;
    int size = frame * configuration.samplesPerSecond / 5;
    if (size % frame != 0)
    {
        size += frame - size % frame;
    }
    int power = 1;
    while (power < size)
    {
        power *= 2;
    }
    return power;
}

} // namespace audio

extern "C" JNIEXPORT void JNICALL Java_com_kelto_lu4m_AudioOutput_nativeMixData(JNIEnv* env, jobject,
                                                                                jlong handle,
                                                                                jbyteArray buffer,
                                                                                jint length)
{
    if (!buffer || length <= 0)
    {
        return;
    }
    const jsize size = env->GetArrayLength(buffer);
    const int bytes = length < size ? length : size;
    if (bytes <= 0)
    {
        return;
    }
    audio::LiveOutputs& live = audio::liveOutputs();
    const lang::ScopedLock lock(live.lock);
    for (audio::AudioOutputImpl* const output : live.outputs)
    {
        if (audio::handleOf(output) != handle)
        {
            continue;
        }
        jbyte* const elements = env->GetByteArrayElements(buffer, nullptr);
        if (!elements)
        {
            return;
        }
        try
        {
            output->mixData(elements, bytes);
        }
        catch (...)
        {
            // An exception must not reach the JVM; the array keeps what it held.
            env->ReleaseByteArrayElements(buffer, elements, JNI_ABORT);
            return;
        }
        env->ReleaseByteArrayElements(buffer, elements, 0);
        return;
    }
}

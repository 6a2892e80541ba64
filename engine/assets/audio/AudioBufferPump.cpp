/*
 * Runs one worker that fills the registered buffers in rounds, sleeping before each. The run mutex
 * is the stop signal: start locks it, the worker keeps trying to take it, and stop unlocks it. The
 * list mutex is held for a whole round, so adding or removing a buffer waits for that round to
 * finish.
 */
#include "audio/AudioBufferPump.h"

#include "audio/AudioBuffer.h"
#include "lang/Func1.h"
#include "lang/Functor.h"
#include "lang/ScopedLock.h"
#include "lang/Thread.h"

namespace audio
{

namespace
{

const int PERIOD_MILLISECONDS = 10;

} // namespace

AudioBufferPump::AudioBufferPump() = default;

AudioBufferPump::~AudioBufferPump()
{
    stop();
}

void AudioBufferPump::start()
{
    if (m_worker)
    {
        return;
    }
    // Locked before the thread exists; otherwise the worker's first tryLock could succeed and end
    // it at once.
    m_runMutex.lock();
    try
    {
        // A plain pointer: the worker must not touch the pump's reference count.
        m_worker =
            new lang::Thread(lang::Functor(new lang::Func1(this, &AudioBufferPump::pumpThreadFunc)), true);
    }
    catch (...)
    {
        // No worker was made, so the mutex is released for a later start.
        m_runMutex.unlock();
        throw;
    }
}

void AudioBufferPump::stop()
{
    if (!m_worker)
    {
        return;
    }
    // Must precede letting go of the thread, as the worker ends only once it can take this mutex.
    m_runMutex.unlock();
    m_worker = nullptr;
}

void AudioBufferPump::addBuffer(AudioBuffer* buffer)
{
    const lang::ScopedLock lock(m_listMutex);
    m_buffers.add(buffer);
}

void AudioBufferPump::removeBuffer(AudioBuffer* buffer)
{
    const lang::ScopedLock lock(m_listMutex);
    const int index = m_buffers.indexOf(buffer);
    if (index >= 0)
    {
        m_buffers.remove(index);
    }
}

void AudioBufferPump::pumpThreadFunc()
{
    while (!m_runMutex.tryLock())
    {
        lang::Thread::sleep(PERIOD_MILLISECONDS);
        // Taken after the sleep, so the list stays free during the wait.
        const lang::ScopedLock lock(m_listMutex);
        for (AudioBuffer* const buffer : m_buffers)
        {
            buffer->fillBuffer();
        }
    }
    // Gives back what tryLock took, so that start can lock it again.
    m_runMutex.unlock();
}

} // namespace audio

#pragma once

#include "lang/Array.h"
#include "lang/Mutex.h"
#include "lang/Object.h"
#include "lang/Ptr.h"

namespace lang
{
class Thread;
}

namespace audio
{

class AudioBuffer;

// A worker thread that tops up every registered read-ahead buffer every 10 ms, so that reading a
// buffer mostly copies sound decoded beforehand.
class AudioBufferPump : public lang::Object
{
public:
    AudioBufferPump();
    ~AudioBufferPump() override;

    // Starts the worker unless it runs; stop must then be called on the same thread.
    void start();
    // Returns once the worker has ended, within one period and one round of filling.
    void stop();

    // Buffers are not owned; a buffer registers itself for its lifetime.
    void addBuffer(AudioBuffer* buffer);
    void removeBuffer(AudioBuffer* buffer);

private:
    void pumpThreadFunc();

    // Held by the starting thread while the worker is to run: the worker ends once it can take it.
    lang::Mutex m_runMutex;
    lang::Mutex m_listMutex;
    lang::Ptr<lang::Thread> m_worker;
    lang::Array<AudioBuffer*> m_buffers;
};

} // namespace audio

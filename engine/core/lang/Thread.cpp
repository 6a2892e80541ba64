#include "lang/Thread.h"

#include "lang/Exception.h"
#include "lang/Functor.h"
#include "lang/ThreadInterruptedException.h"

#include <exception>
#include <memory>
#include <sched.h>
#include <unistd.h>

namespace lang
{

namespace
{

// usleep need not accept more than a second at a time.
const unsigned long long LONGEST_SLEEP_MICROS = 1000000;

void* threadEntry(void* argument)
{
    // Freed on every way out, the forced unwind of pthread_exit and cancellation included.
    const std::unique_ptr<Functor> work(static_cast<Functor*>(argument));
    try
    {
        (*work)();
    }
    catch (const ThreadInterruptedException&)
    {
        // The work asked to stop early; that is a normal end.
    }
    catch (...)
    {
        // The C library's forced unwind (pthread_exit, cancellation) is the one exception here without a
        // C++ object; it must go on, or the library aborts the process. Every other error of background
        // work has no one to handle it.
        if (!std::current_exception())
        {
            throw;
        }
    }
    return nullptr;
}

} // namespace

Thread::Thread(const Functor& work, bool joinOnDestroy)
    : m_work(new Functor(work)), m_thread(), m_joinOnDestroy(joinOnDestroy), m_joined(false)
{
    startThread();
}

Thread::~Thread()
{
    if (m_joinOnDestroy)
    {
        join();
    }
    closeThread();
}

void Thread::startThread()
{
    if (pthread_create(&m_thread, nullptr, threadEntry, m_work) != 0)
    {
        delete m_work;
        m_work = nullptr;
        throw Exception(Format("Creating thread failed"));
    }
    m_work = nullptr;
}

void Thread::closeThread()
{
    // A thread that no one waited for frees its resources by itself when it ends.
    if (!m_joined)
    {
        pthread_detach(m_thread);
    }
}

void Thread::join()
{
    if (!m_joined)
    {
        pthread_join(m_thread, nullptr);
        m_joined = true;
    }
}

int Thread::priority() const
{
    // The handle of a joined thread names nothing any more.
    if (m_joined)
    {
        return 0;
    }
    int policy = 0;
    sched_param parameters = {};
    pthread_getschedparam(m_thread, &policy, &parameters);
    return parameters.sched_priority;
}

void Thread::setPriority(int priority)
{
    if (m_joined)
    {
        return;
    }
    int policy = 0;
    sched_param parameters = {};
    pthread_getschedparam(m_thread, &policy, &parameters);
    parameters.sched_priority = priority;
    pthread_setschedparam(m_thread, policy, &parameters);
}

void Thread::sleep(unsigned milliseconds)
{
    unsigned long long remaining = milliseconds * 1000ULL;
    while (remaining > 0)
    {
        const unsigned long long step = remaining < LONGEST_SLEEP_MICROS ? remaining : LONGEST_SLEEP_MICROS;
        usleep(static_cast<useconds_t>(step));
        remaining -= step;
    }
}

void Thread::yield()
{
    sched_yield();
}

} // namespace lang

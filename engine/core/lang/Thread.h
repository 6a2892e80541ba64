#pragma once

#include "lang/Object.h"

#include <pthread.h>

namespace lang
{

class Functor;

// Runs a copy of a delegate on a new operating-system thread. Anything the delegate throws ends the
// thread quietly; work that ends its thread through the C library (pthread_exit) ends it as asked. With
// joinOnDestroy set, destroying the object waits for the work to finish.
class Thread : public Object
{
public:
    // Throws lang::Exception "Creating thread failed" when the system refuses a new thread.
    Thread(const Functor& work, bool joinOnDestroy);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() override;

    // Waits for the thread's end; later calls return at once.
    void join();

    // 0 once the thread was joined.
    int priority() const;
    // Keeps the scheduling policy; a priority the policy does not allow, or a joined thread, ignores it.
    void setPriority(int priority);

    static void sleep(unsigned milliseconds);
    static void yield();

private:
    void startThread();
    void closeThread();

    // The clone of the creator's delegate; the running thread owns it once it has started.
    Functor* m_work;
    pthread_t m_thread;
    bool m_joinOnDestroy;
    bool m_joined;
};

} // namespace lang

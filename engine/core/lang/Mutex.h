#pragma once

#include "lang/Ptr.h"

namespace lang
{

// The one lock of the system: recursive, so code that holds it may call code that takes it again.
// Copies share one operating-system mutex, which goes with the last copy.
class Mutex
{
public:
    Mutex();
    Mutex(const Mutex& other);
    Mutex& operator=(const Mutex& other);
    ~Mutex();

    // Waits until the calling thread holds the mutex; every lock needs its own unlock.
    void lock();
    // Takes the mutex when it is free or already held by the caller; never waits.
    bool tryLock();
    void unlock();

private:
    class MutexImpl;
    Ptr<MutexImpl> m_impl;
};

} // namespace lang

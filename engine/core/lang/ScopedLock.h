#pragma once

#include "lang/Mutex.h"

namespace lang
{

// Holds a mutex for the rest of a scope, so that an exception cannot leave it taken.
class ScopedLock
{
public:
    explicit ScopedLock(Mutex& mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    ~ScopedLock() { m_mutex.unlock(); }

private:
    Mutex& m_mutex;
};

} // namespace lang

#include "lang/Mutex.h"

#include "lang/Object.h"

#include <pthread.h>

namespace lang
{

// Results of the mutex calls are not examined: a recursive mutex that was set up cannot fail them
// in any way its callers could handle.
class Mutex::MutexImpl : public Object
{
public:
    MutexImpl()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&m_mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    MutexImpl(const MutexImpl&) = delete;
    MutexImpl& operator=(const MutexImpl&) = delete;
    ~MutexImpl() override { pthread_mutex_destroy(&m_mutex); }

    pthread_mutex_t m_mutex;
};

Mutex::Mutex() : m_impl(new MutexImpl) {}

Mutex::Mutex(const Mutex& other) = default;

Mutex& Mutex::operator=(const Mutex& other) = default;

Mutex::~Mutex() = default;

void Mutex::lock()
{
    pthread_mutex_lock(&m_impl->m_mutex);
}

bool Mutex::tryLock()
{
    return pthread_mutex_trylock(&m_impl->m_mutex) == 0;
}

void Mutex::unlock()
{
    pthread_mutex_unlock(&m_impl->m_mutex);
}

} // namespace lang

/*
 * Checks that a mutex is recursive on its own thread, excludes other threads and shares its lock
 * with its copies. A holder can always lock again, so each test asks OtherThread, which tries the
 * mutex from a new thread and gives it back at once.
 */
#include "lang/Mutex.h"

#include "lang/Func1.h"
#include "lang/Functor.h"
#include "lang/Thread.h"

#include <gtest/gtest.h>

namespace
{

// Tries the mutex from a thread of its own, which is the only way to see whether another holder exists.
struct OtherThread
{
    explicit OtherThread(lang::Mutex& mutex) : mutex(mutex) {}

    void tryLockAndRelease()
    {
        taken = mutex.tryLock();
        if (taken)
        {
            mutex.unlock();
        }
    }

    bool canTake()
    {
        lang::Thread thread(lang::Functor(new lang::Func1(this, &OtherThread::tryLockAndRelease)), true);
        // Waits for the attempt to finish, so that taken is set before it is read.
        thread.join();
        return taken;
    }

    lang::Mutex& mutex;
    bool taken = false;
};

TEST(Mutex, IsRecursiveOnOneThread)
{
    lang::Mutex mutex;
    mutex.lock();
    mutex.lock();
    EXPECT_TRUE(mutex.tryLock());
    mutex.unlock();
    mutex.unlock();
    // Three locks and two unlocks leave one hold, which still keeps the other thread out.
    EXPECT_FALSE(OtherThread(mutex).canTake());
    mutex.unlock();
    EXPECT_TRUE(OtherThread(mutex).canTake());
}

TEST(Mutex, TryLockFailsOnAnotherThreadWhileHeld)
{
    lang::Mutex mutex;
    EXPECT_TRUE(OtherThread(mutex).canTake());
    ASSERT_TRUE(mutex.tryLock());
    EXPECT_FALSE(OtherThread(mutex).canTake());
    mutex.unlock();
    EXPECT_TRUE(OtherThread(mutex).canTake());
}

TEST(Mutex, CopiesShareOneLock)
{
    lang::Mutex original;
    lang::Mutex copy(original);
    lang::Mutex assigned;
    assigned = original;
    original.lock();
    // Locking the original must block the copy and the assigned mutex alike.
    EXPECT_FALSE(OtherThread(copy).canTake());
    EXPECT_FALSE(OtherThread(assigned).canTake());
    original.unlock();
    EXPECT_TRUE(OtherThread(copy).canTake());
}

} // namespace

/*
 * Runs member functions of Work on a lang::Thread and checks that join() and the destructor wait
 * for them. The thread keeps its own copy of the delegate, and an exception or pthread_exit ends
 * only that thread. The fields of Work have no lock, so a test may read them only after a join or
 * the destructor.
 */
#include "lang/Thread.h"

#include "lang/Exception.h"
#include "lang/Func1.h"
#include "lang/Func2.h"
#include "lang/Functor.h"
#include "lang/Ptr.h"
#include "lang/ThreadInterruptedException.h"

#include <gtest/gtest.h>

#include <pthread.h>

namespace
{

// Counts its live copies, so that a test sees whether the thread freed the delegate it ran.
struct Counted
{
    Counted() { ++live; }
    Counted(const Counted&) { ++live; }
    ~Counted() { --live; }
    Counted& operator=(const Counted&) = default;

    static int live;
};

int Counted::live = 0;

struct Work
{
    void run()
    {
        // The delay lets a join or destructor that does not wait show up as done still being
        // false.
        lang::Thread::sleep(20);
        done = true;
    }

    void add(int amount) { total += amount; }

    void runAndThrow(int kind)
    {
        // Set before the throw, so the test can tell that the work ran.
        done = true;
        switch (kind)
        {
        case 0:
            throw lang::ThreadInterruptedException(lang::Format("stop"));
        case 1:
            throw lang::Exception(lang::Format("failed"));
        default:
            throw kind;
        }
    }

    void exitThread(const Counted&)
    {
        done = true;
        // Control does not return to the caller, so the thread's delegate has to be freed by
        // cleanup that also runs on this path.
        pthread_exit(nullptr);
    }

    bool done = false;
    int total = 0;
};

TEST(Thread, DestructorWaitsForTheWork)
{
    Work work;
    {
        lang::Ptr<lang::Thread> thread =
            new lang::Thread(lang::Functor(new lang::Func1(&work, &Work::run)), true);
    }
    EXPECT_TRUE(work.done);
}

TEST(Thread, RunsItsOwnCopyOfTheDelegate)
{
    Work work;
    lang::Functor* delegate = new lang::Functor(new lang::Func2(&work, &Work::add, 5));
    lang::Thread thread(*delegate, true);
    // The thread may not have run yet, so any use of the original delegate from here on would
    // touch freed memory.
    delete delegate;
    thread.join();
    EXPECT_EQ(5, work.total);
}

TEST(Thread, JoinBeforeDestructionWaitsOnce)
{
    Work work;
    lang::Thread thread(lang::Functor(new lang::Func1(&work, &Work::run)), true);
    thread.join();
    EXPECT_TRUE(work.done);
    // Joining a pthread twice is undefined, so this call and the destructor have to know that the
    // first join is done.
    thread.join();
    EXPECT_EQ(0, thread.priority());
}

class ThrowingWork : public ::testing::TestWithParam<int>
{
};

TEST_P(ThrowingWork, EndsTheThreadQuietly)
{
    Work work;
    {
        // An exception that nothing catches would end the whole test process and not just this
        // thread.
        lang::Thread thread(lang::Functor(new lang::Func2(&work, &Work::runAndThrow, GetParam())), true);
    }
    EXPECT_TRUE(work.done);
}

TEST(Thread, ThreadEndedByTheCLibraryEndsAndFreesItsDelegate)
{
    Work work;
    {
        const lang::Functor delegate(new lang::Func2(&work, &Work::exitThread, Counted()));
        lang::Thread thread(delegate, true);
        thread.join();
        // Only the copy in the local delegate is left; the thread's own is gone by the time join()
        // returns.
        EXPECT_EQ(1, Counted::live);
    }
    EXPECT_TRUE(work.done);
    EXPECT_EQ(0, Counted::live);
}

// An interruption, an engine error and a foreign exception.
INSTANTIATE_TEST_SUITE_P(Thread, ThrowingWork, ::testing::Values(0, 1, 2));

} // namespace

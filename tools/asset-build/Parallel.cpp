/*
 * Hands out indexes from one shared counter to the calling thread and up to seven helpers, so an
 * idle thread takes the next piece; a failure stops the handing out, and its exception waits until
 * the helpers are joined.
 */
#include "asset-build/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace assetbuild
{

namespace
{

const unsigned MOST_THREADS = 8;

} // namespace

void Parallel::run(size_t count, const std::function<void(size_t)>& work)
{
    std::atomic<size_t> next(0);
    std::mutex lock;
    size_t failedAt = count;
    std::exception_ptr failure;
    const auto worker = [&]
    {
        for (size_t index = next++; index < count; index = next++)
        {
            try
            {
                work(index);
            }
            catch (...)
            {
                const std::lock_guard<std::mutex> hold(lock);
                // Every index below a failed one was already handed out and still runs to its end,
                // so the lowest failing index wins whatever the timing.
                if (index < failedAt)
                {
                    failedAt = index;
                    failure = std::current_exception();
                }
                next = count;
            }
        }
    };
    // hardware_concurrency may return 0, hence the floor of one.
    const size_t threads =
        std::min<size_t>(count, std::min(MOST_THREADS, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::thread> running;
    for (size_t t = 1; t < threads; ++t)
    {
        running.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : running)
    {
        thread.join();
    }
    if (failure)
    {
        std::rethrow_exception(failure);
    }
}

} // namespace assetbuild

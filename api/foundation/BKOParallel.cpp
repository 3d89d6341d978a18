#include "BKOParallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
std::atomic<int> s_iThreadLimit{0};

int DefaultThreads()
{
    static const int threads =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    return threads;
}
} // namespace

int BKGetParallelThreads()
{
    const int limit = s_iThreadLimit.load(std::memory_order_relaxed);
    return limit > 0 ? std::min(limit, DefaultThreads()) : DefaultThreads();
}

void BKSetParallelThreads(int threads)
{
    s_iThreadLimit.store(std::max(threads, 0), std::memory_order_relaxed);
}

void bkparallel::Run(int64_t count, int64_t minChunk, RangeFunction function, void* context)
{
    if (count <= 0)
        return;
    minChunk = std::max<int64_t>(minChunk, 1);
    const int64_t chunks =
        std::min<int64_t>(BKGetParallelThreads(), (count + minChunk - 1) / minChunk);
    if (chunks <= 1)
    {
        function(context, 0, count);
        return;
    }
    const int64_t step = std::max((count + chunks - 1) / chunks, minChunk);
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(chunks - 1));
    int64_t begin = step;
    try
    {
        for (; begin < count; begin += step)
            workers.emplace_back(function, context, begin, std::min(begin + step, count));
    }
    catch (...)
    {
        // No thread to spare: the caller does the rest itself.
        for (; begin < count; begin += step)
            function(context, begin, std::min(begin + step, count));
    }
    function(context, 0, std::min(step, count));
    for (std::thread& worker : workers)
        worker.join();
}

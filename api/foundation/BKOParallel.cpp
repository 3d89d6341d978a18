#include "BKOParallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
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

// Worker threads kept for the whole run: starting and joining threads for every loop costs
// about a millisecond a thread on a virtual machine, more than many loops take. One loop
// runs at a time; a loop started while another runs (from its body or from another thread)
// runs on its caller alone.
class Pool
{
public:
    static Pool& Get()
    {
        // Never destroyed: the workers wait for work until the process ends.
        static Pool* pool = new Pool;
        return *pool;
    }

    // False when another loop holds the pool.
    bool Run(int64_t count, int64_t step, int64_t chunks, bkparallel::RangeFunction function,
             void* context)
    {
        std::unique_lock<std::mutex> busy(m_Busy, std::try_to_lock);
        if (!busy.owns_lock())
            return false;
        AddWorkers(static_cast<int>(chunks - 1));
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_pFunction = function;
            m_pContext = context;
            m_iCount = count;
            m_iStep = step;
            m_iChunks = chunks;
            m_Next.store(0, std::memory_order_relaxed);
            m_iDone = 0;
            ++m_iGeneration;
        }
        m_Work.notify_all();
        // The caller takes chunks too, all of them when no worker could be started.
        const int64_t own = Claim();
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_iDone += own;
        m_Finished.wait(lock, [this] { return m_iDone == m_iChunks && m_iActive == 0; });
        m_pFunction = nullptr;
        return true;
    }

private:
    // Runs unclaimed chunks; returns how many.
    int64_t Claim()
    {
        int64_t ran = 0;
        for (;;)
        {
            const int64_t k = m_Next.fetch_add(1, std::memory_order_relaxed);
            if (k >= m_iChunks)
                return ran;
            const int64_t begin = k * m_iStep;
            m_pFunction(m_pContext, begin, std::min(begin + m_iStep, m_iCount));
            ++ran;
        }
    }

    void AddWorkers(int wanted)
    {
        while (static_cast<int>(m_Workers.size()) < wanted)
        {
            try
            {
                m_Workers.emplace_back([this] { Work(); });
            }
            catch (...)
            {
                // No thread to spare: the caller does the rest itself.
                return;
            }
        }
    }

    void Work()
    {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_Work.wait(lock, [&] { return m_iGeneration != seen; });
            seen = m_iGeneration;
            if (!m_pFunction)
                continue;
            // Registered, the worker keeps the loop (and its fields) alive until it is back.
            ++m_iActive;
            lock.unlock();
            const int64_t ran = Claim();
            lock.lock();
            m_iDone += ran;
            --m_iActive;
            if (m_iDone == m_iChunks && m_iActive == 0)
                m_Finished.notify_one();
        }
    }

    std::mutex m_Busy;
    std::mutex m_Mutex;
    std::condition_variable m_Work;
    std::condition_variable m_Finished;
    std::vector<std::thread> m_Workers;
    bkparallel::RangeFunction m_pFunction = nullptr;
    void* m_pContext = nullptr;
    int64_t m_iCount = 0;
    int64_t m_iStep = 0;
    int64_t m_iChunks = 0;
    std::atomic<int64_t> m_Next{0};
    int64_t m_iDone = 0;
    int m_iActive = 0;
    uint64_t m_iGeneration = 0;
};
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
    if (!Pool::Get().Run(count, step, (count + step - 1) / step, function, context))
        function(context, 0, count);
}

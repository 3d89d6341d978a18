/*
 * Checks that BKParallelFor hands every index of a range to its body exactly once, under different
 * thread limits, nested and from several callers. The thread limit is process-wide, so the tests
 * set it through a scope object that returns it to the default. Results are gathered in atomics
 * wherever bodies may run on several threads.
 */
#include "BKOParallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Zero selects the default limit. The destructor sets that and not the earlier value, so an inner
// scope would also end the limit of an outer one.
struct ThreadLimit
{
    explicit ThreadLimit(int threads) { BKSetParallelThreads(threads); }
    ~ThreadLimit() { BKSetParallelThreads(0); }
};
} // namespace

// Every index is visited once, in chunks of at least the minimum, whatever the thread count.
TEST(Parallel, ChunksCoverTheRangeOnce)
{
    struct Case
    {
        int64_t count, minChunk;
        int threads;
    };
    // With {7, 3, 4} the minimum allows no more than three chunks, such as 3 + 3 + 1, although
    // four threads are available. A minimum of 0 is accepted, and a count of 0 must not call the
    // body at all.
    for (const Case& c : {Case{0, 1, 4}, Case{1, 1, 4}, Case{7, 3, 4}, Case{1000, 1, 8},
                          Case{1000, 300, 8}, Case{1001, 1, 3}, Case{5, 0, 2}, Case{100, 1, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.count << "/" << c.minChunk << "/" << c.threads);
        ThreadLimit limit(c.threads);
        // The elements start at zero; they are atomic because an index visited twice could be hit
        // from two threads.
        std::vector<std::atomic<int>> visits(static_cast<size_t>(c.count));
        std::atomic<int> chunks{0}, shortChunks{0};
        BKParallelFor(c.count, c.minChunk,
                      [&](int64_t begin, int64_t end)
                      {
                          ++chunks;
                          if (end - begin < c.minChunk)
                              ++shortChunks;
                          for (int64_t i = begin; i < end; ++i)
                              ++visits[static_cast<size_t>(i)];
                      });
        for (const std::atomic<int>& v : visits)
            EXPECT_EQ(v.load(), 1);
        EXPECT_LE(chunks.load(), std::max(c.threads, 1));
        EXPECT_LE(shortChunks.load(), 1) << "only the last chunk may be short";
        if (c.count == 0)
        {
            EXPECT_EQ(chunks.load(), 0);
        }
    }
}

TEST(Parallel, OneThreadRunsOnTheCaller)
{
    ThreadLimit limit(1);
    EXPECT_EQ(BKGetParallelThreads(), 1);
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false;
    // A plain bool is enough here, as a limit of one keeps the body on the calling thread.
    BKParallelFor(100000, 1,
                  [&](int64_t, int64_t) { elsewhere |= std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere);
}

TEST(Parallel, TheLimitIsBoundedByTheDefault)
{
    BKSetParallelThreads(0);
    const int threads = BKGetParallelThreads();
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, 8);
    // A request above the default is cut down to it, so 1000 gives the same number as 0.
    ThreadLimit limit(1000);
    EXPECT_EQ(BKGetParallelThreads(), threads);
}

// Loops run one after another on the kept workers, inside each other's bodies and from
// several threads at once; each still covers its range exactly once.
TEST(Parallel, NestedAndConcurrentLoopsCoverTheirRanges)
{
    ThreadLimit limit(4);
    // A missed or repeated index above 0 changes the sum: a count of 100 must give 99 * 100 / 2 =
    // 4950.
    auto sumOfRange = [](int64_t count)
    {
        std::atomic<int64_t> sum{0};
        BKParallelFor(count, 1,
                      [&](int64_t begin, int64_t end)
                      {
                          for (int64_t i = begin; i < end; ++i)
                              sum += i;
                      });
        return sum.load();
    };
    for (int round = 0; round < 50; ++round)
        ASSERT_EQ(sumOfRange(1000 + round), (999 + round) * (1000 + round) / 2);

    std::atomic<int64_t> nested{0};
    // Each body starts loops of its own, so an outer loop waiting for workers must not block the
    // inner ones.
    BKParallelFor(8, 1,
                  [&](int64_t begin, int64_t end)
                  {
                      for (int64_t i = begin; i < end; ++i)
                          nested += sumOfRange(100);
                  });
    EXPECT_EQ(nested.load(), 8 * 4950);

    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        callers.emplace_back(
            [&]
            {
                // The comparison binds before the +=, so each wrong sum adds 1.
                for (int round = 0; round < 50; ++round)
                    wrong += sumOfRange(5000) != 4999 * 5000 / 2;
            });
    // The threads use locals of this test by reference and must end before the counter is read.
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(wrong.load(), 0);
}

#include "BKOJRFScan.h"

#include "BKOParallel.h"

#include <algorithm>
#include <atomic>

namespace
{
constexpr int64_t kPieceWords = int64_t(1) << 20;
} // namespace

bool jrfscan::AnyPiece(int64_t n, PieceScan scan, const void* context)
{
    std::atomic<bool> found{false};
    BKParallelFor(n, kPieceWords,
                  [&](int64_t begin, int64_t end)
                  {
                      for (int64_t p = begin; p < end && !found.load(std::memory_order_relaxed);
                           p += kPieceWords)
                          if (scan(context, p, std::min(p + kPieceWords, end)))
                              found.store(true, std::memory_order_relaxed);
                  });
    return found.load();
}

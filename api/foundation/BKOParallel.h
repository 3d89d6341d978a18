// Data-parallel loops over index ranges for the big arrays of a model (normals, edge types,
// face neighbours, colour indices). The calling thread takes a share; the call returns when
// every chunk is done, so callers see a plain function call. Bodies write disjoint ranges and
// must not throw; results do not depend on the number of threads.
#pragma once

#include <cstdint>

// The number of threads a loop may use: the machine's processors, at most 8, at least 1.
int BKGetParallelThreads();

// Limits the threads of later loops (1 runs every loop on the caller); 0 restores the
// default. For tests and benchmarks.
void BKSetParallelThreads(int threads);

namespace bkparallel
{
using RangeFunction = void (*)(void* context, int64_t begin, int64_t end);
void Run(int64_t count, int64_t minChunk, RangeFunction function, void* context);
} // namespace bkparallel

// Calls body(begin, end) for contiguous chunks that cover [0, count) exactly once, each at
// least minChunk long (the last may be shorter), in parallel when count is large enough.
template <class Body> void BKParallelFor(int64_t count, int64_t minChunk, Body&& body)
{
    bkparallel::Run(
        count, minChunk,
        [](void* context, int64_t begin, int64_t end)
        { (*static_cast<Body*>(context))(begin, end); },
        &body);
}

// Calls body(slice) once for every slice in [0, slices), in parallel: for loops that split
// their data into a fixed number of slices themselves.
template <class Body> void BKParallelSlices(int slices, Body&& body)
{
    BKParallelFor(slices, 1,
                  [&](int64_t begin, int64_t end)
                  {
                      for (int64_t s = begin; s < end; ++s)
                          body(static_cast<int>(s));
                  });
}

// Checks over the large arrays a JRF file fills (coordinates, connectivity, index maps).
// Each scans in blocks of a fixed length, whose inner loops the compiler turns into vector
// code, and answers for the whole array; a caller that needs the first offending value
// looks for it only when the answer is no. Arrays of millions of words are scanned in pieces
// on several threads, since one thread reads them slower than memory delivers.
#pragma once

#include <cstdint>
#include <cstring>

namespace jrfscan
{
constexpr int64_t kBlock = 64;
constexpr int64_t kParallelWords = int64_t(1) << 22;

// Whether scan(context, begin, end) is true for any of the pieces that cover 0 .. n - 1,
// scanned on several threads; the rest is skipped once one is.
using PieceScan = bool (*)(const void* context, int64_t begin, int64_t end);
bool AnyPiece(int64_t n, PieceScan scan, const void* context);

// Whether f(word) > bound for any of n 32-bit words, on this thread.
template <class T, class F> bool AnyAboveHere(const T* values, int64_t n, F f, uint32_t bound)
{
    static_assert(sizeof(T) == 4);
    int64_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
    {
        uint32_t above = 0;
        for (int64_t k = 0; k < kBlock; ++k)
        {
            uint32_t word;
            std::memcpy(&word, values + i + k, 4);
            above |= f(word) > bound;
        }
        if (above)
            return true;
    }
    for (; i < n; ++i)
    {
        uint32_t word;
        std::memcpy(&word, values + i, 4);
        if (f(word) > bound)
            return true;
    }
    return false;
}

// AnyAboveHere in pieces on several threads; kept out of line, away from the callers' code.
template <class T, class F>
[[gnu::noinline]] bool AnyAboveInPieces(const T* values, int64_t n, F f, uint32_t bound)
{
    struct Scan
    {
        const T* values;
        F f;
        uint32_t bound;
    };
    const Scan scan{values, f, bound};
    return AnyPiece(
        n,
        [](const void* context, int64_t begin, int64_t end)
        {
            const Scan& s = *static_cast<const Scan*>(context);
            return AnyAboveHere(s.values + begin, end - begin, s.f, s.bound);
        },
        &scan);
}

// Whether f(word) > bound for any of n 32-bit words.
template <class T, class F> bool AnyAbove(const T* values, int64_t n, F f, uint32_t bound)
{
    return n < kParallelWords ? AnyAboveHere(values, n, f, bound)
                              : AnyAboveInPieces(values, n, f, bound);
}
} // namespace jrfscan

// Whether none of the n floats is NaN or infinite.
inline bool JRFAllFinite(const float* values, int64_t n)
{
    // Without the sign bit, the largest finite float is 0x7f7fffff.
    return !jrfscan::AnyAbove(
        values, n, [](uint32_t w) { return w & 0x7fffffffu; }, 0x7f7fffffu);
}

// Whether every one of the n ints lies in 0 .. limit - 1.
inline bool JRFAllInRange(const int32_t* values, int64_t n, int64_t limit)
{
    if (n == 0)
        return true;
    if (limit <= 0)
        return false;
    // Negative values become unsigned ones above INT32_MAX, so one compare checks both ends.
    const uint32_t last = static_cast<uint32_t>(limit > INT32_MAX ? INT32_MAX : limit - 1);
    return !jrfscan::AnyAbove(
        values, n, [](uint32_t w) { return w; }, last);
}

// Whether values[j] == j for every j < n, for n up to INT_MAX.
inline bool JRFIsIdentity(const int32_t* values, int64_t n)
{
    int64_t i = 0;
    for (; i + jrfscan::kBlock <= n; i += jrfscan::kBlock)
    {
        const uint32_t base = static_cast<uint32_t>(i);
        uint32_t differ = 0;
        for (uint32_t k = 0; k < jrfscan::kBlock; ++k)
            differ |= static_cast<uint32_t>(values[i + k]) ^ (base + k);
        if (differ)
            return false;
    }
    for (; i < n; ++i)
        if (values[i] != i)
            return false;
    return true;
}

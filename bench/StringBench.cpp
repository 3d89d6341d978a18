// Formatting and token reading of BKString, the hot paths of writing property texts and of
// reading text result files line by line.
#include "BKOString.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_FormatMixed(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The string is built and destroyed inside the loop, so the timing covers its whole
        // lifetime as well as the formatting.
        BKString s = BKString::Formatted(u"%d %g %s %8.3f", 123456, 0.125, u"Displacement", 3.25);
        benchmark::DoNotOptimize(s.GetText());
    }
}
BENCHMARK(BM_FormatMixed);

void BM_FormatPlainInt(benchmark::State& state)
{
    // Counting up from 0 gives each iteration a different value, so longer numbers come in as the
    // run goes on.
    int i = 0;
    for (auto _ : state)
    {
        BKString s(i++);
        benchmark::DoNotOptimize(s.GetText());
    }
}
BENCHMARK(BM_FormatPlainInt);

void BM_ReadNodeLine(benchmark::State& state)
{
    BKString line(u"    1024, 1.2500000e+01, -3.7500000e-01, 4.0000000e+00\r\n");
    for (auto _ : state)
    {
        // GetFirstWord restarts the scan that GetNextWord continues, so it must come first in each
        // iteration; an empty word ends the loop.
        int id = line.GetFirstWord().ToInt();
        float sum = 0.0f;
        for (BKString w = line.GetNextWord(); !w.IsEmpty(); w = line.GetNextWord())
            sum += w.ToFloat();
        benchmark::DoNotOptimize(id);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadNodeLine);

void BM_CountFields(benchmark::State& state)
{
    // The sample has a comma inside quotes and an empty field between two adjacent commas.
    BKString line(u"\"name, with comma\",12,,3.5,\"x\",7\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(line.GetNumFields(u',', u'"', u'"'));
}
BENCHMARK(BM_CountFields);

void BM_AppendIntoCapacity(benchmark::State& state)
{
    BKString piece(u"abcdefgh");
    for (auto _ : state)
    {
        BKString s(u"");
        // 1000 appends of 8 characters make 8000, plus one; change piece, count and capacity
        // together.
        s.SetCapacity(8 * 1000 + 1);
        for (int i = 0; i < 1000; ++i)
            s += piece;
        benchmark::DoNotOptimize(s.GetText());
    }
}
BENCHMARK(BM_AppendIntoCapacity);
} // namespace

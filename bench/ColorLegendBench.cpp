// The colour legend's hot paths: mapping a big result to colour indices (linear and
// logarithmic, with and without an index list) and rebuilding the 20000-colour table and
// texture strip after a change.
#include "BKOColorLegend.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// The values climb from -0.1 to just below 1.1 and start over every 9973 entries, so some lie
// below 0 and some above 1. Entry 0 gives -0.1 and entry 4986 about 0.5.
std::vector<float> Values(int n)
{
    std::vector<float> values(n);
    for (int i = 0; i < n; ++i)
        values[i] = -0.1f + 1.2f * static_cast<float>(i % 9973) / 9973.0f;
    return values;
}

void BM_MapValues(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const bool logarithmic = state.range(1) != 0;
    const bool withList = state.range(2) != 0;
    BKColorLegend legend;
    if (logarithmic)
    {
        legend.SetRange(BKFloatRange(1e-3f, 1.0f), true);
        legend.SetLogarithmicMode(true, true);
    }
    // Brings the colours up to date before the loop, so that the loop times the mapping alone.
    legend.UpdateColors();
    const std::vector<float> values = Values(n);
    std::vector<int> list(n);
    for (int i = 0; i < n; ++i)
        list[i] = (i * 7919) % n;
    std::vector<uint16_t> out(n);
    for (auto _ : state)
    {
        legend.MapValuesToColorIndices(values.data(), n, withList ? list.data() : nullptr, n,
                                       out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// The arguments are the number of values, the logarithmic flag and the index list flag.
BENCHMARK(BM_MapValues)->Args({1000000, 0, 0})->Args({1000000, 0, 1})->Args({1000000, 1, 0});

void BM_UpdateColors(benchmark::State& state)
{
    BKColorLegend legend;
    legend.SetLegendMode(static_cast<int>(state.range(0)));
    bool flip = false;
    for (auto _ : state)
    {
        flip = !flip;
        // The upper end alternates between 2 and 1, starting with 2, so each pass hands
        // UpdateColors a range that differs from the last one.
        legend.SetRange(BKFloatRange(0.0f, flip ? 2.0f : 1.0f), true);
        benchmark::DoNotOptimize(legend.UpdateColors());
    }
}
BENCHMARK(BM_UpdateColors)->Arg(BK_CL_MODE_INTERPOLATED)->Arg(BK_CL_MODE_LEVELS);
} // namespace

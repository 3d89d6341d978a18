// Normals and edge types of a big part face set, as a display part computes them when its
// surface is built and before its first mesh or outline draw.
#include "BKODisplayNodes.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// A wavy n x n grid of quadrilateral shell elements, each split into two triangles of its
// one face: 2 n^2 triangles.
struct Surface
{
    explicit Surface(int n)
    {
        const int m = n + 1;
        auto* nodes = new BKNodes;
        nodes->SetNumNodes(m * m);
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < m; ++i)
                (*nodes->GetCoordinates())[i + m * j] =
                    BKVector(float(i), float(j), 3.0f * std::sin(0.05f * i) * std::cos(0.07f * j));
        display.SetNodes(nodes);
        const int triangles = 2 * n * n;
        if (!ifs.Allocate(triangles, 3 * triangles, true, 0, true, false, false))
            return;
        const int local[3] = {0, 1, 2};
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                const int a = i + m * j;
                const int lower[3] = {a, a + 1, a + m + 1};
                const int upper[3] = {a, a + m + 1, a + m};
                ifs.AddPolygonIndexed(lower, local, 3, i + n * j, 0);
                ifs.AddPolygonIndexed(upper, local, 3, i + n * j, 0);
            }
        ifs.ComputeFixedPolygonSize();
    }

    BKDisplayNodes display;
    BKPartIFS ifs;
};

int GridSize(const benchmark::State& state)
{
    return static_cast<int>(std::lround(std::sqrt(state.range(0) / 2.0)));
}

void BM_Normals(benchmark::State& state)
{
    Surface surface(GridSize(state));
    for (auto _ : state)
    {
        if (!surface.ifs.ComputeNormals(&surface.display, false, nullptr, 1.0471976f))
            state.SkipWithError("normals failed");
    }
    state.SetItemsProcessed(state.iterations() * surface.ifs.GetNumPolygons());
}

void BM_EdgeTypes(benchmark::State& state)
{
    Surface surface(GridSize(state));
    surface.ifs.ComputeNormals(&surface.display, false, nullptr, 1.0471976f);
    for (auto _ : state)
    {
        if (!surface.ifs.ComputeEdgeTypes(surface.display.GetPolygonNormals(), 1.0471976f,
                                          nullptr, 0))
            state.SkipWithError("edge types failed");
    }
    state.SetItemsProcessed(state.iterations() * surface.ifs.GetNumPolygons());
}

BENCHMARK(BM_Normals)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EdgeTypes)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

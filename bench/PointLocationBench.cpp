// Point location in a structured block of hexahedra with jittered inner nodes: building the
// element search tree and locating points through it, as picking, resampling and particle
// tracing do, against the search over all elements.
#include "BKOArray.h"
#include "BKOBBTree.h"
#include "BKODataResults.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKONodes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{

// n x n x n hexahedra over an (n+1)^3 node grid; inner nodes moved by up to 0.2.
BKDataFEMPart* MakeBlockPart(int n)
{
    // A row of n cells has n + 1 node planes per axis, so n = 46 gives 47^3 = 103,823 nodes.
    const int m = n + 1;
    auto* nodes = new BKNodes;
    auto* elements = new BKDataFEMElements;
    auto* part = new BKDataFEMPart;
    // This reference passes to the caller; every benchmark below gives it back with Release once
    // its counters are read.
    BKRefCountClass::AddRef(part);
    part->SetNodes(nodes);
    part->SetElements(elements);
    // The count and the 8 * numElements passed to Allocate are ints, which hold up to n = 645; the
    // benchmarks reach n = 100.
    const int numElements = n * n * n;
    if (!nodes->SetNumNodes(m * m * m) ||
        !elements->Allocate(numElements, 8 * numElements, false, false, false, 0, true))
        return part;
    // The fixed seed gives the same mesh on each call with the same n, so the benchmarks of one
    // size search the same block.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    BKVector* c = nodes->GetCoordinates()->GetData();
    for (int k = 0; k < m; ++k)
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < m; ++i)
            {
                // The shift is decided per axis: a node on the face i = 0 keeps x = 0 but may
                // still slide in y and z. The outer faces thus stay flat and the block fills 0 to
                // n exactly, the range the queries draw from. Neighbours along an axis stay at
                // least 1 - 2 * 0.2 = 0.6 apart, so their order never flips.
                auto shift = [&](int a) { return a > 0 && a < n ? jitter(rng) : 0.0f; };
                c[i + m * (j + m * k)].Set(i + shift(i), j + shift(j), k + shift(k));
            }
    nodes->ComputeBoundingBox();
    elements->SetElementType(BK_ELEMENT_HEXAHEDRON);
    // Must number nodes as the coordinate loop above stored them, i running fastest. With n = 2 (m
    // = 3), node(1, 1, 1) = 1 + 3 * (1 + 3 * 1) = 13.
    auto node = [m](int i, int j, int k) { return i + m * (j + m * k); };
    int e = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i, ++e)
            {
                // One ring around the lower k face, then the same ring one layer up, so corner c +
                // 4 lies above corner c. For n = 2, element 0 gets 0, 1, 4, 3, 9, 10, 13, 12.
                const int corners[8] = {node(i, j, k),
                                        node(i + 1, j, k),
                                        node(i + 1, j + 1, k),
                                        node(i, j + 1, k),
                                        node(i, j, k + 1),
                                        node(i + 1, j, k + 1),
                                        node(i + 1, j + 1, k + 1),
                                        node(i, j + 1, k + 1)};
                elements->SetElementStart(e, 8 * e);
                elements->SetElementNodes(e, corners);
            }
    return part;
}

int EdgeFor(const benchmark::State& state)
{
    // Rounds to the nearest edge, as truncation would turn a cube root a hair under 100 into 99.
    // An argument of 100,000 gives 46.4, so 46 and really 97,336 elements; 1,000,000 gives exactly
    // 100.
    return static_cast<int>(std::lround(std::cbrt(static_cast<double>(state.range(0)))));
}

void BM_BuildSearchTree(benchmark::State& state)
{
    BKDataFEMPart* part = MakeBlockPart(EdgeFor(state));
    for (auto _ : state)
    {
        if (!part->CreateSearchTree(true))
            state.SkipWithError("tree build failed");
    }
    // Reports the real element count, which can differ from the benchmark's argument.
    state.counters["elements"] = part->GetNumElements();
    state.counters["tree MB"] = part->GetSearchTree()->GetTreeSize() / 1e6;
    state.SetItemsProcessed(state.iterations() * part->GetNumElements());
    BKRefCountClass::Release(part);
}
BENCHMARK(BM_BuildSearchTree)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Random points in the block, almost all inside some element.
void BM_TreePointQuery(benchmark::State& state)
{
    const int n = EdgeFor(state);
    BKDataFEMPart* part = MakeBlockPart(n);
    if (!part->CreateSearchTree(false))
        state.SkipWithError("tree build failed");
    // Same seed and range as in BM_LinearPointQuery, so both draw from the same random sequence.
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> d(0.0f, static_cast<float>(n));
    // The points are made before the timed loop and reused in turn, which keeps random number
    // generation out of the lookup time.
    const int numPoints = 4096;
    BKVector points[numPoints];
    for (BKVector& p : points)
        p.Set(d(rng), d(rng), d(rng));
    int found = 0;
    int k = 0;
    for (auto _ : state)
    {
        int element = -1;
        found += part->GetSearchTree()->FindElementContainingPoint(points[k], &element);
        benchmark::DoNotOptimize(element);
        k = (k + 1) % numPoints;
    }
    // Shows how many lookups hit an element: 4,050 hits in 4,096 lookups read as 98.9.
    state.counters["found %"] = 100.0 * found / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    BKRefCountClass::Release(part);
}
BENCHMARK(BM_TreePointQuery)->Arg(100000)->Arg(1000000);

// Points along a path in small steps, as a particle trace asks them.
void BM_TreePathQuery(benchmark::State& state)
{
    const int n = EdgeFor(state);
    BKDataFEMPart* part = MakeBlockPart(n);
    if (!part->CreateSearchTree(false))
        state.SkipWithError("tree build failed");
    const int numPoints = 4096;
    std::vector<BKVector> points;
    // x crosses the block once in 4,096 steps, while y and z swing between 0.2 n and 0.8 n, so the
    // path stays inside. For n = 100 a step moves x by 0.024, y by at most 0.3 and z by at most
    // 0.39, less than a cell. Only the wrap from the last point to the first is a long jump.
    const float step = static_cast<float>(n) / numPoints;
    for (int k = 0; k < numPoints; ++k)
    {
        const float t = step * k;
        points.emplace_back(t, 0.5f * n + 0.3f * n * std::sin(0.01f * k),
                            0.5f * n + 0.3f * n * std::cos(0.013f * k));
    }
    int found = 0;
    int k = 0;
    for (auto _ : state)
    {
        int element = -1;
        found += part->GetSearchTree()->FindElementContainingPoint(points[k], &element);
        benchmark::DoNotOptimize(element);
        k = (k + 1) % numPoints;
    }
    state.counters["found %"] = 100.0 * found / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    BKRefCountClass::Release(part);
}
BENCHMARK(BM_TreePathQuery)->Arg(100000)->Arg(1000000);

// The search over all elements, for scale.
void BM_LinearPointQuery(benchmark::State& state)
{
    const int n = EdgeFor(state);
    BKDataFEMPart* part = MakeBlockPart(n);
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> d(0.0f, static_cast<float>(n));
    for (auto _ : state)
    {
        int element = -1, face = -1;
        // Asks the elements directly, so no search tree is built for this part. The random draws
        // fall inside the timed loop here, unlike in BM_TreePointQuery.
        part->GetElements()->FindElementContainingPoint(BKVector(d(rng), d(rng), d(rng)),
                                                        *part->GetNodes(), element, face, 0.0f);
        benchmark::DoNotOptimize(element);
    }
    state.SetItemsProcessed(state.iterations());
    BKRefCountClass::Release(part);
}
BENCHMARK(BM_LinearPointQuery)->Arg(100000)->Unit(benchmark::kMillisecond);

// A node result carried onto 100000 points through the tree.
void BM_ResampleThroughTree(benchmark::State& state)
{
    const int n = EdgeFor(state);
    BKDataFEMPart* part = MakeBlockPart(n);
    if (!part->CreateSearchTree(false))
        state.SkipWithError("tree build failed");
    auto* source = new BKDataPartScalarResult;
    auto* target = new BKDataPartScalarResult;
    // Both results are held by references of their own, so they outlive every ResampleResults call
    // and are released only after the loop.
    BKRefCountClass::AddRef(source);
    BKRefCountClass::AddRef(target);
    source->SetMapping(1);
    const int numNodes = part->GetNumNodes();
    source->SetNumResults(numNodes, false);
    // Each node carries its own x coordinate, jitter included, so the field varies smoothly across
    // the block.
    for (int i = 0; i < numNodes; ++i)
        source->GetValues()->SetAt(i, part->GetNodes()->GetCoordinates()->GetData()[i].x);
    BKVectorArray points;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(0.0f, static_cast<float>(n));
    const int numPoints = 100000;
    points.Alloc(numPoints, -1, true);
    for (int k = 0; k < numPoints; ++k)
        points.SetAt(k, d(rng), d(rng), d(rng));
    for (auto _ : state)
    {
        if (!part->ResampleResults(points, nullptr, source, target, nullptr, nullptr, nullptr,
                                   nullptr, nullptr))
            state.SkipWithError("resampling failed");
    }
    // Counts points, not calls, so the rate is per point like that of BM_TreePointQuery.
    state.SetItemsProcessed(state.iterations() * numPoints);
    BKRefCountClass::Release(source);
    BKRefCountClass::Release(target);
    BKRefCountClass::Release(part);
}
BENCHMARK(BM_ResampleThroughTree)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

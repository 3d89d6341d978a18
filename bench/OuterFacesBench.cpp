// Outer faces of a structured block of hexahedra: the neighbour search by face hashing plus
// building the face set, as the frame generator runs it on big solid models.
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOIFSGeometry.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{

// n x n x n unit hexahedra over an (n+1)^3 node grid.
BKDataFEMElements* MakeHexBlock(int n)
{
    auto* set = new BKDataFEMElements;
    BKRefCountClass::AddRef(set);
    const int numElements = n * n * n;
    if (!set->Allocate(numElements, 8 * numElements, false, false, false, 0, true))
        return set;
    set->SetElementType(BK_ELEMENT_HEXAHEDRON);
    const int m = n + 1;
    auto node = [m](int i, int j, int k) { return i + m * (j + m * k); };
    int e = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i, ++e)
            {
                const int c[8] = {node(i, j, k),
                                  node(i + 1, j, k),
                                  node(i + 1, j + 1, k),
                                  node(i, j + 1, k),
                                  node(i, j, k + 1),
                                  node(i + 1, j, k + 1),
                                  node(i + 1, j + 1, k + 1),
                                  node(i, j + 1, k + 1)};
                set->SetElementStart(e, 8 * e);
                set->SetElementNodes(e, c);
            }
    return set;
}

// Argument: the element count; the block edge is its cube root.
void BM_OuterFacesOfHexBlock(benchmark::State& state)
{
    const int n = static_cast<int>(std::lround(std::cbrt(static_cast<double>(state.range(0)))));
    BKDataFEMElements* set = MakeHexBlock(n);
    for (auto _ : state)
    {
        state.PauseTiming();
        // The neighbour arrays are kept once computed; drop them so every run searches.
        delete set->m_paiFaceNeighbours;
        delete set->m_paiElementFaceStart;
        set->m_paiFaceNeighbours = nullptr;
        set->m_paiElementFaceStart = nullptr;
        auto* ifs = new BKPartIFS;
        BKRefCountClass::AddRef(ifs);
        state.ResumeTiming();

        if (!set->CreateIFS(ifs, nullptr, 0, 0, nullptr, true, false) ||
            ifs->GetNumPolygons() != 6 * n * n)
            state.SkipWithError("wrong outer faces");

        state.PauseTiming();
        BKRefCountClass::Release(ifs);
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(set->GetNumElements());
    state.SetItemsProcessed(state.iterations() * set->GetNumElements());
    BKRefCountClass::Release(set);
}
BENCHMARK(BM_OuterFacesOfHexBlock)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

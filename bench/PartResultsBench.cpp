// Per-part results of a big display part as a frame refreshes them after a legend change
// (fringe colour indices of a node and an element-node result, contour lines), and a pick
// with a ray through it.
#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKOSelection.h"
#include "PartBenchFrameSet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
class Legend : public BKPartColorLegend
{
public:
    bool GetTexturedFringes() const override { return false; }
    BKRGBColor GetColorByIndex(uint16_t) const override { return BKRGBColor(0, 0, 0); }
    float GetTextureSByIndex(uint16_t) const override { return 0.0f; }
    BKFloatRange GetRange() const override { return BKFloatRange(-3.0f, 3.0f); }
    int GetLegendMode() const override { return BK_LEGEND_MODE_LEVELS; }
    bool GetLogarithmicMode() const override { return false; }
    int GetNumLevels() const override { return 16; }
    BKFloatRange GetLevelRange(int l) const override
    {
        return BKFloatRange(-3.0f + 0.375f * l, -3.0f + 0.375f * (l + 1));
    }
    bool GetLevelIDs(BKIntArray&) const override { return false; }
};

class FrameSet : public PartBenchFrameSet
{
public:
    FrameSet() : PartBenchFrameSet(&legend, 1.047196f) {}
    Legend legend;
};

// A wavy n x n grid of quadrilateral elements, each drawn as two triangles, with a node
// result of the wave height and an element-node result of the same values.
struct Model
{
    explicit Model(int n) : part(BK_PART_TYPE_FEM)
    {
        const int m = n + 1;
        nodes = new BKNodes;
        BKRefCountClass::AddRef(nodes);
        nodes->SetNumNodes(m * m);
        auto* nodeValues = new BKDataPartScalarResult;
        nodeValues->SetMapping(1);
        nodeValues->SetNumResults(m * m, false);
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < m; ++i)
            {
                const float z = 3.0f * std::sin(0.05f * i) * std::cos(0.07f * j);
                (*nodes->GetCoordinates())[i + m * j] = BKVector(float(i), float(j), z);
                nodeValues->SetValue(i + m * j, z);
            }
        auto* display = new BKDisplayNodes;
        display->SetNodes(nodes);
        part.SetDisplayNodes(display);

        auto* elements = new BKDataFEMElements;
        elements->Allocate(n * n, 4 * n * n, false, false, false, 0, true);
        elements->SetElementType(BK_ELEMENT_QUAD);
        auto* elementNodeValues = new BKDataPartScalarResult;
        elementNodeValues->SetMapping(3);
        elementNodeValues->SetNumResults(4 * n * n, false);
        auto* ifs = new BKPartIFS;
        ifs->Allocate(2 * n * n, 6 * n * n, true, 0, true, false, false);
        const int local[3] = {0, 1, 2};
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                const int e = i + n * j;
                const int a = i + m * j;
                const int quad[4] = {a, a + 1, a + m + 1, a + m};
                elements->SetElementStart(e, 4 * e);
                elements->SetElementNodes(e, quad);
                for (int k = 0; k < 4; ++k)
                    elementNodeValues->SetValue(4 * e + k, nodeValues->GetValue(quad[k]));
                const int lower[3] = {a, a + 1, a + m + 1};
                const int upper[3] = {a, a + m + 1, a + m};
                ifs->AddPolygonIndexed(lower, local, 3, e, 0);
                ifs->AddPolygonIndexed(upper, local, 3, e, 0);
            }
        ifs->ComputeFixedPolygonSize();
        part.SetPartIFS(ifs);
        dataPart = new BKDataFEMPart;
        BKRefCountClass::AddRef(dataPart);
        dataPart->SetElements(elements);
        dataPart->SetNodes(nodes);
        part.SetDataPart(dataPart);
        part.SetFrame(&frameSet);
        part.SetIndex(0);
        part.UpdateBoundingBoxes(true, true, false);

        nodeResult.SetDataResult(nodeValues);
        elementNodeResult.SetDataResult(elementNodeValues);
        corners.resize(static_cast<size_t>(ifs->GetNumPolygonNodes()));
        for (size_t c = 0; c < corners.size(); ++c)
            corners[c] = nodeValues->GetValue(ifs->GetConnectivity()[static_cast<int>(c)]);
    }
    ~Model()
    {
        BKRefCountClass::Release(dataPart);
        BKRefCountClass::Release(nodes);
    }

    FrameSet frameSet;
    BKNodes* nodes;
    BKDataFEMPart* dataPart;
    BKPart part;
    BKPartScalarResult nodeResult;
    BKPartScalarResult elementNodeResult;
    std::vector<float> corners;
};

std::unique_ptr<Model> MakeModel(const benchmark::State& state)
{
    return std::make_unique<Model>(static_cast<int>(std::lround(std::sqrt(state.range(0) / 2.0))));
}

void BM_NodeFringeColors(benchmark::State& state)
{
    const auto model = MakeModel(state);
    for (auto _ : state)
    {
        if (!model->nodeResult.UpdateFringeColors(model->frameSet.legend, model->part))
            state.SkipWithError("update failed");
    }
    state.SetItemsProcessed(state.iterations() * model->part.GetNumNodes());
}

void BM_ElementNodeFringeColors(benchmark::State& state)
{
    const auto model = MakeModel(state);
    for (auto _ : state)
    {
        if (!model->elementNodeResult.UpdateFringeColors(model->frameSet.legend, model->part))
            state.SkipWithError("update failed");
    }
    state.SetItemsProcessed(state.iterations() * model->part.GetNumPolygonNodes());
}

void BM_ContourLines(benchmark::State& state)
{
    const auto model = MakeModel(state);
    BKVectorArray points;
    BKFloatArray values;
    for (auto _ : state)
    {
        if (!BKPartContourLines::ComputeLinesForValues(
                17, model->frameSet.legend, *model->part.GetPartIFS(),
                *model->part.GetDrawCoordinates(), model->corners.data(), points, values, nullptr,
                0))
            state.SkipWithError("contour lines failed");
    }
    state.counters["segments"] = values.GetCount();
    state.SetItemsProcessed(state.iterations() * model->part.GetNumPolygons());
}

void BM_Pick(benchmark::State& state)
{
    const auto model = MakeModel(state);
    BKPickRay ray;
    ray.m_vOrigin = BKVector(10.3f, 20.6f, 50.0f);
    ray.m_vDirection = BKVector(0.0f, 0.0f, -1.0f);
    BKPickResult result;
    for (auto _ : state)
    {
        if (!model->part.Pick(ray, result))
            state.SkipWithError("no hit");
    }
    state.SetItemsProcessed(state.iterations() * model->part.GetNumPolygons());
}
} // namespace

BENCHMARK(BM_NodeFringeColors)->Arg(2000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementNodeFringeColors)->Arg(2000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContourLines)->Arg(2000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pick)->Arg(2000000)->Unit(benchmark::kMillisecond);

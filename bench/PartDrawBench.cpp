// One display part's draw on an off-screen context: a 400 x 400 grid of quads split into
// 320,000 triangles in a 1024 x 1024 p-buffer, in part colour (the uniform loop, the
// general loop with polygon flags in use, smooth), with node fringes, with its mesh, and
// from vertex-buffer sets (filled in the untimed first draw); each with glFinish.
// Then a 1000 x 500 grid of 10^6 triangles with unlit node fringes in a 1024 x 768
// p-buffer, against a bare vertex-array draw of the same coloured triangles (no part
// code), so that the part's cost shows as a ratio of triangles per second.
#include "BKOArray.h"
#include "BKOContextObject.h"
#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKORenderContextWin.h"
#include "OffscreenBench.h"
#include "PartBenchFrameSet.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kGrid = 400;
constexpr int kSize = 1024;

class Legend : public BKPartColorLegend
{
public:
    bool GetTexturedFringes() const override { return false; }
    BKRGBColor GetColorByIndex(uint16_t index) const override
    {
        return BKRGBColor(static_cast<uint8_t>(20 * index), 128, 0);
    }
    float GetTextureSByIndex(uint16_t index) const override { return 0.05f * index; }
    BKFloatRange GetRange() const override { return BKFloatRange(0.0f, 1.0f); }
    int GetLegendMode() const override { return BK_LEGEND_MODE_LEVELS; }
    bool GetLogarithmicMode() const override { return false; }
    int GetNumLevels() const override { return 10; }
    BKFloatRange GetLevelRange(int l) const override
    {
        return BKFloatRange(0.1f * l, 0.1f * (l + 1));
    }
    bool GetLevelIDs(BKIntArray&) const override { return false; }
};

class FrameSet : public PartBenchFrameSet
{
public:
    FrameSet() : PartBenchFrameSet(&legend) {}
    mutable Legend legend;
};

class ViewSettings : public BKPartViewSettings
{
public:
    int GetPartDrawStyle() const override { return 7; }
    bool GetFastSingleFrame() const override { return vbo; }
    bool vbo = false;
};

// The grid part of cols x rows quads, dx by dy pixels each, with normals, edge types and a
// node result.
struct GridPart
{
    GridPart(int cols = kGrid, int rows = kGrid, float dx = 2.5f, float dy = 2.5f)
        : part(BK_PART_TYPE_FEM)
    {
        const int n = cols + 1;
        const int numNodes = n * (rows + 1);
        auto* nodes = new BKNodes;
        nodes->SetNumNodes(numNodes);
        for (int j = 0; j <= rows; ++j)
        {
            for (int i = 0; i < n; ++i)
            {
                const float z = 5.0f * std::sin(0.05f * i) * std::cos(0.04f * j);
                (*nodes->GetCoordinates())[j * n + i] = BKVector(dx * i + 12.0f, dy * j + 12.0f, z);
            }
        }
        display = new BKDisplayNodes;
        BKRefCountClass::AddRef(display);
        display->SetNodes(nodes);
        ifs = new BKPartIFS;
        BKRefCountClass::AddRef(ifs);
        const int triangles = 2 * cols * rows;
        ifs->Allocate(triangles, 3 * triangles, false, 0, false, false, false);
        const int local[3] = {0, 1, 2};
        for (int j = 0; j < rows; ++j)
        {
            for (int i = 0; i < cols; ++i)
            {
                const int a = j * n + i;
                const int t0[3] = {a, a + 1, a + n + 1};
                const int t1[3] = {a, a + n + 1, a + n};
                ifs->AddPolygonIndexed(t0, local, 3, -1, 255);
                ifs->AddPolygonIndexed(t1, local, 3, -1, 255);
            }
        }
        ifs->ComputeFixedPolygonSize();
        ifs->ComputeNormals(display, false, nullptr, 0.5f);
        part.SetIndex(0);
        part.SetFrame(&frameSet);
        part.SetDisplayNodes(display);
        part.SetPartIFS(ifs);
        part.UpdateNodeAndEdgeTypes();
        auto* data = new BKDataPartScalarResult;
        data->SetMapping(1);
        data->SetNumResults(numNodes, false);
        for (int k = 0; k < numNodes; ++k)
            data->SetValue(k, 0.5f + 0.1f * (*nodes->GetCoordinates())[k].z);
        scalar = new BKPartScalarResult;
        BKRefCountClass::AddRef(scalar);
        scalar->SetDataResult(data);
        part.SetScalarResult(scalar);
        part.UpdateFringeColors(true);
    }
    ~GridPart()
    {
        part.SetScalarResult(nullptr);
        part.SetPartIFS(nullptr);
        part.SetDisplayNodes(nullptr);
        BKRefCountClass::Release(scalar);
        BKRefCountClass::Release(ifs);
        BKRefCountClass::Release(display);
    }

    FrameSet frameSet;
    BKDisplayNodes* display;
    BKPartIFS* ifs;
    BKPartScalarResult* scalar;
    BKPart part;
};

enum Variant
{
    UNIFORM,
    FLAGGED,
    SMOOTH,
    FRINGES,
    MESH,
    VBO,
};

void RunDraw(benchmark::State& state, Variant variant)
{
    OffscreenBench gl(state, kSize, 20.0);
    if (!gl.ok)
        return;
    BKDrawContext& dc = gl.dc;
    BKRenderContextWin& context = gl.context;

    auto grid = std::make_unique<GridPart>();
    BKPartDrawAttributes& d = grid->frameSet.attributes.GetDrawAttributes();
    d.SetDrawStyle(0);
    d.SetLighting(true);
    d.SetSmooth(variant == SMOOTH);
    d.SetMesh(variant == MESH);
    grid->frameSet.attributes.GetFringeAttributes().SetDrawFringeColors(variant == FRINGES);
    if (variant == FLAGGED)
    {
        grid->part.GetPolygonFlags()[7] = BK_POLYGON_FLAG_HIGHLIGHTED;
        grid->part.SetPolygonFlagUsed(BK_POLYGON_FLAG_HIGHLIGHTED, true);
    }
    ViewSettings view;
    if (variant == VBO)
    {
        if (!BKGetVBOExtensions(&context))
        {
            state.SkipWithError("no vertex buffer objects");
            return;
        }
        auto* objects = new BKFrameSetCtxObj(1);
        dc.AddFrameSetCtxObj(objects);
        objects->SetUseVBOs(true);
        objects->SetNumPartCtxObjs(&context, 1);
        view.vbo = true;
    }
    // One draw first: the driver builds its pipeline, the buffers are filled.
    grid->part.Draw(dc, view, false, true, 0);
    glFinish();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        grid->part.Draw(dc, view, false, true, 0);
        glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * grid->part.GetNumPolygons());
    dc.ReleaseFrameSetCtxObjs(&context);
}

BENCHMARK_CAPTURE(RunDraw, UniformTriangles, UNIFORM)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunDraw, FlaggedTriangles, FLAGGED)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunDraw, SmoothTriangles, SMOOTH)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunDraw, NodeFringes, FRINGES)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunDraw, WithMesh, MESH)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RunDraw, FromVertexBuffers, VBO)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kBigCols = 1000;
constexpr int kBigRows = 500;

// The 10^6-triangle part with node fringes, unlit, as the part draws it. The rates are of
// wall time: the software rasteriser works in threads of its own.
void BM_MillionTrianglesPartFringes(benchmark::State& state)
{
    OffscreenBench gl(state, 1024, 768, 20.0);
    if (!gl.ok)
        return;
    auto grid = std::make_unique<GridPart>(kBigCols, kBigRows, 1.0f, 1.5f);
    BKPartDrawAttributes& d = grid->frameSet.attributes.GetDrawAttributes();
    d.SetDrawStyle(0);
    d.SetLighting(false);
    grid->frameSet.attributes.GetFringeAttributes().SetDrawFringeColors(true);
    ViewSettings view;
    grid->part.Draw(gl.dc, view, false, true, 0);
    glFinish();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        grid->part.Draw(gl.dc, view, false, true, 0);
        glFinish();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * grid->part.GetNumPolygons());
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

enum BareDraw
{
    ELEMENTS,
    ARRAYS,
};

// The same triangles in the same node colours through plain vertex arrays: indexed over the
// nodes with glDrawElements, or expanded to three vertices each with glDrawArrays.
void BM_MillionTrianglesBareVertexArrays(benchmark::State& state, BareDraw mode)
{
    OffscreenBench gl(state, 1024, 768, 20.0);
    if (!gl.ok)
        return;
    auto grid = std::make_unique<GridPart>(kBigCols, kBigRows, 1.0f, 1.5f);
    const int numNodes = grid->display->GetNumNodes();
    const BKVector* coordinates = grid->display->GetCoordinates();
    std::vector<uint16_t> levels(static_cast<size_t>(numNodes));
    const float* values = grid->scalar->GetDataResult()->GetValues()->GetData();
    grid->frameSet.legend.MapValuesToColorIndices(values, numNodes, nullptr, numNodes,
                                                  levels.data());
    std::vector<uint8_t> nodeColors(3 * static_cast<size_t>(numNodes));
    for (int k = 0; k < numNodes; ++k)
    {
        const BKRGBColor c = grid->frameSet.legend.GetColorByIndex(levels[static_cast<size_t>(k)]);
        nodeColors[3 * k] = c.r;
        nodeColors[3 * k + 1] = c.g;
        nodeColors[3 * k + 2] = c.b;
    }
    const int corners = grid->ifs->GetNumPolygonNodes();
    const int* connectivity = grid->ifs->GetConnectivity().GetData();
    std::vector<GLuint> indices(connectivity, connectivity + corners);
    std::vector<BKVector> points;
    std::vector<uint8_t> colors;
    if (mode == ARRAYS)
    {
        points.resize(static_cast<size_t>(corners));
        colors.resize(3 * static_cast<size_t>(corners));
        for (int c = 0; c < corners; ++c)
        {
            points[static_cast<size_t>(c)] = coordinates[connectivity[c]];
            for (int k = 0; k < 3; ++k)
                colors[3 * static_cast<size_t>(c) + k] = nodeColors[3 * connectivity[c] + k];
        }
    }
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    if (mode == ARRAYS)
    {
        glVertexPointer(3, GL_FLOAT, sizeof(BKVector), points.data());
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, colors.data());
    }
    else
    {
        glVertexPointer(3, GL_FLOAT, sizeof(BKVector), coordinates);
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, nodeColors.data());
    }
    auto draw = [&]
    {
        if (mode == ARRAYS)
            glDrawArrays(GL_TRIANGLES, 0, corners);
        else
            glDrawElements(GL_TRIANGLES, corners, GL_UNSIGNED_INT, indices.data());
    };
    draw();
    glFinish();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        glFinish();
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    state.SetItemsProcessed(int64_t(state.iterations()) * (corners / 3));
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MillionTrianglesPartFringes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MillionTrianglesBareVertexArrays, DrawElements, ELEMENTS)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MillionTrianglesBareVertexArrays, DrawArrays, ARRAYS)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
} // namespace

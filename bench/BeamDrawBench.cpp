// 10^5 beams expanded through their cross-sections (IORH and pipes, alternating) in a
// 1024 x 768 p-buffer, lit, as the display part draws them: near, where every section covers
// more than a pixel and is drawn solid, and from twenty times as far, where every beam is
// simplified to a line. Against a bare vertex-array draw (glDrawArrays with face normals) of
// the very triangles the near draw emits, recorded through GL feedback in the same run, so
// that the cost of drawing the sections shape by shape shows as a ratio; the three draws
// take turns in every iteration.
#include "BKOBeamCrossSection.h"
#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPartServices.h"
#include "OffscreenBench.h"
#include "PartBenchFrameSet.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// 400 x 250 beams, each 2 units long in a cell of 2.56 x 3.07 units.
constexpr int kColumns = 400;
constexpr int kRows = 250;
// The near view's distance: one unit a pixel there.
constexpr float kDistance = 10000.0f;
constexpr float kFarFactor = 20.0f;

class ViewSettings : public BKPartViewSettings
{
public:
    int GetPartDrawStyle() const override { return 7; }
};

BKBeamCrossSection* Section(int type, std::vector<float> values)
{
    BKFloatArray array;
    for (float v : values)
        array.SetGrow(array.GetCount(), v);
    return BKCreateBeamCrossSection(type, array);
}

// The beams as one part of two-node line polygons on elements with their expansions.
struct Beams
{
    Beams() : part(BK_PART_TYPE_FEM)
    {
        const int numBeams = kColumns * kRows;
        auto* nodes = new BKNodes;
        nodes->SetNumNodes(2 * numBeams);
        auto* elements = new BKDataFEMElements;
        elements->Allocate(numBeams, 2 * numBeams, false, false, false, 0, true);
        elements->SetElementType(BK_ELEMENT_BEAM);
        auto* manager = new BKElementExpansionManager(3);
        manager->SetNumItems(numBeams, true);
        // Height 1, flanges 0.8 wide: a size of 0.64; outer diameter 1.2: a size of 0.6.
        manager->AddExpansion(Section(0, {0, 0, 1, 0.8f, 0.15f, 0.12f, 0.8f, 0.15f}));
        manager->AddExpansion(Section(1, {0, 0, 1.2f, 0.2f}));
        ifs = new BKPartIFS;
        BKRefCountClass::AddRef(ifs);
        ifs->Allocate(numBeams, 2 * numBeams, true, 0, false, false, false);
        const float dx = static_cast<float>(kWidth) / kColumns;
        const float dy = static_cast<float>(kHeight) / kRows;
        const int local[2] = {0, 1};
        for (int e = 0; e < numBeams; ++e)
        {
            const float x = dx * (e % kColumns) - kWidth / 2.0f;
            const float y = dy * (e / kColumns) - kHeight / 2.0f;
            (*nodes->GetCoordinates())[2 * e] = BKVector(x, y, -kDistance);
            (*nodes->GetCoordinates())[2 * e + 1] = BKVector(x + 2.0f, y, -kDistance);
            const int beam[2] = {2 * e, 2 * e + 1};
            elements->SetElementStart(e, 2 * e);
            elements->SetElementNodes(e, beam);
            ifs->AddPolygonIndexed(beam, local, 2, e, 255);
            manager->SetExpansionIndex(e, e % 2);
            manager->SetDirection(e, BKVector(0, 1, 1) * 0.70710678f);
        }
        nodes->ComputeBoundingBox();
        ifs->ComputeFixedPolygonSize();
        elements->SetElementExpansionManager(manager);
        data = new BKDataFEMPart;
        BKRefCountClass::AddRef(data);
        data->SetElements(elements);
        data->SetNodes(nodes);
        display = new BKDisplayNodes;
        BKRefCountClass::AddRef(display);
        display->SetNodes(nodes);
        part.SetIndex(0);
        part.SetFrame(&frameSet);
        part.SetDisplayNodes(display);
        part.SetPartIFS(ifs);
        part.SetDataPart(data);
        part.UpdateBoundingBoxes(true, true, true);
    }
    ~Beams()
    {
        part.SetDataPart(nullptr);
        part.SetPartIFS(nullptr);
        part.SetDisplayNodes(nullptr);
        BKRefCountClass::Release(display);
        BKRefCountClass::Release(data);
        BKRefCountClass::Release(ifs);
    }
    const BKElementExpansionManager& Manager() const
    {
        return *data->GetElements()->GetElementExpansionManager();
    }
    void Draw(BKDrawContext& dc) { part.DrawExpandedElements(dc, Manager(), view, nullptr); }

    PartBenchFrameSet frameSet{nullptr};
    ViewSettings view;
    BKPartIFS* ifs;
    BKDataFEMPart* data;
    BKDisplayNodes* display;
    BKPart part;
};

// A perspective view from the origin down -z in which one unit at the near view's distance
// is a pixel, and the beams pushed `factor` times as far; lit by one headlight.
void SetView(BKDrawContext& dc, float factor)
{
    dc.SetViewport(0, 0, kWidth, kHeight, 1);
    const float w = kWidth / 2.0f / kDistance;
    const float h = kHeight / 2.0f / kDistance;
    dc.SetProjection(1.0f, 2.0f * kFarFactor * kDistance, true, BKFloatRect(-w, -h, w, h), 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const float position[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glTranslatef(0.0f, 0.0f, -(factor - 1.0f) * kDistance);
    dc.UpdateModelviewMatrix();
    dc.SetLighting(true);
    dc.SetDepthTest(true);
}

// The triangles of the near draw: fed back in window coordinates through an orthographic
// view of the beams' box, mapped back to the beams' coordinates, each corner with its
// triangle's normal.
struct Recorded
{
    std::vector<float> points;
    std::vector<int8_t> normals;
};

bool Record(BKDrawContext& dc, Beams& beams, Recorded& out)
{
    // Every section lies within 1 of its nodes; the box of the nodes grown by 2 holds all.
    const float x0 = -kWidth / 2.0f - 2, x1 = kWidth / 2.0f + 4;
    const float y0 = -kHeight / 2.0f - 2, y1 = kHeight / 2.0f + 2;
    const float z0 = -kDistance - 2, z1 = -kDistance + 2;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(x0, x1, y0, y1, -z1, -z0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, kWidth, kHeight);
    dc.SetLighting(false);
    const BKElementExpansionManager& manager = beams.Manager();
    const BKVectorArray& coordinates = *beams.display->GetCoordinateArray();
    constexpr int kBatch = 2000;
    std::vector<float> buffer(1 << 24);
    for (int first = 0; first < kColumns * kRows; first += kBatch)
    {
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        for (int e = first; e < first + kBatch && e < kColumns * kRows; ++e)
            BKGetBeamCrossSection(manager, e)
                ->ExpandSegment(manager.GetDirection(e), coordinates[2 * e], coordinates[2 * e + 1],
                                manager.GetEccentricity(e, 0), manager.GetEccentricity(e, 1), 1.0f,
                                false, nullptr, 0, 0);
        const int count = glRenderMode(GL_RENDER);
        if (count < 0)
            return false;
        for (int k = 0; k < count;)
        {
            const int token = static_cast<int>(buffer[k++]);
            if (token != GL_POLYGON_TOKEN)
                return false;
            const int n = static_cast<int>(buffer[k++]);
            BKVector corners[3];
            for (int i = 0; i < n; ++i, k += 3)
            {
                if (i < 3)
                    corners[i] = BKVector(x0 + buffer[k] / kWidth * (x1 - x0),
                                          y0 + buffer[k + 1] / kHeight * (y1 - y0),
                                          z1 - buffer[k + 2] * (z1 - z0));
            }
            if (n != 3)
                return false;
            BKVector normal = (corners[1] - corners[0]).Cross(corners[2] - corners[0]);
            normal.Normalize();
            for (const BKVector& c : corners)
            {
                out.points.insert(out.points.end(), {c.x, c.y, c.z});
                out.normals.insert(out.normals.end(), {static_cast<int8_t>(normal.x * 127),
                                                       static_cast<int8_t>(normal.y * 127),
                                                       static_cast<int8_t>(normal.z * 127)});
            }
        }
    }
    return true;
}

// Milliseconds of one draw into the cleared buffers, finished.
template <class Draw> double TimeDraw(Draw&& draw)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Each iteration draws the beams near, then far, then the recorded triangles, so that the
// ratios compare draws made under the same load of the machine. The iteration's time is
// the near draw's; the counters give all three and the two ratios.
void BM_BeamsAgainstVertexArray(benchmark::State& state)
{
    OffscreenBench gl(state, kWidth, kHeight, 1.0);
    if (!gl.ok)
        return;
    auto beams = std::make_unique<Beams>();
    Recorded recorded;
    if (!Record(gl.dc, *beams, recorded))
    {
        state.SkipWithError("the feedback of the beams could not be read");
        return;
    }
    const int vertices = static_cast<int>(recorded.points.size() / 3);
    glVertexPointer(3, GL_FLOAT, 0, recorded.points.data());
    glNormalPointer(GL_BYTE, 0, recorded.normals.data());
    auto near = [&]
    {
        SetView(gl.dc, 1.0f);
        beams->Draw(gl.dc);
    };
    auto far = [&]
    {
        SetView(gl.dc, kFarFactor);
        beams->Draw(gl.dc);
    };
    auto arrays = [&]
    {
        SetView(gl.dc, 1.0f);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    };
    // Once each first: the driver builds its pipelines.
    TimeDraw(near);
    TimeDraw(far);
    TimeDraw(arrays);
    double solid = 0, distant = 0, bare = 0;
    for (auto _ : state)
    {
        const double t = TimeDraw(near);
        solid += t;
        distant += TimeDraw(far);
        bare += TimeDraw(arrays);
        state.SetIterationTime(t / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * kColumns * kRows);
    state.counters["solid_ms"] = solid / n;
    state.counters["distant_ms"] = distant / n;
    state.counters["arrays_ms"] = bare / n;
    state.counters["solid_per_arrays"] = solid / bare;
    state.counters["distant_per_solid"] = distant / solid;
    state.counters["triangles"] = vertices / 3;
}

BENCHMARK(BM_BeamsAgainstVertexArray)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();
} // namespace

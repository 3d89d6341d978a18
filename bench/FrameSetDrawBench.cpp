// One frame of a frame set drawn off screen: 64 parts of 60 x 60 quads (230,400 quads) in a
// 1024 x 1024 p-buffer, plainly, as four mirror copies (one pass and a master plane), with
// frustum culling while half of the parts lie outside the view, and every part transparent
// through the depth-sorted path; each with glFinish. The draw order of as many transparent
// polygons alone, without GL.
#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKOMirrorHandler.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "OffscreenBench.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kSize = 1024;
constexpr int kParts = 64;
constexpr int kQuads = 60;

class ViewSettings : public BKPartViewSettings
{
public:
    int GetPartDrawStyle() const override { return 7; }
};

// Part p: a tile of quads at column p % 8, row p / 8, each tile 100 pixels wide; with
// offset the whole layout moves right by that many pixels.
BKPart* MakeTile(int p, float offset)
{
    const int n = kQuads + 1;
    auto* nodes = new BKNodes(false);
    nodes->SetNumNodes(n * n);
    const float x0 = 100.0f * static_cast<float>(p % 8) + 20.0f + offset;
    const float y0 = 100.0f * static_cast<float>(p / 8) + 20.0f;
    for (int k = 0; k < n * n; ++k)
        (*nodes->GetCoordinates())[k] = BKVector(x0 + 1.5f * static_cast<float>(k % n),
                                                 y0 + 1.5f * static_cast<float>(k / n), 0);
    nodes->ComputeBoundingBox();
    auto* display = new BKDisplayNodes;
    display->SetNodes(nodes);
    auto* ifs = new BKPartIFS;
    ifs->Allocate(kQuads * kQuads, 4 * kQuads * kQuads, false, 0, false, false, false);
    const int local[4] = {0, 1, 2, 3};
    for (int q = 0; q < kQuads * kQuads; ++q)
    {
        const int a = (q / kQuads) * n + q % kQuads;
        const int quad[4] = {a, a + 1, a + n + 1, a + n};
        ifs->AddPolygonIndexed(quad, local, 4, -1, 255);
    }
    ifs->ComputeFixedPolygonSize();
    ifs->ComputeNormals(display, false, nullptr, 0.5f);
    auto* part = new BKPart(BK_PART_TYPE_FEM);
    part->SetDisplayNodes(display);
    part->SetPartIFS(ifs);
    return part;
}

struct FrameSetScene
{
    explicit FrameSetScene(float offset) : frameSet(new BKFrameSet)
    {
        BKRefCountClass::AddRef(frameSet);
        frameSet->SetID(1);
        frameSet->SetNumPartAttributes(kParts);
        frameSet->SetNumFrames(1);
        auto* frame = new BKFrame;
        frameSet->SetFrame(0, frame);
        frame->SetNumParts(kParts);
        for (int p = 0; p < kParts; ++p)
        {
            frame->SetPart(p, MakeTile(p, p % 2 == 0 ? 0.0f : offset));
            frame->GetPart(p)->SetIDs(BKPartKey(1, 1, 1, p));
            frame->GetPart(p)->UpdateNodeAndEdgeTypes();
            frame->GetPart(p)->UpdateBoundingBoxes(true, true, true);
            frameSet->GetPartAttributes(p)->GetDrawAttributes().SetVisible(true);
            frameSet->GetPartAttributes(p)->GetDrawAttributes().SetLighting(false);
        }
        request.currentFrame = &reference;
        request.viewSettings = &settings;
        frameSet->PrepareFrame(reference);
    }
    ~FrameSetScene() { BKRefCountClass::Release(frameSet); }
    FrameSetScene(const FrameSetScene&) = delete;
    FrameSetScene& operator=(const FrameSetScene&) = delete;

    BKFrameSet* frameSet;
    ViewSettings settings;
    BKFrameReference reference{0, 0};
    BKFrameDrawRequest request;
};

// One pixel a unit, the scene 100 units before the eye.
void Run(benchmark::State& state, FrameSetScene& scene, BKDrawContext& dc)
{
    dc.SetViewport(0, 0, kSize, kSize, 1);
    dc.SetProjection(1, 200, false, BKFloatRect(0, 0, kSize, kSize), 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -100);
    dc.UpdateModelviewMatrix();
    // The first draw builds what the parts cache; it is not timed.
    scene.frameSet->Draw(dc, nullptr, scene.request, true, false);
    glFinish();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        benchmark::DoNotOptimize(scene.frameSet->Draw(dc, nullptr, scene.request, true, false));
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kParts * kQuads * kQuads);
}

void BM_FrameSetDraw(benchmark::State& state)
{
    OffscreenBench gl(state, kSize, 100.0);
    if (!gl.ok)
        return;
    FrameSetScene scene(0.0f);
    Run(state, scene, gl.dc);
}
BENCHMARK(BM_FrameSetDraw)->Unit(benchmark::kMillisecond);

void BM_FrameSetDrawFourMirrorCopies(benchmark::State& state)
{
    OffscreenBench gl(state, kSize, 100.0);
    if (!gl.ok)
        return;
    FrameSetScene scene(0.0f);
    BKMirrorHandler& mirror = *scene.frameSet->GetMirrorHandler();
    mirror.SetEnabled(true);
    mirror.SetNumPasses(1);
    mirror.SetPlane(1, BKPlane(1, 0, 0, -512));
    mirror.SetMasterPlane(BKPlane(0, 1, 0, -512));
    Run(state, scene, gl.dc);
}
BENCHMARK(BM_FrameSetDrawFourMirrorCopies)->Unit(benchmark::kMillisecond);

void BM_FrameSetDrawHalfCulled(benchmark::State& state)
{
    OffscreenBench gl(state, kSize, 100.0);
    if (!gl.ok)
        return;
    // Every second part far beyond the right border.
    FrameSetScene scene(1.0e6f);
    scene.request.frustumCulling = state.range(0) != 0;
    Run(state, scene, gl.dc);
}
BENCHMARK(BM_FrameSetDrawHalfCulled)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FrameSetDrawTransparentSorted(benchmark::State& state)
{
    OffscreenBench gl(state, kSize, 100.0);
    if (!gl.ok)
        return;
    FrameSetScene scene(0.0f);
    for (int p = 0; p < kParts; ++p)
    {
        BKFrameSetPartAttributes& attributes = *scene.frameSet->GetPartAttributes(p);
        attributes.GetDrawAttributes().SetTransparent(true);
        attributes.GetMaterialAttributes().SetAlpha(128, true);
    }
    Run(state, scene, gl.dc);
}
BENCHMARK(BM_FrameSetDrawTransparentSorted)->Unit(benchmark::kMillisecond);

// Squared distances of the tiles' quads from an eye above the middle, in part order.
void BM_OrderPolygonsByDistance(benchmark::State& state)
{
    std::vector<float> keys;
    BKIntArray parts;
    for (int p = 0; p < kParts; ++p)
    {
        for (int q = 0; q < kQuads * kQuads; ++q)
        {
            const float x =
                100.0f * static_cast<float>(p % 8) + 1.5f * static_cast<float>(q % kQuads);
            const float y =
                100.0f * static_cast<float>(p / 8) + 1.5f * static_cast<float>(q / kQuads);
            keys.push_back((x - 512) * (x - 512) + (y - 512) * (y - 512) + 1.0e4f);
            parts.Add(p);
        }
    }
    BKIntArray order;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BKOrderPolygonsByDistance(keys.data(), static_cast<int>(keys.size()), parts, order));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_OrderPolygonsByDistance)->Unit(benchmark::kMillisecond);
} // namespace

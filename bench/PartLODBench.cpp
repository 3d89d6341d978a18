// Level-of-detail companions against the full part: a plate of 1000 x 1000 squares split into
// 2 x 10^6 triangles, read from a generated JRF file through the frame generator and drawn by
// a view at 1024 x 768 on an off-screen context (PlateScene.h) in its lit single colour. Its
// data part carries two coarser sub-parts over the same nodes, of squares twice and four
// times as wide (a quarter and a sixteenth of the triangles) switching at 100 and 500; the
// home camera sees the plate from 2000 away, beyond both. Each iteration draws two frames,
// each one complete view draw with glFinish: with the view's part LOD off, then on. The
// counters give both frames' fastest seconds, the triangles of each and their ratio.
#include "BKOFEMPart.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "LODModels.h"
#include "PlateScene.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>

namespace
{
constexpr int kCells = 1000;

// One frame, in seconds.
double Frame(plate::Scene& scene)
{
    const auto start = std::chrono::steady_clock::now();
    scene.View().Draw(true, true);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LevelOfDetailAgainstFullPart(benchmark::State& state)
{
    plate::Setup setup;
    setup.write = [](const std::string& path)
    {
        return !kavexamples::WritePlateJRF(
                    path, kCells, kCells, "X", [](int i, int) { return float(i); }, true)
                    .empty();
    };
    setup.unlitFringes = false;
    plate::Scene scene(state, nullptr, setup);
    if (!scene.Ok())
        return;
    BKFrameSet& frameSet = scene.FrameSet();
    BKPart* part = frameSet.GetFrame(0)->GetPart(0);
    BKDataFEMPart* data = part->GetDataPart();
    const kavexamples::LODPolygons quarter = kavexamples::CoarsePlateTriangles(kCells, kCells, 2);
    const kavexamples::LODPolygons sixteenth = kavexamples::CoarsePlateTriangles(kCells, kCells, 4);
    if (!kavexamples::AddLODPart(*data, &quarter, 100.0f) ||
        !kavexamples::AddLODPart(*data, &sixteenth, 500.0f) ||
        !frameSet.GetFrameGenerator()->GenerateDisplayModel(nullptr, -1, false, false))
    {
        state.SkipWithError("no LOD parts");
        return;
    }
    part = frameSet.GetFrame(0)->GetPart(0);
    if (part->GetNumLODParts() != 2)
    {
        state.SkipWithError("the frame generator made no LOD parts");
        return;
    }
    for (int i = 0; i < frameSet.GetNumPartAttributes(); ++i)
        frameSet.GetPartAttributes(i)->GetFringeAttributes().SetDrawFringeColors(false);
    BKView& view = scene.View();
    view.ResetView(false);
    BKViewSettings& settings = *view.GetViewSettings();
    // A first frame of each kind fills what the draw keeps.
    settings.SetUsePartLOD(false);
    Frame(scene);
    settings.SetUsePartLOD(true);
    Frame(scene);
    // The fastest of each: what the other programs on the machine take away varies.
    double full = 1e30, lod = 1e30;
    for (auto _ : state)
    {
        settings.SetUsePartLOD(false);
        full = std::min(full, Frame(scene));
        settings.SetUsePartLOD(true);
        lod = std::min(lod, Frame(scene));
    }
    state.counters["full_frame_s"] = full;
    state.counters["lod_frame_s"] = lod;
    state.counters["full_triangles"] = part->GetNumPolygons();
    state.counters["lod_triangles"] = part->GetLODPart(1)->GetPartIFS()->GetNumPolygons();
    state.counters["x_full"] = lod / full;
}

BENCHMARK(BM_LevelOfDetailAgainstFullPart)->Unit(benchmark::kSecond)->Iterations(5)->UseRealTime();
} // namespace

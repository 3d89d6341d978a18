// The vectors of a 10^6-node model against the same view's fringe draw: a plate of
// 1000 x 1000 quadrilaterals (1001^2 nodes) with a nodal scalar and a nodal vector result,
// read from a generated JRF file through the frame generator and drawn by a view at
// 1024 x 768 on an off-screen context (PlateScene.h), lit as the frame set has it. Each
// iteration draws two frames, each one complete view draw with glFinish: the fringes alone,
// then with a vector at every node, as 3D arrows or as line vectors with heads, coloured by
// the scalar and scaled automatically to 5 to 8 node spacings. The counters give both
// frames' fastest seconds, the vectors drawn and the ratio of the two frames; for 3D arrows
// also the triangles each frame sends (the plate's two per quadrilateral, the arrows' glyph
// triangles) and what one triangle of each costs, since the software driver's time goes
// with the triangles.
#include "BKODrawContext.h"
#include "BKOPartAttributes.h"
#include "BKOVectorDrawer.h"
#include "BKOVectorSettings.h"
#include "PlateScene.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int kCells = 1000;
// The longest arrow as a share of the model's extent: eight node spacings, so that the
// shortest is still above the settings' null-vector threshold.
constexpr float kExtentRatio = 8.0f / kCells;
// The drawer every vector result of a part draws through.
constexpr int kPartVectorDrawerID = 199;
const BKIntPair kVelocity(2, -1);

// A swirl about the plate's centre, tilted out of the plane, its length growing from 0.6 at
// the centre to 1 at the corners.
BKVector Velocity(int i, int j)
{
    const float x = float(i) - 0.5f * kCells, y = float(j) - 0.5f * kCells;
    BKVector v(-y, x, 0.3f * kCells * std::sin(0.02f * float(i + j)));
    const float length = v.GetLength();
    if (!(length > 0.0f))
        return BKVector(0.6f, 0.0f, 0.0f);
    return v * ((0.6f + 0.4f * std::sqrt(x * x + y * y) / (0.7072f * kCells)) / length);
}

// The plate with the scalar i + j (result 1) and the velocity (result 2) at its nodes.
bool WritePlate(const std::string& path)
{
    FILE* out = fopen(path.c_str(), "w");
    if (!out)
        return false;
    const int n = kCells + 1;
    fputs("*JRF-1.00\n\n*NODES 1\n", out);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            fprintf(out, "%d %d 0\n", i, j);
    fputs("*ELEMENTS 10\n%NODES #1\n%NAME \"Plate\"\n%PART_ID 1\n%MAP_NODE_INDICES\n%QUADS\n", out);
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i)
        {
            const int a = 1 + i + n * j;
            fprintf(out, "%d %d %d %d\n", a, a + 1, a + 1 + n, a + n);
        }
    fputs("*KAVRIOGEOMETRY 1\n%NAME \"Plate\"\n%ELEMENTS\n10\n*RESULTS 100\n%PER_NODE #1\n", out);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            fprintf(out, "%d\n", i + j);
    fputs("*KAVRIOSCALAR 1\n%NAME \"Sum\"\n%STEP 1\n100\n*RESULTS 200\n%PER_NODE #1\n"
          "%DIMENSION 3\n",
          out);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const BKVector v = Velocity(i, j);
            fprintf(out, "%.6g %.6g %.6g\n", double(v.x), double(v.y), double(v.z));
        }
    fputs("*KAVRIOVECTOR 2\n%NAME \"Velocity\"\n%STEP 1\n200\n", out);
    const bool written = !ferror(out);
    return fclose(out) == 0 && written;
}

// Shows the vectors in the draw mode (1 3D arrows, 0 lines) or hides them.
void ShowVectors(plate::Scene& scene, bool show, int drawMode)
{
    BKFrameSet& frameSet = scene.FrameSet();
    for (int i = 0; i < frameSet.GetNumPartAttributes(); ++i)
        frameSet.GetPartAttributes(i)->GetVectorAttributes().SetDrawVectors(show);
    BKVectorSettings* settings = frameSet.GetVectorSettings(kVelocity);
    settings->SetShowVectors(show);
    settings->SetDrawMode(drawMode);
    scene.View().Invalidate();
}

// One frame, in seconds.
double Frame(plate::Scene& scene)
{
    const auto start = std::chrono::steady_clock::now();
    scene.View().Draw(true, true);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_VectorsAgainstFringes(benchmark::State& state, int drawMode)
{
    plate::Setup setup;
    setup.write = WritePlate;
    setup.vectors = {kVelocity};
    setup.unlitFringes = false;
    plate::Scene scene(state, nullptr, setup);
    if (!scene.Ok())
        return;
    BKVectorSettings* settings = scene.FrameSet().GetVectorSettings(kVelocity);
    if (!settings)
    {
        state.SkipWithError("no vector settings");
        return;
    }
    settings->SetColorMode(1);
    settings->SetMaxVectorModelExtentRatio(kExtentRatio);
    scene.FrameSet().UpdateVectorScaleFactors(kVelocity);
    // A first frame of each kind fills what the draw keeps.
    ShowVectors(scene, true, drawMode);
    Frame(scene);
    // The fastest of each: what the other programs on the machine take away varies.
    double fringes = 1e30, vectors = 1e30;
    for (auto _ : state)
    {
        ShowVectors(scene, false, drawMode);
        fringes = std::min(fringes, Frame(scene));
        ShowVectors(scene, true, drawMode);
        vectors = std::min(vectors, Frame(scene));
    }
    const BKDrawContext* dc = scene.View().GetDrawContext();
    const auto* drawer = dc ? static_cast<const BKVectorDrawer*>(dc->GetContextObject(
                                  kPartVectorDrawerID, BK_CTX_OBJ_TYPE_VECTOR_DRAWER))
                            : nullptr;
    state.counters["fringe_frame_s"] = fringes;
    state.counters["vector_frame_s"] = vectors;
    state.counters["vectors"] = drawer ? drawer->GetNumDrawn() : 0;
    state.counters["x_fringes"] = vectors / fringes;
    if (drawMode == 1 && drawer && drawer->GetNumDrawn() > 0 &&
        drawer->GetGlyphIndices().GetCount() > 0)
    {
        const double fringeTriangles = 2.0 * kCells * kCells;
        const double arrowTriangles =
            double(drawer->GetNumDrawn()) * (drawer->GetGlyphIndices().GetCount() / 3);
        state.counters["fringe_triangles"] = fringeTriangles;
        state.counters["arrow_triangles"] = arrowTriangles;
        state.counters["fringe_ns_per_triangle"] = 1e9 * fringes / fringeTriangles;
        state.counters["arrow_ns_per_triangle"] = 1e9 * (vectors - fringes) / arrowTriangles;
    }
}

BENCHMARK_CAPTURE(BM_VectorsAgainstFringes, Arrows3D, 1)
    ->Unit(benchmark::kSecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_VectorsAgainstFringes, LineVectors, 0)
    ->Unit(benchmark::kSecond)
    ->Iterations(5)
    ->UseRealTime();
} // namespace

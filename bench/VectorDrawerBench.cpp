// The vector drawer on an off-screen context: one batch of 10^6 vectors on a 1000 x 1000
// grid in a 1024 x 1024 p-buffer, as 3D arrows (buffer objects, client arrays) and as line
// vectors with heads, including the transform of every vector and glFinish.
#include "BKODrawContext.h"
#include "BKORenderContextWin.h"
#include "BKOVectorDrawer.h"
#include "OffscreenBench.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kGrid = 1000;
constexpr int kSize = 1024;

struct Field
{
    std::vector<BKVector> points;
    std::vector<BKVector> vectors;
};

// Vectors about one grid step long (drawn three times that), turning across the field and tilted
// out of the plane.
const Field& GetField()
{
    static const Field field = []
    {
        Field f;
        f.points.reserve(size_t(kGrid) * kGrid);
        f.vectors.reserve(size_t(kGrid) * kGrid);
        for (int j = 0; j < kGrid; ++j)
        {
            for (int i = 0; i < kGrid; ++i)
            {
                const float a = 0.013f * float(i) + 0.007f * float(j);
                f.points.emplace_back(float(i) + 12.0f, float(j) + 12.0f, 0.0f);
                f.vectors.emplace_back(std::cos(a), std::sin(a), 0.5f * std::sin(3.0f * a));
            }
        }
        return f;
    }();
    return field;
}

void RunBatch(benchmark::State& state, bool arrows3D, int mode)
{
    OffscreenBench gl(state, kSize, 10.0);
    if (!gl.ok)
        return;
    BKDrawContext& dc = gl.dc;
    BKRenderContextWin& context = gl.context;

    BKVectorDrawer drawer(1, u"VD_BENCH");
    BKApplyVectorSettingsToDrawer(arrows3D ? 1 : 0, 1, 1, 1.0f, true, dc, drawer);
    drawer.SetScaleFactor(3.0f);
    const Field& field = GetField();
    int drawnMode = 0;
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawer.BeginDrawing(dc, mode);
        for (size_t k = 0; k < field.points.size(); ++k)
        {
            BKVector v;
            if (drawer.TransformVector(field.vectors[k], v))
                drawer.DrawVector(dc, field.points[k], v);
        }
        drawnMode = drawer.GetDrawMode();
        drawer.EndDrawing(dc);
        glFinish();
    }
    state.counters["mode"] = drawnMode;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(field.points.size()));
    drawer.ReleaseVBOs(&context);
}

void BM_Arrows3DBufferObjects(benchmark::State& state)
{
    RunBatch(state, true, BK_VD_MODE_AUTO);
}
void BM_Arrows3DVertexArrays(benchmark::State& state)
{
    RunBatch(state, true, BK_VD_MODE_VERTEX_ARRAYS);
}
void BM_LineVectors(benchmark::State& state)
{
    RunBatch(state, false, BK_VD_MODE_AUTO);
}

BENCHMARK(BM_Arrows3DBufferObjects)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Arrows3DVertexArrays)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LineVectors)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace

// One complete view draw of a 10^5-element model at 1024 x 768 on an off-screen context:
// the plate of PlateScene.h drawn by the view with its default overlays (info box, fixed
// axis cross, legend, state line) and with glFinish; the real time per iteration is the time
// per frame. And the same while navigating, a pan step before each draw.
#include "PlateScene.h"

#include <GL/gl.h>

namespace
{
using plate::Scene;

void BM_ViewDraw(benchmark::State& state)
{
    Scene scene(state);
    if (!scene.Ok())
        return;
    for (auto _ : state)
    {
        scene.View().Draw(true, true);
        glFinish();
    }
}
BENCHMARK(BM_ViewDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewDrawWhilePanning(benchmark::State& state)
{
    Scene scene(state);
    if (!scene.Ok())
        return;
    BKNavigationHandler& handler = *scene.View().GetNavigationHandler();
    handler.BeginNavigationAt(BKNavigationHandler::MODE_PAN, 500, 400);
    int x = 500;
    for (auto _ : state)
    {
        x = x == 500 ? 501 : 500;
        handler.MouseMove(x, 400, false);
        scene.View().Draw(true, true);
        glFinish();
    }
    handler.EndNavigation(false);
}
BENCHMARK(BM_ViewDrawWhilePanning)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

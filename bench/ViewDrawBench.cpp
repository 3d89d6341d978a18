// One complete view draw of a 10^5-element model at 1024 x 768 on an off-screen context:
// the plate of PlateScene.h drawn by the view with its default overlays (info box, fixed
// axis cross, legend, state line) and with glFinish; the real time per iteration is the time
// per frame. And the same while navigating, a pan step before each draw; and the draw with
// the navigation cube off and on, its faces textured as the application sets them.
#include "PlateScene.h"

#include "BKODataImageManager.h"
#include "BKOImage.h"
#include "BKONavigationCube.h"

#include <GL/gl.h>

#include <chrono>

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

// The same view drawn with the cube off and on in turn, so that both see the same machine
// load; the counters give each frame time and the ratio.
void BM_ViewDrawCube(benchmark::State& state)
{
    Scene scene(state);
    if (!scene.Ok())
        return;
    BKNavigationCube& cube = *scene.View().GetNavigationCube();
    cube.SetViewportSize(BKIntPair(100, 100));
    // Six 128 x 128 face pictures in the image registry, as the application loads them.
    BKDataImageManager* registry = scene.FrameSet().GetDataManager()->GetDataImageManager();
    for (int face = 1; face <= BKNavigationCube::NUM_FACES; ++face)
    {
        auto* image = new BKRGBImage;
        BKRefCountClass::AddRef(image);
        if (image->Alloc(128, 128, false))
            for (int i = 0; i < image->GetDataSize(); ++i)
                image->GetData()[i] = static_cast<uint8_t>(i * face);
        registry->AddImage(image);
        cube.SetFaceImage(face, image);
        BKRefCountClass::Release(image);
    }
    double seconds[2] = {0.0, 0.0};
    auto frame = [&](bool on)
    {
        cube.SetEnabled(on);
        const auto start = std::chrono::steady_clock::now();
        scene.View().Draw(true, true);
        glFinish();
        seconds[on ? 1 : 0] +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    frame(true);
    seconds[1] = 0.0;
    for (auto _ : state)
    {
        frame(false);
        frame(true);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["off_ms"] = 1000.0 * seconds[0] / n;
    state.counters["on_ms"] = 1000.0 * seconds[1] / n;
    state.counters["on_per_off"] = seconds[0] > 0.0 ? seconds[1] / seconds[0] : 0.0;
}
BENCHMARK(BM_ViewDrawCube)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

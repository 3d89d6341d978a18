// What the drop shadow adds to a frame: a plate of 1000 x 1000 quadrilaterals (10^6
// elements) with unlit node fringes, read from a generated JRF file through the frame
// generator and drawn by a view at 1024 x 768 on an off-screen context (PlateScene.h), seen
// from the front and above with the shadow on the floor below it. Each iteration draws two
// frames, each one complete view draw with glFinish: without the shadow, then with it (the
// silhouettes drawn into the shadow's texture and the blurred quad), in the framebuffer mode
// of this driver. The counters give both frames' fastest seconds, their ratio and the
// fastest silhouette pass alone.
#include "BKODropShadow.h"
#include "PlateScene.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>

namespace
{
constexpr int kCells = 1000;

// The seconds a step takes, to its glFinish.
template <class F> double Seconds(F&& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Frame(plate::Scene& scene)
{
    return Seconds([&] { scene.View().Draw(true, true); });
}

void BM_DropShadowAgainstPlainFrame(benchmark::State& state)
{
    plate::Setup setup;
    setup.write = [](const std::string& path)
    {
        return !kavexamples::WritePlateJRF(path, kCells, kCells, "Sum",
                                           [](int i, int j) { return float(i + j); })
                    .empty();
    };
    plate::Scene scene(state, nullptr, setup);
    if (!scene.Ok())
        return;
    BKView& view = scene.View();
    const BKVector centre(0.5f * kCells, 0.5f * kCells, 0.0f);
    if (!view.GetNavigationHandler()->SetViewpoint(
            centre + BKVector(0.0f, -2.0f * kCells, 1.2f * kCells), centre, BK_UNIT_Z))
    {
        state.SkipWithError("no camera");
        return;
    }
    view.UpdateClippingAndFrustum(false, true);
    BKDropShadow& shadow = *view.GetViewSettings()->GetDropShadow();
    // A first frame of each kind fills what the draw keeps.
    Frame(scene);
    shadow.SetShow(true);
    Frame(scene);
    double plain = 1e30, shaded = 1e30, silhouettes = 1e30;
    for (auto _ : state)
    {
        shadow.SetShow(false);
        plain = std::min(plain, Frame(scene));
        shadow.SetShow(true);
        shaded = std::min(shaded, Frame(scene));
        // The view's context is still current.
        silhouettes = std::min(silhouettes, Seconds([&] { shadow.Render(view); }));
    }
    state.counters["plain_frame_s"] = plain;
    state.counters["shadow_frame_s"] = shaded;
    state.counters["framebuffer_mode"] =
        shadow.GetEffectiveMode() == BK_DROP_SHADOW_MODE_FRAMEBUFFER;
    state.counters["x_plain"] = shaded / plain;
    state.counters["silhouette_pass_s"] = silhouettes;
}

BENCHMARK(BM_DropShadowAgainstPlainFrame)->Unit(benchmark::kSecond)->Iterations(5)->UseRealTime();
} // namespace

// The picks behind the view widget's click actions on a 10^5-element plate at 1024 x 768:
// the nearest hit under the mouse (select, measure, hide, rotation point) and the five probes
// that place the automatic rotation point at the start of a rotation drag.
#include "PlateScene.h"
#include "XKView.h"

namespace
{
using plate::Scene;

void BM_PickNearest(benchmark::State& state)
{
    Scene scene(state, std::make_unique<XKView>(1));
    if (!scene.Ok())
        return;
    auto& view = static_cast<XKView&>(scene.View());
    XKViewHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(view.pickNearest(plate::kWidth / 2, plate::kHeight / 2, 1, hit));
    if (!hit.isHit())
        state.SkipWithError("the pick missed the plate");
}
BENCHMARK(BM_PickNearest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AutomaticRotationPoint(benchmark::State& state)
{
    Scene scene(state, std::make_unique<XKView>(1));
    if (!scene.Ok())
        return;
    auto& view = static_cast<XKView&>(scene.View());
    for (auto _ : state)
        view.computeAutomaticRotationPoint();
}
BENCHMARK(BM_AutomaticRotationPoint)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

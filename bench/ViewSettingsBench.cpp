// What a view's settings cost on every draw on the software renderer: the background of
// each type over a full view, the fixed axis cross, the info box, and the wrapping of a long
// user-mode line.
#include "BKOAxisCross.h"
#include "BKOBackground.h"
#include "BKODrawContext.h"
#include "BKOInfoBox.h"
#include "BKORenderContextWin.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The context is declared before dc and so outlives it. The drawing calls need Open() to have
// returned true first.
struct Scene
{
    BKRenderContextWin context;
    BKDrawContext dc;

    // The order matters: the context has to exist, be attached and be made current before the
    // state calls and glRotatef can reach it.
    bool Setup()
    {
        if (!BKRenderContextWin::IsPBufferAvailable() ||
            !context.CreatePBuffer(BKIntPair(kWidth, kHeight)))
            return false;
        // The context is a plain member of this struct, so it must never be deleted through a
        // pointer.
        context.SetAutoDelete(false);
        dc.SetRenderContext(&context);
        if (!dc.MakeCurrent())
            return false;
        dc.SetDefaultState();
        dc.SetViewport(0, 0, kWidth, kHeight, 1);
        // The rectangle is 1 wide and 0.75 high, the same 4:3 shape as 1024 x 768, so nothing is
        // stretched.
        dc.SetProjection(1, 100, true, BKFloatRect(-0.5f, -0.375f, 0.5f, 0.375f), 1);
        // This changes the GL matrix behind the draw context's back, hence the
        // UpdateModelviewMatrix call right after it.
        glRotatef(30, 1, 1, 0);
        dc.UpdateModelviewMatrix();
        return true;
    }
    bool Open(benchmark::State& state)
    {
        if (Setup())
            return true;
        state.SkipWithError("no p-buffer context");
        return false;
    }
    // Runs before the members are destroyed, and also when Setup() failed part way.
    ~Scene() { dc.DetachRenderContext(); }
};

void BM_Background(benchmark::State& state)
{
    Scene scene;
    if (!scene.Open(state))
        return;
    BKBackground bg;
    bg.SetType(static_cast<int>(state.range(0)));
    bg.SetTopColor(BKRGBColor(20, 40, 200));
    bg.SetBottomColor(BKRGBColor(200, 200, 220));
    for (auto _ : state)
    {
        bg.Clear(scene.dc, false);
        // Waits until the rendering is complete, so that the iteration times the drawing and not
        // just the issuing of commands.
        glFinish();
    }
}
BENCHMARK(BM_Background)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_FixedAxisCross(benchmark::State& state)
{
    Scene scene;
    if (!scene.Open(state))
        return;
    BKAxisCross ax;
    // Argument 0 draws the cross with the 3D option off, argument 1 with it on.
    ax.SetFixedDraw3D(state.range(0) != 0);
    for (auto _ : state)
    {
        ax.DrawFixed(scene.dc, BKRGBColor(255, 255, 255));
        glFinish();
    }
}
BENCHMARK(BM_FixedAxisCross)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InfoBoxUserMode(benchmark::State& state)
{
    Scene scene;
    if (!scene.Open(state))
        return;
    BKInfoBox box;
    box.SetUserMode(true);
    // The loop appends 48 characters 40 times without a line break, so 1,920 characters follow the
    // wrap marker as a single line.
    BKString text(u"Title\n{{WRAP}}");
    for (int i = 0; i < 40; ++i)
        text += u"a fairly long sentence of the customer's report ";
    box.SetCustomText(text);
    for (auto _ : state)
    {
        box.Draw(scene.dc);
        glFinish();
    }
}
BENCHMARK(BM_InfoBoxUserMode)->Unit(benchmark::kMillisecond);
} // namespace

// An off-screen p-buffer context with a draw context attached and current, one unit per
// pixel from the lower left corner, for the benchmarks that draw; the state is marked
// skipped when the machine offers no p-buffer.
#pragma once

#include "BKODrawContext.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

struct OffscreenBench
{
    OffscreenBench(benchmark::State& state, int size, double depth)
        : OffscreenBench(state, size, size, depth)
    {
    }
    OffscreenBench(benchmark::State& state, int width, int height, double depth)
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
        {
            state.SkipWithError("no off-screen p-buffer");
            return;
        }
        context.SetAutoDelete(false);
        if (!context.CreatePBuffer(BKIntPair(width, height)))
        {
            state.SkipWithError("p-buffer creation failed");
            return;
        }
        dc.SetRenderContext(&context);
        dc.MakeCurrent();
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width, 0, height, -depth, depth);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        dc.SetDepthTest(true);
        ok = true;
    }
    ~OffscreenBench()
    {
        if (!ok)
            return;
        dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }
    OffscreenBench(const OffscreenBench&) = delete;
    OffscreenBench& operator=(const OffscreenBench&) = delete;

    BKRenderContextWin context;
    BKDrawContext dc;
    bool ok = false;
};

// A 5000 x 3000 off-screen export of a flat view on each path (0 DIB section, 1 p-buffer),
// rendered and saved as BMP (the DIB section's own writer) or PPM (through an RGB image).
// Peak memory is the process's, so run one benchmark per process to read it:
//   ImageExportBench --benchmark_filter='BM_Export/0/4$'
#include "BKODrawContext.h"
#include "BKOExportableView.h"
#include "BKOImage.h"
#include "BKOImageExport.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace
{
// A background with one rectangle in the middle.
class PlainView : public BKExportableView
{
public:
    // The destructor body runs before the members are destroyed, so the context is detached while
    // m_DrawContext still exists.
    ~PlainView() override { m_DrawContext.DetachRenderContext(); }
    BKDrawContext* GetDrawContext() override { return &m_DrawContext; }
    BKIntPair GetViewportSize() const override { return m_Size; }
    void SetViewport(int, int, int width, int height) override
    {
        // Only the size is kept; Draw applies it once the context is current.
        m_Size = BKIntPair(width, height);
    }
    BKRenderContext* SetRenderContext(BKRenderContext* rc) override
    {
        return m_DrawContext.SetRenderContext(rc);
    }
    bool Draw(bool, bool) override
    {
        // The GL calls below need a current context, so a failure ends the draw before any of
        // them.
        if (!m_DrawContext.MakeCurrent())
            return false;
        m_DrawContext.SetDefaultState();
        m_DrawContext.SetViewport(0, 0, m_Size.first, m_Size.second, 0);
        const BKRGBColor background(30, 60, 90);
        m_DrawContext.Clear(&background);
        m_DrawContext.SetDepthTest(false);
        m_DrawContext.BeginOverlayNormalized();
        glColor3ub(200, 40, 40);
        glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
        m_DrawContext.EndOverlay();
        // Waits until GL has finished drawing, so that the rendering falls within the measured
        // export.
        glFinish();
        return true;
    }
    unsigned int UpdateStamp() override { return 0; }
    void ResetFlipbookAnimation() override {}
    BKRGBColor GetBackgroundColor() const override { return BKRGBColor(30, 60, 90); }
    BKRGBColor GetTextColor() const override { return BKRGBColor(255, 255, 255); }

private:
    BKDrawContext m_DrawContext;
    BKIntPair m_Size{640, 480};
};

void BM_Export(benchmark::State& state)
{
    const bool usePBuffer = state.range(0) != 0;
    const int format = static_cast<int>(state.range(1));
    // The process ID keeps benchmarks running side by side from writing to the same file.
    const std::string file = std::string(P_tmpdir) + "/kav-export-bench-" +
                             std::to_string(getpid()) + (format == 4 ? ".bmp" : ".ppm");
    // Declared before the exporter, so the view is destroyed after it and outlives the attachment.
    PlainView view;
    BKImageExporter exporter;
    exporter.SetUsePBuffer(usePBuffer);
    if (!exporter.AttachView(&view) || !exporter.SetImageSize(5000, 3000))
    {
        state.SkipWithError("no off-screen context");
        return;
    }
    for (auto _ : state)
    {
        // Each pass renders and saves again to the same path.
        if (!exporter.SaveImage(format, BKString(file.c_str()), true, nullptr))
        {
            state.SkipWithError("export failed");
            break;
        }
    }
    std::remove(file.c_str());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, so 512000 becomes 500 MiB. It is the highest value since the
    // process began and never falls between cases.
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
// Two paths times two formats make four cases. Wall-clock time also counts waiting for the driver
// and the disk, which CPU time would miss.
BENCHMARK(BM_Export)
    ->ArgsProduct({{0, 1}, {BK_IMAGE_FORMAT_BMP, BK_IMAGE_FORMAT_PPM}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace

// The image export dialog's export of all views at 4096 x 3072 against the same work done
// directly: XKImageExporter::exportImage and the image writer in the same run. After the
// benchmarks it times both again in alternation and prints the ratios of the medians, of the
// wall-clock time and of the process's CPU time. Pin it to two quiet cores:
//   taskset -c 6,7 XKImageExportDialogBench --benchmark_filter=none
//   XKImageExportDialogBench [FILE]   (default: examples/hexblock_binary.jrf)
#include "BKOError.h"
#include "BKOQImageExport.h"
#include "BKOQRGBImage.h"
#include "BKOQString.h"
#include "XKApplication.h"
#include "XKImageExportDialog.h"
#include "XKImageExporter.h"
#include "XKMainWindow.h"
#include "XKViewports.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
XKMainWindow* s_pWindow = nullptr;
QString s_qstrOutput;
const int s_iWidth = 4096;
const int s_iHeight = 3072;

bool DialogExport()
{
    XKImageExportDialog dialog(s_pWindow->viewports(), s_qstrOutput, s_pWindow, Qt::Tool);
    dialog.m_pChbKeepAspectRatio->setChecked(false);
    dialog.m_pSpbWidth->setValue(s_iWidth);
    dialog.m_pSpbHeight->setValue(s_iHeight);
    // The same file each time: no overwrite question in between.
    QFile::remove(s_qstrOutput);
    dialog.show();
    dialog.accept();
    return QFile::exists(s_qstrOutput);
}

// What the dialog's export does, called directly.
bool RenderAndSave()
{
    QFile::remove(s_qstrOutput);
    XKImageExporter exporter(s_pWindow->viewports());
    BKQRGBImage image;
    const BKIntPair size(s_iWidth, s_iHeight);
    if (exporter.exportImage(&image, &size, XKImageExportDialog::s_iExportGap, nullptr, nullptr,
                             nullptr) < 1)
        return false;
    BKString error;
    return BKQSaveImage(&image, BKQFromQString(s_qstrOutput), BKString(), &error);
}

bool DirectExport()
{
    return RenderAndSave();
}

void BM_DialogExport(benchmark::State& state)
{
    for (auto _ : state)
        if (!DialogExport())
            state.SkipWithError("the dialog wrote no file");
}

void BM_DirectExport(benchmark::State& state)
{
    for (auto _ : state)
        if (!DirectExport())
            state.SkipWithError("the direct export failed");
}

// Wall-clock and process CPU milliseconds of one run (the software driver renders on threads
// of its own, which the process time includes).
struct Timing
{
    double wall = 0, cpu = 0;
};

double CpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Timing Measure(bool (*run)())
{
    QElapsedTimer timer;
    const double cpu = CpuMilliseconds();
    timer.start();
    run();
    return Timing{double(timer.nsecsElapsed()) / 1e6, CpuMilliseconds() - cpu};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

BENCHMARK(BM_DialogExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectExport)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    BKSetErrorReporting(false);
    XKApplication app(argc, argv);
    if (!app.initialize())
        return 1;
    // Destroyed before the library ends.
    auto owned = std::make_unique<XKMainWindow>(false, nullptr, Qt::Window);
    XKMainWindow& window = *owned;
    window.init();
    s_pWindow = &window;
    app.setMainWindow(&window);
    window.resize(1200, 900);
    window.show();
    benchmark::Initialize(&argc, argv);
    // The program lives in build/bench/ of the source tree.
    const std::string file = argc > 1 ? std::string(argv[1])
                                      : (QCoreApplication::applicationDirPath() +
                                         QStringLiteral("/../../examples/hexblock_binary.jrf"))
                                            .toStdString();
    window.openFile(BKString(file.c_str()));
    // The open is delayed; wait up to ten seconds for its first view.
    QElapsedTimer waited;
    waited.start();
    while (!window.viewports()->view(0) && waited.elapsed() < 10000)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    if (!window.viewports()->view(0))
    {
        std::fprintf(stderr, "%s did not open\n", file.c_str());
        return 1;
    }
    s_qstrOutput = QDir::temp().filePath(QStringLiteral("kav_export_bench.ppm"));
    benchmark::RunSpecifiedBenchmarks();

    // Pairs in alternating order (dialog first, then direct first), so that neither side
    // always runs on the caches the other left.
    // KAV_BENCH_PAIRS=1 for a run under callgrind, whose instruction counts repeat:
    //   valgrind --tool=callgrind --toggle-collect='*DialogExport*'
    //   --toggle-collect='*DirectExport*'
    const char* pairsText = std::getenv("KAV_BENCH_PAIRS");
    const int pairs = pairsText ? std::max(1, std::atoi(pairsText)) : 10;
    // One export first, outside both timed functions: the driver compiles its shaders on the
    // first rendering.
    RenderAndSave();
    std::vector<double> dialogWall, directWall, dialogCpu, directCpu;
    for (int k = 0; k < pairs; ++k)
    {
        Timing a, b;
        if (k % 2 == 0)
        {
            a = Measure(DialogExport);
            b = Measure(DirectExport);
        }
        else
        {
            b = Measure(DirectExport);
            a = Measure(DialogExport);
        }
        dialogWall.push_back(a.wall);
        dialogCpu.push_back(a.cpu);
        directWall.push_back(b.wall);
        directCpu.push_back(b.cpu);
    }
    const double aw = Median(dialogWall), bw = Median(directWall);
    const double ac = Median(dialogCpu), bc = Median(directCpu);
    std::printf("export of all views at %d x %d, medians of %d runs each:\n"
                "  wall: dialog %.1f ms, direct %.1f ms, ratio %.3f\n"
                "  cpu:  dialog %.1f ms, direct %.1f ms, ratio %.3f\n",
                s_iWidth, s_iHeight, pairs, aw, bw, aw / bw, ac, bc, ac / bc);
    std::fflush(stdout);
    QFile::remove(s_qstrOutput);
    benchmark::Shutdown();
    app.setMainWindow(nullptr);
    owned.reset();
    app.closeFile();
    app.ExitKavrioAPI();
    return 0;
}

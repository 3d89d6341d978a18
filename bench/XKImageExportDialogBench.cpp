// The image export dialog's export of all views at 4096 x 3072 against the same work done
// directly: XKImageExporter::exportImage and the image writer in the same run. After the
// benchmarks it times both again in alternation and prints the ratio of the medians.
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

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

bool DirectExport()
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

double Milliseconds(bool (*run)())
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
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
    XKMainWindow window(false, nullptr, Qt::Window);
    window.init();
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
    for (int k = 0; k < 500 && !window.viewports()->view(0); ++k)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!window.viewports()->view(0))
    {
        std::fprintf(stderr, "%s did not open\n", file.c_str());
        return 1;
    }
    s_qstrOutput = QDir::temp().filePath(QStringLiteral("kav_export_bench.ppm"));
    benchmark::RunSpecifiedBenchmarks();

    std::vector<double> dialog, direct;
    for (int k = 0; k < 7; ++k)
    {
        dialog.push_back(Milliseconds(DialogExport));
        direct.push_back(Milliseconds(DirectExport));
    }
    const double a = Median(dialog), b = Median(direct);
    std::printf("export of all views at %d x %d: dialog %.1f ms, direct %.1f ms, ratio %.3f\n",
                s_iWidth, s_iHeight, a, b, a / b);
    QFile::remove(s_qstrOutput);
    benchmark::Shutdown();
    app.setMainWindow(nullptr);
    app.closeFile();
    app.ExitKavrioAPI();
    return 0;
}

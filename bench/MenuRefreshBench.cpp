// The main window's menu refreshes on a file of 1,000 parts and 100 states: refreshMenus
// with all five menus, and the View menu's refresh on opening, against one draw of the
// active view in the same run (target: each refresh at most a tenth of the draw).
#include "BKOAnimationControl.h"
#include "BKOError.h"
#include "BKOFrameSet.h"
#include "StripBenchFile.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKView.h"
#include "XKViewManager.h"
#include "XKViewports.h"

#include <QMenu>
#include <QPaintEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
XKMainWindow* s_pWindow = nullptr;

XKAPIViewWidget* ActiveWidget()
{
    return s_pWindow->viewports()->viewWidgetOfView(s_pWindow->activeView());
}

void BM_DrawActiveView(benchmark::State& state)
{
    XKAPIViewWidget* widget = ActiveWidget();
    for (auto _ : state)
    {
        QPaintEvent paint(widget->rect());
        QCoreApplication::sendEvent(widget, &paint);
    }
}

void BM_RefreshAllMenus(benchmark::State& state)
{
    for (auto _ : state)
        s_pWindow->refreshMenus(true, true, true, true, true);
}

void BM_OpenViewMenu(benchmark::State& state)
{
    for (auto _ : state)
        emit s_pWindow->viewMenu()->aboutToShow();
}
} // namespace

BENCHMARK(BM_DrawActiveView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAllMenus)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenViewMenu)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    BKSetErrorReporting(false);
    char folder[] = "/tmp/kavmenubench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string path = stripbench::WriteFile(std::string(folder) + "/strip.jrf");
    XKApplication app(argc, argv);
    // The program's view manager, which animates the views.
    XKApplication::setViewManagerInstaller(&XKViewManager::install);
    if (path.empty() || !app.initialize())
        return 1;
    int result = 1;
    {
        auto window = std::make_unique<XKMainWindow>(false, nullptr, Qt::Window);
        window->init();
        app.setMainWindow(window.get());
        window->resize(1024, 768);
        window->show();
        s_pWindow = window.get();
        window->openFile(BKString(path.c_str()));
        window->runPendingOpen();
        if (QTest::qWaitFor([&] { return window->activeView() && ActiveWidget(); }, 60000) &&
            app.cases().size() == 1)
        {
            QTest::qWait(200);
            // Stop builds the animation of the states, as a step through them would.
            for (QAction* action : window->animationMenu()->actions())
                if (action->text() == QLatin1String("Stop"))
                    window->slotAnimationActTriggered(action);
            const XKView* view = window->activeView();
            std::printf("parts %d, frames %d, animation frames %d\n",
                        view->GetCurrentFrameSet()->GetNumPartAttributes(),
                        view->GetCurrentFrameSet()->GetNumFrames(),
                        view->GetAnimationControl()->GetNumAnimationFrames());
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            result = 0;
        }
        else
            std::fprintf(stderr, "cannot open %s\n", path.c_str());
        window->slotFileClose();
        app.setMainWindow(nullptr);
    }
    app.ExitKavrioAPI();
    std::remove(path.c_str());
    rmdir(folder);
    return result;
}

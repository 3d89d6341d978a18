// The viewports' layout change with four views (every widget and its render context made
// anew) and the rubber band following the mouse over a 1024 x 768 view (two XOR draws and a
// flush per move), on Qt's offscreen platform with off-screen render contexts.
#include "BKOBackground.h"
#include "BKOQAPIViewWidget.h"
#include "BKOQRubberBand.h"
#include "BKOQViewports.h"
#include "BKOView.h"
#include "BKOViewManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
QApplication& App()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so all three are
    // static.
    static int argc = 1;
    static char name[] = "QViewportsBench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []
    {
        // Qt picks its platform plugin while QApplication is constructed, so the variable has to
        // be set before that.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

void BM_LayoutChange(benchmark::State& state)
{
    App();
    BKViewManager manager(nullptr);
    for (int id = 0; id < 4; ++id)
        manager.AddView(new BKView(id));
    {
        // The inner scope destroys the viewports before the manager whose views they were given.
        BKQViewports viewports(nullptr, QStringLiteral("viewports"));
        viewports.resize(1024, 768);
        int type = 8;
        for (auto _ : state)
        {
            viewports.SetLayoutType(type, &manager, true);
            QApplication::processEvents();
            // Alternating 8, 2, 8, ... makes each iteration request a different layout from the
            // one before.
            type = type == 8 ? 2 : 8;
        }
    }
}
BENCHMARK(BM_LayoutChange)->Unit(benchmark::kMillisecond);

void BM_RubberBandMove(benchmark::State& state)
{
    App();
    constexpr int kMoves = 200;
    BKQAPIViewWidget widget(true, nullptr);
    widget.resize(1024, 768);
    widget.show();
    QApplication::processEvents();
    BKView view(0);
    widget.SetView(&view);
    view.Draw(true, false);
    for (auto _ : state)
    {
        BKQRubberBand band;
        int move = 0;
        // Declared after band and move, which its slot captures by reference, so it is destroyed
        // before them.
        QTimer feeder;
        feeder.setInterval(0);
        QObject::connect(&feeder, &QTimer::timeout,
                         [&]
                         {
                             // A tick before the band is active uses up no move.
                             if (!band.IsActive())
                                 return;
                             const QPointF p(20 + move * 4 % 1000, 10 + move * 3 % 750);
                             // Ticks with move 0 to 199 send the 200 moves, from (20, 10) to (816,
                             // 607); the next one, at (820, 610), sends the release.
                             const bool last = ++move > kMoves;
                             // Qt's button() names the button that caused the event, none for a
                             // move, while buttons() holds those still down, none after the
                             // release.
                             QMouseEvent e(last ? QEvent::MouseButtonRelease : QEvent::MouseMove, p,
                                           widget.mapToGlobal(p),
                                           last ? Qt::LeftButton : Qt::NoButton,
                                           last ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                             QCoreApplication::sendEvent(&widget, &e);
                         });
        feeder.start();
        band.Run(&widget, 10, 10, true);
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
    // The view is declared after the widget and so dies first; detach it while both exist.
    widget.SetView(nullptr);
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMillisecond);
} // namespace

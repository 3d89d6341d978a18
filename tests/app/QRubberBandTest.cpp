// The rubber band's local event loop: the rectangle it reports, clamping into the widget,
// and what ends it by cancel.
#include "BKOQAPIViewWidget.h"
#include "BKOQRubberBand.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <vector>

namespace
{
struct Step
{
    enum Kind
    {
        Move,
        Press,
        Release,
        Escape
    } kind;
    QPoint pos;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons held = Qt::LeftButton;
};

// Runs the band from start and feeds it the steps once its loop runs; a band still running
// after the steps is cancelled with Escape so that a fault cannot hang the test.
bool RunBand(BKQRubberBand& band, BKQAPIViewWidget& widget, QPoint start,
             const std::vector<Step>& steps, int* delivered = nullptr)
{
    size_t next = 0;
    QTimer feeder;
    feeder.setInterval(0);
    QObject::connect(&feeder, &QTimer::timeout,
                     [&]
                     {
                         if (!band.IsActive())
                             return;
                         if (next >= steps.size())
                         {
                             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                             QCoreApplication::sendEvent(&widget, &key);
                             return;
                         }
                         const Step& s = steps[next++];
                         const QPointF local(s.pos);
                         const QPointF global(widget.mapToGlobal(s.pos));
                         if (s.kind == Step::Escape)
                         {
                             QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                             QCoreApplication::sendEvent(&widget, &key);
                             return;
                         }
                         const QEvent::Type type = s.kind == Step::Move ? QEvent::MouseMove
                                                   : s.kind == Step::Press
                                                       ? QEvent::MouseButtonPress
                                                       : QEvent::MouseButtonRelease;
                         QMouseEvent event(type, local, global, s.button, s.held, Qt::NoModifier);
                         QCoreApplication::sendEvent(&widget, &event);
                     });
    feeder.start();
    const bool finished = band.Run(&widget, start.x(), start.y(), true);
    if (delivered)
        *delivered = static_cast<int>(next);
    return finished;
}

class QRubberBandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pWidget = std::make_unique<BKQAPIViewWidget>(false, nullptr);
        m_pWidget->resize(200, 100);
        m_pWidget->show();
        QApplication::processEvents();
    }
    std::unique_ptr<BKQAPIViewWidget> m_pWidget;
};
} // namespace

TEST_F(QRubberBandTest, ReportsStartAndCurrentPointAsStored)
{
    struct Case
    {
        QPoint start;
        std::vector<QPoint> moves;
        int x1, y1, x2, y2;
    } cases[] = {
        {{10, 20}, {{30, 30}, {50, 5}}, 10, 5, 50, 20},
        {{10, 20}, {{5, 80}}, 10, 80, 5, 20},
        // Beyond the edges the band stays at the edge; a start outside is clamped.
        {{10, 20}, {{500, -30}}, 10, 0, 199, 20},
        {{-5, 300}, {{-40, 400}}, 0, 99, 0, 99},
        {{7, 9}, {}, 7, 9, 7, 9},
    };
    for (const Case& c : cases)
    {
        std::vector<Step> steps;
        for (QPoint p : c.moves)
            steps.push_back({Step::Move, p});
        const QPoint last = c.moves.empty() ? c.start : c.moves.back();
        steps.push_back({Step::Release, last, Qt::LeftButton, Qt::NoButton});
        BKQRubberBand band;
        EXPECT_TRUE(RunBand(band, *m_pWidget, c.start, steps)) << c.x2 << "," << c.y1;
        const QRect r = band.GetRect();
        EXPECT_EQ(r.left(), c.x1);
        EXPECT_EQ(r.top(), c.y1);
        EXPECT_EQ(r.right(), c.x2);
        EXPECT_EQ(r.bottom(), c.y2);
        EXPECT_FALSE(band.IsActive());
        EXPECT_FALSE(band.IsCancelled());
    }
}

TEST_F(QRubberBandTest, OtherInputCancels)
{
    struct Case
    {
        const char* name;
        Step step;
    } cases[] = {
        {"second button pressed",
         {Step::Press, {40, 40}, Qt::RightButton, Qt::LeftButton | Qt::RightButton}},
        {"other button released", {Step::Release, {40, 40}, Qt::MiddleButton, Qt::LeftButton}},
        {"move without the button", {Step::Move, {40, 40}, Qt::NoButton, Qt::RightButton}},
        {"Escape", {Step::Escape, {}}},
    };
    for (const Case& c : cases)
    {
        BKQRubberBand band;
        int delivered = 0;
        const std::vector<Step> steps = {{Step::Move, {30, 30}},
                                         c.step,
                                         {Step::Move, {60, 60}},
                                         {Step::Release, {60, 60}, Qt::LeftButton, Qt::NoButton}};
        EXPECT_FALSE(RunBand(band, *m_pWidget, {10, 10}, steps, &delivered)) << c.name;
        EXPECT_TRUE(band.IsCancelled()) << c.name;
        EXPECT_EQ(delivered, 2) << c.name << ": the band ends at once";
        EXPECT_EQ(band.GetRect(), QRect(QPoint(10, 30), QPoint(30, 10))) << c.name;
    }
}

TEST_F(QRubberBandTest, FollowsItsOwnButtonAndCanBeReused)
{
    BKQRubberBand band;
    band.SetButton(Qt::RightButton);
    const std::vector<Step> steps = {{Step::Move, {20, 25}, Qt::NoButton, Qt::RightButton},
                                     {Step::Release, {20, 25}, Qt::RightButton, Qt::NoButton}};
    EXPECT_TRUE(RunBand(band, *m_pWidget, {3, 4}, steps));
    EXPECT_EQ(band.GetRect(), QRect(QPoint(3, 25), QPoint(20, 4)));

    const std::vector<Step> cancel = {{Step::Move, {50, 50}, Qt::NoButton, Qt::LeftButton}};
    EXPECT_FALSE(RunBand(band, *m_pWidget, {3, 4}, cancel));
    EXPECT_TRUE(RunBand(band, *m_pWidget, {3, 4}, steps)) << "a new run clears the cancel";
    EXPECT_FALSE(band.Run(nullptr, 1, 1, true));

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(band.eventFilter(m_pWidget.get(), &press)) << "an idle band filters nothing";
}

// The rubber band's local event loop: the rectangle it reports, clamping into the widget,
// and what ends it by cancel.
#include "BKOBackground.h"
#include "BKODrawContext.h"
#include "BKOQAPIViewWidget.h"
#include "BKOQRubberBand.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <GL/gl.h>

#include <functional>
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

// Runs the band from start and feeds it the steps once its loop runs; look, when given, runs
// just before the last step. A band still running after the steps is cancelled with Escape
// so that a fault cannot hang the test.
bool RunBand(BKQRubberBand& band, BKQAPIViewWidget& widget, QPoint start,
             const std::vector<Step>& steps, int* delivered = nullptr, bool rectangle = true,
             const std::function<void()>& look = {})
{
    size_t next = 0;
    QTimer feeder;
    feeder.setInterval(0);
    QObject::connect(
        &feeder, &QTimer::timeout,
        [&]
        {
            if (!band.IsActive())
                return;
            if (look && next + 1 == steps.size())
                look();
            const Step s = next < steps.size() ? steps[next++] : Step{Step::Escape, {}};
            if (s.kind == Step::Escape)
            {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(&widget, &key);
                return;
            }
            const QEvent::Type type = s.kind == Step::Move    ? QEvent::MouseMove
                                      : s.kind == Step::Press ? QEvent::MouseButtonPress
                                                              : QEvent::MouseButtonRelease;
            QMouseEvent event(type, QPointF(s.pos), QPointF(widget.mapToGlobal(s.pos)), s.button,
                              s.held, Qt::NoModifier);
            QCoreApplication::sendEvent(&widget, &event);
        });
    feeder.start();
    const bool finished = band.Run(&widget, start.x(), start.y(), rectangle);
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

namespace
{
// The band over a view on the widget's off-screen context, which has only the buffer the
// view draws into, so the band can be read back.
class QRubberBandDrawTest : public QRubberBandTest
{
protected:
    void SetUp() override
    {
        QRubberBandTest::SetUp();
        ASSERT_TRUE(m_pWidget->CreateRenderContext(false));
        m_View.GetBackground()->SetEmptyViewColor(BKRGBColor(0, 0, 0));
        ASSERT_TRUE(m_pWidget->SetView(&m_View));
        ASSERT_TRUE(m_View.Draw(true, false));
    }
    void TearDown() override { m_pWidget->SetView(nullptr); }

    // Pixels (widget coordinates, y downward) that are not the black background.
    std::vector<QPoint> Lit()
    {
        std::vector<QPoint> lit;
        BKRenderContextWin* rc = m_pWidget->GetRenderContext();
        if (!rc->MakeCurrent())
            return lit;
        const int w = m_pWidget->width(), h = m_pWidget->height();
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[(static_cast<size_t>(y) * w + x) * 4] > 200)
                    lit.push_back(QPoint(x, h - 1 - y));
        return lit;
    }

    BKView m_View{0};
};
} // namespace

TEST_F(QRubberBandDrawTest, XorBandAppearsAndErasesItself)
{
    BKQRubberBand band;
    std::vector<QPoint> during;
    const std::vector<Step> steps = {{Step::Move, {50, 5}},
                                     {Step::Release, {50, 5}, Qt::LeftButton, Qt::NoButton}};
    EXPECT_TRUE(RunBand(band, *m_pWidget, {10, 20}, steps, nullptr, true, [&] { during = Lit(); }));

    // The outline of the rectangle between (10, 20) and (50, 5), inside it nothing.
    ASSERT_FALSE(during.empty());
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (QPoint p : during)
    {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
        EXPECT_TRUE(p.x() <= 11 || p.x() >= 49 || p.y() <= 6 || p.y() >= 19)
            << p.x() << "," << p.y() << " inside the band";
    }
    EXPECT_NEAR(minX, 10, 1);
    EXPECT_NEAR(maxX, 50, 1);
    EXPECT_NEAR(minY, 5, 1);
    EXPECT_NEAR(maxY, 20, 1);
    EXPECT_TRUE(Lit().empty()) << "the ending band erases itself";
    EXPECT_EQ(m_View.GetDrawContext()->GetViewport()[2], m_pWidget->width());
}

TEST_F(QRubberBandDrawTest, DimensionLineWithTicks)
{
    struct Case
    {
        QPoint start, end;
    } cases[] = {{{20, 50}, {120, 50}}, {{60, 20}, {60, 80}}, {{30, 30}, {30, 30}}};
    for (const Case& c : cases)
    {
        BKQRubberBand band;
        std::vector<QPoint> during;
        const std::vector<Step> steps = {{Step::Move, c.end}, {Step::Escape, {}}};
        EXPECT_FALSE(
            RunBand(band, *m_pWidget, c.start, steps, nullptr, false, [&] { during = Lit(); }));
        EXPECT_TRUE(Lit().empty()) << "a cancelled band is erased too";
        if (c.start == c.end)
            continue;
        // The line lies between the points and the ticks stand 10 pixels to one side.
        ASSERT_FALSE(during.empty());
        const bool horizontal = c.start.y() == c.end.y();
        int side = 0;
        for (QPoint p : during)
        {
            const int off = horizontal ? p.y() - c.start.y() : p.x() - c.start.x();
            EXPECT_LE(std::abs(off), 11) << p.x() << "," << p.y();
            if (std::abs(off) >= 8)
                side |= off > 0 ? 1 : 2;
        }
        EXPECT_TRUE(side == 1 || side == 2) << "both ticks on the same side";
    }
}

// The annotated example in the main window on the X server: its note and plot drawn, the
// plot's marker line moving to the next state's time when the animation steps forward, and
// a distance measured with two clicks drawn with its line and label. Everything is read
// from the screen.
#include "MainWindowX11Test.h"

#include "BKOAnnotation.h"
#include "BKOAnnotationManager.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOString.h"
#include "ExampleModels.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKUIInputHint.h"
#include "XKView.h"
#include "XKViewports.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>

#include <functional>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// The label style's background and the plot's (0, 0, 200) at alpha 170 over the black view.
constexpr QRgb kNoteBox = 0xffffffccu;
constexpr QRgb kPlotOverBlack = 0xff000085u;
constexpr QRgb kMarkerLine = 0xffff0000u;

int Count(const QImage& image, QRgb colour, const QRect& r)
{
    int n = 0;
    const QRect clipped = r & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

// The mean column of the colour's pixels in the rectangle; -1 without any.
double MeanColumn(const QImage& image, QRgb colour, const QRect& r)
{
    double sum = 0;
    int n = 0;
    const QRect clipped = r & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (image.pixel(x, y) == colour)
            {
                sum += x;
                ++n;
            }
    return n > 0 ? sum / n : -1.0;
}

class AnnotatedX11Test : public MainWindowX11Test
{
protected:
    void SetUp() override
    {
        ShowWindow(900, 640);
        if (IsSkipped() || HasFatalFailure())
            return;
        window->openFile(
            BKString((std::string(KAV_EXAMPLES_DIR "/") + kavexamples::kAnnotatedFile).c_str()));
        ASSERT_TRUE(WaitForX11([&] { return viewports()->view(0) != nullptr; }));
        ASSERT_TRUE(WaitForX11([&] { return widget().width() > 300; }));
        ASSERT_NE(window->activeView(), nullptr);
        ASSERT_TRUE(WaitForX11([&] { return Count(Shot(), kNoteBox, Shot().rect()) > 50; }))
            << "the annotations' labels are drawn";
    }

    XKAPIViewWidget& widget() const { return *viewports()->viewWidget(0); }
    XKView& view() const { return *window->activeView(); }
    QImage Shot() const { return ScreenShot(m_pDisplay, widget()); }
    // The plot's rectangle in the widget (y down).
    QRect PlotRect() const
    {
        const float* r = kavexamples::kAnnotatedPlotRect;
        const int w = widget().width(), h = widget().height();
        const int left = static_cast<int>(w * (r[0] + 1) * 0.5f);
        const int right = static_cast<int>(w * (r[2] + 1) * 0.5f);
        const int bottom = static_cast<int>(h * (r[1] + 1) * 0.5f);
        const int top = static_cast<int>(h * (r[3] + 1) * 0.5f);
        return QRect(QPoint(left, h - top), QPoint(right - 1, h - 1 - bottom));
    }
    QAction* act(const QString& tip) const
    {
        for (QAction* action : window->findChildren<QAction*>())
            if (action->statusTip() == tip && !action->menu())
                return action;
        ADD_FAILURE() << "no action " << tip.toStdString();
        return nullptr;
    }
    void Click(QPoint p)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        {
            QMouseEvent e(type, QPointF(p), QPointF(widget().mapToGlobal(p)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(&widget(), &e);
        }
    }
};

TEST_F(AnnotatedX11Test, NotePlotAndAMarkerLineThatFollowsTheStates)
{
    const QRect plot = PlotRect();
    QImage shot = Shot();
    // The plot's corner inside its margin shows its background over the black view.
    EXPECT_EQ(shot.pixel(plot.left() + 4, plot.bottom() - 4), kPlotOverBlack);
    EXPECT_GT(Count(shot, kPlotOverBlack, plot), plot.width() * plot.height() / 4);
    // The curves in their colours.
    const QRgb data =
        qRgb(kavexamples::kAnnotatedDataCurveColour.r, kavexamples::kAnnotatedDataCurveColour.g,
             kavexamples::kAnnotatedDataCurveColour.b);
    EXPECT_GT(Count(shot, data, plot), 30);
    // The marker line stands at the time of the first state, 0.
    const double first = MeanColumn(shot, kMarkerLine, plot);
    ASSERT_GT(first, plot.left());
    ASSERT_EQ(view().GetCurrentFrame()->GetStateID(), 1);

    QAction* forward = act(QStringLiteral("Go one animation step forward"));
    ASSERT_NE(forward, nullptr);
    forward->trigger();
    ASSERT_TRUE(WaitForX11([&] { return view().GetCurrentFrame()->GetStateID() == 2; }));
    double second = -1;
    ASSERT_TRUE(WaitForX11(
        [&]
        {
            shot = Shot();
            second = MeanColumn(shot, kMarkerLine, plot);
            return second > first + 20;
        }))
        << "the marker line moves to t = 0.5: " << first << " then " << second;
    EXPECT_GT(Count(shot, kNoteBox, shot.rect()), 50) << "the note follows the plate";
}

// Measure Distance, then two clicks on the plate: a line between them and a label in the
// middle.
TEST_F(AnnotatedX11Test, TwoClickDistanceIsDrawn)
{
    BKAnnotationManager& annotations = *view().GetCurrentFrameSet()->GetAnnotationManager();
    const int before = annotations.GetCount(BK_ANNOTATION_DISTANCE, -1);
    const QImage unmeasured = Shot();
    // Two points on the plate above the plot, left and right of the middle.
    const QRect plot = PlotRect();
    const QPoint a(widget().width() / 2 - 120, plot.top() - 90);
    const QPoint b(widget().width() / 2 + 120, plot.top() - 90);
    widget().setMouseAction(XKUIMouseAction(XKMA_MEASURE_FIRST));
    Click(a);
    Click(b);
    ASSERT_EQ(annotations.GetCount(BK_ANNOTATION_DISTANCE, -1), before + 1);
    const QRect middle(QPoint(a.x() + 60, a.y() - 40), QPoint(b.x() - 60, b.y() + 40));
    QImage shot;
    ASSERT_TRUE(WaitForX11(
        [&]
        {
            shot = Shot();
            return Count(shot, kNoteBox, middle) > Count(unmeasured, kNoteBox, middle) + 40;
        }))
        << "the label's box";
    // The line between the nodes nearest the clicks, drawn stippled through the plate where
    // it lies on it: white dots along the rows around the clicks.
    const QRect band(QPoint(a.x() + 10, a.y() - 25), QPoint(b.x() - 10, b.y() + 25));
    EXPECT_GT(Count(shot, qRgb(255, 255, 255), band),
              Count(unmeasured, qRgb(255, 255, 255), band) + 15);
}
} // namespace

// The animation examples played in the main window with the flipbook preference on, on an
// animation clock the test moves: the interstate strip cycles through its states and the
// blends between them, replayed from the flipbook once drawn; the mode-shape strip swings
// through the phases of its eigenmode.
#include "MainWindowX11Test.h"

#include "BKOAnimationControl.h"
#include "BKODatabase.h"
#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKOFrameSet.h"
#include "BKOInfoBox.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartResults.h"
#include "BKOPropertyGroup.h"
#include "BKOString.h"
#include "BKOViewSettings.h"
#include "ExampleModels.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKView.h"
#include "XKViewManager.h"
#include "XKViewports.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
unsigned int g_clock = 0;
unsigned int TestClock()
{
    return g_clock;
}

// The recording marker's corner of a picture: 14 pixels, 5 from the top right.
constexpr int kMarkerCorner = 20;

// Whether the picture shows the flipbook's recording marker (red on the black background).
bool ShowsMarker(const QImage& image)
{
    for (int y = 0; y < kMarkerCorner; ++y)
        for (int x = image.width() - kMarkerCorner; x < image.width(); ++x)
        {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 120 && qGreen(p) < 100)
                return true;
        }
    return false;
}

// The picture without the marker's corner.
QImage WithoutMarker(QImage image)
{
    for (int y = 0; y < kMarkerCorner; ++y)
        for (int x = image.width() - kMarkerCorner; x < image.width(); ++x)
            image.setPixel(x, y, 0xff000000u);
    return image;
}

class AnimationX11Test : public MainWindowX11Test
{
protected:
    void SetUp() override
    {
        ShowWindow(800, 600);
        // After the start-up read the preferences.
        m_bFlipbook = XKPreferences::useFlipbookAnim;
        XKPreferences::useFlipbookAnim = true;
    }
    void TearDown() override
    {
        MainWindowX11Test::TearDown();
        XKPreferences::useFlipbookAnim = m_bFlipbook;
    }

    // Opens the example and starts its animation at step 0 on the test's clock.
    void Play(const char* name)
    {
        window->openFile(BKString((std::string(KAV_EXAMPLES_DIR "/") + name).c_str()));
        ASSERT_TRUE(WaitForX11([&] { return viewports()->view(0) != nullptr; }));
        ASSERT_TRUE(WaitForX11([&] { return widget().width() > 300; }));
        ASSERT_NE(window->activeView(), nullptr);
        ASSERT_TRUE(view().GetDrawContext()->GetFlipbookAnimation().IsEnabled());
        ASSERT_TRUE(control().IsAnimationRunning()) << "the file asks for a running animation";
        XKViewManager::instance()->playAnimation();
        control().SetClock(TestClock);
        g_clock = 1000;
        ASSERT_TRUE(control().SetCurrentAnimationFrame(0));
        // What the file's own clock played before the test's took over is recorded again.
        view().GetDrawContext()->GetFlipbookAnimation().SetAllFramesDirty();
        Redraw();
    }
    // Draws the views as the animation tick does and waits for the picture.
    void Redraw()
    {
        XKViewManager::instance()->DrawViews(nullptr, false, true, true, false);
        Shown();
    }
    // One tick of the animation clock; the picture it shows.
    QImage Tick()
    {
        const int before = control().GetCurrentAnimationStep();
        g_clock += 1000;
        EXPECT_TRUE(WaitForX11([&] { return control().GetCurrentAnimationStep() != before; }));
        return Shown();
    }
    // The widget's window once two readings 30 ms apart agree.
    QImage Shown()
    {
        QImage last = Grab();
        QImage now;
        WaitForX11(
            [&]
            {
                QApplication::processEvents(QEventLoop::AllEvents, 30);
                now = Grab();
                const bool same = now == last;
                last = now;
                return same;
            });
        return now;
    }
    QImage Grab()
    {
        XSync(m_pDisplay, False);
        XImage* image = XGetImage(m_pDisplay, widget().winId(), 0, 0, widget().width(),
                                  widget().height(), AllPlanes, ZPixmap);
        if (!image)
            return QImage();
        QImage out(widget().width(), widget().height(), QImage::Format_RGB32);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                out.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xff000000u);
        XDestroyImage(image);
        return out;
    }

    XKAPIViewWidget& widget() const { return *viewports()->viewWidget(0); }
    XKView& view() const { return *window->activeView(); }
    BKAnimationControl& control() const { return *view().GetAnimationControl(); }

    bool m_bFlipbook = false;
};

TEST_F(AnimationX11Test, InterstateFramesCycleAndReplayFromTheFlipbook)
{
    Play("interstate.jrf");
    if (HasFatalFailure() || IsSkipped())
        return;
    using namespace kavexamples;
    const int frames = kInterstateStates + kInterstateFrames * (kInterstateStates - 1);
    ASSERT_EQ(control().GetNumAnimationSteps(), frames);
    ASSERT_TRUE(control().GetCycle());
    // One pass goes up to the last frame and back down to the first.
    std::vector<int> steps{0};
    std::vector<QImage> first{Shown()};
    for (int t = 1; t <= 2 * (frames - 1); ++t)
    {
        first.push_back(Tick());
        steps.push_back(control().GetCurrentAnimationStep());
    }
    std::vector<int> expected;
    for (int i = 0; i < frames; ++i)
        expected.push_back(i);
    for (int i = frames - 2; i >= 0; --i)
        expected.push_back(i);
    ASSERT_EQ(steps, expected);
    for (size_t t = 1; t < first.size(); ++t)
        EXPECT_NE(WithoutMarker(first[t]), WithoutMarker(first[t - 1])) << "tick " << t;
    EXPECT_EQ(WithoutMarker(first.back()), WithoutMarker(first.front())) << "back to the start";
    // The way up records each frame (the marker shows); the way down replays them.
    for (size_t t = 0; t < first.size(); ++t)
        EXPECT_EQ(ShowsMarker(first[t]), t < static_cast<size_t>(frames)) << "tick " << t;

    // The second pass is replayed whole, the pictures as the first pass drew them.
    for (size_t t = 1; t < first.size(); ++t)
    {
        SCOPED_TRACE(t);
        const QImage again = Tick();
        EXPECT_FALSE(ShowsMarker(again));
        if (ShowsMarker(first[t]))
            EXPECT_EQ(WithoutMarker(again), WithoutMarker(first[t]));
        else
            EXPECT_EQ(again, first[t]) << "byte for byte";
    }
}

TEST_F(AnimationX11Test, ModeShapePhasesSwingTheMode)
{
    Play("modeshape.jrf");
    if (HasFatalFailure() || IsSkipped())
        return;
    using namespace kavexamples;
    const BKFrameSet& frameSet = *view().GetCurrentFrameSet();
    ASSERT_EQ(frameSet.GetNumFrames(), kModeShapeFrames);
    ASSERT_EQ(control().GetNumAnimationSteps(), kModeShapeFrames);
    ASSERT_FALSE(control().GetCycle());
    // The strip's tip, at the lower right.
    const int probe = kStripCells;
    const BKVector& undisplaced = StripNode(probe);
    for (int i = 0; i < kModeShapeFrames; ++i)
    {
        SCOPED_TRACE(i);
        const BKPart& part = *frameSet.GetFrame(i)->GetPart(0);
        const BKVectorArray& rest = *part.GetDisplayNodes()->GetNodes()->GetCoordinates();
        const BKVectorArray& moved =
            *part.GetDisplacements()->GetDisplayNodes()->GetNodes()->GetCoordinates();
        int at = -1;
        for (int k = 0; k < rest.GetCount() && at < 0; ++k)
            at = rest[k] == undisplaced ? k : -1;
        ASSERT_GE(at, 0);
        const float w = std::cos(2.0f * 3.1415927f * static_cast<float>(i) /
                                 static_cast<float>(kModeShapeFrames));
        const BKVector expected = undisplaced + StripMode(probe) * w;
        EXPECT_NEAR(moved[at].x, expected.x, 1e-5f);
        EXPECT_NEAR(moved[at].y, expected.y, 1e-5f);
        EXPECT_NEAR(moved[at].z, expected.z, 1e-5f);
    }

    // Pictures of the model alone: the state and frame lines name the phase.
    BKViewSettings& settings = *view().GetViewSettings();
    settings.SetShowStateInfo(false);
    settings.SetShowFrameNumber(false);
    settings.GetInfoBox()->SetShow(false);
    Redraw();
    std::vector<QImage> phases(kModeShapeFrames);
    for (int pass = 0; pass < 2; ++pass)
        for (int t = 1; t <= kModeShapeFrames; ++t)
        {
            const QImage shown = Tick();
            phases[static_cast<size_t>(control().GetCurrentAnimationStep())] = shown;
        }
    // Phases i and 8 - i have the same factor; the others differ.
    for (int i = 1; i < kModeShapeFrames / 2; ++i)
        EXPECT_EQ(phases[i], phases[kModeShapeFrames - i]) << i;
    for (int i = 1; i <= kModeShapeFrames / 2; ++i)
        EXPECT_NE(phases[i], phases[i - 1]) << i;
}
} // namespace

// The system details of a view drawing into its X window: the window context's driver and
// display mode, read while that context is current, as the About box opens the dialog.
#include "BKORenderContextWin.h"
#include "BKOString.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKSystemDetailsDialog.h"
#include "XKViewports.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <GL/gl.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
// Runs the event loop in slices of up to 20 ms until the condition holds or the time is up. The
// condition is evaluated once more on return, so one that comes true during the last slice still
// counts.
bool WaitFor(const std::function<bool()>& condition, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

TEST(XKSystemDetailsX11, TheDisplayModeOfAWindowContext)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    XKApplication* app = XKApplication::instance();
    ASSERT_TRUE(app->initialize());
    auto window = std::make_unique<XKMainWindow>(false, nullptr, Qt::Window);
    window->init();
    app->setMainWindow(window.get());
    window->resize(900, 600);
    window->show();
    window->openFile(BKString(KAV_EXAMPLES_DIR "/hexblock.jrf"));
    ASSERT_TRUE(WaitFor([&] { return window->viewports()->view(0) != nullptr; }));
    BKRenderContextWin* context = window->viewports()->viewWidget(0)->GetRenderContext();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->GetHWND(), 0u) << "the view draws into its own X window";

    {
        // The block's end destroys the dialog first and then the scoped context, both before the
        // file is closed below.
        BKScopedRenderContext current(*context);
        ASSERT_TRUE(current.IsCurrent());
        GLboolean doubleBuffered = GL_FALSE;
        // The expected buffering and depth are asked from GL while the window's context is
        // current, since they depend on the display mode the X server gave this window.
        glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
        GLint depth = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depth);
        XKSystemDetailsDialog dialog(context, window.get(), Qt::Tool);

        // llvmpipe is Mesa's software rasterizer, so the test expects to run on software
        // rendering; the disabled acceleration goes with it.
        EXPECT_TRUE(dialog.m_pRendererText->text().contains(QLatin1String("llvmpipe")))
            << dialog.m_pRendererText->text().toStdString();
        EXPECT_EQ(dialog.m_pAccelerationText->text().toStdString(), "Disabled");
        EXPECT_EQ(dialog.m_pOffscreenText->text().toStdString(), "Disabled");
        EXPECT_EQ(dialog.m_pDblBufferingText->text().toStdString(),
                  doubleBuffered ? "Enabled" : "Disabled");
        EXPECT_EQ(dialog.m_pDepthBufferSizeText->text().toInt(), depth);
        // The newlines on both sides make the match a whole line of the report.
        EXPECT_TRUE(
            dialog.reportText().contains(QLatin1String("\nOffscreen rendering: Disabled\n")));
    }

    window->slotFileClose();
    // The application was given a plain pointer, so it is cleared before reset() destroys the
    // window.
    app->setMainWindow(nullptr);
    window.reset();
    app->ExitKavrioAPI();
}
} // namespace

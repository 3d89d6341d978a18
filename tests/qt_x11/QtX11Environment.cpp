// One library application object for the Qt tests on an X server. Without a display the
// application runs on Qt's offscreen platform and every test skips itself.
#include "BKOQApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
class QtX11Environment : public testing::Environment
{
public:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        else
            setenv("QT_QPA_PLATFORM", "xcb", 0);
        static int argc = 1;
        static char name[] = "qt_x11_tests";
        static char* argv[] = {name, nullptr};
        m_pApp = std::make_unique<BKQApplication>(argc, argv);
    }
    void TearDown() override { m_pApp.reset(); }

private:
    std::unique_ptr<BKQApplication> m_pApp;
};

testing::Environment* const s_pEnvironment =
    testing::AddGlobalTestEnvironment(new QtX11Environment);
} // namespace

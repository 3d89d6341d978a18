// One application object for the application's widgets on an X server. Without a display the
// application runs on Qt's offscreen platform and every test skips itself.
#include "XKApplication.h"
#include "XKViewManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
class AppX11Environment : public testing::Environment
{
public:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 1);
        static int argc = 1;
        static char name[] = "app_x11_tests";
        static char* argv[] = {name, nullptr};
        m_pApp = std::make_unique<XKApplication>(argc, argv);
        XKApplication::setViewManagerInstaller(&XKViewManager::install);
    }
    void TearDown() override { m_pApp.reset(); }

private:
    std::unique_ptr<XKApplication> m_pApp;
};

testing::Environment* const s_pEnvironment =
    testing::AddGlobalTestEnvironment(new AppX11Environment);
} // namespace

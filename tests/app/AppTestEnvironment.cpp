// One application object for the application tests, with idle steps a test can give. Widgets
// that need no real window run on Qt's offscreen platform unless the environment names another.
#include "AppTestSupport.h"
#include "XKApplication.h"
#include "XKViewManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace
{
std::function<bool(int)> s_idleSteps;

// The application with idle steps a test can give.
class TestApplication : public XKApplication
{
public:
    using XKApplication::XKApplication;
    bool OnIdle(int step) override
    {
        return s_idleSteps ? s_idleSteps(step) : XKApplication::OnIdle(step);
    }
};

const bool s_bPlatformChosen = []
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

class AppTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        m_pApp = std::make_unique<TestApplication>(argc, argv);
        // Every initialisation installs the application's view manager, as the program's.
        XKApplication::setViewManagerInstaller(&XKViewManager::install);
        QCoreApplication::setOrganizationName(QStringLiteral("Norlind AS"));
        QCoreApplication::setApplicationName(QStringLiteral("Kavrio Vessa"));
    }
    void TearDown() override
    {
        s_idleSteps = nullptr;
        m_pApp.reset();
    }

private:
    std::unique_ptr<XKApplication> m_pApp;
};
} // namespace

void SetIdleSteps(std::function<bool(int step)> steps)
{
    s_idleSteps = std::move(steps);
}

namespace
{
testing::Environment* const s_pEnvironment =
    testing::AddGlobalTestEnvironment(new AppTestEnvironment);
} // namespace

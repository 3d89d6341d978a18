// One application object for the application tests. Widgets that need no real window run on Qt's
// offscreen platform unless the environment names another one.
#include "XKApplication.h"
#include "XKViewManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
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
        m_pApp = std::make_unique<XKApplication>(argc, argv);
        // Every initialisation installs the application's view manager, as the program's.
        XKApplication::setViewManagerInstaller(&XKViewManager::install);
        QCoreApplication::setOrganizationName(QStringLiteral("Norlind AS"));
        QCoreApplication::setApplicationName(QStringLiteral("Kavrio Vessa"));
    }
    void TearDown() override { m_pApp.reset(); }

private:
    std::unique_ptr<XKApplication> m_pApp;
};

testing::Environment* const s_pEnvironment =
    testing::AddGlobalTestEnvironment(new AppTestEnvironment);
} // namespace

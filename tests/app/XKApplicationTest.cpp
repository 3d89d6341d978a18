// The application object: when the data clean-up may run, the translation choice, the
// library set-up and the small static helpers.
#include "XKApplication.h"
#include "BKAUInterfaceJRFKavrio6.h"
#include "BKODataInterface.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayServices.h"
#include "BKOError.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQ3DConnexion3DMouseHandler.h"
#include "BKOQString.h"
#include "TestSupport.h"
#include "XKPreferences.h"
#include "XKStatusBar.h"
#include "XKViewManager.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

namespace
{
struct CountingCleaner : public XKDataCleaner
{
    void releaseUnusedData() override { ++runs; }
    int runs = 0;
};

class XKApplicationCleanup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = XKApplication::instance();
        ASSERT_NE(app, nullptr);
        m_bKeepData = XKPreferences::keepData;
        XKPreferences::keepData = false;
        app->setDataCleaner(&cleaner);
    }
    void TearDown() override
    {
        // The clean-up keeps re-arming itself: later runs must not reach this cleaner.
        app->setDataCleaner(nullptr);
        XKPreferences::keepData = m_bKeepData;
    }

    // Runs body inside the application's main event loop, then keeps the loop turning for
    // settle ms so that a deferred clean-up can run.
    void InMainLoop(const std::function<void()>& body, int settle)
    {
        QTimer::singleShot(0, app,
                           [&, settle]
                           {
                               body();
                               QTimer::singleShot(settle, app, &QCoreApplication::quit);
                           });
        QCoreApplication::exec();
    }

    XKApplication* app = nullptr;
    CountingCleaner cleaner;

private:
    bool m_bKeepData = false;
};

TEST_F(XKApplicationCleanup, RunsOnATurnOfTheMainLoop)
{
    InMainLoop([&] { app->slotCleanupData(); }, 0);
    EXPECT_EQ(cleaner.runs, 1);
}

TEST_F(XKApplicationCleanup, WaitsForTheMainLoopWhileANestedLoopRuns)
{
    int runsInside = -1;
    InMainLoop(
        [&]
        {
            // As a modal box or a progress that lets events through would run one.
            QEventLoop nested;
            QTimer::singleShot(0, &nested,
                               [&]
                               {
                                   app->slotCleanupData();
                                   QTimer::singleShot(3 * XKApplication::s_iCleanupRetryMs, &nested,
                                                      &QEventLoop::quit);
                               });
            nested.exec();
            runsInside = cleaner.runs;
        },
        3 * XKApplication::s_iCleanupRetryMs);
    EXPECT_EQ(runsInside, 0) << "nothing freed inside the nested loop";
    EXPECT_EQ(cleaner.runs, 1) << "freed once the main loop turned again";
}

TEST_F(XKApplicationCleanup, WaitsWhileAProgressRuns)
{
    int runsDuringProgress = -1;
    InMainLoop(
        [&]
        {
            auto* scope = new XKProgressScope;
            app->slotCleanupData();
            QTimer::singleShot(3 * XKApplication::s_iCleanupRetryMs, app,
                               [&, scope]
                               {
                                   runsDuringProgress = cleaner.runs;
                                   delete scope;
                               });
        },
        6 * XKApplication::s_iCleanupRetryMs);
    EXPECT_EQ(runsDuringProgress, 0);
    EXPECT_EQ(cleaner.runs, 1);
}

TEST_F(XKApplicationCleanup, KeepDataFreesNothing)
{
    XKPreferences::keepData = true;
    InMainLoop([&] { app->slotCleanupData(); }, 2 * XKApplication::s_iCleanupRetryMs);
    EXPECT_EQ(cleaner.runs, 0);
}

class XKApplicationTranslation : public ::testing::Test
{
protected:
    void TearDown() override { XKApplication::setLanguage(BKString()); }
};

TEST_F(XKApplicationTranslation, ChoosesBuiltInThenFileThenSystemLocale)
{
    struct Case
    {
        const char* code;
        const char* fileBesideProgram;
        const char* systemLocale;
        bool installed;
        const char* language;
    };
    const Case cases[] = {
        {"en", "XK_nl.qm", "de_DE", false, ""},  {"de", "XK_nl.qm", "fr_FR", true, "de"},
        {"DE", "XK_nl.qm", "fr_FR", true, "nl"}, {"DE", nullptr, "fr_FR", true, "fr"},
        {"", "XK_nl.qm", "ja_JP", true, "nl"},   {"", nullptr, "fr_CA", true, "fr"},
        {"", nullptr, "zh_CN", false, ""},       {"", nullptr, "en_US", false, ""},
    };
    XKApplication* app = XKApplication::instance();
    ASSERT_NE(app, nullptr);
    for (const Case& c : cases)
    {
        QTemporaryDir programDir;
        if (c.fileBesideProgram)
        {
            ASSERT_TRUE(QFile::copy(QStringLiteral(":/qm/XK_de.qm"),
                                    QDir(programDir.path()).filePath(c.fileBesideProgram)));
        }
        XKApplication::setLanguage(BKString());
        QTranslator translator;
        const bool installed = app->loadTranslation(translator, BKString(c.code), programDir.path(),
                                                    QString::fromLatin1(c.systemLocale));
        EXPECT_EQ(installed, c.installed) << c.code << " " << c.systemLocale;
        EXPECT_EQ(BKQToQString(XKApplication::language()), QString::fromLatin1(c.language))
            << c.code << " " << c.systemLocale;
        EXPECT_EQ(translator.isEmpty(), !c.installed);
    }
}

// Qt's own texts in the program's windows, such as the standard buttons, follow the program's
// language where Qt's translations are installed (tools/packages.txt lists them).
TEST_F(XKApplicationTranslation, QtsOwnTextsFollowTheLanguage)
{
    const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(qtTranslations + QStringLiteral("/qtbase_de.qm")))
        GTEST_SKIP() << "Qt's translations are not installed in " << qtTranslations.toStdString();
    struct Case
    {
        const char* code;
        const char16_t* cancel;
    };
    const Case cases[] = {
        {"en", u"Cancel"},     {"de", u"Abbrechen"}, {"fr", u"Annuler"},
        {"ja", u"キャンセル"}, {"chs", u"取消"},     {"en", u"Cancel"},
    };
    XKApplication* app = XKApplication::instance();
    ASSERT_NE(app, nullptr);
    for (const Case& c : cases)
    {
        QTranslator translator;
        QTemporaryDir programDir;
        app->loadTranslation(translator, BKString(c.code), programDir.path(),
                             QStringLiteral("en_US"));
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf16(c.cancel))
            << c.code;
    }
}

TEST(XKApplicationObject, InitializeSetsUpTheLibraryAndAnAbsent3DMouse)
{
    XKApplication* app = XKApplication::instance();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->initialize());
    EXPECT_NE(app->GetKavrioAPIInstance(), nullptr);
    BKQ3DConnexion3DMouseHandler* mouse = app->mouse3DHandler();
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->parent(), app);
    if (!mouse->IsValid())
    {
        // Built without the daemon's library: connecting fails quietly.
        EXPECT_FALSE(mouse->Connect(true));
        EXPECT_FALSE(mouse->IsConnected());
        EXPECT_FALSE(mouse->Connect(false));
    }
    app->ExitKavrioAPI();
    EXPECT_EQ(app->GetKavrioAPIInstance(), nullptr);
}

TEST(XKApplicationObject, InitializeRegistersTheApplicationReaders)
{
    XKApplication* app = XKApplication::instance();
    static BKKavrioAPIInstance* s_pInstalledFor = nullptr;
    static bool s_bInstallResult = true;
    XKApplication::setViewManagerInstaller(
        [](BKKavrioAPIInstance* instance)
        {
            s_pInstalledFor = instance;
            return s_bInstallResult;
        });
    ASSERT_TRUE(app->initialize());
    BKKavrioAPIInstance* instance = app->GetKavrioAPIInstance();
    EXPECT_EQ(s_pInstalledFor, instance);
    BKDataManager* data = instance->GetDataManager();
    BKDataInterfaceDirectory* directory = data->GetInterfaceDirectory();
    ASSERT_EQ(directory->GetNumFactories(), 2);
    ASSERT_NE(directory->FindFactory(1), nullptr);
    ASSERT_NE(directory->FindFactory(2), nullptr);
    EXPECT_NE(dynamic_cast<BKAUInterfaceJRFKavrio6*>(directory->FindFactory(1)), nullptr);
    EXPECT_NE(dynamic_cast<BKDataJRFxInterface*>(directory->FindFactory(2)), nullptr);

    const std::string jrf = kavtest::DataPath("jrf/misc/colors.jrf");
    EXPECT_EQ(data->DetectInterfaceTypeForFile(BKString(jrf.c_str())), 1);
    const std::string jrfx = std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrfx";
    EXPECT_EQ(data->DetectInterfaceTypeForFile(BKString(jrfx.c_str())), 2);
    EXPECT_EQ(data->DetectInterfaceTypeForFile(BKString(u"/no/such/model.txt")), 0);
    // A missing JRFx file is refused with a clear error naming it.
    BKDatabase* database = data->AddCreateDatabaseFromFile(BKString(u"model.jrfx"), -1, 2);
    ASSERT_NE(database, nullptr);
    EXPECT_FALSE(database->Open(nullptr));
    BKError error;
    ASSERT_TRUE(database->GetError(error));
    EXPECT_EQ(error.GetCode(), 1109);
    EXPECT_NE(kavtest::U8(error.GetText(false, -1)).find("model.jrfx"), std::string::npos);
    app->ExitKavrioAPI();

    // A view manager that cannot be installed fails the initialisation.
    s_bInstallResult = false;
    EXPECT_FALSE(app->initialize());
    XKApplication::setViewManagerInstaller(&XKViewManager::install);
    app->ExitKavrioAPI();
}

// An initialisation that fails after the library instance exists leaves it behind; the
// shutdown that follows deletes it with its managers, and a new initialisation starts afresh.
TEST(XKApplicationObject, ShutdownAfterAFailedInitialiseReleasesTheLibrary)
{
    static int s_iDisplays = 0;
    struct CountedDisplay : public BKDisplayManagerServices
    {
        CountedDisplay() { ++s_iDisplays; }
        ~CountedDisplay() override { --s_iDisplays; }
        BKViewManagerServices* GetViewManagerServices() override { return nullptr; }
        int GetNumFrameSets() const override { return 0; }
        const BKFrameSetUsage* GetFrameSetUsage(int) const override { return nullptr; }
    };
    XKApplication* app = XKApplication::instance();
    BKSetDisplayManagerCreator([](BKKavrioAPIInstance*) -> BKDisplayManagerServices*
                               { return new CountedDisplay; });
    XKApplication::setViewManagerInstaller([](BKKavrioAPIInstance*) { return false; });
    EXPECT_FALSE(app->initialize());
    EXPECT_NE(app->GetKavrioAPIInstance(), nullptr) << "left behind by the failure";
    EXPECT_EQ(s_iDisplays, 1);

    app->ExitKavrioAPI();
    EXPECT_EQ(app->GetKavrioAPIInstance(), nullptr);
    EXPECT_FALSE(app->IsKavrioAPIInitialised());
    EXPECT_EQ(s_iDisplays, 0) << "the display manager went with the instance";

    XKApplication::setViewManagerInstaller(&XKViewManager::install);
    BKSetDisplayManagerCreator(nullptr);
    ASSERT_TRUE(app->initialize());
    EXPECT_EQ(s_iDisplays, 0);
    EXPECT_NE(app->GetKavrioAPIInstance()->GetDisplayManager(), nullptr);
    app->ExitKavrioAPI();
}

TEST(XKApplicationObject, MessageBoxesTakeTheBusyCursorAwayAndClearTheLibraryError)
{
    struct Case
    {
        const char* name;
        std::function<void(BKErrorBase&)> show;
        QMessageBox::Icon icon;
        int minimumWidth;
        bool clearsError;
    };
    const Case cases[] = {
        {"error", [](BKErrorBase&) { XKApplication::showErrorMessage("Failed."); },
         QMessageBox::Critical, 250, false},
        {"library error",
         [](BKErrorBase& e) { XKApplication::showLibraryErrorMessage(e, "Failed."); },
         QMessageBox::Critical, 250, true},
        {"warning", [](BKErrorBase&) { XKApplication::showWarningMessage("Careful."); },
         QMessageBox::Warning, 0, false},
        {"library warning",
         [](BKErrorBase& e) { XKApplication::showLibraryWarningMessage(e, "Careful."); },
         QMessageBox::Warning, 0, true},
    };
    for (const Case& c : cases)
    {
        BKErrorBase error;
        error.SetError(BK_LOCATION("BKDatabase::Open()"), 1104, u"Cannot open");
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int width = -1;
        bool cursorGone = false;
        QTimer::singleShot(0,
                           [&]
                           {
                               auto* box =
                                   qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                               cursorGone = QApplication::overrideCursor() == nullptr;
                               if (!box)
                                   return;
                               icon = box->icon();
                               width = box->width();
                               box->button(QMessageBox::Ok)->click();
                           });
        c.show(error);
        EXPECT_TRUE(cursorGone) << c.name;
        EXPECT_EQ(icon, c.icon) << c.name;
        EXPECT_GE(width, c.minimumWidth) << c.name;
        EXPECT_EQ(error.HasError(), !c.clearsError) << c.name;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

TEST(XKApplicationObject, CheckStatesAndSignalBlocker)
{
    const std::pair<unsigned char, Qt::CheckState> states[] = {{0, Qt::Unchecked},
                                                               {1, Qt::Checked},
                                                               {2, Qt::PartiallyChecked},
                                                               {255, Qt::PartiallyChecked}};
    for (const auto& [state, expected] : states)
        EXPECT_EQ(XKApplication::toCheckState(state), expected) << int(state);

    QObject object;
    object.blockSignals(true);
    {
        XKSignalBlocker blocker(&object);
        EXPECT_TRUE(object.signalsBlocked());
    }
    EXPECT_FALSE(object.signalsBlocked()) << "unblocked whatever the state before";
    XKSignalBlocker none(nullptr);
}
} // namespace

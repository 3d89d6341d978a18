// The main window's File and Help commands on Qt's offscreen platform: the delayed open and
// what it fills, the close, the recent files, the File menu's enable table, copies to the
// clipboard, the image export, preferences and About dialogs, the help window and the select
// modes the views take from held keys.
#include "AppTestSupport.h"
#include "BKOQString.h"
#include "BKOView.h"
#include "BKOViewManager.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKAboutBox.h"
#include "XKApplication.h"
#include "XKImageExportDialog.h"
#include "XKLogoView.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKPreferencesDialog.h"
#include "XKRecentFilesList.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const s_strExample = KAV_EXAMPLES_DIR "/hexblock_binary.jrf";

QString AnswerMessageBox(const std::function<void()>& body)
{
    QString text;
    AnswerModal<QMessageBox>(body,
                             [&](QMessageBox* box)
                             {
                                 text = box->text();
                                 box->button(QMessageBox::Ok)->click();
                             });
    return text;
}

QAction* MenuEntry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text || (action->menu() && action->menu()->title() == text))
            return action;
    return nullptr;
}

class XKMainWindowFile : public MainWindowTest
{
protected:
    // Closes the file, then opens through the delayed open and waits until it has run.
    bool OpenAndWait(const std::string& path)
    {
        window->slotFileClose();
        window->openFile(BKString(path.c_str()));
        // Until the viewports have the size of the page they fill.
        return QTest::qWaitFor([&] { return viewports()->view(0) != nullptr; }, 5000) &&
               QTest::qWaitFor(
                   [&] { return viewports()->size() == window->centralStack()->size(); }, 5000);
    }

    QToolBar* caseToolBar() const { return window->toolBar(XKMainWindow::s_iCaseToolBar); }
    QDockWidget* dock(const QString& title) const
    {
        for (QDockWidget* d : window->findChildren<QDockWidget*>())
            if (d->windowTitle() == title)
                return d;
        return nullptr;
    }
    QAction* fileEntry(const char* text) const
    {
        return MenuEntry(window->fileMenu(), QString::fromLatin1(text));
    }
};

TEST_F(XKMainWindowFile, AnOpenFillsTheCaseListAndTheOpenFolder)
{
    XKPreferences::lastOpenDir = BKString(u"/somewhere/else/");
    ASSERT_TRUE(OpenAndWait(s_strExample));
    ASSERT_EQ(app->cases().size(), 1);
    const XKCaseInfo& info = app->cases().first();
    QComboBox* combo = window->caseComboBox();
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0), info.m_strName);
    EXPECT_EQ(combo->itemData(0).toInt(), info.m_iCaseID);
    EXPECT_EQ(combo->minimumContentsLength(), info.m_strName.size());
    EXPECT_EQ(BKQToQString(XKPreferences::lastOpenDir), QStringLiteral(KAV_EXAMPLES_DIR "/"));
    EXPECT_TRUE(window->recentFiles()->hasFiles());
    // One case: the Case toolbar and the case dock stay out of the way.
    EXPECT_FALSE(caseToolBar()->isVisible());
    EXPECT_TRUE(dock("Case Panel")->isHidden());
    EXPECT_EQ(window->centralStack()->currentWidget(), viewports());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("hexblock_binary - Kavrio Vessa"));
    EXPECT_FALSE(window->isReportAvailable());
}

TEST_F(XKMainWindowFile, AFailedOpenEmptiesTheCaseListAndForgetsTheRecentFile)
{
    const std::string dir = kavtest::SandboxDir() + "/";
    const std::string path = dir + "model.jrf";
    ASSERT_TRUE(kavtest::WriteFileBytes(path, kavtest::ReadFileBytes(s_strExample)));
    ASSERT_TRUE(OpenAndWait(path));
    ASSERT_EQ(window->caseComboBox()->count(), 1);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    XKPreferences::lastOpenDir = BKString(u"/somewhere/else/");

    XKApplication::setConsoleMessages(true);
    QToolTip::hideText();
    window->openFile(BKString(path.c_str()));
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::text().isEmpty(); }, 5000));
    EXPECT_TRUE(app->cases().isEmpty());
    EXPECT_EQ(window->caseComboBox()->count(), 0);
    EXPECT_EQ(window->caseComboBox()->minimumContentsLength(), 0);
    EXPECT_EQ(BKQToQString(XKPreferences::lastOpenDir), QString::fromStdString(dir));
    EXPECT_FALSE(window->recentFiles()->hasFiles());
    EXPECT_EQ(window->centralStack()->currentWidget(), window->logoView());
}

TEST_F(XKMainWindowFile, CancellingTheOpenDialogKeepsTheFileAndChoosingOneClosesItAtOnce)
{
    ASSERT_TRUE(OpenAndWait(s_strExample));
    QString start;
    const int answered = AnswerModal<QFileDialog>([&] { window->slotFileOpenFile(); },
                                                  [&](QFileDialog* dialog)
                                                  {
                                                      start = dialog->directory().absolutePath();
                                                      dialog->reject();
                                                  });
    ASSERT_EQ(answered, 1);
    EXPECT_EQ(start + "/", QStringLiteral(KAV_EXAMPLES_DIR "/"));
    EXPECT_EQ(app->cases().size(), 1);
    EXPECT_NE(viewports()->view(0), nullptr);

    AnswerModal<QFileDialog>([&] { window->slotFileOpenFile(); },
                             [&](QFileDialog* dialog)
                             {
                                 dialog->selectFile(QString::fromLatin1(s_strExample));
                                 static_cast<QDialog*>(dialog)->accept();
                             });
    EXPECT_TRUE(app->cases().isEmpty());
    EXPECT_EQ(window->centralStack()->currentWidget(), window->logoView());
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewports()->view(0) != nullptr; }, 5000));
}

TEST_F(XKMainWindowFile, OpeningTheSameNameAgainReloadsIt)
{
    ASSERT_TRUE(OpenAndWait(s_strExample));
    QSignalSpy pages(window->centralStack(), &QStackedWidget::currentChanged);
    window->openFile(BKString(s_strExample));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.count() >= 2; }, 5000));
    EXPECT_EQ(pages.at(0).at(0).toInt(), 0);
    EXPECT_EQ(pages.at(1).at(0).toInt(), 1);
    EXPECT_EQ(app->cases().size(), 1);
    EXPECT_NE(viewports()->view(0), nullptr);
}

// Opens asked for before the delay has run open only the last name, once.
TEST_F(XKMainWindowFile, SeveralOpensBeforeTheDelayOpenTheLastFileOnce)
{
    const std::string missing = kavtest::SandboxDir() + "/missing.jrf";
    struct Case
    {
        const char* description;
        std::vector<std::string> names;
        bool opened;
    };
    const Case cases[] = {
        {"a missing file, then the example", {missing, s_strExample}, true},
        {"the example, then a missing file", {s_strExample, missing}, false},
        {"the example three times", {s_strExample, s_strExample, s_strExample}, true},
    };
    XKApplication::setConsoleMessages(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.description);
        window->slotFileClose();
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }, 5000));
        QSignalSpy pages(window->centralStack(), &QStackedWidget::currentChanged);
        for (const std::string& name : c.names)
            window->openFile(BKString(name.c_str()));
        EXPECT_TRUE(app->cases().isEmpty()) << "nothing before the delay";
        // Every call's timer has run.
        QTest::qWait(XKMainWindow::s_iOpenFileDelayMs * 2 + 200);
        if (c.opened)
        {
            ASSERT_EQ(app->cases().size(), 1);
            EXPECT_EQ(pages.count(), 1) << "from the logo to the viewports once";
            EXPECT_TRUE(QToolTip::text().isEmpty()) << "no failed open";
        }
        else
        {
            EXPECT_TRUE(app->cases().isEmpty());
            EXPECT_EQ(pages.count(), 0);
            EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("missing.jrf")))
                << "the failed open's tip names the last file";
        }
    }
}

// Declining the password question is no failed open: no tip says the file could not load.
TEST_F(XKMainWindowFile, ACancelledPasswordIsNoFailure)
{
    bool asked = false;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout,
                     [&]
                     {
                         if (auto* question =
                                 qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
                         {
                             asked = true;
                             question->reject();
                         }
                     });
    answer.start();
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }, 5000));
    window->openFile(BKString(KAV_EXAMPLES_DIR "/hexblock_encrypted.jrfx"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked; }, 5000));
    QTest::qWait(XKMainWindow::s_iOpenFileDelayMs + 300);
    EXPECT_TRUE(app->cases().isEmpty());
    EXPECT_TRUE(app->openCancelled());
    EXPECT_TRUE(QToolTip::text().isEmpty()) << QToolTip::text().toStdString();
}

TEST_F(XKMainWindowFile, ARecentFileOpensAgain)
{
    ASSERT_TRUE(OpenAndWait(s_strExample));
    window->slotFileClose();
    ASSERT_TRUE(app->cases().isEmpty());
    const QList<QAction*> recent = window->recentFiles()->actions();
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent.front()->data().toString(), QString::fromLatin1(s_strExample));
    EXPECT_TRUE(fileEntry("Recent Files")->menu()->actions().contains(recent.front()));
    recent.front()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewports()->view(0) != nullptr; }, 5000));
    EXPECT_EQ(app->cases().size(), 1);
}

TEST_F(XKMainWindowFile, TheFileMenuEnablesItsCommandsByTheLoadedFile)
{
    QMenu* menu = window->fileMenu();
    struct Row
    {
        const char* entry;
        bool fresh, loaded, noView, closed;
    };
    const Row rows[] = {
        {"Open File...", true, true, true, true},
        {"Close", false, true, true, false},
        {"Export Image...", false, true, false, false},
        {"Copy to Clipboard", false, true, false, false},
        {"Preferences...", true, true, true, true},
        {"Recent Files", false, true, true, true},
        {"Marlo Report", false, false, false, false},
        {"Exit", true, true, true, true},
    };
    const auto check = [&](const char* state, bool Row::*column)
    {
        SCOPED_TRACE(state);
        // Every opening of the menu brings it up to date.
        emit menu->aboutToShow();
        for (const Row& row : rows)
        {
            QAction* action = fileEntry(row.entry);
            ASSERT_NE(action, nullptr) << row.entry;
            EXPECT_EQ(action->isEnabled(), row.*column) << row.entry;
        }
    };
    check("fresh", &Row::fresh);
    ASSERT_TRUE(OpenAndWait(s_strExample));
    check("loaded", &Row::loaded);
    viewports()->clearViews();
    check("no view", &Row::noView);
    window->slotFileClose();
    check("closed", &Row::closed);
}

TEST_F(XKMainWindowFile, FileAndHelpMenusHoldTheirEntriesInOrder)
{
    QStringList entries;
    for (QAction* action : window->fileMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-")
                    : action->menu()      ? action->menu()->title()
                                          : action->text() + " " + action->shortcut().toString());
    EXPECT_EQ(entries, QStringList({"Open File... Ctrl+O", "Close ", "-", "Export Image... Ctrl+S",
                                    "Copy to Clipboard", "-", "Preferences... ", "-",
                                    "Recent Files", "-", "Marlo Report", "-", "Exit Alt+F4"}));
    QMenu* copy = fileEntry("Copy to Clipboard")->menu();
    ASSERT_EQ(copy->actions().size(), 2);
    EXPECT_EQ(copy->actions()[0]->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(copy->actions()[1]->shortcut(), QKeySequence("Ctrl+Alt+C"));
    entries.clear();
    for (QAction* action : window->helpMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, QStringList({"Help Contents", "-", "About"}));
    // The default edition has no report features: its separator and submenu are hidden.
    EXPECT_FALSE(fileEntry("Marlo Report")->isVisible());
}

TEST_F(XKMainWindowFile, AJrfFileNeverOffersAReport)
{
    XKUIHintManager* hints = XKUIHintManager::instance();
    const int features = hints->currentApplicationId();
    // The edition with the report features.
    hints->setCurrentApplicationId(1004);
    window->applyHints();
    EXPECT_TRUE(fileEntry("Marlo Report")->isVisible());
    ASSERT_TRUE(OpenAndWait(s_strExample));
    EXPECT_FALSE(window->isReportAvailable());
    EXPECT_FALSE(window->unpackReport(BKString(), nullptr));
    emit window->fileMenu()->aboutToShow();
    EXPECT_FALSE(fileEntry("Marlo Report")->isEnabled());
    hints->setCurrentApplicationId(features);
}

TEST_F(XKMainWindowFile, CopiesPutImagesOfTheViewsOnTheClipboard)
{
    ASSERT_TRUE(OpenAndWait(s_strExample));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    window->slotFileCopyImageAllViews();
    EXPECT_EQ(clipboard->image().size(), viewports()->size());

    // Two views side by side: the gap between them adds to the width.
    viewports()->setViewportLayout(3, false);
    ASSERT_EQ(viewports()->GetNumViewports(), 2);
    viewports()->viewWidget(1)->assignCase(app->cases().firstKey(),
                                           app->cases().first().m_iDatabaseID, false);
    clipboard->clear();
    window->slotFileCopyImageAllViews();
    EXPECT_EQ(clipboard->image().size(), viewports()->size() + QSize(3, 0));

    XKView* active = window->activeView();
    ASSERT_NE(active, nullptr);
    clipboard->clear();
    window->slotFileCopyImageActiveView();
    const BKIntPair own = active->GetViewportSize();
    EXPECT_EQ(clipboard->image().size(), QSize(own.first, own.second));
}

TEST_F(XKMainWindowFile, CopiesWithoutViewsSayWhy)
{
    // Nothing is shown: all views cannot be rendered, and no view is active.
    EXPECT_EQ(AnswerMessageBox([&] { window->slotFileCopyImageAllViews(); }),
              QStringLiteral("Could not render views to image."));
    EXPECT_EQ(AnswerMessageBox([&] { window->slotFileCopyImageActiveView(); }), QString());
}

TEST_F(XKMainWindowFile, TheExportDialogWritesTheViewsAndIsOfferedTheNameAgain)
{
    ASSERT_TRUE(OpenAndWait(s_strExample));
    const QString name = QString::fromStdString(kavtest::SandboxDir() + "/views.png");
    QString offered;
    QSize defaultSize;
    AnswerModal<XKImageExportDialog>([&] { window->slotFileExportImage(); },
                                     [&](XKImageExportDialog* dialog)
                                     {
                                         offered = dialog->m_pLEFile->text();
                                         defaultSize = QSize(dialog->m_pSpbWidth->value(),
                                                             dialog->m_pSpbHeight->value());
                                         dialog->m_pLEFile->setText(name);
                                         dialog->m_pChbKeepAspectRatio->setChecked(false);
                                         dialog->m_pSpbWidth->setValue(320);
                                         dialog->m_pSpbHeight->setValue(200);
                                         dialog->accept();
                                     });
    // A free name after the open file, in the working folder.
    EXPECT_EQ(offered, QStringLiteral("hexblock_binary.png"));
    EXPECT_EQ(defaultSize, viewports()->size());
    EXPECT_EQ(window->lastExportFile(), name);
    QImage written;
    ASSERT_TRUE(written.load(name, "PNG"));
    EXPECT_EQ(written.size(), QSize(320, 200));

    // Offered again; a cancel keeps it.
    AnswerModal<XKImageExportDialog>([&] { window->slotFileExportImage(); },
                                     [&](XKImageExportDialog* dialog)
                                     {
                                         offered = dialog->m_pLEFile->text();
                                         dialog->m_pLEFile->setText("elsewhere.png");
                                         dialog->reject();
                                     });
    EXPECT_EQ(offered, name);
    EXPECT_EQ(window->lastExportFile(), name);
    // Every open starts without a remembered export name.
    ASSERT_TRUE(OpenAndWait(s_strExample));
    EXPECT_TRUE(window->lastExportFile().isEmpty());
}

TEST_F(XKMainWindowFile, AnExportThatCannotBeWrittenSaysWhyAndKeepsTheName)
{
    ASSERT_TRUE(OpenAndWait(s_strExample));
    const QString name = QString::fromStdString(kavtest::SandboxDir() + "/no/such/folder/a.png");
    QString error;
    AnswerModal<XKImageExportDialog>([&] { window->slotFileExportImage(); },
                                     [&](XKImageExportDialog* dialog)
                                     {
                                         dialog->m_pLEFile->setText(name);
                                         error = AnswerMessageBox([&] { dialog->accept(); });
                                     });
    EXPECT_EQ(error, QStringLiteral("An error occurred during image export:\n\n"
                                    "Error saving image to file %1.")
                         .arg(name));
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_EQ(window->lastExportFile(), name);
}

TEST_F(XKMainWindowFile, PreferencesAreStoredAndAppliedOnAcceptOnly)
{
    XKPreferences::toolbarIconSize = 16;
    window->setToolbarIconSize(16);
    XKPreferences::maxAnimFPS = -1;
    XKPreferences::prefNavProfile = -1;
    XKUIHintManager::instance()->setInputOverride(false, -1);
    const auto edit = [](XKPreferencesDialog* dialog)
    {
        dialog->m_pCmbToolbarIconSize->setCurrentIndex(dialog->m_pCmbToolbarIconSize->findData(24));
        dialog->m_pChbMaxAnimationFPS->setChecked(true);
        dialog->m_pSpbMaxAnimationFPS->setValue(25);
        dialog->m_pChbKeepDataInMemory->setChecked(!XKPreferences::keepData);
        QComboBox* profiles = dialog->m_pCmbNavigationProfile;
        ASSERT_GT(profiles->count(), 1);
        profiles->setCurrentIndex(1);
    };
    const bool keepData = XKPreferences::keepData;
    AnswerModal<XKPreferencesDialog>([&] { window->slotFilePreferences(); },
                                     [&](XKPreferencesDialog* dialog)
                                     {
                                         edit(dialog);
                                         dialog->reject();
                                     });
    EXPECT_EQ(window->toolBar(0)->iconSize(), QSize(16, 16));
    EXPECT_EQ(XKPreferences::maxAnimFPS, -1);
    EXPECT_EQ(XKPreferences::keepData, keepData);

    int profile = -1;
    AnswerModal<XKPreferencesDialog>([&] { window->slotFilePreferences(); },
                                     [&](XKPreferencesDialog* dialog)
                                     {
                                         edit(dialog);
                                         profile =
                                             dialog->m_pCmbNavigationProfile->currentData().toInt();
                                         dialog->accept();
                                     });
    for (int i = 0; i < XKMainWindow::s_iNumToolBars; ++i)
        EXPECT_EQ(window->toolBar(i)->iconSize(), QSize(24, 24)) << i;
    EXPECT_EQ(XKPreferences::toolbarIconSize, 24);
    EXPECT_EQ(XKPreferences::maxAnimFPS, 25);
    EXPECT_EQ(XKPreferences::keepData, !keepData);
    EXPECT_EQ(XKPreferences::prefNavProfile, profile);
    EXPECT_EQ(XKUIHintManager::instance()->inputOverrideId(), profile);
    XKUIHintManager::instance()->setInputOverride(false, -1);
    // Written with the other preferences at exit.
    app->setMainWindow(nullptr);
    window.reset();
    QSettings settings;
    EXPECT_EQ(settings.value("9.0/maxAnimFPS").toInt(), 25);
    EXPECT_EQ(settings.value("9.0/toolbarIconSize").toInt(), 24);
    EXPECT_EQ(settings.value("9.0/prefNavProfile").toInt(), profile);
}

TEST_F(XKMainWindowFile, TheHelpWindowKeepsItsPageAcrossBrandings)
{
    EXPECT_EQ(window->helpBrowser(), nullptr);
    window->slotHelpHelpContents();
    QTextBrowser* help = window->helpBrowser();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->parent(), nullptr);
    EXPECT_TRUE(help->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Kavrio Vessa - Help"));
    EXPECT_EQ(help->width(), 730);
    EXPECT_TRUE(help->toPlainText().contains("Opening a file"));
    // The page's pictures are taken from the resources.
    EXPECT_TRUE(help->toHtml().contains("src=\":/Images/")) << help->toHtml().toStdString();
    const QString page = help->toHtml();

    help->hide();
    XKUIHintManager* hints = XKUIHintManager::instance();
    const int media = hints->currentMediaId();
    hints->setCurrentMediaId(1004);
    ASSERT_NE(hints->currentMediaHint()->applicationName(), QStringLiteral("Kavrio Vessa"));
    window->slotHelpHelpContents();
    EXPECT_EQ(window->helpBrowser(), help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Kavrio Vessa - Help"));
    EXPECT_EQ(help->toHtml(), page);
    hints->setCurrentMediaId(media);
}

TEST_F(XKMainWindowFile, TheAboutBoxShowsTheBranding)
{
    const XKUIMediaHint* media = XKUIHintManager::instance()->currentMediaHint();
    ASSERT_NE(media, nullptr);
    QMap<QString, QString> labels;
    bool minimumIsSize = false;
    Qt::WindowFlags flags;
    const int answered =
        AnswerModal<XKAboutBox>([&] { window->slotHelpAbout(); },
                                [&](XKAboutBox* box)
                                {
                                    for (QLabel* label : box->findChildren<QLabel*>())
                                        if (label->isVisibleTo(box))
                                            labels.insert(label->objectName(), label->text());
                                    minimumIsSize = box->minimumSize() == box->size();
                                    flags = box->windowFlags();
                                    box->accept();
                                });
    ASSERT_EQ(answered, 1);
    EXPECT_EQ(labels.value("m_pAppNameLabel"), media->applicationName());
    EXPECT_EQ(labels.value("m_pVersionLabel"), media->version());
    EXPECT_EQ(labels.value("m_pOEMCopyrightLabel"), media->copyright());
    // The default branding gives a phone number but no Skype id, whose row is left out.
    ASSERT_FALSE(media->phoneNumber().isEmpty());
    ASSERT_TRUE(media->skypeId().isEmpty());
    EXPECT_TRUE(labels.contains("m_pTelephoneLabel"));
    EXPECT_FALSE(labels.contains("m_pSkypeIDLabel"));
    EXPECT_FALSE(labels.contains("m_pSkypeLabel"));
    EXPECT_TRUE(minimumIsSize);
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    // The box lives only while it is shown.
    EXPECT_TRUE(window->findChildren<XKAboutBox*>().isEmpty());
}

TEST_F(XKMainWindowFile, ExitClosesTheFileAndTheWindow)
{
    ASSERT_TRUE(OpenAndWait(s_strExample));
    window->slotFileExit();
    EXPECT_TRUE(app->cases().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(XKViewports::viewManager()->GetNumViews(), 0);
}

TEST_F(XKMainWindowFile, SelectModesFollowTheLastChoice)
{
    struct Step
    {
        int code;
        XKUIMouseActionType expected;
    };
    // Select Node is the mode at start; codes that are no select mode change nothing.
    EXPECT_EQ(window->currentSelectMouseAction(), XKUIMouseAction(XKMA_SELECT_NODE));
    const Step steps[] = {{XKMA_SELECT_PART, XKMA_SELECT_PART},
                          {XKMA_ROTATE, XKMA_SELECT_PART},
                          {XKMA_SELECT_ELEMENT, XKMA_SELECT_ELEMENT},
                          {XKMA_SELECT, XKMA_SELECT_ELEMENT},
                          {XKMA_SELECT_NODE, XKMA_SELECT_NODE}};
    for (const Step& step : steps)
    {
        window->setSelectMouseAction(step.code);
        EXPECT_EQ(window->currentSelectMouseAction(),
                  XKUIMouseAction(step.expected, XKMA_NONE, XKMA_NONE))
            << step.code;
    }
}

TEST_F(XKMainWindowFile, HeldKeysChangeTheViewsOnlyOverTheCentralWidget)
{
    ASSERT_TRUE(OpenAndWait(s_strExample));
    XKAPIViewWidget* widget = viewports()->viewWidget(0);
    const XKUIMouseAction idle =
        XKUIHintManager::instance()->currentInputHint()->mouseActionForModifiers();
    const XKUIMouseAction marker(XKMA_ROLL, XKMA_ROLL, XKMA_ROLL);
    widget->setMouseAction(marker);

    QCursor::setPos(window->mapToGlobal(QPoint(-50, -50)));
    QKeyEvent outside(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(window.get(), &outside);
    EXPECT_FALSE(outside.isAccepted());
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString(), true);
    QApplication::sendEvent(window.get(), &repeated);
    EXPECT_FALSE(repeated.isAccepted());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &escape);
    EXPECT_FALSE(escape.isAccepted());
    EXPECT_EQ(widget->mouseAction(), marker);

    // A release hands every view the profile's action for the keys held then.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &release);
    EXPECT_TRUE(release.isAccepted());
    EXPECT_EQ(widget->mouseAction(), idle);

    // Over the views, Ctrl selects in the select mode in force (the default profile).
    QCursor::setPos(window->centralWidget()->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(window->centralWidget()->rect().contains(
        window->centralWidget()->mapFromGlobal(QCursor::pos())));
    window->setSelectMouseAction(XKMA_SELECT_PART);
    QTest::keyPress(window.get(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(widget->mouseAction(), XKUIMouseAction(XKMA_SELECT_PART));
    // A new select mode reaches the views while the key is held.
    window->setSelectMouseAction(XKMA_SELECT_ELEMENT);
    window->slotCurrentSelectionTabChanged(1);
    EXPECT_EQ(widget->mouseAction(), XKUIMouseAction(XKMA_SELECT_ELEMENT));
    QTest::keyRelease(window.get(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(widget->mouseAction(), idle);
    window->slotCurrentSelectionTabChanged(2);
    EXPECT_EQ(widget->mouseAction(), idle);
}
} // namespace

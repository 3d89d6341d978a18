/*
 * Runs the main window: it builds the toolbars, menus, docks and central pages, and opens, shows
 * and closes result files. init() has to follow the constructor, which creates none of these
 * widgets. openFile() only notes a name and starts a timer; slotDoOpenFile() then closes the old
 * file, loads the new one and brings up the viewports, and slotFileClose() takes everything down
 * in a fixed order. Title, icons, logo and optional features follow the shared hint manager
 * through applyHints(), while key presses and the selection tabs set the mouse mode of the view
 * widgets.
 */
#include "XKMainWindow.h"

#include "BKODataInterfaceJRFx.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQRGBImage.h"
#include "BKOQString.h"
#include "BKOQTextBrowser.h"
#include "BKOQViewAdapters.h"
#include "BKOViewManager.h"
#include "XKAPIViewWidget.h"
#include "XKAboutBox.h"
#include "XKApplication.h"
#include "XKCasePanel.h"
#include "XKImageExportDialog.h"
#include "XKImageExporter.h"
#include "XKLogoView.h"
#include "XKMarloViewpointsPanel.h"
#include "XKPreferences.h"
#include "XKPreferencesDialog.h"
#include "XKRecentFilesList.h"
#include "XKResultsPanel.h"
#include "XKSelectionPanel.h"
#include "XKSettingsPanel.h"
#include "XKStatusBar.h"
#include "XKUIApplicationHint.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"
#include "XKView.h"
#include "XKViewManager.h"
#include "XKViewports.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>

#include <algorithm>
#include <cstdint>

const char* const XKMainWindow::s_strDefaultHintResource = ":/XK_DEFAULT_HINT";
const char* const XKMainWindow::s_strMissingDefaultHint =
    "Necessary resource not found, please check the resource\ncompiler preprocessor settings and "
    "the resource file itself\nfor XK_DEFAULT_HINT.";

namespace
{
// Screens up to this width get the small toolbar icons.
const int s_iSmallScreenWidth = 1024;
const int s_iSmallIconSize = 16;
const int s_iToolbarArrangeDelayMs = 100;
// Pixels of black between the views of a copied image.
const int s_iCopyImageGap = 3;
const int s_iHelpWindowWidth = 730;

// Takes the last size the icon lists and scales it to a square, whatever its proportions. An icon
// that lists no sizes is asked for the wanted size directly.
QPixmap ScaledIconPixmap(const QIcon& icon, int edge)
{
    const QList<QSize> sizes = icon.availableSizes();
    const QPixmap source = icon.pixmap(sizes.isEmpty() ? QSize(edge, edge) : sizes.last());
    return source.scaled(edge, edge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
} // namespace

XKMainWindow::XKMainWindow(bool softwareOpenGL, QWidget* parent, Qt::WindowFlags flags)
    : BKQMainWindow(parent, nullptr, flags), m_bSoftwareOpenGL(softwareOpenGL)
{
    // Turns off Qt's own right-click menu, which would list the docks and toolbars with switches
    // to hide them.
    setContextMenuPolicy(Qt::NoContextMenu);
}

XKMainWindow::~XKMainWindow()
{
    // The user's own value goes back before writeSettings() runs, so the value forced by init() is
    // gone when the preferences are saved.
    if (m_bSoftwareOpenGL)
        XKPreferences::useSoftwareOpenGL = m_bSavedSoftwareOpenGL;
    slotFileClose();
    writeSettings();
    // The help window is created without a parent, so Qt does not delete it along with this
    // window.
    delete m_pHelpBrowser;
    // The application was given this window as a target in init() and must not keep the pointer
    // once the window is gone.
    if (XKApplication* app = XKApplication::instance())
    {
        app->setHintsTarget(nullptr);
        app->setMouse3DTarget(nullptr);
    }
}

// Reads an id stored as exactly four bytes, lowest byte first. The bytes 2C 01 00 00 give 0x12C,
// which is 300. When it returns false, id is left as it was.
bool XKMainWindow::readDefaultHintId(const QString& resource, int& id)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Asking for one byte more than needed exposes a longer file: it yields five bytes and is
    // refused just like a short one.
    const QByteArray bytes = file.read(5);
    if (bytes.size() != 4)
        return false;
    uint32_t value = 0;
    // Runs from the last byte down so that the first ends up lowest. The cast to uint8_t keeps a
    // byte of 0x80 or more from being sign-extended over the others.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    id = static_cast<int32_t>(value);
    return true;
}

// The order of the steps matters. The toolbars exist before readSettings(), which sets their icon
// size, and the panels exist before the connections that name them. applyHints() comes near the
// end because it changes docks, toolbars and the logo page.
void XKMainWindow::init()
{
    XKUIHintManager* hints = XKUIHintManager::instance();
    // The branding current at start-up names the settings store every later step uses.
    if (XKUIMediaHint* media = hints->currentMediaHint())
    {
        QCoreApplication::setOrganizationName(media->companyName());
        QCoreApplication::setApplicationName(media->productName());
    }
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::North);
    XKPreferences::setDefaults();
    setAcceptDrops(true);
    createActions();
    createMenus();
    createToolBars();
    fillMenus();
    fillToolBars();

    m_pStatusBar = new XKStatusBar(this);
    setStatusBar(m_pStatusBar);

    const QSize sizeBefore = size();
    readSettings();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Comes after readSettings() so that the small icons win over the stored size.
    if (screenRect.width() <= s_iSmallScreenWidth)
    {
        XKPreferences::toolbarIconSize = s_iSmallIconSize;
        setToolbarIconSize(s_iSmallIconSize);
    }
    // An unchanged size is taken to mean that no stored geometry was restored, and the window gets
    // a share of the screen instead: 1920 by 1080 gives 1324 by 667.
    if (size() == sizeBefore)
        resize(static_cast<int>(static_cast<float>(screenRect.width()) / 1.45f),
               static_cast<int>(static_cast<float>(screenRect.height()) / 1.618f));

    if (m_bSoftwareOpenGL)
    {
        // Saved only now, after readSettings() has loaded the user's value; the destructor puts it
        // back.
        m_bSavedSoftwareOpenGL = XKPreferences::useSoftwareOpenGL;
        XKPreferences::useSoftwareOpenGL = true;
    }
    // slotRearrangeToolbars() passes over toolbars that are not visible, so the calls made during
    // start-up cannot arrange them. This one runs from the event loop, after the delay.
    QTimer::singleShot(s_iToolbarArrangeDelayMs, this, &XKMainWindow::slotRearrangeToolbars);

    createDockWindows();
    // Each panel action shows whether its dock is visible, also after the dock's own close
    // button; the viewpoints dock's action follows only its own triggers.
    const std::pair<QDockWidget*, QAction*> dockActions[] = {
        {m_pDockCases, m_pActPanelsCases},
        {m_pDockSelection, m_pActPanelsSelection},
        {m_pDockSettings, m_pActPanelsSettings},
        {m_pDockResults, m_pActPanelsResults}};
    for (const auto& [dock, action] : dockActions)
        connect(dock->toggleViewAction(), &QAction::toggled, action, &QAction::setChecked);
    connect(m_pSelectionPanel->m_pTabWidget, &QTabWidget::currentChanged, this,
            &XKMainWindow::slotCurrentSelectionTabChanged);

    m_pCentralStack = new QStackedWidget(this);
    setCentralWidget(m_pCentralStack);
    // Starts with an empty path and so an empty page; applyHints() supplies the logo of the
    // current branding.
    m_pLogoView = new XKLogoView(QString(), this);
    m_pCentralStack->addWidget(m_pLogoView);
    m_pViewports = new XKViewports(this);
    m_pCentralStack->addWidget(m_pViewports);
    connect(m_pViewports, &XKViewports::signalActiveCaseChanged, m_pSettingsPanel,
            &XKSettingsPanel::slotActiveCaseChanged);
    connect(m_pViewports, &XKViewports::signalActiveCaseChanged, this,
            &XKMainWindow::slotActiveCaseChanged);
    connect(m_pViewports, &XKViewports::signalActiveCaseChanged, m_pResultsPanel,
            &XKResultsPanel::slotActiveCaseChanged);
    connect(m_pViewports, &XKViewports::signalAnnotationFinished, this,
            &XKMainWindow::slotViewMenu_R);
    connect(m_pViewports, &XKViewports::signalSelectionFinished, m_pSelectionPanel,
            &XKSelectionPanel::slotSelectionFinished);
    m_pCentralStack->setCurrentWidget(m_pLogoView);

    if (XKApplication* app = XKApplication::instance())
    {
        app->setHintsTarget(this);
        app->setMouse3DTarget(this);
    }
    // The one id selects the media, the input and the application hint alike. Without the resource
    // the hint manager keeps its current choices and only a trace message is written.
    int id = 0;
    if (readDefaultHintId(QString::fromLatin1(s_strDefaultHintResource), id))
    {
        hints->setCurrentMediaId(id);
        hints->setCurrentInputId(id);
        hints->setCurrentApplicationId(id);
        applyHints();
    }
    else
        BKString(s_strMissingDefaultHint).TraceLine();
    refreshMenus(true, true, true, true, true);
}

void XKMainWindow::createDockWindows()
{
    // A row holds the address of the member pointer, so that the loop can create the dock and
    // store it in the member.
    struct DockRow
    {
        QDockWidget** dock;
        QString title;
        Qt::DockWidgetArea area;
    };
    const DockRow rows[] = {
        {&m_pDockCases, tr("Case Panel"), Qt::LeftDockWidgetArea},
        {&m_pDockSettings, tr("Settings Panel"), Qt::LeftDockWidgetArea},
        {&m_pDockSelection, tr("Selection Panel"), Qt::RightDockWidgetArea},
        {&m_pDockResults, tr("Results Panel"), Qt::LeftDockWidgetArea},
        {&m_pDockViewpoints, tr("Marlo Panel"), Qt::RightDockWidgetArea},
    };
    for (const DockRow& row : rows)
    {
        *row.dock = new QDockWidget(row.title, this);
        // The member was filled by the line above, so the comparison holds for the settings row
        // alone.
        if (*row.dock == m_pDockSettings)
            m_pDockSettings->resize(1, 1);
        addDockWidget(row.area, *row.dock);
    }
    // Makes two tab groups: cases, settings and results on the left, selection and viewpoints on
    // the right. The docks must already have been added to the window for this.
    tabifyDockWidget(m_pDockCases, m_pDockSettings);
    tabifyDockWidget(m_pDockSettings, m_pDockResults);
    tabifyDockWidget(m_pDockSelection, m_pDockViewpoints);
    for (const DockRow& row : rows)
        (*row.dock)->hide();
    // The panels go into the hidden docks: while a dock is shown, its panel's minimum size
    // would enlarge the window.
    m_pSettingsPanel = new XKSettingsPanel(m_pDockSettings, {});
    m_pDockSettings->setWidget(m_pSettingsPanel);
    m_pCasePanel = new XKCasePanel(m_pDockCases, {});
    m_pDockCases->setWidget(m_pCasePanel);
    m_pResultsPanel = new XKResultsPanel(m_pDockResults, {});
    m_pDockResults->setWidget(m_pResultsPanel);
    m_pViewpointsPanel = new XKMarloViewpointsPanel(m_pDockViewpoints, {});
    m_pDockViewpoints->setWidget(m_pViewpointsPanel);
    m_pSelectionPanel = new XKSelectionPanel(m_pDockSelection, Qt::WindowFlags());
    m_pDockSelection->setWidget(m_pSelectionPanel);
}

// XKPreferences::load() has to come before the last two steps, which use the navigation profile
// and the icon size it has just loaded.
void XKMainWindow::readSettings()
{
    RestoreGeometry(XKPreferences::keyWindowConfig(), true);
    if (m_pRecentFiles)
        m_pRecentFiles->load(XKPreferences::keyRecentFiles());
    XKPreferences::load();
    // A profile of -1 means that the user overrides nothing; any other value is passed on as the
    // id of the input hint to use.
    XKUIHintManager* hints = XKUIHintManager::instance();
    if (XKPreferences::prefNavProfile == -1)
        hints->setInputOverride(false, -1);
    else
        hints->setInputOverride(true, XKPreferences::prefNavProfile);
    setToolbarIconSize(XKPreferences::toolbarIconSize);
}

void XKMainWindow::writeSettings()
{
    SaveGeometry(XKPreferences::keyWindowConfig());
    if (m_pRecentFiles)
        m_pRecentFiles->save(XKPreferences::keyRecentFiles());
    XKPreferences::save();
}

void XKMainWindow::setToolbarIconSize(int size)
{
    for (QToolBar* toolBar : m_apToolBars)
        if (toolBar)
            toolBar->setIconSize(QSize(size, size));
    // A new icon size changes the width each toolbar asks for, so the row breaks have to be worked
    // out again.
    slotRearrangeToolbars();
}

// Brings the window in line with the current hints and can be called again whenever they change.
// Parts whose widgets have not been created yet are skipped.
void XKMainWindow::applyHints()
{
    XKUIHintManager* hints = XKUIHintManager::instance();
    XKUIMediaHint* media = hints->currentMediaHint();
    if (media)
    {
        QString file = BKQToQString(m_strFileToOpen);
        if (QDir::separator() != u'/')
            file.replace(u'/', QDir::separator());
        // With a file name the title reads "name - application"; without one it is the application
        // name alone.
        const QString base = BKQToQString(BKString::GetFileName(BKQFromQString(file), false));
        setWindowTitle(base.isEmpty() ? media->applicationName()
                                      : base + QStringLiteral(" - ") + media->applicationName());

        QIcon icon;
        icon.addPixmap(ScaledIconPixmap(media->windowIcon(), 16));
        icon.addPixmap(ScaledIconPixmap(media->applicationIcon(), 32));
        setWindowIcon(icon);
        if (m_pViewports)
            m_pViewports->resetMouseActions();

        if (XKApplication* app = XKApplication::instance())
            if (BKKavrioAPIInstance* instance = app->GetKavrioAPIInstance())
                instance->SetName(BKQFromQString(media->applicationName()));
        if (m_pLogoView)
            m_pLogoView->setCentralLogo(media->centralLogo());
    }

    XKUIApplicationHint* features = hints->currentApplicationHint();
    if (features && m_pDockResults)
    {
        // The results panel is optional. Its action is taken out of the toolbar and the menu, not
        // just disabled, and comes back in front of the Marlo action. The contains() tests keep a
        // repeated call from inserting it again.
        QToolBar* panels = m_apToolBars[s_iPanelsToolBar];
        if (features->hasResultsPanel())
        {
            if (!panels->actions().contains(m_pActPanelsResults))
                panels->insertAction(m_pActPanelsMarlo, m_pActPanelsResults);
            if (!m_pMenuPanels->actions().contains(m_pActPanelsResults))
                m_pMenuPanels->insertAction(m_pActPanelsMarlo, m_pActPanelsResults);
            // A dock removed by the other branch has no area. Only then is it added again, so a
            // results dock that the user has moved keeps its place.
            if (dockWidgetArea(m_pDockResults) == Qt::NoDockWidgetArea)
                addDockWidget(Qt::LeftDockWidgetArea, m_pDockResults);
        }
        else
        {
            panels->removeAction(m_pActPanelsResults);
            m_pMenuPanels->removeAction(m_pActPanelsResults);
            removeDockWidget(m_pDockResults);
            m_pDockResults->hide();
        }
    }
    if (features && m_pActSetupMultiCaseAnimation)
    {
        // The separators are switched together with the entries they belong to, so no stray line
        // remains in a menu.
        const bool multiCase = features->hasMultiCaseAnimation();
        m_pActSetupMultiCaseAnimation->setVisible(multiCase);
        m_pSepMultiCase->setVisible(multiCase);
    }
    if (features && m_pSepReport)
    {
        const bool report = features->hasReportFeatures();
        m_pSepReport->setVisible(report);
        m_pMenuMarloReport->menuAction()->setVisible(report);
        m_pActPanelsMarlo->setVisible(report);
    }
    if (m_pResultsPanel)
        m_pResultsPanel->updateColorScales();
}

// Index 0 is the case dock and index 4 the viewpoints dock. An index out of range gives null, and
// so does a dock that createDockWindows() has not made yet.
QDockWidget* XKMainWindow::dock(int i) const
{
    QDockWidget* const docks[s_iNumDocks] = {m_pDockCases, m_pDockSettings, m_pDockSelection,
                                             m_pDockResults, m_pDockViewpoints};
    return i >= 0 && i < s_iNumDocks ? docks[i] : nullptr;
}

void XKMainWindow::showLogoView()
{
    if (m_pCentralStack && m_pCentralStack->currentWidget() != m_pLogoView)
        m_pCentralStack->setCurrentWidget(m_pLogoView);
}

void XKMainWindow::showViewports()
{
    if (m_pCentralStack && m_pViewports && m_pCentralStack->currentWidget() != m_pViewports)
        m_pCentralStack->setCurrentWidget(m_pViewports);
}

// Looks up the manager's active view by its id among the viewports. The result is null without a
// manager, without an active view, or when no viewport holds that view.
XKView* XKMainWindow::activeView() const
{
    BKViewManager* manager = XKViewports::viewManager();
    const BKView* active = manager ? manager->GetActiveView() : nullptr;
    if (!active || !m_pViewports)
        return nullptr;
    const int index = m_pViewports->FindViewIndex(active->GetID());
    return index >= 0 ? m_pViewports->view(index) : nullptr;
}

// Each call builds a new adapter and destroys the previous one, so a pointer from an earlier call
// must not be used afterwards. The window keeps ownership.
BKQ3DMouseView* XKMainWindow::activeMouseView()
{
    XKView* view = activeView();
    m_pMouseView = view ? std::make_unique<BKQ3DMouseViewAdapter>(*view) : nullptr;
    return m_pMouseView.get();
}

// Only the adapter handed out last by activeMouseView() is accepted, compared by address. The
// other views follow only while synchronised navigation is on.
void XKMainWindow::syncNavigationFromView(BKQ3DMouseView& view)
{
    BKViewManager* manager = XKViewports::viewManager();
    if (&view == m_pMouseView.get() && m_pViewports && m_pViewports->isSyncNavigation() &&
        manager && activeView())
        manager->SyncNavigationFromView(activeView());
}

// Prefers the widget that shows the active view and otherwise takes the one without a view. The
// result is null if that one is missing or of another class.
XKAPIViewWidget* XKMainWindow::activeViewWidget() const
{
    if (!m_pViewports)
        return nullptr;
    if (XKAPIViewWidget* widget = m_pViewports->viewWidgetOfView(activeView()))
        return widget;
    return qobject_cast<XKAPIViewWidget*>(m_pViewports->GetViewWidgetWithoutView());
}

// Nothing is loaded before this returns: the work starts from the event loop, so a drop handler,
// for example, has finished by then. The flag marks the request as waiting until slotDoOpenFile()
// takes it up.
void XKMainWindow::openFile(const BKString& fileName)
{
    m_strFileToOpen = fileName;
    m_bOpenPending = true;
    QTimer::singleShot(s_iOpenFileDelayMs, this, &XKMainWindow::slotDoOpenFile);
}

void XKMainWindow::slotFileOpenFile()
{
    const QString name = QDir::toNativeSeparators(QFileDialog::getOpenFileName(
        XKApplication::mainWindowInstance(), tr("Open"), BKQToQString(XKPreferences::lastOpenDir),
        XKApplication::instance() ? XKApplication::instance()->resultFileFilter() : QString()));
    // A cancelled dialog gives an empty name. The current file is closed only after this test, so
    // cancelling keeps it open.
    if (name.isEmpty())
        return;
    slotFileClose();
    openFile(BKQFromQString(name));
}

void XKMainWindow::slotFileRecentFileActivated(QAction* action)
{
    if (!action)
        return;
    slotFileClose();
    // The path is taken from the action's data, so the text shown in the menu is free to differ
    // from it.
    openFile(BKQFromQString(action->data().toString()));
}

// Takes up a waiting request at once. The timer still fires later, but finds the flag cleared and
// does nothing.
void XKMainWindow::runPendingOpen()
{
    if (m_bOpenPending)
        slotDoOpenFile();
}

// Keeps the case id as item data behind the name shown. The box is made wide enough for the
// longest name: names of 4 and 11 characters give 11, and no cases give 0.
void XKMainWindow::fillCaseComboBox()
{
    m_pCmbCases->clear();
    int longest = 0;
    if (XKApplication* app = XKApplication::instance())
        for (const XKCaseInfo& info : app->cases())
        {
            m_pCmbCases->insertItem(m_pCmbCases->count(), info.m_strName, info.m_iCaseID);
            longest = std::max(longest, static_cast<int>(info.m_strName.size()));
        }
    m_pCmbCases->setMinimumContentsLength(longest);
}

void XKMainWindow::slotDoOpenFile()
{
    // Several openFile calls before the delay ends open the last file once.
    if (!m_bOpenPending)
        return;
    // When the work is put off to the end of a running operation, the flag stays set, so the
    // repeated call still finds the request.
    if (XKStatusBar::postponedToOperationEnd(this, [this] { slotDoOpenFile(); }))
        return;
    m_bOpenPending = false;
    XKApplication* app = XKApplication::instance();
    if (m_strFileToOpen.IsEmpty() || !app)
        return;
    // A dropped file gets here with the previous one still open. For the Open dialog and the
    // recent files this repeats a close already asked for.
    slotFileClose();
    QString name = BKQToQString(m_strFileToOpen);
    if (QDir::separator() != QLatin1Char('/'))
        name.replace(QLatin1Char('/'), QDir::separator());
    const BKString fileName = BKQFromQString(name);
    JRFxAccess::ViewportConfiguration viewportConfig;
    // The value 255 means that the file asks for nothing. Otherwise entry 0 switches synchronised
    // navigation, with 0 for off and anything else for on, and entry 1 opens the multi-case
    // animation set-up when it is 1.
    unsigned char openFlags[2] = {255, 255};
    const bool opened = app->openFile(fileName, viewportConfig, openFlags);

    // Done after a failed load as well, so that the tree and the box are refilled from the
    // application's present state.
    m_pCasePanel->fillCaseTree();
    fillCaseComboBox();
    XKPreferences::lastOpenDir = BKString::GetDirectory(fileName, true);
    if (opened)
    {
        if (m_pRecentFiles)
            m_pRecentFiles->addFile(fileName);
        // The viewports are arranged while the logo page is still in front, and showViewports()
        // brings them up at the end.
        m_pViewports->setupFromViewportConfig(viewportConfig);
        // A single case leaves nothing to choose, so the case toolbar appears from two cases on
        // and is hidden again for one.
        const bool severalCases = app->cases().size() >= 2;
        m_apToolBars[s_iCaseToolBar]->setVisible(severalCases);
        if (severalCases)
            showDock(m_pDockCases);
        slotRearrangeToolbars();
        showViewports();
    }
    else if (!app->openCancelled())
    {
        // Rich text with the name escaped: a name with markup shows as it is spelt.
        slotShowTip(QStringLiteral("<qt>%1</qt>")
                        .arg(tr("Could not load file %1").arg(name.toHtmlEscaped())));
        // A file that fails to load leaves the recent list. A load that the user cancelled shows
        // no tip and keeps its entry.
        if (m_pRecentFiles)
            m_pRecentFiles->removeFile(fileName);
    }
    m_qstrLastExportFile.clear();
    // The report flag has to be set before refreshMenus(), because slotFileMenu_R() reads it. The
    // report is looked for only if the current hint offers report features.
    XKUIApplicationHint* features = XKUIHintManager::instance()->currentApplicationHint();
    m_bReportAvailable =
        features && features->hasReportFeatures() && unpackReport(BKString(), nullptr);
    if (features && features->hasReportFeatures() && XKMarloViewpointsPanel::isAutoShowRequested())
    {
        m_pActPanelsMarlo->setChecked(true);
        showDock(m_pDockViewpoints);
    }
    refreshMenus(true, false, false, false, false);
    if (opened && openFlags[1] == 1)
        slotSetupMultiCaseAnimationActTriggered();
    // Through the View menu's action, whose toggle switches the viewports, so that the menu
    // shows what the views do.
    if (opened && openFlags[0] != 255)
    {
        const bool sync = openFlags[0] != 0;
        m_pActViewSyncNavigation->setChecked(sync);
        // setChecked() emits nothing when the action already has this state, so the viewports are
        // compared as well and switched directly if they still differ.
        if (m_pViewports->isSyncNavigation() != sync)
            m_pViewports->setSyncNavigation(sync, true);
    }
}

// Also the first step of each open, so it has to work with no file loaded. slotDoOpenFile() passes
// the same postponement test just before calling it.
void XKMainWindow::slotFileClose()
{
    if (XKStatusBar::postponedToOperationEnd(this, [this] { slotFileClose(); }))
        return;
    showLogoView();
    for (QDockWidget* dock :
         {m_pDockCases, m_pDockSettings, m_pDockSelection, m_pDockResults, m_pDockViewpoints})
        if (dock)
            dock->hide();
    // The viewpoint report is written before the panels forget the file.
    if (m_pViewpointsPanel)
        m_pViewpointsPanel->exportViewpoints();
    // One test covers all five panels, since createDockWindows() creates them together.
    if (m_pCasePanel)
    {
        m_pCasePanel->clear();
        m_pSettingsPanel->clear();
        m_pResultsPanel->clear();
        m_pViewpointsPanel->clearViewpoints();
        m_pSelectionPanel->clear();
    }
    if (m_pCmbCases)
        m_pCmbCases->clear();
    // What shows the data goes before the data: first the widgets let go of their views, then the
    // manager deletes the views, and only then does the application close the file.
    if (m_pViewports)
        m_pViewports->clearViews();
    XKApplication* app = XKApplication::instance();
    BKViewManager* manager = XKViewports::viewManager();
    if (manager)
    {
        manager->ClearViewContents();
        manager->DeleteAllViews();
    }
    if (app)
        app->closeFile();
    if (manager)
        manager->SetActiveView(-1, true);
    refreshMenus(false, true, true, true, true);
    if (XKUIMediaHint* media = XKUIHintManager::instance()->currentMediaHint())
        setWindowTitle(media->applicationName());
}

void XKMainWindow::slotFileExit()
{
    slotFileClose();
    close();
}

void XKMainWindow::slotFileExportImage()
{
    XKImageExportDialog dialog(m_pViewports, m_qstrLastExportFile, this, Qt::Tool);
    // The name is remembered only if the dialog was accepted and is offered the next time. Opening
    // another file clears it.
    if (dialog.exec() == QDialog::Accepted)
        m_qstrLastExportFile = dialog.m_pLEFile->text();
}

// If the conversion fails, the user is told and the clipboard keeps what it held.
void XKMainWindow::copyImageToClipboard(const BKQRGBImage& image)
{
    QImage qimage;
    if (!image.ToQImage(qimage))
    {
        XKApplication::showErrorMessage(tr("Could not convert image for copy to clipboard."));
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
    {
        XKApplication::showErrorMessage(tr("Could not access clipboard to save image."));
        return;
    }
    clipboard->setImage(qimage, QClipboard::Clipboard);
}

void XKMainWindow::slotFileCopyImageAllViews()
{
    XKImageExporter exporter(m_pViewports);
    BKQRGBImage image;
    const BKIntPair size(m_pViewports->geometry().width(), m_pViewports->geometry().height());
    // The image has the size of the whole viewport area on the screen. A result of zero or less is
    // treated as a failure, so an image without any view is never copied.
    if (exporter.exportImage(&image, &size, s_iCopyImageGap, nullptr, nullptr, nullptr) <= 0)
    {
        XKApplication::showErrorMessage(tr("Could not render views to image."));
        return;
    }
    copyImageToClipboard(image);
}

void XKMainWindow::slotFileCopyImageActiveView()
{
    XKView* view = activeView();
    if (!view)
        return;
    BKQRGBImage image;
    // The view is rendered at the size it has on the screen. Without an active view the command
    // does nothing and shows no message.
    if (!XKImageExporter::renderView(image, view, view->GetViewportSize(), nullptr, nullptr,
                                     nullptr))
    {
        XKApplication::showErrorMessage(tr("Could not render views to image."));
        return;
    }
    copyImageToClipboard(image);
}

void XKMainWindow::slotFilePreferences()
{
    XKPreferencesDialog dialog(this, Qt::Tool);
    dialog.exec();
}

void XKMainWindow::refreshMenus(bool file, bool view, bool animation, bool cases, bool panels)
{
    if (file)
        slotFileMenu_R();
    if (view)
        slotViewMenu_R();
    if (animation)
        slotAnimationMenu_R();
    if (cases)
        slotCaseMenu_R();
    if (panels)
        slotPanelsMenu_R();
}

void XKMainWindow::slotFileMenu_R()
{
    if (!m_pMenuFile)
        return;
    XKApplication* app = XKApplication::instance();
    const bool hasCases = app && !app->cases().isEmpty();
    // One viewport with a view is enough. Export and copy need this in addition to a loaded case,
    // since viewports can be empty while a file is open.
    bool viewShown = false;
    for (int i = 0; m_pViewports && i < m_pViewports->GetNumViewports(); ++i)
        viewShown = viewShown || m_pViewports->view(i);
    m_pMenuRecentFiles->setEnabled(m_pRecentFiles->hasFiles());
    m_pActFileClose->setEnabled(hasCases);
    m_pActFileExportImage->setEnabled(hasCases && viewShown);
    m_pMenuCopyToClipboard->setEnabled(hasCases && viewShown);
    m_pMenuMarloReport->setEnabled(hasCases && m_bReportAvailable);
}

void XKMainWindow::slotHelpHelpContents()
{
    XKUIMediaHint* media = XKUIHintManager::instance()->currentMediaHint();
    // The window is built on the first call and afterwards only shown again.
    if (!m_pHelpBrowser)
    {
        // Images and style sheets of the page come from the program's resources only.
        m_pHelpBrowser = new BKQTextBrowser(nullptr);
        m_pHelpBrowser->setWindowFlags(Qt::Tool);
        const QString name = media ? media->applicationName() : QString();
        m_pHelpBrowser->setWindowTitle(name + QStringLiteral(" - ") + tr("Help"));
        m_pHelpBrowser->resize(s_iHelpWindowWidth, height());
        QFile page(media ? media->helpFile() : QString());
        if (media && page.open(QIODevice::ReadOnly | QIODevice::Text))
        {
            QString html = QString::fromUtf8(page.readAll());
            // Points the page's images at the resources: src="logo.png" becomes src=":/logo.png".
            html.replace(QStringLiteral("src=\""), QStringLiteral("src=\":/"));
            m_pHelpBrowser->setHtml(html);
        }
    }
    m_pHelpBrowser->setVisible(true);
}

void XKMainWindow::slotHelpAbout()
{
    XKAboutBox box(this, Qt::Tool);
    box.adjustSize();
    // The size that fits the content becomes the minimum, so the box can be enlarged but not
    // shrunk until its text is cut off.
    box.setMinimumSize(box.size());
    box.exec();
}

// Accepts only the window's own five docks and ignores null or any other dock.
void XKMainWindow::showDock(QDockWidget* dock)
{
    if (!dock || (dock != m_pDockCases && dock != m_pDockSettings && dock != m_pDockSelection &&
                  dock != m_pDockResults && dock != m_pDockViewpoints))
        return;
    if (dock->isHidden())
        dock->show();
    // The docks share tab groups, so a dock that is already shown can still lie behind its
    // neighbour's tab.
    dock->raise();
}

void XKMainWindow::slotShowTip(const QString& text)
{
    QToolTip::showText(mapToGlobal(geometry().topLeft()), text, this);
}

void XKMainWindow::slotEnableCentralWidgetUpdates()
{
    if (m_pCentralStack)
        m_pCentralStack->setUpdatesEnabled(true);
}

// Spreads the docked toolbars of the top area over as many rows as the window's width requires.
// Hidden, floating or otherwise placed toolbars take no part.
void XKMainWindow::slotRearrangeToolbars()
{
    const int w = width();
    QMap<qint64, QToolBar*> rows;
    for (QToolBar* toolBar : m_apToolBars)
        if (toolBar && toolBar->isVisible() && !toolBar->isFloating() &&
            toolBarArea(toolBar) == Qt::TopToolBarArea)
        {
            const QRect g = toolBar->geometry();
            // The key sorts by row and then from left to right. In a window 1000 pixels wide, a
            // toolbar with bottom 29 at x 400 gets 29400 and one with bottom 59 at x 0 gets 59000.
            rows.insert(qint64(w) * g.bottom() + g.x(), toolBar);
        }
    // Rows are filled greedily. With a width of 1000 and hints of 400, 500 and 300, the first two
    // leave 100, so the third starts a new row and leaves 700.
    int remaining = w;
    for (QToolBar* toolBar : rows)
    {
        // The layout never gives a toolbar less than its minimum, which can exceed the size
        // hint (the File toolbar with its report button hidden).
        const int hint = std::max(toolBar->sizeHint().width(), toolBar->minimumSizeHint().width());
        if (hint > remaining)
        {
            insertToolBarBreak(toolBar);
            remaining = w - hint;
        }
        else
        {
            // Taking out an old break lets a toolbar move back up once the window is wide enough.
            removeToolBarBreak(toolBar);
            remaining -= hint;
        }
    }
}

void XKMainWindow::resizeEvent(QResizeEvent* event)
{
    BKQMainWindow::resizeEvent(event);
    // The width decides where the rows break, so each resize works them out anew.
    slotRearrangeToolbars();
}

// Gives the select mode that the user interface stands for at present: the current tab's while the
// selection dock is visible, otherwise the one last chosen in the menu.
XKUIMouseAction XKMainWindow::currentSelectMouseAction() const
{
    if (m_pDockSelection && m_pDockSelection->isVisible() && m_pSelectionPanel)
    {
        const auto code = static_cast<XKUIMouseActionType>(
            XKSelectionPanel::selectActionOfTab(m_pSelectionPanel->m_pTabWidget->currentIndex()));
        // A tab without a select mode gives an action with all three parts unset.
        return code == XKMA_UNSET ? XKUIMouseAction(XKMA_UNSET, XKMA_UNSET, XKMA_UNSET)
                                  : XKUIMouseAction(code);
    }
    // With the selection dock hidden, the select mode chosen last in the Selection submenu.
    const QString tip = m_pMenuSelection ? m_pMenuSelection->menuAction()->statusTip() : QString();
    // setSelectMouseAction() copies the chosen action's status tip to the submenu, and that tip is
    // compared here. The three tips must therefore differ from one another.
    const std::pair<const QAction*, XKUIMouseActionType> modes[] = {
        {m_pActViewSelectPart, XKMA_SELECT_PART},
        {m_pActViewSelectElement, XKMA_SELECT_ELEMENT},
        {m_pActViewSelectNode, XKMA_SELECT_NODE}};
    for (const auto& [action, code] : modes)
        if (action && action->statusTip() == tip)
            return XKUIMouseAction(code);
    // With no matching tip, parts are selected.
    return XKUIMouseAction(XKMA_SELECT_PART);
}

void XKMainWindow::setSelectMouseAction(int code)
{
    QAction* action = code == XKMA_SELECT_PART      ? m_pActViewSelectPart
                      : code == XKMA_SELECT_ELEMENT ? m_pActViewSelectElement
                      : code == XKMA_SELECT_NODE    ? m_pActViewSelectNode
                                                    : nullptr;
    // Any code but the three select modes leaves the menu and the tab as they are.
    if (!action)
        return;
    action->setChecked(true);
    m_pMenuSelection->setIcon(action->icon());
    m_pMenuSelection->menuAction()->setStatusTip(action->statusTip());
    // A change of tab also runs slotCurrentSelectionTabChanged(), so the view widgets can be given
    // a mode from here.
    if (m_pSelectionPanel)
        m_pSelectionPanel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::tabOfSelectAction(code));
}

void XKMainWindow::slotCurrentSelectionTabChanged(int)
{
    XKUIInputHint* hint = XKUIHintManager::instance()->currentInputHint();
    // A new tab reaches the view widgets only while the current keys mean selecting; otherwise
    // their mouse mode stays.
    if (!hint || hint->mouseActionForModifiers().m_ePrimary != XKMA_SELECT || !m_pViewports)
        return;
    const XKUIMouseAction select = currentSelectMouseAction();
    for (int i = 0; i < m_pViewports->GetNumViewports(); ++i)
        if (XKAPIViewWidget* widget = m_pViewports->viewWidget(i))
            widget->setMouseAction(select);
}

// Switches the mouse mode of all view widgets to what the input hint assigns to the keys held;
// keyReleaseEvent() ends it.
void XKMainWindow::keyPressEvent(QKeyEvent* event)
{
    // A held key repeats its press, which would set the same mode over and over. Ignored events go
    // on to the parent.
    if (event->key() == Qt::Key_Escape || event->isAutoRepeat())
    {
        event->ignore();
        return;
    }
    QWidget* central = centralWidget();
    XKUIInputHint* hint = XKUIHintManager::instance()->currentInputHint();
    // The mode changes only with the cursor over the central widget, so keys pressed while it is
    // over a panel leave the views alone.
    if (!central || !hint || !m_pViewports ||
        !central->rect().contains(central->mapFromGlobal(QCursor::pos())))
    {
        event->ignore();
        return;
    }
    XKUIMouseAction action = hint->mouseActionForModifiers();
    // XKMA_SELECT means selecting in general and is replaced by the present mode, for example
    // XKMA_SELECT_NODE. Only the primary part changes. The mode is then passed back so that menu
    // and tab agree with it.
    if (action.m_ePrimary == XKMA_SELECT)
    {
        action.m_ePrimary = currentSelectMouseAction().m_ePrimary;
        setSelectMouseAction(action.m_ePrimary);
    }
    // These keys have no mouse action, so the views keep their mode and the event is passed on.
    if (action.m_ePrimary == XKMA_NONE)
    {
        event->ignore();
        return;
    }
    for (int i = 0; i < m_pViewports->GetNumViewports(); ++i)
        if (XKAPIViewWidget* widget = m_pViewports->viewWidget(i))
            widget->setMouseAction(action);
    event->accept();
}

void XKMainWindow::keyReleaseEvent(QKeyEvent* event)
{
    // A held key can also send repeated releases, and resetting on those would end the mode while
    // the key is still down.
    if (event->isAutoRepeat())
    {
        event->ignore();
        return;
    }
    // Does not ask where the cursor is: it may have left the central widget since the press, and
    // the views must still leave the mode set there.
    if (m_pViewports)
        m_pViewports->resetMouseActions();
    event->accept();
}

#include "XKMainWindow.h"

#include "BKOKavrioAPIInstance.h"
#include "BKOViewManager.h"
#include "BKOQString.h"
#include "XKApplication.h"
#include "XKAPIViewWidget.h"
#include "XKLogoView.h"
#include "XKPreferences.h"
#include "XKRecentFilesList.h"
#include "XKStatusBar.h"
#include "XKUIApplicationHint.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QScreen>
#include <QStackedWidget>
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
    setContextMenuPolicy(Qt::NoContextMenu);
}

XKMainWindow::~XKMainWindow()
{
    if (m_bSoftwareOpenGL)
        XKPreferences::useSoftwareOpenGL = m_bSavedSoftwareOpenGL;
    slotFileClose();
    writeSettings();
}

bool XKMainWindow::readDefaultHintId(const QString& resource, int& id)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(5);
    if (bytes.size() != 4)
        return false;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    id = static_cast<int32_t>(value);
    return true;
}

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
    m_pRecentFiles = new XKRecentFilesList(this, 8, 50);
    createToolBars();

    m_pStatusBar = new XKStatusBar(this);
    setStatusBar(m_pStatusBar);

    const QSize sizeBefore = size();
    readSettings();

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    if (screenRect.width() <= s_iSmallScreenWidth)
    {
        XKPreferences::toolbarIconSize = s_iSmallIconSize;
        setToolbarIconSize(s_iSmallIconSize);
    }
    if (size() == sizeBefore)
        resize(static_cast<int>(static_cast<float>(screenRect.width()) / 1.45f),
               static_cast<int>(static_cast<float>(screenRect.height()) / 1.618f));

    if (m_bSoftwareOpenGL)
    {
        m_bSavedSoftwareOpenGL = XKPreferences::useSoftwareOpenGL;
        XKPreferences::useSoftwareOpenGL = true;
    }
    QTimer::singleShot(s_iToolbarArrangeDelayMs, this, &XKMainWindow::slotRearrangeToolbars);

    createDockWindows();

    m_pCentralStack = new QStackedWidget(this);
    setCentralWidget(m_pCentralStack);
    m_pLogoView = new XKLogoView(QString(), this);
    m_pCentralStack->addWidget(m_pLogoView);
    m_pViewports = new XKViewports(this);
    m_pCentralStack->addWidget(m_pViewports);
    m_pCentralStack->setCurrentWidget(m_pLogoView);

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
}

void XKMainWindow::createToolBars()
{
    const QString titles[s_iNumToolBars] = {tr("File"), tr("View"), tr("Animation"), tr("Case"),
                                            tr("Panels")};
    for (int i = 0; i < s_iNumToolBars; ++i)
    {
        m_apToolBars[i] = addToolBar(titles[i]);
        m_apToolBars[i]->setAllowedAreas(Qt::TopToolBarArea);
    }
}

void XKMainWindow::createDockWindows()
{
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
        if (*row.dock == m_pDockSettings)
            m_pDockSettings->resize(1, 1);
        addDockWidget(row.area, *row.dock);
    }
    tabifyDockWidget(m_pDockCases, m_pDockSettings);
    tabifyDockWidget(m_pDockSettings, m_pDockResults);
    tabifyDockWidget(m_pDockSelection, m_pDockViewpoints);
    for (const DockRow& row : rows)
        (*row.dock)->hide();
}

void XKMainWindow::readSettings()
{
    RestoreGeometry(XKPreferences::keyWindowConfig(), true);
    if (m_pRecentFiles)
        m_pRecentFiles->load(XKPreferences::keyRecentFiles());
    XKPreferences::load();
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
    slotRearrangeToolbars();
}

void XKMainWindow::applyHints()
{
    XKUIHintManager* hints = XKUIHintManager::instance();
    XKUIMediaHint* media = hints->currentMediaHint();
    if (media)
    {
        QString file = BKQToQString(m_strFileToOpen);
        if (QDir::separator() != u'/')
            file.replace(u'/', QDir::separator());
        const QString base = BKQToQString(BKString::GetFileName(BKQFromQString(file), false));
        setWindowTitle(base.isEmpty() ? media->applicationName()
                                      : base + QStringLiteral(" - ") + media->applicationName());

        QIcon icon;
        icon.addPixmap(ScaledIconPixmap(media->windowIcon(), 16));
        icon.addPixmap(ScaledIconPixmap(media->applicationIcon(), 32));
        setWindowIcon(icon);

        if (XKApplication* app = XKApplication::instance())
            if (BKKavrioAPIInstance* instance = app->GetKavrioAPIInstance())
                instance->SetName(BKQFromQString(media->applicationName()));
        if (m_pLogoView)
            m_pLogoView->setCentralLogo(media->centralLogo());
    }

    XKUIApplicationHint* features = hints->currentApplicationHint();
    if (features && m_pDockResults)
    {
        if (features->hasResultsPanel())
        {
            if (dockWidgetArea(m_pDockResults) == Qt::NoDockWidgetArea)
                addDockWidget(Qt::LeftDockWidgetArea, m_pDockResults);
        }
        else
        {
            removeDockWidget(m_pDockResults);
            m_pDockResults->hide();
        }
    }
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

XKView* XKMainWindow::activeView() const
{
    BKViewManager* manager = XKViewports::viewManager();
    const BKView* active = manager ? manager->GetActiveView() : nullptr;
    if (!active || !m_pViewports)
        return nullptr;
    const int index = m_pViewports->FindViewIndex(active->GetID());
    return index >= 0 ? m_pViewports->view(index) : nullptr;
}

XKAPIViewWidget* XKMainWindow::activeViewWidget() const
{
    if (!m_pViewports)
        return nullptr;
    if (XKAPIViewWidget* widget = m_pViewports->viewWidgetOfView(activeView()))
        return widget;
    return qobject_cast<XKAPIViewWidget*>(m_pViewports->GetViewWidgetWithoutView());
}

void XKMainWindow::openFile(const BKString& fileName)
{
    m_strFileToOpen = fileName;
    m_bOpenPending = true;
    QTimer::singleShot(s_iOpenFileDelayMs, this, &XKMainWindow::slotDoOpenFile);
}

void XKMainWindow::slotFileOpenFile()
{
    const QString name = QDir::toNativeSeparators(QFileDialog::getOpenFileName(
        XKApplication::mainWindowInstance(), tr("Open"),
        BKQToQString(XKPreferences::lastOpenDir), tr("JRFx/JRF files (*.jrf *.jrfx)")));
    if (name.isEmpty())
        return;
    slotFileClose();
    openFile(BKQFromQString(name));
}

void XKMainWindow::runPendingOpen()
{
    if (m_bOpenPending)
        slotDoOpenFile();
}

void XKMainWindow::slotDoOpenFile()
{
    // Several openFile calls before the delay ends open the last file once.
    if (!m_bOpenPending)
        return;
    m_bOpenPending = false;
    XKApplication* app = XKApplication::instance();
    if (m_strFileToOpen.IsEmpty() || !app)
        return;
    slotFileClose();
    QString name = BKQToQString(m_strFileToOpen);
    if (QDir::separator() != QLatin1Char('/'))
        name.replace(QLatin1Char('/'), QDir::separator());
    const BKString fileName = BKQFromQString(name);
    JRFxAccess::ViewportConfiguration viewportConfig;
    unsigned char openFlags[2] = {255, 255};
    const bool opened = app->openFile(fileName, viewportConfig, openFlags);
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QDir::separator()));
    XKPreferences::lastOpenDir = BKQFromQString(slash >= 0 ? name.left(slash + 1) : QString());
    if (!opened)
    {
        // Rich text with the name escaped: a name with markup shows as it is spelt.
        slotShowTip(QStringLiteral("<qt>%1</qt>")
                        .arg(tr("Could not load file %1").arg(name.toHtmlEscaped())));
        if (m_pRecentFiles)
            m_pRecentFiles->removeFile(fileName);
        return;
    }
    if (m_pRecentFiles)
        m_pRecentFiles->addFile(fileName);
    if (m_pViewports)
        m_pViewports->setupFromViewportConfig(viewportConfig);
    if (m_pViewports && openFlags[0] != 255)
        m_pViewports->setSyncNavigation(openFlags[0] != 0, true);
    if (app->cases().size() >= 2)
        showDock(m_pDockCases);
    slotRearrangeToolbars();
    showViewports();
}

void XKMainWindow::slotFileClose()
{
    showLogoView();
    for (QDockWidget* dock :
         {m_pDockCases, m_pDockSettings, m_pDockSelection, m_pDockResults, m_pDockViewpoints})
        if (dock)
            dock->hide();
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
    if (XKUIMediaHint* media = XKUIHintManager::instance()->currentMediaHint())
        setWindowTitle(media->applicationName());
}

void XKMainWindow::showDock(QDockWidget* dock)
{
    if (!dock || (dock != m_pDockCases && dock != m_pDockSettings && dock != m_pDockSelection &&
                  dock != m_pDockResults && dock != m_pDockViewpoints))
        return;
    if (dock->isHidden())
        dock->show();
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

void XKMainWindow::slotRearrangeToolbars()
{
    const int w = width();
    QMap<qint64, QToolBar*> rows;
    for (QToolBar* toolBar : m_apToolBars)
        if (toolBar && toolBar->isVisible() && !toolBar->isFloating() &&
            toolBarArea(toolBar) == Qt::TopToolBarArea)
        {
            const QRect g = toolBar->geometry();
            rows.insert(qint64(w) * g.bottom() + g.x(), toolBar);
        }
    int remaining = w;
    for (QToolBar* toolBar : rows)
    {
        const int hint = toolBar->sizeHint().width();
        if (hint > remaining)
        {
            insertToolBarBreak(toolBar);
            remaining = w - hint;
        }
        else
        {
            removeToolBarBreak(toolBar);
            remaining -= hint;
        }
    }
}

void XKMainWindow::resizeEvent(QResizeEvent* event)
{
    BKQMainWindow::resizeEvent(event);
    slotRearrangeToolbars();
}

XKUIMouseAction XKMainWindow::currentSelectMouseAction() const
{
    return XKUIMouseAction(XKMA_SELECT_PART);
}

void XKMainWindow::setSelectMouseAction(int)
{
}

void XKMainWindow::refreshMenus(bool, bool, bool, bool, bool) {}

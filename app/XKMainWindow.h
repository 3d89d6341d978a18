// The program's only top-level window: the central stack with the logo page, the five
// docks, the toolbars and the status bar. It applies the current UI hints (settings names,
// title, icons, central logo, navigation profile, optional panels) and keeps its geometry
// and the preferences in the settings store.
#pragma once

#include "BKOArray.h"
#include "BKOQMainWindow.h"
#include "BKOString.h"
#include "XKApplication.h"
#include "XKUIInputHint.h"

#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QKeyEvent;
class QMenu;
class QStackedWidget;
class QTextBrowser;
class QToolBar;
class XKAPIViewWidget;
class XKCasePanel;
class XKLogoView;
class XKMarloViewpointsPanel;
class XKRecentFilesList;
class XKResultsPanel;
class XKSelectionPanel;
class XKSettingsPanel;
class XKStatusBar;
class XKView;
class XKViewports;

// The folders the shown reports were unpacked into, removed with their files when the list
// goes (with the window at exit).
class XKReportFolders
{
public:
    XKReportFolders() = default;
    XKReportFolders(const XKReportFolders&) = delete;
    XKReportFolders& operator=(const XKReportFolders&) = delete;
    ~XKReportFolders();
    void add(const BKString& folder);
    const BKStringArray& folders() const { return m_astrFolders; }

private:
    BKStringArray m_astrFolders;
};

class XKMainWindow : public BKQMainWindow, public XKHintsTarget, public XK3DMouseTarget
{
    Q_OBJECT

public:
    // Builds no widget; init does.
    XKMainWindow(bool softwareOpenGL, QWidget* parent, Qt::WindowFlags flags);
    // Writes the settings; the software-OpenGL option never changes the stored preference.
    ~XKMainWindow() override;

    // Second stage of construction: every widget, the settings and the default hints.
    void init();

    void showLogoView();
    void showViewports();
    // Opens the file 250 ms later, so that the caller's event (a drop, a menu) ends first.
    void openFile(const BKString& fileName);
    // The active view when one of the viewports shows it.
    XKView* activeView() const;
    // The widget of the active view, else the first widget without a view.
    XKAPIViewWidget* activeViewWidget() const;
    XKViewports* viewports() const { return m_pViewports; }
    XKRecentFilesList* recentFiles() const { return m_pRecentFiles; }
    // The delay between openFile and the open.
    static const int s_iOpenFileDelayMs = 250;
    // Only one of the five docks: shown when hidden, then raised.
    void showDock(QDockWidget* dock);
    // Also run after an opened file's vendor selected other hints.
    void applyHints() override;
    // The 3D mouse moves the active view and, with synchronised navigation, the others.
    BKQ3DMouseView* activeMouseView() override;
    void syncNavigationFromView(BKQ3DMouseView& view) override;
    // Square icons of size on all five toolbars, then the toolbar rows.
    void setToolbarIconSize(int size);
    BKString currentFileName() const { return m_strFileToOpen; }
    // Runs the delayed open now instead of waiting for it (the snapshot, which shows nothing
    // the delay could let appear first); the timer then finds nothing to do.
    void runPendingOpen();
    // The select mode in force: part (8), element (10) or node (9).
    XKUIMouseAction currentSelectMouseAction() const;
    // Makes select part (8), element (10) or node (9) the select mode; other codes do nothing.
    void setSelectMouseAction(int code);
    // Brings the named menus' enabled and check states up to date.
    void refreshMenus(bool file, bool view, bool animation, bool cases, bool panels);
    // Writes the report files the loaded file carries into folder, streamed to disk and
    // together at most budget bytes (the files beyond it are left out); with an empty folder
    // it only answers whether the loaded file holds a report. Each file is written anew and
    // renamed into place; a link, anything but a regular file or a file of more than one
    // name at a file's name is left as it is, that file not written, and no link is followed
    // to a file's folder. A failed write leaves nothing of the file and is shown with its
    // reason; the result is then false.
    static constexpr uint64_t s_iReportBudget = uint64_t(256) << 20;
    bool unpackReport(const BKString& folder, BKString* reportName,
                      uint64_t budget = s_iReportBudget);

    virtual void createActions();
    virtual void createMenus();
    virtual void createToolBars();
    virtual void createDockWindows();
    virtual void fillMenus();
    virtual void fillToolBars();
    virtual void writeSettings();
    virtual void readSettings();

    // The id of the default hints stored in the resource (one 32-bit little-endian int).
    static bool readDefaultHintId(const QString& resource, int& id);
    static const char* const s_strDefaultHintResource;
    static const char* const s_strMissingDefaultHint;

    XKLogoView* logoView() const { return m_pLogoView; }
    QStackedWidget* centralStack() const { return m_pCentralStack; }
    XKStatusBar* statusBarWidget() const { return m_pStatusBar; }
    QToolBar* toolBar(int i) const { return m_apToolBars[i]; }
    static const int s_iNumToolBars = 5;
    static const int s_iFileToolBar = 0;
    static const int s_iViewToolBar = 1;
    static const int s_iAnimationToolBar = 2;
    static const int s_iCaseToolBar = 3;
    static const int s_iPanelsToolBar = 4;
    QMenu* fileMenu() const { return m_pMenuFile; }
    QMenu* viewMenu() const { return m_pMenuView; }
    QMenu* animationMenu() const { return m_pMenuAnimation; }
    QMenu* caseMenu() const { return m_pMenuCase; }
    QMenu* panelsMenu() const { return m_pMenuPanels; }
    QMenu* helpMenu() const { return m_pMenuHelp; }
    QComboBox* caseComboBox() const { return m_pCmbCases; }
    // The docks in the order case, settings, selection, results, viewpoints.
    static const int s_iNumDocks = 5;
    QDockWidget* dock(int i) const;
    XKSelectionPanel* selectionPanel() const { return m_pSelectionPanel; }
    XKSettingsPanel* settingsPanel() const { return m_pSettingsPanel; }
    XKCasePanel* casePanel() const { return m_pCasePanel; }
    XKResultsPanel* resultsPanel() const { return m_pResultsPanel; }
    XKMarloViewpointsPanel* viewpointsPanel() const { return m_pViewpointsPanel; }
    QTextBrowser* helpBrowser() const { return m_pHelpBrowser; }
    const QString& lastExportFile() const { return m_qstrLastExportFile; }
    bool isReportAvailable() const { return m_bReportAvailable; }
    const BKStringArray& reportFolders() const { return m_astrTempFolders.folders(); }

    // ---- prefs
    // The command line's association: registers the program for .jrf and .jrfx files
    // through a hidden preferences dialog, asking nothing; failures go to standard error.
    static void associateFileTypesQuietly();

public slots:
    void slotShowTip(const QString& text);
    void slotFileMenu_R();
    void slotFileOpenFile();
    // Kept for the meta-object; nothing connects to them.
    void slotFileOpenProjectInTolvy() {}
    void slotFileOpenTvrpInTolvy() {}
    void slotFileClose();
    void slotFileExportImage();
    void slotFileCopyImageAllViews();
    void slotFileCopyImageActiveView();
    void slotFilePreferences();
    void slotFileRecentFileActivated(QAction* action);
    // Unpacks the report into a new temporary folder and opens its page in the browser that
    // "marlo_browser" names, else in the desktop's default one.
    void slotFileShowMarloReport();
    // Unpacks the report into a folder the user chooses.
    void slotFileExportMarloReport();
    void slotFileExit();

    // The View menu's commands and its refresh on opening.
    void slotViewMenu_R();
    void slotViewInfo(bool on);
    void slotViewText(bool on);
    void slotViewLegend(bool on);
    void slotViewNavCube(bool on);
    void slotViewDropShadow(bool on);
    void slotViewWhiteBackground();
    void slotViewFringes(bool on);
    void slotViewMoveAsOutline(bool on);
    void slotViewModifyActTriggered(QAction* action);
    void slotSubMenuViewModifyActTriggered();
    void slotViewPerspective(bool on);
    void slotViewRubberbandZoom();
    void slotViewSyncNavigation(bool on);
    void slotViewAutomaticRotationPoint(bool on);
    void slotViewSetRotationPoint();
    void slotViewNavigationActTriggered(QAction* action);
    void slotViewSpinModel(bool on);
    void slotViewSelectActTriggered(QAction* action);
    void slotSubMenuViewSelectActTriggered();
    void slotViewMeasureDistance();
    void slotViewDeleteDistanceMeasurement();
    // Kept for the meta-object; nothing connects to them.
    void slotViewMeasureAngle() {}
    void slotViewDeleteAngleMeasurement() {}
    void slotViewFullscreen(bool on);
    void slotViewViewportActTriggered(QAction* action);
    void slotViewViewFromActTriggered(QAction* action);

    // The Animation, Case and Panels menus: their refreshes (through refreshMenus) and
    // commands.
    void slotAnimationMenu_R();
    void slotAnimationActTriggered(QAction* action);
    // The cases of the file one after another in the active view, as one animation.
    void slotSetupMultiCaseAnimationActTriggered();
    // Frame n - 1 in every view that is not playing; nothing for n <= 0.
    void slotSpBAnimationStepChanged(int n);
    void slotCaseMenu_R();
    void slotCaseLoadNext();
    void slotCaseLoadPrevious();
    void slotCaseActivated(int index);
    void slotPanelsMenu_R();
    void slotPanelsActTriggered(QAction* action);

    void slotHelpHelpContents();
    void slotHelpAbout();
    // The viewports' active view shows another case: the case panel and the menus follow.
    void slotActiveCaseChanged(int caseID);
    void slotCurrentSelectionTabChanged(int index);
    void slotDoOpenFile();
    void slotEnableCentralWidgetUpdates();
    // Breaks the toolbars into as many rows as the window width needs.
    void slotRearrangeToolbars();

    // ---- viewcmd

    // ---- prefs

    // ---- dialogs

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Fills the case combo box from the application's case list.
    void fillCaseComboBox();
    // Puts the image on the clipboard, or says why it cannot.
    void copyImageToClipboard(const class BKQRGBImage& image);
    // Next or Previous Case in the active view widget.
    void loadNeighbourCase(bool next);
    // The dock a Panels action shows and hides; null for another action.
    QDockWidget* dockOfPanelAction(const QAction* action) const;

    QMenu* m_pMenuFile = nullptr;
    QMenu* m_pMenuCopyToClipboard = nullptr;
    QMenu* m_pMenuRecentFiles = nullptr;
    QMenu* m_pMenuMarloReport = nullptr;
    QMenu* m_pMenuView = nullptr;
    QMenu* m_pMenuNavigationMode = nullptr;
    QMenu* m_pMenuViewFrom = nullptr;
    QMenu* m_pMenuViewports = nullptr;
    QMenu* m_pMenuSelection = nullptr;
    QMenu* m_pMenuModify = nullptr;
    QMenu* m_pMenuAnimation = nullptr;
    QMenu* m_pMenuPanels = nullptr;
    QMenu* m_pMenuCase = nullptr;
    QMenu* m_pMenuHelp = nullptr;
    // File, View, Animation, Case, Panels.
    QToolBar* m_apToolBars[s_iNumToolBars] = {};

    QAction* m_pActFileOpenFile = nullptr;
    QAction* m_pActFileClose = nullptr;
    QAction* m_pActFileExportImage = nullptr;
    QAction* m_pActFileCopyImageAllViews = nullptr;
    QAction* m_pActFileCopyImageActiveView = nullptr;
    QAction* m_pActFilePreferences = nullptr;
    XKRecentFilesList* m_pRecentFiles = nullptr;
    QAction* m_pSepReport = nullptr;
    QAction* m_pActFileShowMarloReport = nullptr;
    QAction* m_pActFileExportMarloReport = nullptr;
    QAction* m_pActFileExit = nullptr;

    QAction* m_pActViewInfo = nullptr;
    QAction* m_pActViewText = nullptr;
    QAction* m_pActViewLegend = nullptr;
    QAction* m_pActViewNavCube = nullptr;
    QAction* m_pActViewDropShadow = nullptr;
    QAction* m_pActViewWhiteBackground = nullptr;
    QAction* m_pActViewFringes = nullptr;
    QActionGroup* m_pActGrpViewModify = nullptr;
    QAction* m_pActViewReset = nullptr;
    QAction* m_pActViewFrameModel = nullptr;
    QAction* m_pActViewRubberbandZoom = nullptr;
    QActionGroup* m_pActGrpViewViewport = nullptr;
    // One; two left-right and top-bottom; three one left and two right, one top and two
    // bottom; four.
    QAction* m_pActViewViewport1 = nullptr;
    QAction* m_pActViewViewport2H = nullptr;
    QAction* m_pActViewViewport2V = nullptr;
    QAction* m_pActViewViewport3H12 = nullptr;
    QAction* m_pActViewViewport3V12 = nullptr;
    QAction* m_pActViewViewport4 = nullptr;
    QAction* m_pActViewPerspective = nullptr;
    QAction* m_pActViewMoveAsOutline = nullptr;
    QAction* m_pActViewSyncNavigation = nullptr;
    QAction* m_pActViewAutomaticRotationPoint = nullptr;
    QAction* m_pActViewSetRotationPoint = nullptr;
    QActionGroup* m_pActGrpViewNavigation = nullptr;
    QAction* m_pActViewZoomNavigation = nullptr;
    QAction* m_pActViewWalkNavigation = nullptr;
    QAction* m_pActViewSpinModel = nullptr;
    QActionGroup* m_pActGrpViewViewFrom = nullptr;
    QAction* m_pActViewFromPosX = nullptr;
    QAction* m_pActViewFromNegX = nullptr;
    QAction* m_pActViewFromPosY = nullptr;
    QAction* m_pActViewFromNegY = nullptr;
    QAction* m_pActViewFromPosZ = nullptr;
    QAction* m_pActViewFromNegZ = nullptr;
    QActionGroup* m_pActGrpViewSelect = nullptr;
    QAction* m_pActViewSelectPart = nullptr;
    QAction* m_pActViewSelectElement = nullptr;
    QAction* m_pActViewSelectNode = nullptr;
    QAction* m_pActViewMeasureDistance = nullptr;
    QAction* m_pActViewDeleteDistanceMeasurement = nullptr;
    QAction* m_pActViewFullscreen = nullptr;

    QActionGroup* m_pActGrpAnimation = nullptr;
    QAction* m_pActAnimationPlayBackward = nullptr;
    QAction* m_pActAnimationStepBackward = nullptr;
    QAction* m_pActAnimationPause = nullptr;
    QAction* m_pActAnimationStop = nullptr;
    QAction* m_pActAnimationStepForward = nullptr;
    QAction* m_pActAnimationPlay = nullptr;
    QAction* m_pSepMultiCase = nullptr;
    QAction* m_pActSetupMultiCaseAnimation = nullptr;

    QAction* m_pActCaseLoadNext = nullptr;
    QAction* m_pActCaseLoadPrevious = nullptr;
    QComboBox* m_pCmbCases = nullptr;

    QActionGroup* m_pActGrpPanels = nullptr;
    QAction* m_pActPanelsCases = nullptr;
    QAction* m_pActPanelsSelection = nullptr;
    QAction* m_pActPanelsSettings = nullptr;
    QAction* m_pActPanelsResults = nullptr;
    QAction* m_pActPanelsMarlo = nullptr;

    QAction* m_pActHelpHelpContents = nullptr;
    QAction* m_pActHelpAbout = nullptr;

    XKStatusBar* m_pStatusBar = nullptr;
    QDockWidget* m_pDockCases = nullptr;
    QDockWidget* m_pDockSettings = nullptr;
    QDockWidget* m_pDockSelection = nullptr;
    QDockWidget* m_pDockResults = nullptr;
    QDockWidget* m_pDockViewpoints = nullptr;
    // The panels, each the widget of its dock.
    XKSettingsPanel* m_pSettingsPanel = nullptr;
    XKCasePanel* m_pCasePanel = nullptr;
    XKResultsPanel* m_pResultsPanel = nullptr;
    XKMarloViewpointsPanel* m_pViewpointsPanel = nullptr;
    XKSelectionPanel* m_pSelectionPanel = nullptr;
    // A window of its own without parent, made on first use.
    QTextBrowser* m_pHelpBrowser = nullptr;
    XKLogoView* m_pLogoView = nullptr;
    XKViewports* m_pViewports = nullptr;
    // What the 3D mouse moves: the active view when the last event came.
    std::unique_ptr<class BKQ3DMouseViewAdapter> m_pMouseView;
    QStackedWidget* m_pCentralStack = nullptr;
    BKString m_strFileToOpen;
    QString m_qstrLastExportFile;
    bool m_bReportAvailable = false;
    XKReportFolders m_astrTempFolders;
    bool m_bOpenPending = false;
    bool m_bSoftwareOpenGL;
    bool m_bSavedSoftwareOpenGL = false;

    // ---- viewcmd
    // Every view widget of the viewports takes the action.
    void setViewWidgetsMouseAction(const XKUIMouseAction& action);
    // The layout type of a viewport action; 0 for another action.
    int viewportLayoutOfAction(const QAction* action) const;
    // The window before full screen, given back when it ends.
    bool m_bWasMaximized = false;
    int m_iNormalX = 0;
    int m_iNormalY = 0;
    int m_iNormalWidth = 0;
    int m_iNormalHeight = 0;
    // Escape while full screen; made on first use.
    class QShortcut* m_pEscapeShortcut = nullptr;

    // ---- prefs

    // ---- dialogs
};

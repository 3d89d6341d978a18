// The main window's actions, action groups, menus and toolbars: made once by init and shared
// by the menu bar and the toolbars.
#include "XKMainWindow.h"

#include "XKRecentFilesList.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include <iterator>
#include <type_traits>

namespace
{
// The branding ids whose View menu and toolbar differ from the others.
const int s_iBrandingWithoutViewExtras = 1004;
const int s_iBrandingWithFilledContours = 1010;

// The icon of a base name: its 16 and 24 pixel files, the toolbars pick the one that fits.
QIcon BaseIcon(const char* base)
{
    QIcon icon;
    const QString prefix = QStringLiteral(":/") + QLatin1String(base);
    icon.addFile(prefix + QStringLiteral("_16x16.png"));
    icon.addFile(prefix + QStringLiteral("_24x24.png"));
    return icon;
}

// Generic commands show the desktop theme's icon when a theme has one, the drawn one otherwise.
const char* ThemeIconName(const char* base)
{
    static const std::pair<const char*, const char*> names[] = {
        {"file_open", "document-open"}, {"view_fullscreen", "view-fullscreen"}};
    for (const auto& [ours, theme] : names)
        if (qstrcmp(ours, base) == 0)
            return theme;
    return nullptr;
}

// The icon of a checkable entry: its pictures in the checked state sit on a highlighted tile,
// so that menus and toolbars show the state whatever the style draws around the icon.
QIcon CheckableIcon(QIcon icon)
{
    // A theme's icon takes no pictures of ours: its own are copied into a drawn one first.
    const bool themed = !icon.name().isEmpty();
    QIcon out = themed ? QIcon() : icon;
    const qreal ratio = qApp->devicePixelRatio();
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    QColor tint = highlight;
    tint.setAlpha(70);
    for (int size : {16, 24})
    {
        const QPixmap off = icon.pixmap(QSize(size, size), ratio);
        if (themed)
            out.addPixmap(off, QIcon::Normal, QIcon::Off);
        QPixmap on(off.size());
        on.setDevicePixelRatio(off.devicePixelRatio());
        on.fill(Qt::transparent);
        QPainter painter(&on);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(highlight, 1));
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        painter.drawPixmap(0, 0, off);
        painter.end();
        out.addPixmap(on, QIcon::Normal, QIcon::On);
    }
    return out;
}

// The id of the branding current now; fillMenus and fillToolBars run before the default
// hints are applied, so this is the first branding registered.
int CurrentBrandingId()
{
    const XKUIMediaHint* media = XKUIHintManager::instance()->currentMediaHint();
    return media ? media->id() : -1;
}
} // namespace

void XKMainWindow::createActions()
{
    struct Spec
    {
        QString text;
        QString statusTip;
        const char* icon = nullptr;
        QString shortcut{};
        bool checkable = false;
    };
    const auto make = [this](const Spec& spec)
    {
        QAction* act = new QAction(spec.text, this);
        if (spec.icon)
        {
            QIcon icon = BaseIcon(spec.icon);
            if (const char* theme = ThemeIconName(spec.icon))
                icon = QIcon::fromTheme(QLatin1String(theme), icon);
            act->setIcon(spec.checkable ? CheckableIcon(icon) : icon);
        }
        act->setStatusTip(spec.statusTip);
        if (!spec.shortcut.isEmpty())
            act->setShortcut(QKeySequence(spec.shortcut));
        act->setCheckable(spec.checkable);
        return act;
    };
    // The actions of a group from their table, in the table's order.
    const auto makeGroup = [&make](QActionGroup* grp, auto& targets, const auto& specs)
    {
        static_assert(std::extent_v<std::remove_reference_t<decltype(targets)>> ==
                      std::extent_v<std::remove_reference_t<decltype(specs)>>);
        for (size_t i = 0; i < std::size(specs); ++i)
        {
            *targets[i] = make(specs[i]);
            grp->addAction(*targets[i]);
        }
    };
    const auto group = [this](bool exclusive)
    {
        QActionGroup* grp = new QActionGroup(this);
        grp->setExclusive(exclusive);
        return grp;
    };

    // File.
    m_pActFileOpenFile = make({tr("Open File..."), tr("Open file"), "file_open", tr("Ctrl+O")});
    connect(m_pActFileOpenFile, &QAction::triggered, this, &XKMainWindow::slotFileOpenFile);
    m_pActFileClose = make({tr("Close"), tr("Close current file")});
    connect(m_pActFileClose, &QAction::triggered, this, &XKMainWindow::slotFileClose);
    m_pActFileExportImage =
        make({tr("Export Image..."), tr("Export view to image file"), nullptr, tr("Ctrl+S")});
    connect(m_pActFileExportImage, &QAction::triggered, this, &XKMainWindow::slotFileExportImage);
    m_pActFileCopyImageAllViews =
        make({tr("All Views"), tr("Copy all views as image to clipboard"), nullptr, tr("Ctrl+C")});
    connect(m_pActFileCopyImageAllViews, &QAction::triggered, this,
            &XKMainWindow::slotFileCopyImageAllViews);
    m_pActFileCopyImageActiveView =
        make({tr("Active View"), tr("Copy active view as image to clipboard"), nullptr,
              tr("Ctrl+Alt+C")});
    connect(m_pActFileCopyImageActiveView, &QAction::triggered, this,
            &XKMainWindow::slotFileCopyImageActiveView);
    m_pActFilePreferences = make({tr("Preferences..."), tr("Open preferences dialog")});
    connect(m_pActFilePreferences, &QAction::triggered, this, &XKMainWindow::slotFilePreferences);
    m_pRecentFiles = new XKRecentFilesList(this, 8, 50);
    connect(m_pRecentFiles, &QActionGroup::triggered, this,
            &XKMainWindow::slotFileRecentFileActivated);
    m_pSepReport = new QAction(this);
    m_pSepReport->setSeparator(true);
    m_pActFileShowMarloReport =
        make({tr("Show Marlo Report..."), tr("Show Marlo report in external browser")});
    connect(m_pActFileShowMarloReport, &QAction::triggered, this,
            &XKMainWindow::slotFileShowMarloReport);
    m_pActFileExportMarloReport =
        make({tr("Export Marlo Report..."), tr("Export Marlo report files to directory")});
    connect(m_pActFileExportMarloReport, &QAction::triggered, this,
            &XKMainWindow::slotFileExportMarloReport);
    m_pActFileExit = make({tr("Exit"), tr("Exit"), nullptr, tr("Alt+F4")});
    connect(m_pActFileExit, &QAction::triggered, this, &XKMainWindow::slotFileExit);

    // View: the checkable display switches send toggled(bool), the others triggered().
    m_pActViewInfo = make({tr("Info Box"), tr("Toggle info box"), "view_info", {}, true});
    connect(m_pActViewInfo, &QAction::toggled, this, &XKMainWindow::slotViewInfo);
    m_pActViewText =
        make({tr("Text"), tr("Toggle case name and state info"), "view_text", {}, true});
    connect(m_pActViewText, &QAction::toggled, this, &XKMainWindow::slotViewText);
    m_pActViewLegend = make({tr("Legend"), tr("Toggle fringe legend"), "view_legend", {}, true});
    connect(m_pActViewLegend, &QAction::toggled, this, &XKMainWindow::slotViewLegend);
    m_pActViewNavCube =
        make({tr("Navigation Cube"), tr("Toggle navigation cube"), "view_nav_cube", {}, true});
    connect(m_pActViewNavCube, &QAction::toggled, this, &XKMainWindow::slotViewNavCube);
    m_pActViewDropShadow =
        make({tr("Drop Shadow"), tr("Toggle drop shadow"), "view_dropshadow", {}, true});
    connect(m_pActViewDropShadow, &QAction::toggled, this, &XKMainWindow::slotViewDropShadow);
    m_pActViewWhiteBackground = make({tr("Set White Background"), tr("Set white background")});
    connect(m_pActViewWhiteBackground, &QAction::triggered, this,
            &XKMainWindow::slotViewWhiteBackground);
    m_pActViewFringes =
        make({tr("Show Filled Contours"), tr("Toggle filled contours"), "view_fringes", {}, true});
    connect(m_pActViewFringes, &QAction::toggled, this, &XKMainWindow::slotViewFringes);

    m_pActGrpViewModify = group(true);
    m_pActViewReset = make({tr("Reset View"), tr("Reset the view"), "view_reset"});
    m_pActViewFrameModel =
        make({tr("Frame Model"), tr("Show whole model"), "view_frame_model", tr("f")});
    m_pActGrpViewModify->addAction(m_pActViewReset);
    m_pActGrpViewModify->addAction(m_pActViewFrameModel);
    connect(m_pActGrpViewModify, &QActionGroup::triggered, this,
            &XKMainWindow::slotViewModifyActTriggered);

    m_pActViewRubberbandZoom =
        make({tr("Rubber Band Zoom"), tr("Zoom into specified frame"), "view_rubberband_zoom"});
    connect(m_pActViewRubberbandZoom, &QAction::triggered, this,
            &XKMainWindow::slotViewRubberbandZoom);

    m_pActGrpViewViewport = group(true);
    const Spec viewports[] = {
        {tr("One Viewport"), tr("Show one viewport only"), "viewports_1", {}, true},
        {tr("Two Viewports"),
         tr("Show two viewports, one left and one right"),
         "viewports_2h",
         {},
         true},
        {tr("Two Viewports"),
         tr("Show two viewports, one top and one bottom"),
         "viewports_2v",
         {},
         true},
        {tr("Three Viewports"),
         tr("Show three viewports, one left and two right"),
         "viewports_3h_12",
         {},
         true},
        {tr("Three Viewports"),
         tr("Show three viewports, one top and two bottom"),
         "viewports_3v_12",
         {},
         true},
        {tr("Four Viewports"), tr("Show four viewports"), "viewports_4v", {}, true},
    };
    QAction** viewportActions[] = {&m_pActViewViewport1,    &m_pActViewViewport2H,
                                   &m_pActViewViewport2V,   &m_pActViewViewport3H12,
                                   &m_pActViewViewport3V12, &m_pActViewViewport4};
    makeGroup(m_pActGrpViewViewport, viewportActions, viewports);
    connect(m_pActGrpViewViewport, &QActionGroup::triggered, this,
            &XKMainWindow::slotViewViewportActTriggered);

    m_pActViewPerspective = make({tr("Perspective Projection"),
                                  tr("Set perspective or orthogonal projection"),
                                  "view_perspective",
                                  {},
                                  true});
    connect(m_pActViewPerspective, &QAction::toggled, this, &XKMainWindow::slotViewPerspective);
    m_pActViewMoveAsOutline = make({tr("Move As Outline"),
                                    tr("Toggle moving of model as outline"),
                                    "view_move_as_outline",
                                    {},
                                    true});
    connect(m_pActViewMoveAsOutline, &QAction::toggled, this, &XKMainWindow::slotViewMoveAsOutline);
    m_pActViewSyncNavigation = make({tr("Synchronous Navigation"),
                                     tr("Synchronize navigation for all viewports"),
                                     "view_sync",
                                     {},
                                     true});
    connect(m_pActViewSyncNavigation, &QAction::toggled, this,
            &XKMainWindow::slotViewSyncNavigation);
    m_pActViewAutomaticRotationPoint = make({tr("Automatic Rotation Point"),
                                             tr("Toggle automatic setting of rotation point"),
                                             "view_auto_rotation_point",
                                             {},
                                             true});
    connect(m_pActViewAutomaticRotationPoint, &QAction::toggled, this,
            &XKMainWindow::slotViewAutomaticRotationPoint);
    m_pActViewSetRotationPoint = make(
        {tr("Set Rotation Point"), tr("Set rotation point manually"), "view_set_rotation_point"});
    connect(m_pActViewSetRotationPoint, &QAction::triggered, this,
            &XKMainWindow::slotViewSetRotationPoint);

    m_pActGrpViewNavigation = group(true);
    m_pActViewZoomNavigation = make(
        {tr("Zoom Navigation"), tr("Choose zoom navigation"), "view_zoom_navigation", {}, true});
    m_pActViewWalkNavigation = make({tr("Walk Navigation"),
                                     tr("Choose walk navigation to go inside the model"),
                                     "view_walk_navigation",
                                     {},
                                     true});
    m_pActGrpViewNavigation->addAction(m_pActViewZoomNavigation);
    m_pActGrpViewNavigation->addAction(m_pActViewWalkNavigation);
    connect(m_pActGrpViewNavigation, &QActionGroup::triggered, this,
            &XKMainWindow::slotViewNavigationActTriggered);

    // The one checkable action that reports a trigger rather than a toggle.
    m_pActViewSpinModel =
        make({tr("Spin Model"), tr("Toggle spin rotation of model"), nullptr, {}, true});
    connect(m_pActViewSpinModel, &QAction::triggered, this, &XKMainWindow::slotViewSpinModel);

    // The view-from icons are single 16-pixel files.
    m_pActGrpViewViewFrom = group(true);
    struct FromSpec
    {
        QAction** action;
        QString text;
        QString statusTip;
        const char* file;
        QString shortcut{};
    };
    const FromSpec from[] = {
        {&m_pActViewFromPosX, tr("+ X-Axis"), tr("View from positive X axis"),
         ":/view_from_pos_x_16x16.png", tr("X")},
        {&m_pActViewFromNegX, tr("- X-Axis"), tr("View from negative X axis"),
         ":/view_from_neg_x_16x16.png", tr("Shift+X")},
        {&m_pActViewFromPosY, tr("+ Y-Axis"), tr("View from positive Y axis"),
         ":/view_from_pos_y_16x16.png", tr("Y")},
        {&m_pActViewFromNegY, tr("- Y-Axis"), tr("View from negative Y axis"),
         ":/view_from_neg_y_16x16.png", tr("Shift+Y")},
        {&m_pActViewFromPosZ, tr("+ Z-Axis"), tr("View from positive Z axis"),
         ":/view_from_pos_z_16x16.png", tr("Z")},
        {&m_pActViewFromNegZ, tr("- Z-Axis"), tr("View from negative Z axis"),
         ":/view_from_neg_z_16x16.png", tr("Shift+Z")},
    };
    for (const FromSpec& spec : from)
    {
        QAction* act = new QAction(QIcon(QLatin1String(spec.file)), spec.text, this);
        act->setStatusTip(spec.statusTip);
        act->setShortcut(QKeySequence(spec.shortcut));
        *spec.action = act;
        m_pActGrpViewViewFrom->addAction(act);
    }
    connect(m_pActGrpViewViewFrom, &QActionGroup::triggered, this,
            &XKMainWindow::slotViewViewFromActTriggered);

    m_pActGrpViewSelect = group(true);
    m_pActViewSelectPart = make({tr("Select Part"),
                                 tr("Select a part and show details in the selection panel"),
                                 "view_pick_part",
                                 {},
                                 true});
    m_pActViewSelectElement = make({tr("Select Element"),
                                    tr("Select an element and show details in the selection panel"),
                                    "view_pick_element",
                                    {},
                                    true});
    m_pActViewSelectNode = make({tr("Select Node"),
                                 tr("Select a node and show details in the selection panel"),
                                 "view_pick_node",
                                 {},
                                 true});
    for (QAction* select : {m_pActViewSelectPart, m_pActViewSelectElement, m_pActViewSelectNode})
        m_pActGrpViewSelect->addAction(select);
    m_pActViewSelectNode->setChecked(true);
    connect(m_pActGrpViewSelect, &QActionGroup::triggered, this,
            &XKMainWindow::slotViewSelectActTriggered);

    m_pActViewMeasureDistance =
        make({tr("Measure Distance"), tr("Measure distance between two points on the model"),
              "view_measure_distance"});
    connect(m_pActViewMeasureDistance, &QAction::triggered, this,
            &XKMainWindow::slotViewMeasureDistance);
    m_pActViewDeleteDistanceMeasurement =
        make({tr("Delete Distance Measurement"), tr("Delete current distance measurement"),
              "view_delete_distance_measurement"});
    connect(m_pActViewDeleteDistanceMeasurement, &QAction::triggered, this,
            &XKMainWindow::slotViewDeleteDistanceMeasurement);
    m_pActViewFullscreen = make({tr("Full Screen"), tr("Toggle full screen viewing mode (F11)"),
                                 "view_fullscreen", tr("F11"), true});
    connect(m_pActViewFullscreen, &QAction::toggled, this, &XKMainWindow::slotViewFullscreen);

    // Animation.
    m_pActGrpAnimation = group(true);
    const Spec animation[] = {
        {tr("Play Backward"), tr("Play animation backward"), "animation_play_bwd", {}, true},
        {tr("Step Backward"), tr("Go one animation step backward"), "animation_step_bwd"},
        {tr("Pause"), tr("Pause animation"), "animation_pause", {}, true},
        {tr("Stop"), QString(), "animation_stop", {}, true},
        {tr("Step Forward"), tr("Go one animation step forward"), "animation_step_fwd"},
        {tr("Play"), tr("Play animation forward"), "animation_play_fwd", {}, true},
    };
    QAction** animationActions[] = {&m_pActAnimationPlayBackward, &m_pActAnimationStepBackward,
                                    &m_pActAnimationPause,        &m_pActAnimationStop,
                                    &m_pActAnimationStepForward,  &m_pActAnimationPlay};
    makeGroup(m_pActGrpAnimation, animationActions, animation);
    connect(m_pActGrpAnimation, &QActionGroup::triggered, this,
            &XKMainWindow::slotAnimationActTriggered);
    m_pSepMultiCase = new QAction(this);
    m_pSepMultiCase->setSeparator(true);
    m_pActSetupMultiCaseAnimation =
        make({tr("Setup multi case animation"),
              tr("Setup a multi case animation looping over all cases and their individual "
                 "animations.")});
    connect(m_pActSetupMultiCaseAnimation, &QAction::triggered, this,
            &XKMainWindow::slotSetupMultiCaseAnimationActTriggered);

    // Case.
    m_pActCaseLoadNext =
        make({tr("Next Case"), tr("Load next case in file into the active view"), "case_next"});
    connect(m_pActCaseLoadNext, &QAction::triggered, this, &XKMainWindow::slotCaseLoadNext);
    m_pActCaseLoadPrevious = make(
        {tr("Previous Case"), tr("Load previous case in file into the active view"), "case_prev"});
    connect(m_pActCaseLoadPrevious, &QAction::triggered, this, &XKMainWindow::slotCaseLoadPrevious);
    m_pCmbCases = new QComboBox(this);
    m_pCmbCases->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pCmbCases->setStatusTip(tr("Load a case into the active view"));
    connect(m_pCmbCases, &QComboBox::activated, this, &XKMainWindow::slotCaseActivated);

    // Panels.
    m_pActGrpPanels = group(false);
    const Spec panels[] = {
        {tr("Case Panel"), tr("Show the case panel"), "panel_cases", {}, true},
        {tr("Selection Panel"), tr("Show the selection panel"), "panel_selection", {}, true},
        {tr("Settings Panel"),
         tr("Show the panel for part and element set settings"),
         "panel_settings",
         {},
         true},
        {tr("Results Panel"),
         tr("Show the panel for result selection and result settings"),
         "panel_results",
         {},
         true},
        {tr("Marlo Panel"),
         tr("Show the panel for defining viewpoints in Marlo reports"),
         "brondex/panel_marlo",
         {},
         true},
    };
    QAction** panelActions[] = {&m_pActPanelsCases, &m_pActPanelsSelection, &m_pActPanelsSettings,
                                &m_pActPanelsResults, &m_pActPanelsMarlo};
    makeGroup(m_pActGrpPanels, panelActions, panels);
    connect(m_pActGrpPanels, &QActionGroup::triggered, this, &XKMainWindow::slotPanelsActTriggered);

    // Help.
    m_pActHelpHelpContents =
        make({tr("Help Contents"), tr("Show help contents"), nullptr, tr("F1")});
    connect(m_pActHelpHelpContents, &QAction::triggered, this, &XKMainWindow::slotHelpHelpContents);
    m_pActHelpAbout = make({tr("About"), tr("Show application and vendor information")});
    connect(m_pActHelpAbout, &QAction::triggered, this, &XKMainWindow::slotHelpAbout);
}

void XKMainWindow::createMenus()
{
    QMenuBar* bar = menuBar();
    m_pMenuFile = bar->addMenu(tr("&File"));
    connect(m_pMenuFile, &QMenu::aboutToShow, this, &XKMainWindow::slotFileMenu_R);
    m_pMenuView = bar->addMenu(tr("&View"));
    connect(m_pMenuView, &QMenu::aboutToShow, this, &XKMainWindow::slotViewMenu_R);
    m_pMenuAnimation = bar->addMenu(tr("&Animation"));
    m_pMenuCase = bar->addMenu(tr("&Case"));
    m_pMenuPanels = bar->addMenu(tr("&Panels"));
    m_pMenuHelp = bar->addMenu(tr("&Help"));

    m_pMenuCopyToClipboard = new QMenu(tr("Copy to Clipboard"), this);
    m_pMenuRecentFiles = new QMenu(tr("Recent Files"), this);
    m_pRecentFiles->setMenu(m_pMenuRecentFiles);
    m_pMenuMarloReport = new QMenu(tr("Marlo Report"), this);
    m_pMenuMarloReport->setIcon(BaseIcon("brondex/marlo_report"));
    m_pMenuNavigationMode = new QMenu(tr("Navigation Mode"), this);
    m_pMenuViewFrom = new QMenu(tr("View From"), this);

    // The Modify and Selection buttons repeat the choice made last.
    m_pMenuModify = new QMenu(tr("Modify"), this);
    m_pMenuModify->setIcon(m_pActViewReset->icon());
    m_pMenuModify->menuAction()->setStatusTip(m_pActViewReset->statusTip());
    connect(m_pMenuModify->menuAction(), &QAction::triggered, this,
            &XKMainWindow::slotSubMenuViewModifyActTriggered);
    m_pMenuViewports = new QMenu(tr("Viewports"), this);
    m_pMenuViewports->setIcon(m_pActViewViewport1->icon());
    m_pMenuSelection = new QMenu(tr("Selection"), this);
    m_pMenuSelection->setIcon(m_pActViewSelectNode->icon());
    m_pMenuSelection->menuAction()->setStatusTip(m_pActViewSelectNode->statusTip());
    connect(m_pMenuSelection->menuAction(), &QAction::triggered, this,
            &XKMainWindow::slotSubMenuViewSelectActTriggered);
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

void XKMainWindow::fillMenus()
{
    const int branding = CurrentBrandingId();

    m_pMenuFile->addAction(m_pActFileOpenFile);
    m_pMenuFile->addAction(m_pActFileClose);
    m_pMenuFile->addSeparator();
    m_pMenuFile->addAction(m_pActFileExportImage);
    m_pMenuFile->addMenu(m_pMenuCopyToClipboard);
    m_pMenuFile->addSeparator();
    m_pMenuFile->addAction(m_pActFilePreferences);
    m_pMenuFile->addSeparator();
    m_pMenuFile->addMenu(m_pMenuRecentFiles);
    m_pMenuFile->addAction(m_pSepReport);
    m_pMenuFile->addMenu(m_pMenuMarloReport);
    m_pMenuFile->addSeparator();
    m_pMenuFile->addAction(m_pActFileExit);
    m_pMenuCopyToClipboard->addAction(m_pActFileCopyImageAllViews);
    m_pMenuCopyToClipboard->addAction(m_pActFileCopyImageActiveView);
    m_pMenuMarloReport->addAction(m_pActFileShowMarloReport);
    m_pMenuMarloReport->addAction(m_pActFileExportMarloReport);

    QMenu* view = m_pMenuView;
    view->addAction(m_pActViewInfo);
    view->addAction(m_pActViewText);
    view->addAction(m_pActViewLegend);
    if (branding != s_iBrandingWithoutViewExtras)
    {
        view->addAction(m_pActViewNavCube);
        view->addAction(m_pActViewDropShadow);
        view->addAction(m_pActViewWhiteBackground);
    }
    view->addSeparator();
    if (branding == s_iBrandingWithFilledContours)
    {
        view->addAction(m_pActViewFringes);
        view->addSeparator();
    }
    view->addMenu(m_pMenuModify);
    view->addAction(m_pActViewRubberbandZoom);
    view->addMenu(m_pMenuViewports);
    view->addSeparator();
    view->addAction(m_pActViewPerspective);
    view->addSeparator();
    view->addAction(m_pActViewMoveAsOutline);
    view->addAction(m_pActViewSyncNavigation);
    view->addAction(m_pActViewAutomaticRotationPoint);
    view->addAction(m_pActViewSetRotationPoint);
    view->addSeparator();
    view->addMenu(m_pMenuNavigationMode);
    view->addAction(m_pActViewSpinModel);
    view->addMenu(m_pMenuViewFrom);
    view->addSeparator();
    view->addMenu(m_pMenuSelection);
    view->addSeparator();
    view->addAction(m_pActViewMeasureDistance);
    view->addAction(m_pActViewDeleteDistanceMeasurement);
    view->addSeparator();
    view->addAction(m_pActViewFullscreen);

    m_pMenuModify->addActions(m_pActGrpViewModify->actions());
    m_pMenuViewports->addActions(m_pActGrpViewViewport->actions());
    m_pActViewViewport1->setChecked(true);
    m_pMenuNavigationMode->addActions(m_pActGrpViewNavigation->actions());
    m_pMenuViewFrom->addActions(m_pActGrpViewViewFrom->actions());
    m_pMenuSelection->addActions(m_pActGrpViewSelect->actions());

    m_pMenuAnimation->addActions(m_pActGrpAnimation->actions());
    m_pMenuAnimation->addAction(m_pSepMultiCase);
    m_pMenuAnimation->addAction(m_pActSetupMultiCaseAnimation);

    m_pMenuCase->addAction(m_pActCaseLoadNext);
    m_pMenuCase->addAction(m_pActCaseLoadPrevious);

    m_pMenuPanels->addActions(m_pActGrpPanels->actions());

    m_pMenuHelp->addAction(m_pActHelpHelpContents);
    m_pMenuHelp->addSeparator();
    m_pMenuHelp->addAction(m_pActHelpAbout);
}

void XKMainWindow::fillToolBars()
{
    const int branding = CurrentBrandingId();

    QToolBar* file = m_apToolBars[s_iFileToolBar];
    file->addAction(m_pActFileOpenFile);
    file->addAction(m_pSepReport);
    file->addAction(m_pMenuMarloReport->menuAction());

    QToolBar* view = m_apToolBars[s_iViewToolBar];
    view->addAction(m_pActViewInfo);
    view->addAction(m_pActViewText);
    view->addAction(m_pActViewLegend);
    if (branding != s_iBrandingWithoutViewExtras)
    {
        view->addAction(m_pActViewNavCube);
        view->addAction(m_pActViewDropShadow);
    }
    view->addSeparator();
    if (branding == s_iBrandingWithFilledContours)
    {
        view->addAction(m_pActViewFringes);
        view->addSeparator();
    }
    view->addAction(m_pMenuModify->menuAction());
    view->addAction(m_pActViewRubberbandZoom);
    view->addAction(m_pMenuViewports->menuAction());
    view->addSeparator();
    view->addAction(m_pActViewMoveAsOutline);
    view->addAction(m_pActViewSyncNavigation);
    view->addAction(m_pActViewAutomaticRotationPoint);
    view->addAction(m_pActViewSetRotationPoint);
    view->addSeparator();
    view->addAction(m_pMenuSelection->menuAction());
    view->addSeparator();
    view->addAction(m_pActViewMeasureDistance);
    view->addAction(m_pActViewDeleteDistanceMeasurement);
    view->addSeparator();
    view->addAction(m_pActViewFullscreen);

    m_apToolBars[s_iAnimationToolBar]->addActions(m_pActGrpAnimation->actions());

    QToolBar* cases = m_apToolBars[s_iCaseToolBar];
    cases->addAction(m_pActCaseLoadPrevious);
    cases->addAction(m_pActCaseLoadNext);
    cases->addWidget(m_pCmbCases);

    m_apToolBars[s_iPanelsToolBar]->addActions(m_pActGrpPanels->actions());

    // A submenu's button drops its menu down from the arrow; the button itself triggers the
    // menu action (Modify and Selection repeat the last choice).
    const std::pair<QToolBar*, QMenu*> buttons[] = {{file, m_pMenuMarloReport},
                                                    {view, m_pMenuModify},
                                                    {view, m_pMenuViewports},
                                                    {view, m_pMenuSelection}};
    for (const auto& [toolBar, menu] : buttons)
        if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(menu->menuAction())))
            button->setPopupMode(QToolButton::MenuButtonPopup);
}

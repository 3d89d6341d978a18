#include "XKAPIViewWidget.h"

#include "BKOAnnotation.h"
#include "BKOAnnotationManager.h"
#include "BKOBackground.h"
#include "BKOClassType.h"
#include "BKOColorLegend.h"
#include "BKODataInterface.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayManager.h"
#include "BKODrawContext.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOImage.h"
#include "BKOInfoHandler.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKONavigationCube.h"
#include "BKONavigationHandler.h"
#include "BKOOGLExtensions.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPlot.h"
#include "BKOPlotManager.h"
#include "BKOPropertyGroup.h"
#include "BKOQMapXPM2Image.h"
#include "BKOQRubberBand.h"
#include "BKOQString.h"
#include "BKORenderContextWin.h"
#include "BKORenderSettings.h"
#include "BKOShaderProgram.h"
#include "BKOViewManager.h"
#include "KavX11.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKStaticSetup.h"
#include "XKStatusBar.h"
#include "XKUIHintManager.h"
#include "XKUIMediaHint.h"
#include "XKView.h"
#include "XKViewCase.h"
#include "XKViewManager.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>

const char* const XKAPIViewWidget::s_strCaseMimeType = "text/XKTWCaseItem";

namespace
{
// The edition whose cube in the bottom-left corner replaces the axis cross.
constexpr int s_iBrandingCubeReplacesAxisCross = 1003;
// The no-view hint keeps this far from the widget's edges and is written no smaller.
constexpr int s_iNoViewTextMargin = 6;
constexpr int s_iNoViewTextMinPixels = 7;

// The application's X display; null on a platform without X windows.
void* XDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Puts a 32-bit image on the widget's X window; nothing on a platform without X windows or
// on a window whose pixels are not 24-bit true colour.
void PutImageOnWindow(WId window, const QImage& image)
{
    KavX11PutImage(XDisplay(), window, image.constBits(), image.width(), image.height(),
                   image.bytesPerLine());
}

XKMainWindow* MainWindow()
{
    return qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance());
}

void ShowTip(const QString& text)
{
    if (XKMainWindow* window = MainWindow())
        window->slotShowTip(text);
}

// The cursors of the mouse-action codes, cut from the cursor strip once for all widgets and
// freed with the application.
struct ActionCursors
{
    QCursor action[16];
    QCursor walk;
};
ActionCursors* s_pCursors = nullptr;

void FreeCursors()
{
    delete s_pCursors;
    s_pCursors = nullptr;
}

QCursor CursorOfCell(const BKQImageMapDescriptor& strip, const XKCursorCell& cell)
{
    BKQSubImageDescriptor sub;
    BKQMapXPM2Image::DefineSubImage(sub, strip, cell.iCell, cell.iHotX, cell.iHotY);
    return BKQMapXPM2Image::GetCursor(sub);
}

void BuildCursors()
{
    if (s_pCursors)
        return;
    // The strip's grey ground is as transparent as its "None" colour.
    static BKQImageMapDescriptor strip;
    BKQMapXPM2Image::DefineImageMap(strip, XKCursorStripXPM, XKCursorCellSize, XKCursorCellSize, 0,
                                    192, 192, 192);
    s_pCursors = new ActionCursors;
    for (int code = 0; code < 16; ++code)
        s_pCursors->action[code] = CursorOfCell(strip, XKActionCursorCells[code]);
    s_pCursors->walk = CursorOfCell(strip, XKWalkCursorCell);
    qAddPostRoutine(FreeCursors);
}

// The part key of a hit, as the frame's display parts carry it.
BKPartKey PartKeyOf(const BKPickItem& item, int stateID)
{
    return BKPartKey(stateID, item.m_iFEMModelID, item.m_iGeometryID, item.m_part.second);
}

// The unit normal of the hit polygon in world coordinates; false when the frame has no such
// polygon or its normal has no direction.
bool HitNormal(const XKViewHit& hit, BKVector& normal)
{
    const BKFrame* frame = hit.frameSet->GetFrame(hit.frameIndex);
    const BKPart* part = frame ? frame->FindPart(PartKeyOf(hit.item, -1)) : nullptr;
    if (!part || hit.item.m_iPolygon < 0)
        return false;
    normal = part->GetPolygonNormal(hit.item.m_iPolygon);
    BKMatrix4 matrix;
    if (part->GetDrawMatrix(matrix))
        normal.TransformVector(matrix);
    return normal.Normalize();
}

BKDatabase* FindDatabase(BKKavrioAPIInstance* instance, int id)
{
    BKDataManager* data = instance ? instance->GetDataManager() : nullptr;
    for (int i = 0; data && i < data->GetNumDatabases(); ++i)
        if (data->GetDatabase(i) && data->GetDatabase(i)->GetID() == id)
            return data->GetDatabase(i);
    return nullptr;
}

BKFrameSetManager* FrameSetManagerOf(BKKavrioAPIInstance* instance)
{
    auto* display =
        instance ? dynamic_cast<BKDisplayManager*>(instance->GetDisplayManager()) : nullptr;
    return display ? display->GetFrameSetManager() : nullptr;
}

// Holds a reference on a property group for the length of an assignment.
class GroupRef
{
public:
    GroupRef() : m_pGroup(new (std::nothrow) BKPropertyGroupAPI)
    {
        if (m_pGroup)
            BKRefCountClass::AddRef(m_pGroup);
    }
    ~GroupRef()
    {
        if (m_pGroup)
            BKRefCountClass::Release(m_pGroup);
    }
    GroupRef(const GroupRef&) = delete;
    GroupRef& operator=(const GroupRef&) = delete;
    BKPropertyGroupAPI* get() const { return m_pGroup; }

private:
    BKPropertyGroupAPI* m_pGroup;
};

// The first result of the list that is not a group and, when asked, carries a scale factor.
int FirstResult(const BKDataResultInfoINPArray& results, bool withScaleFactor)
{
    for (int i = 0; i < results.GetCount(); ++i)
    {
        const BKDataResultInfo* info = results.Get(i);
        if (info && !info->m_bGroup && (!withScaleFactor || info->m_bHasScaleFactor))
            return info->m_iID;
    }
    return -1;
}

bool HasScalarFilter(const BKPropertyGroup& root)
{
    for (int i = 0; i < root.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* group = root.GetChildGroup(i);
        if (group && group->GetClassType() == BK_CT_SCALAR_SETTINGS && group->GetBool(7002, false))
            return true;
    }
    return false;
}
} // namespace

XKAPIViewWidget::XKAPIViewWidget(bool createRenderContext, QWidget* parent)
    : BKQAPIViewWidget(createRenderContext, parent)
{
    setAcceptDrops(true);
    SetNoViewText(BKQFromQString(
        tr("No case assigned.\nDrag a case from the Case Panel onto this area,\nor use the "
           "context menu to assign a case.")));
    BuildCursors();
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
}

XKAPIViewWidget::~XKAPIViewWidget()
{
    // The programs' GL objects can only be released while their context is current.
    BKView* v = GetView();
    BKDrawContext* dc = v ? v->GetDrawContext() : nullptr;
    BKRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    if (!rc || !rc->IsCurrent() || dc->GetShaderPrograms().GetCount() == 0)
        return;
    dc->GetShaderPrograms().DisbandAll(rc);
    dc->GetShaderPrograms().DeleteItemsFrom(0, -1);
}

XKView* XKAPIViewWidget::view() const
{
    return dynamic_cast<XKView*>(GetView());
}

bool XKAPIViewWidget::CreateView(int viewId)
{
    BKViewManager* manager = GetViewManager();
    if (!manager)
        return false;
    auto* view = new (std::nothrow) XKView(-1);
    if (!view)
        return false;
    view->SetID(viewId == -1 ? manager->GetFreeViewId() : viewId);
    if (manager->AddView(view) == -1)
    {
        delete view;
        return false;
    }
    return SetView(view);
}

void XKAPIViewWidget::setupNewView(XKView& view)
{
    view.SetUseFlipbookAnimation(XKPreferences::useFlipbookAnim);
    if (BKDrawContext* dc = view.GetDrawContext())
        dc->GetFlipbookAnimation().SetEnabled(GetRenderContext(), XKPreferences::useFlipbookAnim);
    view.GetRenderSettings()->SetFastSingleFrame(
        XKPreferences::fastSingleFrame == 255
            ? BKOGLExtensions::HasVertexBufferObject(GetRenderContext()->GetExtensions())
            : XKPreferences::fastSingleFrame != 0);
    if (XKPreferences::maxAnimFPS > 0)
        view.GetAnimationControl()->SetFrameChangeDelay(1000 / XKPreferences::maxAnimFPS, true);
}

void XKAPIViewWidget::assignCase(int caseID, int databaseID, bool superimpose)
{
    if (XKStatusBar::postponedToOperationEnd(this, [=, this]
                                             { assignCase(caseID, databaseID, superimpose); }))
        return;
    if (!GetRenderContext())
        return;
    if (!view())
    {
        if (!CreateView(-1) || !view())
        {
            XKApplication::showErrorMessage(
                tr("Unable to create a view context. Most likely due to hardware or graphics "
                   "driver problems\n\nPlease contact the application vendor and ask for "
                   "support."));
            return;
        }
        setupNewView(*view());
    }
    XKView* xkView = view();
    BKFrameSet* current = xkView->GetCurrentFrameSet();
    if (!superimpose)
    {
        if (current && current->GetID() == caseID)
        {
            ShowTip(tr("Case already assigned to the view."));
            return;
        }
        xkView->RemoveAllSuperimposedFrameSets();
    }
    else if (!current)
    {
        ShowTip(tr("No case assigned to the view, yet. Cannot superimpose."));
        return;
    }
    else if (current->GetID() == caseID)
    {
        ShowTip(tr("Case already assigned to the view."));
        return;
    }
    else if (xkView->FindSuperimposedFrameSet(caseID) >= 0)
    {
        ShowTip(tr("Case already superimposed on the view."));
        return;
    }

    BKKavrioAPIInstance* instance = GetKavrioAPIInstance();
    BKDatabase* database = FindDatabase(instance, databaseID);
    BKFrameSetManager* frameSets = FrameSetManagerOf(instance);
    GroupRef properties;
    if (!database || !frameSets || !properties.get())
        return;
    BKDataInterface* reader = database->GetInterface();
    const int readerType = reader ? reader->GetType() : 0;
    if (!XKApplication::readCaseProperties(reader, caseID, *properties.get()))
    {
        reader->ClearError();
        XKApplication::showErrorMessage(
            readerType == XKApplication::s_iJrfxReaderType
                ? tr("The JRFx case is not valid because it does not define properties.\n\n"
                     "Please contact the application vendor and ask for support.\n")
                : tr("The given JRF file is not valid because it does not define "
                     "properties.\n\nPlease contact the application vendor and ask for "
                     "support."));
        DeleteView();
        return;
    }

    BKFrameSet* frameSet = frameSets->FindFrameSet(caseID);
    bool defaultFringe = false;
    if (!frameSet)
    {
        XKViewCase* viewCase =
            XKViewCase::create(*frameSets, caseID, databaseID, *properties.get());
        if (!viewCase)
            return;
        BKFrameGenerator* generator = viewCase->GetFrameGenerator();
        if (const BKDatabaseMetaData* meta = database->GetMetaData())
        {
            const int displacement = FirstResult(meta->m_apDisplacementInfo, true);
            if (displacement >= 0)
                generator->SetDisplacementResultID(displacement);
            // A file that chooses no fringe shows its first scalar result.
            const int scalar = FirstResult(meta->m_apScalarInfo, false);
            defaultFringe = generator->GetFringeResultID().first < 0 && scalar >= 0;
            if (defaultFringe)
                generator->SetFringeResultID(BKIntPair(scalar, -1));
        }
        frameSet = viewCase;
    }

    if (!superimpose)
    {
        xkView->RemoveFrameSets(0);
        xkView->AddFrameSet(frameSet);
    }
    else
        xkView->AddSuperimposedFrameSet(frameSet);
    auto* display = dynamic_cast<BKDisplayManager*>(instance->GetDisplayManager());
    if (display && display->GetPlotManager())
        display->GetPlotManager()->RemovePlotsFrom(0);
    xkView->RemovePlots(0);

    BKAnimationControl* animation = xkView->GetAnimationControl();
    if (!superimpose)
    {
        animation->Reset();
        // A group that cannot be applied leaves the view with the settings applied before it.
        xkView->ApplyAllPropertyGroups(*properties.get());
    }
    const bool wasRunning = animation->IsAnimationRunning();

    BKFrameGenerator* generator = frameSet->GetFrameGenerator();
    // A JRF file shows all its states unless a subset of several was chosen; a JRFx file
    // with one case shows all states when its settings chose one.
    const int numChosen = generator->GetStateIDs().GetCount();
    bool allStates = false;
    bool setUpAnimation = false;
    if (readerType == XKApplication::s_iJrfReaderType && database->GetMetaData())
    {
        setUpAnimation = true;
        allStates = numChosen == 1 || numChosen != database->GetMetaData()->GetNumStates();
    }
    else if (readerType == XKApplication::s_iJrfxReaderType)
    {
        auto* jrfx = dynamic_cast<BKDataJRFxInterface*>(reader);
        allStates = jrfx && jrfx->GetNumCases() == 1 && numChosen == 1;
        setUpAnimation = animation->GetNumAnimationFrames() == 0;
    }
    if (allStates && database->GetMetaData())
    {
        BKIntArray states;
        database->GetMetaData()->GetStateIDs(states);
        generator->SetStateIDs(states);
    }
    if (BKNavigationHandler* navigation = xkView->GetNavigationHandler())
    {
        if (navigation->GetAllowZoom() && !navigation->GetAllowWalk())
            xkView->setNavigationMode(0);
        else if (navigation->GetAllowWalk() && !navigation->GetAllowZoom())
            xkView->setNavigationMode(1);
    }

    bool built;
    {
        XKProgressScope scope;
        built = generator->GenerateDisplayModel(scope.progress(), -1,
                                                HasScalarFilter(*properties.get()), false);
    }
    if (!built)
    {
        bool known = false;
        const XKCaseInfo& info = XKApplication::instance()
                                     ? XKApplication::instance()->caseInfo(caseID, known)
                                     : XKCaseInfo();
        const QString text = known ? tr("Could not assign case '%1' to view.").arg(info.m_strName)
                                   : tr("Could not assign case (ID %1) to view.").arg(caseID);
        XKApplication::showLibraryErrorMessage(*generator, text);
        if (XKApplication::instance())
            XKApplication::instance()->setCaseFailedToShow(caseID);
        DeleteView();
        return;
    }

    // A case whose properties choose no state has nothing to draw: the view says why it stays
    // empty.
    if (frameSet->GetNumFrames() == 0)
        if (XKApplication* app = XKApplication::instance())
            if (BKInfoHandler* handler = app->GetKavrioAPIInstance()->GetInfoHandler())
            {
                bool known = false;
                const XKCaseInfo& info = app->caseInfo(caseID, known);
                handler->Output(
                    BKInfoHandler::WARNING,
                    BKQFromQString(tr("The case '%1' selects no states to show.")
                                       .arg(known ? info.m_strName : QString::number(caseID))));
            }
    if (defaultFringe)
        for (int i = 0; i < frameSet->GetNumPartAttributes(); ++i)
            frameSet->GetPartAttributes(i)->GetFringeAttributes().SetDrawFringeColors(true);
    // The frames exist now; the view's current frame was checked while there were none.
    xkView->ValidateCurrentFrame();
    BKNavigationHandler* navigation = xkView->GetNavigationHandler();
    if (!navigation || navigation->IsCameraUnset())
        xkView->ResetView(false);
    else
        // The file set the camera: its clipping planes too, unless they are still the defaults.
        xkView->UpdateClippingAndFrustum(false, xkView->HasDefaultClipPlanes());
    if (navigation)
        xkView->setInitialCamera(navigation->GetViewpoint(), navigation->GetZoomFactor());
    XKViewManager* manager = XKViewManager::instance();
    if ((wasRunning || setUpAnimation) && manager)
    {
        // The other views step in time with this one again, over its new frames.
        animation->SetAnimationRunning(false);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // A close of the file among those events took the view away.
        if (view() != xkView)
            return;
        manager->setupAnimation(manager->animatedViewIds());
        manager->setAnimationMode(animation->GetAnimationDirection());
        if (wasRunning)
            manager->playAnimation();
    }
    // That edition's cube in the bottom-left corner takes the axis cross's place.
    const XKUIMediaHint* branding = XKUIHintManager::instance()->currentMediaHint();
    const BKNavigationCube* cube = xkView->GetNavigationCube();
    if (branding && branding->id() == s_iBrandingCubeReplacesAxisCross && cube &&
        cube->GetAnchor() == BKNavigationCube::BOTTOM_LEFT)
        xkView->GetViewSettings()->GetAxisCross()->SetShowFixed(false);
    xkView->RequestRedraw(false);
    resetMouseAction();
    ActivateView();
    emit signalActiveViewChanged();
}

void XKAPIViewWidget::setMouseAction(const XKUIMouseAction& action)
{
    XKView* xkView = view();
    if (!xkView)
    {
        setCursor(Qt::ArrowCursor);
        return;
    }
    if (action == m_mouseAction)
        return;
    const int code = action.m_ePrimary;
    if (code == XKMA_ZOOM && xkView->navigationMode() == 1)
        setCursor(s_pCursors->walk);
    else if (code >= 0 && code < 16)
        setCursor(s_pCursors->action[code]);
    else
        setCursor(Qt::ArrowCursor);
    m_mouseAction = action;
}

void XKAPIViewWidget::resetMouseAction()
{
    if (XKUIInputHint* hint = XKUIHintManager::instance()->currentInputHint())
        setMouseAction(hint->mouseActionForModifiers());
}

XKUIMouseAction XKAPIViewWidget::execContextMenu(const QPoint& pos)
{
    const XKUIMouseAction none(XKMA_NONE, XKMA_NONE, XKMA_NONE);
    XKApplication* app = XKApplication::instance();
    if (!app || app->cases().isEmpty())
        return none;
    const QMap<int, XKCaseInfo>& cases = app->cases();
    XKView* shown = view();
    const int viewID = shown ? shown->GetID() : -1;
    const BKFrameSet* current = shown ? shown->GetCurrentFrameSet() : nullptr;
    const int shownCase = current ? current->GetID() : -1;

    // Owned by the main window, not by this widget: the menu outlives the widget should the
    // widget go while the menu runs.
    QMenu menu(MainWindow());
    QAction* selectNode = nullptr;
    QAction* selectPart = nullptr;
    QAction* selectElement = nullptr;
    QAction* resetView = nullptr;
    QAction* frameModel = nullptr;
    QAction* text = nullptr;
    QAction* legend = nullptr;
    QAction* infoBox = nullptr;
    if (shown)
    {
        selectNode =
            menu.addAction(QIcon(QStringLiteral(":/view_pick_node_16x16.png")), tr("Select Node"));
        selectPart =
            menu.addAction(QIcon(QStringLiteral(":/view_pick_part_16x16.png")), tr("Select Part"));
        selectElement = menu.addAction(QIcon(QStringLiteral(":/view_pick_element_16x16.png")),
                                       tr("Select Element"));
        menu.addSeparator();
        resetView =
            menu.addAction(QIcon(QStringLiteral(":/view_reset_16x16.png")), tr("Reset View"));
        frameModel = menu.addAction(QIcon(QStringLiteral(":/view_frame_model_16x16.png")),
                                    tr("Frame Model"));
        menu.addSeparator();
        QMenu* showHide = menu.addMenu(tr("Show/Hide"));
        const BKViewSettings* settings = shown->GetViewSettings();
        const auto toggle = [showHide](const char* icon, const QString& label, bool on)
        {
            QAction* action = showHide->addAction(QIcon(QLatin1String(icon)), label);
            action->setCheckable(true);
            action->setChecked(on);
            return action;
        };
        text = toggle(":/view_text_16x16.png", tr("Text"),
                      settings->GetShowStateInfo() || settings->GetShowTitle() ||
                          settings->GetShowFrameNumber());
        legend = toggle(":/view_legend_16x16.png", tr("Color Legend"), settings->GetShowLegend());
        infoBox =
            toggle(":/view_info_16x16.png", tr("Info Box"), settings->GetInfoBox()->GetShow());
        menu.addSeparator();
    }

    // Case names are shown as spelt: an '&' makes no shortcut.
    const auto caseEntries = [&](QMenu* submenu, bool exclusive, bool superimpose)
    {
        auto* group = new QActionGroup(submenu);
        group->setExclusive(exclusive);
        for (auto it = cases.cbegin(); it != cases.cend(); ++it)
        {
            QString label = it->m_strName;
            label.replace(QLatin1Char('&'), QStringLiteral("&&"));
            QAction* action = submenu->addAction(label);
            action->setData(it.key());
            group->addAction(action);
            if (superimpose)
            {
                action->setCheckable(true);
                action->setChecked(shown->FindSuperimposedFrameSet(it.key()) >= 0);
            }
            action->setEnabled(it.key() != shownCase);
        }
    };
    QMenu* assign = nullptr;
    QMenu* superimpose = nullptr;
    if (!shown || cases.size() >= 2)
    {
        assign = menu.addMenu(QIcon(QStringLiteral(":/file_open_16x16.png")), tr("Assign Case"));
        caseEntries(assign, true, false);
    }
    if (shown && cases.size() >= 2)
    {
        superimpose = menu.addMenu(QIcon(QStringLiteral(":/case_superimpose_16x16.png")),
                                   tr("Superimpose Case"));
        caseEntries(superimpose, false, true);
    }

    const QPointer<XKAPIViewWidget> self(this);
    QAction* chosen = menu.exec(mapToGlobal(pos));
    // The menu ran an event loop: queued work (a close, a drop, a new layout) may have taken
    // this widget, its view or the cases away. The entry acts only on what it was built for.
    if (!chosen || !self)
        return none;
    XKView* now = view();
    if (now != shown || (now && now->GetID() != viewID))
        return none;
    const QMap<int, XKCaseInfo>& casesNow = app->cases();
    if (shownCase != -1 && !casesNow.contains(shownCase))
        return none;

    XKMainWindow* window = MainWindow();
    if (chosen == selectNode || chosen == selectPart || chosen == selectElement)
    {
        if (!window)
            return none;
        window->setSelectMouseAction(chosen == selectNode   ? XKMA_SELECT_NODE
                                     : chosen == selectPart ? XKMA_SELECT_PART
                                                            : XKMA_SELECT_ELEMENT);
        return window->currentSelectMouseAction();
    }
    if (chosen == resetView || chosen == frameModel)
    {
        if (chosen == resetView)
            now->ResetView(true);
        else if (BKNavigationHandler* navigation = now->GetNavigationHandler())
        {
            navigation->FrameModel(navigation->GetAllowZoom(), 1.0f);
            now->RequestRedraw(false);
        }
        if (m_bSyncNavigation)
            if (BKViewManager* manager = GetViewManager())
                manager->SyncNavigationFromView(now);
        return none;
    }
    if (chosen == text || chosen == legend || chosen == infoBox)
    {
        const bool on = chosen->isChecked();
        BKViewSettings* settings = now->GetViewSettings();
        if (chosen == text)
        {
            settings->SetShowFrameNumber(on);
            settings->SetShowStateInfo(on);
            settings->SetShowTitle(on);
        }
        else if (chosen == legend)
            settings->SetShowLegend(on);
        else
            settings->GetInfoBox()->SetShow(on);
        now->RequestRedraw(false);
        if (window)
            window->refreshMenus(false, true, false, false, false);
        return none;
    }
    const QMenu* owner = qobject_cast<QMenu*>(chosen->parent());
    const int caseID = chosen->data().toInt();
    bool known = false;
    const XKCaseInfo info = app->caseInfo(caseID, known);
    if (!owner || !known)
        return none;
    if (owner == assign)
        assignCase(caseID, info.m_iDatabaseID, false);
    else if (owner == superimpose)
    {
        if (chosen->isChecked())
            assignCase(caseID, info.m_iDatabaseID, true);
        else
            removeSuperimposedCase(caseID);
    }
    return none;
}

void XKAPIViewWidget::emitFinished(int code, const XKView& view)
{
    emit signalSpecialMouseActionFinished(static_cast<XKUIMouseActionType>(code), view.GetID());
}

void XKAPIViewWidget::syncNavigation(XKView& view)
{
    BKViewManager* manager = m_bSyncNavigation ? GetViewManager() : nullptr;
    if (manager)
        manager->SyncNavigationFromView(&view);
}

void XKAPIViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (!view())
        return;
    ActivateView();
    XKUIInputHint* hint = XKUIHintManager::instance()->currentInputHint();
    if (!view() || !hint)
        return;
    const XKUIMouseAction action = hint->mouseAction(event);
    const bool actionModifier = hint->hasActionModifier(event);
    m_lastPos = event->position().toPoint();
    // A special action the application set stays in force for plain left clicks.
    if (event->buttons() == Qt::LeftButton && !actionModifier &&
        m_mouseAction.m_ePrimary != XKMA_NONE && m_mouseAction.m_ePrimary != action.m_ePrimary)
    {
        performMouseAction(m_mouseAction.m_ePrimary);
        return;
    }
    if (action.m_ePrimary == XKMA_NONE)
    {
        if (action.m_eSecondary != XKMA_NONE)
            setMouseAction(action);
        return;
    }
    setMouseAction(action);
    performMouseAction(m_mouseAction.m_ePrimary);
}

void XKAPIViewWidget::performMouseAction(int code)
{
    XKView* xkView = view();
    if (!xkView)
        return;
    BKNavigationHandler* navigation = xkView->GetNavigationHandler();
    bool reset = true;
    switch (code)
    {
    case XKMA_ZOOM:
    case XKMA_ROTATE:
    case XKMA_PAN:
        if (navigation)
            navigation->BeginNavigation(code == XKMA_ROTATE ? BKNavigationHandler::MODE_ROTATE
                                        : code == XKMA_PAN  ? BKNavigationHandler::MODE_PAN
                                        : xkView->navigationMode() == 1
                                            ? BKNavigationHandler::MODE_WALK
                                            : BKNavigationHandler::MODE_ZOOM);
        break;
    case XKMA_SELECT:
    {
        XKMainWindow* window = MainWindow();
        setMouseAction(window ? window->currentSelectMouseAction()
                              : XKUIMouseAction(XKMA_SELECT_PART));
        select(*xkView);
        break;
    }
    case XKMA_RUBBERBAND_ZOOM:
        reset = rubberBandZoom(*xkView);
        break;
    case XKMA_LOOK_AT:
        reset = lookAtPickedPoint(*xkView);
        break;
    case XKMA_SET_ROTATION_POINT:
        reset = setRotationPointAtPick(*xkView);
        break;
    case XKMA_SELECT_PART:
    case XKMA_SELECT_NODE:
    case XKMA_SELECT_ELEMENT:
        select(*xkView);
        break;
    case XKMA_MEASURE_FIRST:
        measure(*xkView, code);
        // The viewports switch this widget to the second point.
        reset = false;
        break;
    case XKMA_MEASURE_SECOND:
        reset = measure(*xkView, code);
        break;
    case XKMA_HIDE_PART:
        hidePickedPart(*xkView);
        break;
    default:
        // Roll happens in the moves; the context menu on release.
        break;
    }
    m_bResetMouseAction = reset;
}

bool XKAPIViewWidget::rubberBandZoom(XKView& view)
{
    BKAnimationControl* animation = view.GetAnimationControl();
    const bool paused = animation->IsAnimationRunning();
    if (paused)
        animation->SetAnimationRunning(false);
    BKQRubberBand band;
    const bool completed = band.Run(this, m_lastPos.x(), m_lastPos.y(), true);
    // The band runs its own event loop: the view may have gone meanwhile.
    if (this->view() != &view)
        return completed;
    if (completed)
    {
        const QRect r = band.GetRect();
        if (std::abs(r.right() - r.left()) >= 32 && std::abs(r.bottom() - r.top()) >= 32)
            view.ZoomToRectangle(r.left(), r.top(), r.right(), r.bottom());
        emitFinished(XKMA_RUBBERBAND_ZOOM, view);
    }
    if (paused)
        animation->SetAnimationRunning(true);
    return completed;
}

int XKAPIViewWidget::lookAtStepCount(int drawTimeSum, int views)
{
    if (drawTimeSum <= 0)
        return 4;
    return std::max(1, ((1000 / drawTimeSum) / 2) / std::max(1, views));
}

bool XKAPIViewWidget::lookAtPickedPoint(XKView& view)
{
    BKNavigationHandler* navigation = view.GetNavigationHandler();
    XKViewHit hit;
    BKVector normal;
    BKVector eye, vrp, up;
    if (!navigation || !view.pickNearest(m_lastPos.x(), m_lastPos.y(), 2, hit) ||
        BKIsUndefinedVector(hit.item.m_v3DCoordinate) || !HitNormal(hit, normal) ||
        !navigation->GetEyeVrpUp(&eye, &vrp, &up))
        return false;
    const BKVector point = hit.item.m_v3DCoordinate;
    BKVector toPoint = point - eye;
    const float distance = toPoint.GetLength();
    if (toPoint.Normalize() && toPoint.Dot(normal) > 0.0f)
        normal = -normal;
    const BKVector targetEye = point + normal * distance;

    int drawTime = view.GetLastDrawTime(false);
    int views = 1;
    BKViewManager* manager = GetViewManager();
    if (m_bSyncNavigation && manager)
    {
        drawTime = 0;
        views = 0;
        for (int i = 0; i < manager->GetNumViews(); ++i)
        {
            const BKView* other = manager->GetView(i);
            if (other && other->HasRenderContext() && other->GetLastDrawTime(false) > 0)
            {
                drawTime += other->GetLastDrawTime(false);
                ++views;
            }
        }
    }
    const int steps = lookAtStepCount(drawTime, views);
    // First turn towards the point, then fly onto its normal at the same distance.
    for (int turn = 0; turn < 2; ++turn)
        for (int i = 1; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            if (turn == 0)
                navigation->SetViewpoint(eye, vrp + (point - vrp) * t, up);
            else
                navigation->SetViewpoint(eye + (targetEye - eye) * t, point, up);
            view.RequestRedraw(true);
            syncNavigation(view);
        }
    return true;
}

bool XKAPIViewWidget::setRotationPointAtPick(XKView& view)
{
    XKViewHit hit;
    if (!view.pickNearest(m_lastPos.x(), m_lastPos.y(), 1, hit) ||
        BKIsUndefinedVector(hit.item.m_v3DCoordinate))
        return false;
    view.SetRotationPoint(hit.item.m_v3DCoordinate);
    emitFinished(XKMA_SET_ROTATION_POINT, view);
    return true;
}

void XKAPIViewWidget::select(XKView& view)
{
    const int code = m_mouseAction.m_ePrimary;
    BKFrameSet* frameSet = view.GetCurrentFrameSet();
    BKSelectionManager* selection = frameSet ? frameSet->GetSelectionManager() : nullptr;
    if (selection)
        selection->SetItemType(code == XKMA_SELECT_PART      ? BK_PICK_ITEM_PART
                               : code == XKMA_SELECT_NODE    ? BK_PICK_ITEM_NODE
                               : code == XKMA_SELECT_ELEMENT ? BK_PICK_ITEM_ELEMENT
                                                             : BK_PICK_ITEM_NONE);
    BKPickResult result;
    if (view.PickAtPoint(m_lastPos.x(), m_lastPos.y(), &result, true, 1) && selection)
        selection->SetLabelPrefix(BKQFromQString(selectionLabelPrefix(selection->GetItemType())));
    emitFinished(code, view);
}

QString XKAPIViewWidget::selectionLabelPrefix(int itemType)
{
    return itemType == BK_PICK_ITEM_ELEMENT ? tr("Element: ")
           : itemType == BK_PICK_ITEM_NODE  ? tr("Node: ")
                                            : QString();
}

BKAnnotationAnchor XKAPIViewWidget::makeAnchor(XKView& view, const XKViewHit& hit)
{
    BKAnnotationAnchor anchor;
    const BKFrameSet* current = view.GetCurrentFrameSet();
    const bool sameDatabase =
        hit.frameSet == current ||
        (current && hit.frameSet->GetFrameGenerator() && current->GetFrameGenerator() &&
         hit.frameSet->GetFrameGenerator()->GetDatabaseID() ==
             current->GetFrameGenerator()->GetDatabaseID());
    if (sameDatabase && hit.item.m_ucPartType == BK_PART_TYPE_FEM)
    {
        const BKFrame* frame = view.GetCurrentFrame();
        const int stateID = frame ? frame->GetStateID() : -1;
        anchor.SetType(BK_PICK_ITEM_NODE);
        anchor.SetPartItem(BKPartItem(PartKeyOf(hit.item, stateID), hit.item.m_node.first, 255));
    }
    else
    {
        anchor.SetType(BK_PICK_ITEM_3D_COORDINATE);
        anchor.SetPosition(hit.item.m_v3DCoordinate);
    }
    return anchor;
}

bool XKAPIViewWidget::measure(XKView& view, int code)
{
    XKViewHit hit;
    if (!view.pickNearest(m_lastPos.x(), m_lastPos.y(), 1, hit))
        return false;
    const bool first = code == XKMA_MEASURE_FIRST;
    (first ? m_anchorStart : m_anchorEnd) = makeAnchor(view, hit);
    if (!first)
    {
        BKFrameSet* frameSet = view.GetCurrentFrameSet();
        BKAnnotationManager* annotations = frameSet ? frameSet->GetAnnotationManager() : nullptr;
        auto* distance = annotations ? new (std::nothrow) BKAnnotationDistance : nullptr;
        if (!distance)
            return false;
        distance->SetStartAnchor(m_anchorStart);
        distance->SetEndAnchor(m_anchorEnd);
        distance->SetShowDistance(true);
        distance->SetShowComponents(true);
        distance->SetDrawLine(true);
        distance->SetDrawStartAndEnd(true);
        distance->SetForceDisplay(true);
        if (annotations->Add(distance) < 0)
        {
            delete distance;
            return false;
        }
        view.repaintLinkedViews(false);
    }
    emitFinished(code, view);
    return true;
}

void XKAPIViewWidget::hidePickedPart(XKView& view)
{
    XKViewHit hit;
    bool changed = false;
    if (view.pickNearest(m_lastPos.x(), m_lastPos.y(), 1, hit))
    {
        BKFrameSetPartAttributes* attributes =
            hit.frameSet->FindPartAttributes(PartKeyOf(hit.item, -1));
        changed = attributes && attributes->GetDrawAttributes().SetVisible(false);
    }
    else
    {
        // A miss shows every part of every case of the view again.
        if (BKFrameSet* frameSet = view.GetCurrentFrameSet())
            changed = frameSet->SetPartAttributeBool(BK_PB_PA_VISIBLE, true, 0, -1);
        for (int i = 0; i < view.GetNumSuperimposedFrameSets(); ++i)
            if (BKFrameSet* frameSet = view.GetSuperimposedFrameSet(i))
                changed = frameSet->SetPartAttributeBool(BK_PB_PA_VISIBLE, true, 0, -1) || changed;
    }
    if (changed)
        emitFinished(XKMA_HIDE_PART, view);
}

void XKAPIViewWidget::roll(XKView& view, const QPoint& pos)
{
    BKNavigationHandler* navigation = view.GetNavigationHandler();
    BKVector eye, vrp, up;
    if (!navigation || !navigation->GetEyeVrpUp(&eye, &vrp, &up))
        return;
    BKVector direction = vrp - eye;
    const BKVector centre(static_cast<float>((width() - 1) / 2),
                          static_cast<float>((height() - 1) / 2), 0.0f);
    BKVector a =
        BKVector(static_cast<float>(m_lastPos.x()), static_cast<float>(m_lastPos.y()), 0.0f) -
        centre;
    BKVector b = BKVector(static_cast<float>(pos.x()), static_cast<float>(pos.y()), 0.0f) - centre;
    // At the centre itself the sweep has no direction.
    if (!direction.Normalize() || !a.Normalize() || !b.Normalize())
        return;
    const float angle = std::acos(std::clamp(a.Dot(b), -1.0f, 1.0f));
    const float sign = b.y * a.x - a.y * b.x >= 0.0f ? -1.0f : 1.0f;
    up.Rotate(direction, sign * angle);
    navigation->SetViewpoint(eye, vrp, up);
    view.RequestRedraw(true);
    syncNavigation(view);
}

void XKAPIViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    XKView* xkView = view();
    if (!xkView)
        return;
    const QPoint pos = event->position().toPoint();
    BKNavigationCube* cube = xkView->GetNavigationCube();
    if (cube && cube->IsEnabled())
        cube->UpdateHighlight(pos.x(), pos.y());
    switch (m_mouseAction.m_eNavigation)
    {
    case XKMA_ZOOM:
    case XKMA_ROTATE:
    case XKMA_PAN:
        xkView->navigationMove(pos.x(), pos.y());
        if (xkView->GetNavigationHandler() && xkView->GetNavigationHandler()->IsNavigating())
            syncNavigation(*xkView);
        break;
    case XKMA_ROLL:
        roll(*xkView, pos);
        break;
    default:
        m_lastPos = pos;
        return;
    }
    // A drag never ends in a click action or in the context menu.
    m_mouseAction.m_ePrimary = XKMA_NONE;
    if (event->buttons() == Qt::RightButton)
        m_mouseAction.m_eSecondary = XKMA_NONE;
    m_lastPos = pos;
}

void XKAPIViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    XKView* xkView = view();
    if (!xkView)
    {
        if (event->button() == Qt::RightButton)
            execContextMenu(pos);
        return;
    }
    BKNavigationCube* cube = xkView->GetNavigationCube();
    bool turned = false;
    if (cube && cube->IsEnabled() && event->button() == Qt::LeftButton)
    {
        // A click on the cube turns the view in an animation that takes a moment.
        BKQWaitCursor wait;
        turned = cube->Click(pos.x(), pos.y());
    }
    if (turned)
    {
        xkView->navigationEnd();
        if (m_bResetMouseAction)
        {
            resetMouseAction();
            m_bResetMouseAction = false;
        }
        return;
    }
    xkView->navigationEnd();
    if (m_mouseAction.m_eSecondary == XKMA_CONTEXT_MENU)
    {
        const QPointer<XKAPIViewWidget> self(this);
        const XKUIMouseAction chosen = execContextMenu(pos);
        // The menu's event loop may have deleted this widget.
        if (!self)
            return;
        // A select mode chosen in the menu stays in force.
        m_bResetMouseAction = chosen == XKUIMouseAction(XKMA_NONE, XKMA_NONE, XKMA_NONE);
        if (!m_bResetMouseAction)
            setMouseAction(chosen);
    }
    if (m_bResetMouseAction)
    {
        resetMouseAction();
        m_bResetMouseAction = false;
    }
    m_lastPos = pos;
}

void XKAPIViewWidget::wheelEvent(QWheelEvent* event)
{
    XKView* xkView = view();
    BKNavigationHandler* navigation = xkView ? xkView->GetNavigationHandler() : nullptr;
    if (!navigation)
        return;
    event->accept();
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // A pixel-only scroll has no notch direction and moves nothing.
    if (delta == 0)
        return;
    int step = GetWheelStep(xkView->GetViewportSize().second, delta);
    int mode = BKNavigationHandler::MODE_NONE;
    if (xkView->navigationMode() == 0)
        mode = BKNavigationHandler::MODE_ZOOM;
    else if (xkView->navigationMode() == 1)
    {
        mode = BKNavigationHandler::MODE_WALK;
        step = static_cast<int>(static_cast<float>(step) * navigation->GetZoomFactor());
    }
    const QPoint pos = event->position().toPoint();
    navigation->BeginNavigationAt(mode, pos.x(), pos.y());
    navigation->MouseMove(pos.x(), pos.y() - step, true);
    syncNavigation(*xkView);
    navigation->EndNavigation(false);
}

bool XKAPIViewWidget::grabFrameBuffer(BKRGBImage* image)
{
    BKView* v = GetView();
    BKDrawContext* dc = v ? v->GetDrawContext() : nullptr;
    BKRenderContextWin* rc = GetRenderContext();
    if (!image || !dc || !rc || !dc->MakeCurrent())
        return false;
    // A double-buffered window's front buffer cannot be read back (it belongs to the window
    // system) and its swapped back buffer holds no defined picture: the view is drawn again
    // without the swap and the back buffer read. A swapped p-buffer keeps its picture there.
    const bool doubleBuffered = rc->IsDoubleBuffered();
    if (doubleBuffered && !rc->IsOffscreen() && !v->Draw(true, false))
        return false;
    return image->CaptureFramebuffer(BKIntPair(0, 0), v->GetViewportSize(), !doubleBuffered);
}

void XKAPIViewWidget::removeSuperimposedCase(int caseID)
{
    if (XKView* xkView = view(); xkView && xkView->RemoveSuperimposedFrameSet(caseID))
        xkView->RequestRedraw(false);
}

bool XKAPIViewWidget::parseCaseDrop(const QByteArray& data, int& caseID)
{
    const QList<QByteArray> lines = data.split('\n');
    if (lines.size() != 3)
        return false;
    bool okCase = false, okDatabase = false;
    const int id = lines[1].trimmed().toInt(&okCase, 10);
    lines[2].trimmed().toInt(&okDatabase, 10);
    if (!okCase || !okDatabase)
        return false;
    caseID = id;
    return true;
}

bool XKAPIViewWidget::isResultFileName(const QString& fileName)
{
    const XKApplication* app = XKApplication::instance();
    return app && app->isResultFileName(fileName);
}

bool XKAPIViewWidget::paintsFill() const
{
    return !GetView() || width() <= 100 || height() <= 100;
}

void XKAPIViewWidget::paintEvent(QPaintEvent* event)
{
    (void)event;
    // Inside an operation the view's frames may be half built: the plain background now, the
    // view once the operation is over.
    const bool busy = XKStatusBar::isLettingWindowPaint();
    if (busy && GetView())
        QTimer::singleShot(0, this, qOverload<>(&QWidget::update));
    if (!paintsFill() && !busy)
    {
        if (GetView()->Draw(false, false))
            emit signalPainted();
        return;
    }
    // A grab paints through Qt; on screen the window belongs to OpenGL (paint-on-screen, no
    // backing store), so the fill is painted into an image that is put on the window.
    if (redirected(nullptr))
    {
        QPainter painter(this);
        paintFill(painter);
        return;
    }
    if (!XDisplay())
        return;
    QImage image(size(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        paintFill(painter);
    }
    PutImageOnWindow(winId(), image);
}

void XKAPIViewWidget::paintFill(QPainter& painter) const
{
    painter.fillRect(rect(), m_bDragHighlight ? m_colDragHighlight : m_colNormal);
    if (!GetView() && !GetNoViewText().IsBlank())
    {
        // The hint wraps to a narrow widget and gets smaller until it fits a low one.
        const QRect box = rect().adjusted(s_iNoViewTextMargin, s_iNoViewTextMargin,
                                          -s_iNoViewTextMargin, -s_iNoViewTextMargin);
        const QString text = BKQToQString(GetNoViewText());
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        QFont font = painter.font();
        for (int size = QFontInfo(font).pixelSize(); size > s_iNoViewTextMinPixels; --size)
        {
            const QRect needed = QFontMetrics(font).boundingRect(box, flags, text);
            if (needed.width() <= box.width() && needed.height() <= box.height())
                break;
            font.setPixelSize(size - 1);
        }
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(box, flags, text);
    }
}

void XKAPIViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data->hasFormat(QLatin1String(s_strCaseMimeType)))
    {
        if (view())
            ShowTip(tr("For superimposition, hold down\nthe ALT key while dropping the\ncase on a "
                       "view."));
        else
        {
            m_bDragHighlight = true;
            update();
        }
        event->acceptProposedAction();
    }
    else if (data->hasUrls() && !data->urls().isEmpty() &&
             isResultFileName(data->urls().first().toLocalFile()))
        event->acceptProposedAction();
    else
    {
        event->ignore();
        return;
    }
    if (QWidget* window = XKApplication::mainWindowInstance())
        window->activateWindow();
}

void XKAPIViewWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (!m_bDragHighlight)
    {
        event->ignore();
        return;
    }
    m_bDragHighlight = false;
    update();
    event->accept();
}

void XKAPIViewWidget::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    if (m_bDragHighlight)
    {
        m_bDragHighlight = false;
        update();
    }
    const QMimeData* data = event->mimeData();
    if (data->hasFormat(QLatin1String(s_strCaseMimeType)))
    {
        // Only a case of the open file; its database is the case list's, not the sender's.
        int caseID = -1;
        bool known = false;
        XKApplication* app = XKApplication::instance();
        if (!app || !parseCaseDrop(data->data(QLatin1String(s_strCaseMimeType)), caseID))
            return;
        const XKCaseInfo& info = app->caseInfo(caseID, known);
        if (known)
            assignCase(caseID, info.m_iDatabaseID, event->modifiers() == Qt::AltModifier);
    }
    else if (data->hasUrls() && !data->urls().isEmpty())
    {
        const QString file = data->urls().first().toLocalFile();
        auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance());
        if (window && isResultFileName(file))
            window->openFile(BKQFromQString(file));
    }
}

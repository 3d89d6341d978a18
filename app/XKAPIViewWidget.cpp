#include "XKAPIViewWidget.h"

#include "BKOBackground.h"
#include "BKOClassType.h"
#include "BKOColorLegend.h"
#include "BKODataInterface.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODrawContext.h"
#include "BKODisplayManager.h"
#include "BKOFrameGenerator.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKOOGLExtensions.h"
#include "BKONavigationHandler.h"
#include "BKOPlot.h"
#include "BKOPlotManager.h"
#include "BKOPropertyGroup.h"
#include "BKOQString.h"
#include "BKORenderSettings.h"
#include "BKORenderContextWin.h"
#include "BKOViewManager.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKPreferences.h"
#include "XKStatusBar.h"
#include "XKUIHintManager.h"
#include "XKView.h"
#include "XKViewCase.h"
#include "XKViewManager.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <new>

const char* const XKAPIViewWidget::s_strCaseMimeType = "text/XKTWCaseItem";

namespace
{
void ShowTip(const QString& text)
{
    if (auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance()))
        window->slotShowTip(text);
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
    auto* display = instance ? dynamic_cast<BKDisplayManager*>(instance->GetDisplayManager())
                             : nullptr;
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
}

XKAPIViewWidget::~XKAPIViewWidget() = default;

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

void XKAPIViewWidget::applyViewPropertyGroups(XKView& view, const BKPropertyGroup& root)
{
    for (int i = 0; i < root.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* group = root.GetChildGroup(i);
        if (!group)
            continue;
        if (group->GetClassType() == BK_CT_BACKGROUND)
            view.GetBackground()->ApplyPropertyGroup(*group);
        else if (group->GetClassType() == BK_CT_NAVIGATION_SETUP && view.GetNavigationHandler())
            view.GetNavigationHandler()->ApplyPropertyGroup(*group);
    }
}

void XKAPIViewWidget::assignCase(int caseID, int databaseID, bool superimpose)
{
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
    if (readerType == 1 && !reader->GetProperties(properties.get()) && reader->HasError())
    {
        // A file without settings blocks shows the library's defaults; one whose settings
        // cannot be read is refused.
        reader->ClearError();
        XKApplication::showErrorMessage(
            tr("The given JRF file is not valid because it does not define properties.\n\n"
               "Please contact the application vendor and ask for support."));
        DeleteView();
        return;
    }

    BKFrameSet* frameSet = frameSets->FindFrameSet(caseID);
    bool defaultFringe = false;
    if (!frameSet)
    {
        auto* viewCase = new (std::nothrow) XKViewCase;
        if (!viewCase)
            return;
        BKRefCountClass::AddRef(viewCase);
        viewCase->SetID(caseID);
        const bool added = frameSets->AddFrameSet(viewCase);
        BKRefCountClass::Release(viewCase);
        if (!added)
            return;
        BKFrameGenerator* generator = viewCase->GetFrameGenerator();
        generator->SetDatabaseID(databaseID);
        viewCase->applyPropertyGroups(*properties.get());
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
        display->GetPlotManager()->RemoveFrom(0);
    xkView->RemovePlots(0);

    BKAnimationControl* animation = xkView->GetAnimationControl();
    if (!superimpose)
    {
        animation->Reset();
        applyViewPropertyGroups(*xkView, *properties.get());
    }
    const bool wasRunning = animation->IsAnimationRunning();

    BKFrameGenerator* generator = frameSet->GetFrameGenerator();
    bool setUpAnimation = readerType == 2 && animation->GetNumAnimationFrames() == 0;
    if (readerType == 1 && database->GetMetaData())
    {
        setUpAnimation = true;
        const int numStates = database->GetMetaData()->GetNumStates();
        const int numChosen = generator->GetStateIDs().GetCount();
        if (numChosen == 1 || numChosen != numStates)
        {
            BKIntArray states;
            database->GetMetaData()->GetStateIDs(states);
            generator->SetStateIDs(states);
        }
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
        DeleteView();
        return;
    }

    if (defaultFringe)
        for (int i = 0; i < frameSet->GetNumPartAttributes(); ++i)
            frameSet->GetPartAttributes(i)->GetFringeAttributes().SetDrawFringeColors(true);
    // The frames exist now; the view's current frame was checked while there were none.
    xkView->ValidateCurrentFrame();
    BKNavigationHandler* navigation = xkView->GetNavigationHandler();
    if (!navigation || navigation->IsCameraUnset())
        xkView->BKView::ResetView(false);
    else
        xkView->UpdateClippingAndFrustum(false, false);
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
    xkView->RequestRedraw(false);
    setCursor(Qt::ArrowCursor);
    ActivateView();
    emit signalActiveViewChanged();
}

void XKAPIViewWidget::setMouseAction(const XKUIMouseAction& action)
{
    m_mouseAction = action;
}

void XKAPIViewWidget::resetMouseAction()
{
    if (XKUIInputHint* hint = XKUIHintManager::instance()->currentInputHint())
        setMouseAction(hint->mouseActionForModifiers());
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
    return fileName.endsWith(QLatin1String(".jrf"), Qt::CaseInsensitive) ||
           fileName.endsWith(QLatin1String(".jrfx"), Qt::CaseInsensitive);
}

bool XKAPIViewWidget::paintsFill() const
{
    return !GetView() || width() <= 100 || height() <= 100;
}

QPaintEngine* XKAPIViewWidget::paintEngine() const
{
    return paintsFill() ? QWidget::paintEngine() : nullptr;
}

void XKAPIViewWidget::paintEvent(QPaintEvent* event)
{
    if (!paintsFill())
    {
        BKQAPIViewWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), m_bDragHighlight ? m_colDragHighlight : m_colNormal);
    if (!GetView() && !GetNoViewText().IsBlank())
    {
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, BKQToQString(GetNoViewText()));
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

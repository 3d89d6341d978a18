#include "XKViewManager.h"

#include "BKOAnimationControl.h"
#include "BKODataInterface.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayManager.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOPropertyGroup.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKStatusBar.h"
#include "XKView.h"
#include "XKViewCase.h"
#include "XKViewports.h"

#include <algorithm>
#include <new>

namespace
{
// The case properties, as the case assignment reads them; a case whose properties cannot
// be read leaves the group empty.
void ReadCaseProperties(BKDatabase& database, int caseID, BKPropertyGroupAPI& group)
{
    BKDataInterface* reader = database.GetInterface();
    if (!XKApplication::readCaseProperties(reader, caseID, group))
    {
        reader->ClearError();
        group.RemoveAllChildGroups();
    }
}

// The view case of the case, created from the file's properties when there is none yet.
BKFrameSet* FindCreateViewCase(BKFrameSetManager& frameSets, BKDatabase& database, int caseID)
{
    if (BKFrameSet* existing = frameSets.FindFrameSet(caseID))
        return existing;
    auto* properties = new (std::nothrow) BKPropertyGroupAPI;
    if (!properties)
        return nullptr;
    BKRefCountClass::AddRef(properties);
    ReadCaseProperties(database, caseID, *properties);
    XKViewCase* viewCase = XKViewCase::create(frameSets, caseID, database.GetID(), *properties);
    BKRefCountClass::Release(properties);
    return viewCase;
}

// Calls f with every view of the manager and its animation control, in view order.
template <class F> void ForEachView(const BKViewManager& manager, F f)
{
    for (int i = 0; i < manager.GetNumViews(); ++i)
        if (BKView* view = manager.GetView(i))
            f(*view, *view->GetAnimationControl());
}
} // namespace

XKViewManager::XKViewManager(BKDisplayManager* displayManager) : BKViewManager(displayManager)
{
    SetClassName("XKViewManager");
}

XKViewManager::~XKViewManager()
{
    if (XKApplication* app = XKApplication::instance(); app && app->dataCleaner() == this)
        app->setDataCleaner(nullptr);
}

bool XKViewManager::install(BKKavrioAPIInstance* instance)
{
    auto* display =
        instance ? dynamic_cast<BKDisplayManager*>(instance->GetDisplayManager()) : nullptr;
    if (!display)
        return false;
    auto* manager = new (std::nothrow) XKViewManager(display);
    if (!manager)
        return false;
    display->SetViewManager(manager);
    if (XKApplication* app = XKApplication::instance())
        app->setDataCleaner(manager);
    return true;
}

XKViewManager* XKViewManager::instance()
{
    return dynamic_cast<XKViewManager*>(XKViewports::viewManager());
}

bool XKViewManager::canAnimateAll() const
{
    bool all = true;
    ForEachView(*this, [&](BKView&, BKAnimationControl& control)
                { all = all && control.GetNumAnimationFrames() > 1; });
    return all;
}

BKIntArray XKViewManager::animatedViewIds() const
{
    BKIntArray ids;
    ForEachView(*this,
                [&](BKView& view, BKAnimationControl&)
                {
                    const BKFrameSet* current = view.GetCurrentFrameSet();
                    if (current && view.HasRenderContext() &&
                        (view.GetNumFrameSets() != 1 || current->GetNumFrames() != 1))
                        ids.AddUnique(view.GetID());
                });
    return ids;
}

bool XKViewManager::setupAnimation(const BKIntArray& viewIds)
{
    if (viewIds.GetCount() == 0)
        return false;
    for (int k = 0; k < viewIds.GetCount(); ++k)
    {
        BKView* view = GetViewById(viewIds[k]);
        if (!view)
            continue;
        BKAnimationControl& control = *view->GetAnimationControl();
        if (control.GetNumAnimationFrames() > 1)
            continue;
        control.SetAnimationRunning(false);
        if (!control.SetupAnimation())
        {
            XKApplication::showLibraryErrorMessage(
                control, tr("Failed to setup animation on view %1.\n").arg(view->GetID()));
            return false;
        }
    }
    return true;
}

bool XKViewManager::playAnimation()
{
    SetUseActiveViewAsMaster(false);
    BKIntArray ids;
    int masterID = -1;
    int mostSteps = 0;
    bool changed = false;
    ForEachView(*this,
                [&](BKView& view, BKAnimationControl& control)
                {
                    if (!view.HasRenderContext())
                    {
                        changed |= control.SetAnimationRunning(false);
                        return;
                    }
                    const int steps = control.GetNumAnimationSteps();
                    if (steps <= 1)
                        return;
                    ids.Add(view.GetID());
                    changed |= control.SetAnimationRunning(true);
                    if (steps > mostSteps)
                    {
                        mostSteps = steps;
                        masterID = view.GetID();
                    }
                });
    if (changed || !GetAnimationMasterView())
        SetAnimationSyncViews(ids, masterID);
    return changed;
}

bool XKViewManager::stopAnimation(bool gotoFirst)
{
    bool changed = false;
    ForEachView(*this,
                [&](BKView& view, BKAnimationControl& control)
                {
                    changed |= control.SetAnimationRunning(false);
                    if (gotoFirst && control.GetNumAnimationSteps() > 1 &&
                        control.SetCurrentAnimationFrame(0))
                    {
                        view.RequestRedraw(false);
                        changed = true;
                    }
                });
    return changed;
}

bool XKViewManager::stepAnimation()
{
    bool changed = false;
    ForEachView(*this,
                [&](BKView& view, BKAnimationControl& control)
                {
                    // A single step goes the requested way, wrapping at the ends.
                    if (control.GetNumAnimationSteps() >= 2 &&
                        control.Advance(control.GetAnimationDirection(), true, true, false))
                    {
                        view.RequestRedraw(false);
                        changed = true;
                    }
                });
    return changed;
}

bool XKViewManager::setAnimationMode(int direction)
{
    ForEachView(*this, [&](BKView&, BKAnimationControl& control)
                { control.SetAnimationDirection(direction); });
    return true;
}

bool XKViewManager::gotoFrame(int index)
{
    ForEachView(*this,
                [&](BKView& view, BKAnimationControl& control)
                {
                    if (!control.IsAnimationRunning() && index >= 0 &&
                        index < control.GetNumAnimationFrames() &&
                        control.SetCurrentAnimationFrame(index))
                        view.RequestRedraw(false);
                });
    return true;
}

bool XKViewManager::setupMultiCaseAnimation()
{
    XKApplication* app = XKApplication::instance();
    auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance());
    if (!app || !window)
        return false;
    return setupMultiCaseAnimation(window->activeView(), app->cases());
}

bool XKViewManager::setupMultiCaseAnimation(BKView* view, const QMap<int, XKCaseInfo>& cases)
{
    if (!view)
        return false;
    BKAnimationControl& control = *view->GetAnimationControl();
    control.SetNumAnimationFrames(0);
    view->RemoveFrameSets(0);

    BKDisplayManager* display = GetDisplayManager();
    BKFrameSetManager* frameSets = display ? display->GetFrameSetManager() : nullptr;
    const BKKavrioAPIInstance* instance = display ? display->GetInstance() : nullptr;
    BKDataManager* data = instance ? instance->GetDataManager() : nullptr;
    if (!frameSets || !data)
        return false;
    // Cases whose database is not loaded have nothing to show and are left out.
    QVector<BKFrameSet*> viewCases;
    for (const XKCaseInfo& info : cases)
    {
        BKDatabase* database = data->GetDatabases().GetByID(info.m_iDatabaseID);
        BKFrameSet* viewCase =
            database ? FindCreateViewCase(*frameSets, *database, info.m_iCaseID) : nullptr;
        if (viewCase)
            viewCases.append(viewCase);
    }

    if (!viewCases.isEmpty())
    {
        XKProgressScope scope;
        BKProgress* progress = scope.progress();
        const int step = 100 / static_cast<int>(viewCases.size());
        BKProgress::SetPercent(progress, 0);
        int percent = 0;
        for (BKFrameSet* viewCase : viewCases)
        {
            const int index = view->AddFrameSet(viewCase);
            BKFrameGenerator* generator = viewCase->GetFrameGenerator();
            // A count beyond what the generator builds would only allocate steps for nothing.
            const int64_t frames =
                std::min<int64_t>(generator->GetNumFramesToGenerate(), BK_FG_MAX_NUM_FRAMES);
            const BKIntPair range = BKProgress::PushRange(progress, percent, percent + step);
            generator->GenerateDisplayModel(progress, -1, false, false);
            BKProgress::PopRange(progress, range);
            for (int64_t i = 0; index >= 0 && i < frames; ++i)
                if (control.AddAnimationFrame(BKAnimationFrame(index, static_cast<int>(i))) < 0)
                    break;
            percent += step;
            BKProgress::SetPercent(progress, percent);
        }
    }
    // The view shows the first step, whatever case was added last.
    if (control.GetNumAnimationFrames() > 0 && control.SetCurrentAnimationFrame(0))
        view->RequestRedraw(false);
    if (auto* window = qobject_cast<XKMainWindow*>(XKApplication::mainWindowInstance()))
        window->refreshMenus(false, false, true, false, false);
    return true;
}

void XKViewManager::releaseUnusedData()
{
    BKDisplayManager* display = GetDisplayManager();
    BKFrameSetManager* frameSets = display ? display->GetFrameSetManager() : nullptr;
    BKKavrioAPIInstance* instance = frameSets ? frameSets->GetInstance() : nullptr;
    BKDataManager* data = instance ? instance->GetDataManager() : nullptr;
    if (!frameSets || !data)
        return;
    BKIntArray shown;
    ForEachView(*this,
                [&](BKView& view, BKAnimationControl& control)
                {
                    if (const BKFrameSet* current = view.GetCurrentFrameSet())
                        shown.AddUnique(current->GetID());
                    for (int i = 0; i < view.GetNumSuperimposedFrameSets(); ++i)
                        if (const BKFrameSet* superimposed = view.GetSuperimposedFrameSet(i))
                            shown.AddUnique(superimposed->GetID());
                    for (int i = 0; i < control.GetNumAnimationFrames(); ++i)
                    {
                        const int index = control.GetAnimationFrame(i).frameSetIndex;
                        if (index >= 0 && index < view.GetNumFrameSets() && view.GetFrameSet(index))
                            shown.AddUnique(view.GetFrameSet(index)->GetID());
                    }
                });
    for (int i = 0; i < frameSets->GetNumFrameSets(); ++i)
        if (BKFrameSet* frameSet = frameSets->GetFrameSet(i);
            frameSet && shown.Find(frameSet->GetID()) < 0 && frameSet->GetNumFrames() > 0)
            frameSet->RemoveFrames(0);

    BKIntArray read;
    for (int i = 0; i < shown.GetCount(); ++i)
        if (const BKFrameSet* frameSet = frameSets->FindFrameSet(shown[i]))
            read.AddUnique(frameSet->GetFrameGenerator()->GetDatabaseID());
    for (int i = 0; i < data->GetNumDatabases(); ++i)
        if (BKDatabase* database = data->GetDatabase(i);
            database && read.Find(database->GetID()) < 0 && database->GetNumStates() > 0)
            database->RemoveStates(0, database->GetNumStates());
}

/*
 * Builds the view, plot and frame-set managers of a display manager, and registers a factory for
 * that object during static initialisation, so linking this code is enough to install it. Calls
 * meant for the view manager pass through a nested forwarding object, which looks up the current
 * manager on each call and so stays valid when SetViewManager replaces it. The managers come from
 * nothrow allocation, so the forwarding methods treat a null one as nothing to do or return a
 * default.
 */
#include "BKODisplayManager.h"

#include "BKOFrameSet.h"
#include "BKOPlot.h"
#include "BKOPlotManager.h"
#include "BKOTimerControl.h"
#include "BKOViewManager.h"

#include <new>

namespace
{
BKDisplayManagerServices* CreateDisplayManager(BKKavrioAPIInstance* instance)
{
    return new (std::nothrow) BKDisplayManager(instance);
}

const bool g_bInstalled = (BKInstallDisplayManager(), true);
} // namespace

void BKInstallDisplayManager()
{
    BKSetDisplayManagerCreator(&CreateDisplayManager);
}

// The first and third managers receive this while later members are still unset, so their
// constructors may keep the pointer but must not read those members through it.
BKDisplayManager::BKDisplayManager(BKKavrioAPIInstance* instance)
    : m_pViewManager(new (std::nothrow) BKViewManager(this)),
      m_pPlotManager(new (std::nothrow) BKPlotManager),
      m_pFrameSetManager(new (std::nothrow) BKFrameSetManager(this, instance)),
      m_pInstance(instance), m_ViewServices(*this)
{
    SetClassName("BKDisplayManager");
}

BKDisplayManager::~BKDisplayManager()
{
    delete m_pViewManager;
    // Nulled at once, so that a manager deleted later finds null here, not a dangling pointer.
    m_pViewManager = nullptr;
    delete m_pPlotManager;
    m_pPlotManager = nullptr;
    delete m_pFrameSetManager;
    m_pFrameSetManager = nullptr;
}

void BKDisplayManager::SetViewManager(BKViewManager* viewManager)
{
    // Without this test, passing the current manager again would delete it and keep the dead
    // pointer.
    if (viewManager == m_pViewManager)
        return;
    delete m_pViewManager;
    m_pViewManager = viewManager;
}

void BKDisplayManager::RemoveAll()
{
    if (m_pViewManager)
        m_pViewManager->ClearViewContents();
    if (m_pFrameSetManager)
        m_pFrameSetManager->RemoveFrom(0);
    if (m_pPlotManager)
        m_pPlotManager->RemovePlotsFrom(0);
}

BKViewManagerServices* BKDisplayManager::GetViewManagerServices()
{
    return m_pViewManager ? &m_ViewServices : nullptr;
}

void BKDisplayManager::ViewServices::SetTimerControl(BKTimerControl* control)
{
    if (m_owner.m_pViewManager)
        m_owner.m_pViewManager->SetTimerControl(control);
    else
        delete control;
}

void BKDisplayManager::ViewServices::StopTimer()
{
    if (m_owner.m_pViewManager)
        m_owner.m_pViewManager->StopAnimationTimer();
}

void BKDisplayManager::ViewServices::UpdateAnimation()
{
    if (m_owner.m_pViewManager)
        m_owner.m_pViewManager->UpdateAnimation();
}

void BKDisplayManager::ViewServices::OnFrameSetChanged(int frameSetID)
{
    if (m_owner.m_pViewManager)
        m_owner.m_pViewManager->ValidateCurrentFrames(frameSetID);
}

BKString BKDisplayManager::ViewServices::GetNumberFormat() const
{
    return m_owner.m_pViewManager ? m_owner.m_pViewManager->GetNumberFormat() : BKString(u"%g");
}

int BKDisplayManager::GetNumFrameSets() const
{
    return m_pFrameSetManager ? m_pFrameSetManager->GetNumFrameSets() : 0;
}

const BKFrameSetUsage* BKDisplayManager::GetFrameSetUsage(int i) const
{
    return m_pFrameSetManager ? m_pFrameSetManager->GetFrameSet(i) : nullptr;
}

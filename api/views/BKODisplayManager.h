// BKDisplayManager, the display side of one library instance: it owns the view manager,
// the plot manager and the frame-set manager, through which views, frame sets and plots
// reach each other and the library instance.
#pragma once

#include "BKODisplayServices.h"

class BKFrameSetManager;
class BKKavrioAPIInstance;
class BKPlotManager;
class BKTimerControl;
class BKViewManager;

class BKDisplayManager : public BKDisplayManagerServices
{
public:
    // A manager that cannot be allocated stays null.
    explicit BKDisplayManager(BKKavrioAPIInstance* instance);
    ~BKDisplayManager() override;
    BKDisplayManager(const BKDisplayManager&) = delete;
    BKDisplayManager& operator=(const BKDisplayManager&) = delete;

    BKViewManager* GetViewManager() const { return m_pViewManager; }
    // Deletes the current view manager (with its views) and owns the given one.
    void SetViewManager(BKViewManager* viewManager);
    BKPlotManager* GetPlotManager() const { return m_pPlotManager; }
    BKFrameSetManager* GetFrameSetManager() const { return m_pFrameSetManager; }
    BKKavrioAPIInstance* GetInstance() const { return m_pInstance; }

    // Views give up their frame sets and plots first, so that releasing the managers'
    // references deletes each frame set once and no view keeps a stale pointer.
    void RemoveAll();
    // What the data side asks when a file closes.
    void Clear() override { RemoveAll(); }

    BKViewManagerServices* GetViewManagerServices() override;
    int GetNumFrameSets() const override;
    const BKFrameSetUsage* GetFrameSetUsage(int i) const override;

private:
    // What the library instance and the Qt glue reach of the view manager, which the
    // application may replace.
    class ViewServices : public BKViewManagerServices
    {
    public:
        explicit ViewServices(BKDisplayManager& owner) : m_owner(owner) {}
        void SetTimerControl(BKTimerControl* control) override;
        void StopTimer() override;
        void UpdateAnimation() override;
        // A frame generator rebuilt the frame set: the views check their current frames.
        void OnFrameSetChanged(int frameSetID) override;
        BKString GetNumberFormat() const override;

    private:
        BKDisplayManager& m_owner;
    };

    BKViewManager* m_pViewManager;
    BKPlotManager* m_pPlotManager;
    BKFrameSetManager* m_pFrameSetManager;
    BKKavrioAPIInstance* m_pInstance;
    ViewServices m_ViewServices;
};

// Makes every library instance initialised from now on create a BKDisplayManager. Linking
// the display manager installs it too.
void BKInstallDisplayManager();

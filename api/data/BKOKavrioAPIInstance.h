// The root object of the library: the application creates one, calls Init and reaches the
// data manager, the display manager and the info handler through it.
#pragma once

#include "BKODefs.h"
#include "BKOObject.h"
#include "BKOString.h"

#include <cstdint>

class BKDataManager;
class BKDisplayManagerServices;
class BKInfoHandler;

class BKKavrioAPIInstance : public BKObject
{
public:
    explicit BKKavrioAPIInstance(int value);
    ~BKKavrioAPIInstance() override;
    BKKavrioAPIInstance(const BKKavrioAPIInstance&) = delete;
    BKKavrioAPIInstance& operator=(const BKKavrioAPIInstance&) = delete;

    // Creates the managers; on failure nothing is left half-built.
    bool Init();
    bool IsInitialised() const { return m_bInitialised; }
    int GetValue() const { return m_iValue; }

    void SetName(const BKString& name) { m_sName = name; }
    BKString GetName() const { return m_sName; }
    // A window creates the animation clock that posts to it and hands it to the view
    // manager.
    void SetMainWindowHandle(BKWindowHandle window);
    BKWindowHandle GetMainWindowHandle() const { return m_hMainWindow; }

    BKDataManager* GetDataManager() const { return m_pDataManager; }
    BKDisplayManagerServices* GetDisplayManager() const { return m_pDisplayManager; }
    BKInfoHandler* GetInfoHandler() const { return m_pInfoHandler; }
    // Replaces the info handler, taking ownership (the old one is deleted); readers made
    // afterwards send their warnings to it. Null is ignored.
    void SetInfoHandler(BKInfoHandler* handler);

    // Bytes that one model's metadata and display model may take: a file whose part infos
    // or display parts would need more is refused before they are allocated. 0 (the
    // default) stands for BKGetDefaultModelMemoryBudget.
    uint64_t GetModelMemoryBudget() const;
    void SetModelMemoryBudget(uint64_t bytes) { m_iModelMemoryBudget = bytes; }

    static BKKavrioAPIInstance* GetCurrentInstance();
    static bool UsesCurrentInstance();

private:
    bool m_bInitialised = false;
    int32_t m_iValue;
    BKDataManager* m_pDataManager = nullptr;
    BKDisplayManagerServices* m_pDisplayManager = nullptr;
    BKInfoHandler* m_pInfoHandler = nullptr;
    BKString m_sName;
    BKWindowHandle m_hMainWindow = nullptr;
    uint64_t m_iModelMemoryBudget = 0;
};

// Writes the version into the pointers that are not null; answers the major version.
int BKGetAPIVersion(int* major, int* minor, BKString* text, int* build);

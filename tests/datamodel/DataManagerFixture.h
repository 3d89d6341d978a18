// A library instance whose data manager knows only the in-memory reader, with a display
// manager of frame sets that tests fill, and helpers to create and open databases.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BKOArray.h"
#include "BKODataManager.h"
#include "BKODatabase.h"
#include "BKODisplayServices.h"
#include "BKOError.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOTimerControl.h"
#include "InMemoryReader.h"
#include "TestSupport.h"

namespace datamodeltest
{

// A frame set that reads one database and uses the listed result pairs.
struct TestFrameSet : public BKFrameSetUsage
{
    const BKDatabase* database = nullptr;
    std::vector<BKIntPair> scalars;
    std::vector<BKIntPair> vectors;

    const BKDatabase* GetDatabaseConst() const override { return database; }
    int GetUsedScalarResultIDs(BKIntPairArray& ids) const override { return Add(scalars, ids); }
    int GetUsedVectorResultIDs(BKIntPairArray& ids) const override { return Add(vectors, ids); }

private:
    static int Add(const std::vector<BKIntPair>& pairs, BKIntPairArray& ids)
    {
        for (const BKIntPair& pair : pairs)
            ids.AddUnique(pair);
        return ids.GetCount();
    }
};

// Records what the library instance does with the animation clock.
struct TestViewManager : public BKViewManagerServices
{
    ~TestViewManager() override { delete timer; }
    void SetTimerControl(BKTimerControl* control) override
    {
        ++handOvers;
        if (control == timer)
            return;
        delete timer;
        timer = control;
    }
    void StopTimer() override { ++stops; }
    void UpdateAnimation() override { ++ticks; }
    void OnFrameSetChanged(int frameSetID) override { changedFrameSets.push_back(frameSetID); }

    BKTimerControl* timer = nullptr;
    std::vector<int> changedFrameSets;
    int handOvers = 0;
    int stops = 0;
    int ticks = 0;
};

class TestDisplayManager : public BKDisplayManagerServices
{
public:
    BKViewManagerServices* GetViewManagerServices() override { return &views; }
    int GetNumFrameSets() const override { return static_cast<int>(frameSets.size()); }
    const BKFrameSetUsage* GetFrameSetUsage(int i) const override { return frameSets[i].get(); }

    TestViewManager views;
    std::vector<std::unique_ptr<TestFrameSet>> frameSets;
};

inline BKDisplayManagerServices* CreateTestDisplayManager(BKKavrioAPIInstance*)
{
    return new TestDisplayManager;
}

class DataManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bReporting = BKIsErrorReporting();
        BKSetErrorReporting(false);
        BKSetDisplayManagerCreator(&CreateTestDisplayManager);
        instance = std::make_unique<BKKavrioAPIInstance>(1);
        ASSERT_TRUE(instance->Init());
        manager = instance->GetDataManager();
        ASSERT_TRUE(kavtest::RegisterInMemoryReader(*manager));
    }

    void TearDown() override
    {
        instance.reset();
        BKSetDisplayManagerCreator(nullptr);
        BKSetErrorReporting(m_bReporting);
    }

    TestDisplayManager& Display()
    {
        return *static_cast<TestDisplayManager*>(instance->GetDisplayManager());
    }

    std::string WriteFile(const std::vector<std::string>& lines,
                          const std::string& name = "model.mem")
    {
        const std::string path = kavtest::SandboxDir() + "/work/" + name;
        EXPECT_TRUE(kavtest::WriteInMemoryDatabase(path, lines));
        return path;
    }

    // A new database over a file with the lines, opened.
    BKDatabase* OpenDatabase(const std::vector<std::string>& lines = {},
                             const std::string& name = "model.mem")
    {
        BKDatabase* database =
            manager->AddCreateDatabaseFromFile(BKString(WriteFile(lines, name).c_str()), -1, 0);
        EXPECT_NE(database, nullptr);
        if (database)
        {
            EXPECT_TRUE(database->Open(nullptr));
        }
        return database;
    }

    static kavtest::InMemoryReader* Reader(const BKDatabase* database)
    {
        return dynamic_cast<kavtest::InMemoryReader*>(database->GetInterface());
    }

    static int ErrorCode(BKErrorBase& holder) { return holder.GetErrorCode(false); }

    static std::string ErrorMessage(BKErrorBase& holder)
    {
        BKError error;
        holder.GetError(error, false);
        return kavtest::U8(error.GetMessage());
    }

    std::unique_ptr<BKKavrioAPIInstance> instance;
    BKDataManager* manager = nullptr;

private:
    bool m_bReporting = true;
};

} // namespace datamodeltest

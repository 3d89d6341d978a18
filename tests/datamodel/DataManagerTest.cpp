// The data manager and the library instance: reader detection by file, database names and
// ids, failures of database creation, and the managers the instance owns.
#include "DataManagerFixture.h"

#include "BKODataImageManager.h"
#include "BKODataInterface.h"
#include "BKOImage.h"
#include "BKOInfoHandler.h"
#include "BKOObject.h"

using datamodeltest::DataManagerFixture;
using datamodeltest::TestDisplayManager;
using kavtest::InMemoryReader;

namespace
{

class DataManagerTest : public DataManagerFixture
{
};

TEST_F(DataManagerTest, DetectsTheReaderByFile)
{
    const std::string good = WriteFile({});
    const std::string badMagic = kavtest::SandboxDir() + "/work/plain.mem";
    ASSERT_TRUE(kavtest::WriteFileBytes(badMagic, "JRF\n"));
    const std::string otherExtension = kavtest::SandboxDir() + "/work/model.txt";
    ASSERT_TRUE(kavtest::WriteInMemoryDatabase(otherExtension, {}));
    struct Case
    {
        std::string file;
        int type;
    } cases[] = {
        {good, InMemoryReader::kDefaultType},
        {badMagic, 0},
        {otherExtension, 0},
        {kavtest::SandboxDir() + "/work/missing.mem", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(manager->DetectInterfaceTypeForFile(BKString(c.file.c_str())), c.type);
    }
    EXPECT_EQ(manager->DetectInterfaceType(BKStringArray()), 0);
    // The registered factory only answers; it is never opened.
    EXPECT_FALSE(static_cast<InMemoryReader*>(
                     manager->GetInterfaceDirectory()->FindFactory(InMemoryReader::kDefaultType))
                     ->IsOpen());
}

TEST_F(DataManagerTest, DatabaseNamesAreMadeUniqueFromTheFileName)
{
    const std::string path = WriteFile({}, "a.mem");
    const char* expected[] = {"a.mem", "a.mem (2)", "a.mem (3)"};
    for (const char* name : expected)
    {
        BKDatabase* db = manager->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(kavtest::U8(db->GetName()), name);
        EXPECT_EQ(db->GetDataManager(), manager);
        EXPECT_FALSE(db->IsOpen()) << "the caller opens it";
        ASSERT_EQ(db->GetFileNames().GetCount(), 1);
    }
    // Names from result files use backslashes; quotes are dropped.
    BKDatabase* quoted = manager->AddCreateDatabaseFromFile(BKString("C:\\runs\\\"b.mem\""), -1,
                                                            InMemoryReader::kDefaultType);
    ASSERT_NE(quoted, nullptr);
    EXPECT_EQ(kavtest::U8(quoted->GetName()), "b.mem");
}

TEST_F(DataManagerTest, AutomaticIdsCountOnAndFallBackToTheLowestFreeId)
{
    const std::string path = WriteFile({});
    const BKString file(path.c_str());
    auto add = [&](int id) { return manager->AddCreateDatabaseFromFile(file, id, 0)->GetID(); };
    EXPECT_EQ(add(-1), 1);
    EXPECT_EQ(add(-1), 2);
    EXPECT_EQ(add(-1), 3);
    manager->DeleteAllDatabases();
    EXPECT_EQ(add(-1), 4) << "deleting the databases does not restart the count";

    manager->DeleteAllDatabases();
    EXPECT_EQ(add(6), 6);
    EXPECT_EQ(manager->GetLastDatabaseID(), 4) << "an explicit id leaves the count";
    EXPECT_EQ(add(5), 5);
    // last + 1 = 5 is taken: the lowest id from 0 that no database has.
    EXPECT_EQ(add(-1), 0);
    EXPECT_EQ(add(-1), 1);
    EXPECT_EQ(add(5), 5) << "a duplicate explicit id is taken as given";
    EXPECT_EQ(manager->GetNumDatabases(), 5);
    EXPECT_EQ(manager->GetDatabases().GetByID(6)->GetID(), 6);
}

TEST_F(DataManagerTest, FailedCreationRecordsTheFirstErrorAndAddsNothing)
{
    const std::string unknown = kavtest::SandboxDir() + "/work/x.txt";
    EXPECT_EQ(manager->AddCreateDatabaseFromFile(BKString(unknown.c_str()), -1, 0), nullptr);
    EXPECT_EQ(ErrorCode(*manager), 1302);
    EXPECT_EQ(manager->AddCreateDatabaseFromFile(BKString(WriteFile({}).c_str()), -1, 9), nullptr);
    EXPECT_EQ(ErrorCode(*manager), 1302) << "the first error stays";
    manager->ClearError();
    EXPECT_EQ(manager->AddCreateDatabaseFromFile(BKString(WriteFile({}).c_str()), -1, 9), nullptr);
    EXPECT_EQ(ErrorCode(*manager), 1301);
    EXPECT_EQ(manager->GetNumDatabases(), 0);
    EXPECT_EQ(manager->GetLastDatabaseID(), 0);
}

TEST_F(DataManagerTest, DeleteAllDatabasesAlsoEmptiesTheImageRegistry)
{
    OpenDatabase();
    BKDataImageManager* images = manager->GetDataImageManager();
    auto* logo = new BKRGBImage;
    BKRefCountClass::AddRef(logo);
    ASSERT_EQ(images->AddImage(logo), 0);
    manager->DeleteAllDatabases();
    EXPECT_EQ(manager->GetNumDatabases(), 0);
    EXPECT_EQ(images->GetNumImages(), 0);
    EXPECT_EQ(logo->GetRegistryIndex(), -1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(logo), 1);
    BKRefCountClass::Release(logo);
}

TEST_F(DataManagerTest, ReloadByNameThroughTheDataManager)
{
    const std::string path = WriteFile({"state 1 Alpha 1 7", "state 2 Beta 1 7"});
    BKDatabase* db = manager->AddCreateDatabaseFromFile(BKString(path.c_str()), -1, 0);
    ASSERT_TRUE(db->Open(nullptr));
    BKIntArray ids(1, 2);
    ASSERT_TRUE(db->AddStates(ids, nullptr, false, nullptr));
    WriteFile({"state 7 Beta 1 7"});
    ASSERT_TRUE(manager->GetDatabase(0)->Reload(nullptr));
    ASSERT_EQ(db->GetNumStates(), 1);
    EXPECT_EQ(db->GetState(0)->GetID(), 7);
    // Loading the renamed state by its new id reuses what is loaded.
    const size_t calls = Reader(db)->GetCalls().size();
    ASSERT_TRUE(db->AddState(7, nullptr, false, nullptr));
    EXPECT_EQ(Reader(db)->GetCalls().size(), calls);
}

TEST_F(DataManagerTest, InstanceOwnsItsManagersAndIsCurrent)
{
    EXPECT_EQ(BKKavrioAPIInstance::GetCurrentInstance(), instance.get());
    EXPECT_TRUE(BKKavrioAPIInstance::UsesCurrentInstance());
    EXPECT_TRUE(instance->IsInitialised());
    EXPECT_EQ(kavtest::U8(instance->GetName()), "KavrioAPI");
    EXPECT_EQ(instance->GetValue(), 1);
    EXPECT_NE(instance->GetInfoHandler(), nullptr);
    EXPECT_EQ(manager->GetLibraryInstance(), instance.get());
    EXPECT_TRUE(instance->Init());
    EXPECT_EQ(instance->GetDataManager(), manager) << "a second Init keeps the managers";
    EXPECT_TRUE(manager->GetDeleteUnusedStates());
    EXPECT_TRUE(manager->GetDeleteUnusedResults());
    EXPECT_EQ(kavtest::U8(BKString(manager->GetClassName())), "BKDataManager");
    EXPECT_EQ(kavtest::U8(BKString(instance->GetClassName())), "BKKavrioAPIInst");
}

TEST_F(DataManagerTest, MainWindowHandleHandsAClockToTheViewManager)
{
    TestDisplayManager& display = Display();
    instance->SetMainWindowHandle(nullptr);
    EXPECT_EQ(display.views.handOvers, 0);
    auto* window = reinterpret_cast<BKWindowHandle>(0x1);
    instance->SetMainWindowHandle(window);
    EXPECT_EQ(instance->GetMainWindowHandle(), window);
    ASSERT_EQ(display.views.handOvers, 1);
    BKTimerControl* first = display.views.timer;
    ASSERT_NE(first, nullptr);
    instance->SetMainWindowHandle(window);
    EXPECT_EQ(display.views.handOvers, 2);
    EXPECT_NE(display.views.timer, first);
}

int g_stopsAtDestruction = 0;

struct CountingDisplayManager : public TestDisplayManager
{
    ~CountingDisplayManager() override { g_stopsAtDestruction = views.stops; }
};

TEST(LibraryInstance, DestructionStopsTheClockAndClearsTheCurrentInstance)
{
    BKSetDisplayManagerCreator([](BKKavrioAPIInstance*) -> BKDisplayManagerServices*
                               { return new CountingDisplayManager; });
    g_stopsAtDestruction = 0;
    {
        BKKavrioAPIInstance older(1);
        {
            BKKavrioAPIInstance newer(1);
            ASSERT_TRUE(newer.Init());
            EXPECT_EQ(BKKavrioAPIInstance::GetCurrentInstance(), &newer);
        }
        EXPECT_EQ(g_stopsAtDestruction, 1);
        EXPECT_EQ(BKKavrioAPIInstance::GetCurrentInstance(), nullptr);
    }
    BKSetDisplayManagerCreator(nullptr);
}

TEST(LibraryInstance, FailedInitLeavesNothingHalfBuilt)
{
    const bool reporting = BKIsErrorReporting();
    BKSetErrorReporting(false);
    BKClearAllocErrorFlag();
    BKSetDisplayManagerCreator([](BKKavrioAPIInstance*) -> BKDisplayManagerServices*
                               { return nullptr; });
    BKKavrioAPIInstance instance(1);
    EXPECT_FALSE(instance.Init());
    EXPECT_FALSE(instance.IsInitialised());
    EXPECT_EQ(instance.GetDataManager(), nullptr);
    EXPECT_EQ(instance.GetDisplayManager(), nullptr);
    EXPECT_EQ(instance.GetInfoHandler(), nullptr);
    EXPECT_TRUE(BKCheckAllocErrorFlag(true));
    BKSetDisplayManagerCreator(nullptr);
    // Without a display layer the instance still has its data manager and info handler.
    EXPECT_TRUE(instance.Init());
    EXPECT_NE(instance.GetDataManager(), nullptr);
    EXPECT_EQ(instance.GetDisplayManager(), nullptr);
    BKSetErrorReporting(reporting);
}

TEST(LibraryInstance, ApiVersion)
{
    EXPECT_EQ(BKGetAPIVersion(nullptr, nullptr, nullptr, nullptr), 2);
    int major = 0, minor = 0, build = 0;
    BKString text;
    EXPECT_EQ(BKGetAPIVersion(&major, &minor, &text, &build), 2);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 4);
    EXPECT_EQ(build, 12);
    EXPECT_EQ(kavtest::U8(text), "2.4");
}

} // namespace

// The reader directory, the request records handed to readers, and the value collection
// of query answers.
#include <gtest/gtest.h>

#include "BKODataInterface.h"
#include "BKODataManager.h"
#include "BKODataValueCollection.h"
#include "BKOError.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKONodes.h"
#include "InMemoryReader.h"
#include "TestSupport.h"

#include <cfloat>
#include <initializer_list>

namespace
{

// A reader that implements only what every reader must; it accepts files whose first name
// starts with its prefix.
class MinimalReader : public BKDataInterface
{
public:
    // canOpenCalls may be null. Otherwise it points to a counter owned by the test, which has to
    // outlive the calls to CanOpen.
    MinimalReader(int type, const char16_t* prefix, int* canOpenCalls = nullptr)
        : BKDataInterface(type, nullptr), m_prefix(prefix), m_pCanOpenCalls(canOpenCalls)
    {
    }
    BKDataFileTypeInfo GetFileTypeInfo() override { return BKDataFileTypeInfo(); }
    bool CanOpen(const BKStringArray& files) override
    {
        if (m_pCanOpenCalls)
            ++*m_pCanOpenCalls;
        // The count is tested first, so files[0] is not read from an empty list. An empty prefix
        // accepts any first name.
        return files.GetCount() > 0 && (m_prefix.IsEmpty() || files[0].Find(m_prefix) == 0);
    }
    BKDataInterface* CreateInstance(BKKavrioAPIInstance*) override
    {
        // The new reader gets type and prefix but not the call counter, so its own CanOpen calls
        // are not counted. InitFromFactory then brings over the settings of the base class.
        auto* reader = new MinimalReader(GetType(), m_prefix.GetText());
        reader->InitFromFactory(*this);
        return reader;
    }
    bool Open(const BKStringArray&, BKProgress*) override { return SetOpen(); }
    bool ReadMetaData(BKDatabaseMetaData*, BKProgress*) override { return true; }
    // Sets the two flags on a factory, so that a test can see which of them reach a created
    // reader.
    void Configure(bool nodeAverage, bool alwaysReload)
    {
        m_bNodeAverage = nodeAverage;
        m_bAlwaysReload = alwaysReload;
    }

private:
    BKString m_prefix;
    int* m_pCanOpenCalls;
};

// One name is enough, since MinimalReader looks only at the first.
BKStringArray Files(const char* first)
{
    BKStringArray files;
    files.SetGrow(0, BKString(first));
    return files;
}

TEST(InterfaceDirectory, WithoutFactoriesNothingIsDetectedOrCreated)
{
    BKDataInterfaceDirectory directory(nullptr);
    for (int type : {0, 1, 2, 3})
        EXPECT_EQ(directory.CreateInterface(type), nullptr);
    // Type 0 is the answer when no factory accepts the files.
    EXPECT_EQ(directory.FindInterfaceType(Files("a.jrf")), 0);
    EXPECT_FALSE(directory.AddInterfaceFactory(2));
    EXPECT_EQ(directory.GetNumFactories(), 0);
}

TEST(InterfaceDirectory, OneFactoryPerTypeAndTheFirstRegisteredDecides)
{
    BKDataInterfaceDirectory directory(nullptr);
    auto* first = new MinimalReader(1, u"a");
    auto* broad = new MinimalReader(2, u"");
    // Lives on the stack, unlike the two above, which are handed to the directory. That works
    // because its type 1 is already taken and AddFactory refuses it.
    MinimalReader duplicate(1, u"b");
    ASSERT_TRUE(directory.AddFactory(first));
    EXPECT_FALSE(directory.AddFactory(&duplicate)) << "the caller keeps a refused factory";
    ASSERT_TRUE(directory.AddFactory(broad));
    EXPECT_EQ(directory.FindFactory(1), first);
    // Both accept "a...": the one registered first decides.
    EXPECT_EQ(directory.FindInterfaceType(Files("a.mem")), 1);
    // The reader with prefix a declines, so the broad one answers. Had the duplicate with prefix b
    // been registered, the answer would be 1.
    EXPECT_EQ(directory.FindInterfaceType(Files("b.mem")), 2);

    first->Configure(false, true);
    BKDataInterface* reader = directory.CreateInterface(1);
    ASSERT_NE(reader, nullptr);
    EXPECT_NE(reader, first);
    EXPECT_FALSE(reader->GetNodeAverageFlag()) << "copied from the factory";
    EXPECT_FALSE(reader->GetAlwaysReload()) << "not copied";
    // A reader from CreateInterface belongs to the caller, while the factories stay with the
    // directory.
    delete reader;

    EXPECT_TRUE(directory.RemoveAllFactories());
    EXPECT_EQ(directory.FindFactory(1), nullptr);
}

TEST(InterfaceDirectory, DataManagerRegistersTheBuiltInReaderWhenOneIsInstalled)
{
    // The registrations below fail on purpose, so error reporting is switched off for the test and
    // put back to its earlier state at the end.
    const bool reporting = BKIsErrorReporting();
    BKSetErrorReporting(false);
    {
        BKDataManager none(nullptr);
        EXPECT_EQ(none.GetInterfaceDirectory()->GetNumFactories(), 0);
    }
    // The creator has to be set before the manager is constructed, because the manager registers
    // the built-in reader by itself, with no call from the test.
    BKSetBuiltInInterfaceCreator([](BKKavrioAPIInstance*) -> BKDataInterface*
                                 { return new MinimalReader(1, u"x"); });
    {
        BKDataManager manager(nullptr);
        ASSERT_NE(manager.GetInterfaceDirectory()->FindFactory(1), nullptr);
        EXPECT_EQ(manager.DetectInterfaceTypeForFile(BKString("x.jrf")), 1);
        // Registering it again is refused and reported as an allocation failure.
        BKClearAllocErrorFlag();
        EXPECT_FALSE(manager.GetInterfaceDirectory()->AddInterfaceFactory(1));
        EXPECT_TRUE(BKCheckAllocErrorFlag(true));
    }
    // A creator that returns null counts as a failed allocation too: nothing is registered and the
    // flag is raised.
    BKSetBuiltInInterfaceCreator([](BKKavrioAPIInstance*) -> BKDataInterface* { return nullptr; });
    {
        BKDataInterfaceDirectory directory(nullptr);
        BKClearAllocErrorFlag();
        EXPECT_FALSE(directory.AddInterfaceFactory(1));
        EXPECT_TRUE(BKCheckAllocErrorFlag(true));
    }
    // The creator is global state, so it is taken out again; otherwise managers made in later
    // tests would register this reader.
    BKSetBuiltInInterfaceCreator(nullptr);
    BKSetErrorReporting(reporting);
}

TEST(InterfaceDirectory, DetectionOfNoFilesAsksNoFactory)
{
    BKDataManager manager(nullptr);
    int calls = 0;
    // Clears whatever the manager registered itself, so the counting reader is the only one that
    // can be asked.
    manager.GetInterfaceDirectory()->RemoveAllFactories();
    ASSERT_TRUE(manager.GetInterfaceDirectory()->AddFactory(new MinimalReader(2, u"", &calls)));
    // The empty answer must come before the factories are asked, which the unchanged counter
    // shows.
    EXPECT_EQ(manager.DetectInterfaceType(BKStringArray()), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager.DetectInterfaceTypeForFile(BKString("any")), 2);
    EXPECT_EQ(calls, 1);
}

TEST(DataInterface, UnimplementedReadingSlotsAnswerFalse)
{
    MinimalReader reader(1, u"");
    BKStringArray none;
    // This reader ignores the names, so it counts as open even for an empty list.
    ASSERT_TRUE(reader.Open(none, nullptr));
    EXPECT_TRUE(reader.IsOpen());
    BKFEMGeometrySpec geometrySpec;
    BKFEMResultSpec resultSpec;
    BKFEMSetSpec setSpec;
    BKFEMQuerySpec querySpec;
    BKDataFEMGeometry geometry;
    BKDataValueCollection values;
    BKFloatArray x, y;
    EXPECT_FALSE(reader.GetGeometry(geometrySpec, geometry, nullptr));
    EXPECT_FALSE(reader.Query(querySpec, values, nullptr));
    EXPECT_FALSE(reader.GetProperties(nullptr));
    EXPECT_FALSE(reader.GetCutPlane(nullptr, nullptr, 0, 0, nullptr, false));
    EXPECT_FALSE(reader.GetParticleTrace(nullptr, nullptr, 0, nullptr, false));
    EXPECT_FALSE(reader.GetPlotValues(0, 0, 1, x, y));
    EXPECT_EQ(reader.GetNumPlots(), 0);
    EXPECT_EQ(reader.FindPlotIndex(3), -1);
    EXPECT_EQ(reader.GetPlotXVariableNames(0).GetCount(), 0);
    EXPECT_TRUE(reader.OpenFile());
    EXPECT_TRUE(reader.CloseFile());
    // OpenFile and CloseFile succeed here without touching the open state; only Close below ends
    // it.
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_TRUE(reader.Close());
    EXPECT_FALSE(reader.IsOpen());
    // MinimalReader does not override the class name, so the one of the base class comes back.
    EXPECT_EQ(kavtest::U8(BKString(reader.GetClassName())), "BKDataInterface");
    EXPECT_EQ(kavtest::U8(BKDataFileTypeInfo().m_sTypeName), "UNKNOWN");
}

// Holds one reference for the test.
struct Geometry
{
    // The member initializer of ptr runs before this body although ptr is declared last, so the
    // object exists here. The count starts at 1 for the test, and each record holding the geometry
    // adds one.
    Geometry() { BKRefCountClass::AddRef(ptr); }
    ~Geometry() { BKRefCountClass::Release(ptr); }
    BKDataFEMGeometry* ptr = new BKDataFEMGeometry;
};

TEST(RequestRecords, GeometriesAreHeldForTheLengthOfTheRequest)
{
    Geometry a, b;
    a.ptr->SetID(3);
    // Both get the same id, so that the lookup below has to choose between them.
    b.ptr->SetID(3);
    {
        BKFEMResultSpec result;
        result.SetGeometry(a.ptr);
        EXPECT_EQ(BKRefCountClass::GetRefCount(a.ptr), 2);
        // Setting another geometry releases the one held before: a drops back to the test's
        // reference and b rises to 2.
        result.SetGeometry(b.ptr);
        EXPECT_EQ(BKRefCountClass::GetRefCount(a.ptr), 1);
        EXPECT_EQ(BKRefCountClass::GetRefCount(b.ptr), 2);

        BKFEMSetSpec sets;
        BKDataFEMGeometry* both[] = {a.ptr, b.ptr};
        ASSERT_TRUE(sets.SetGeometries(both, 2));
        EXPECT_EQ(sets.FindGeometryByID(3), a.ptr) << "the first with the id";
        EXPECT_EQ(sets.FindGeometryByID(4), nullptr);
        // Replacing the list gives up both old entries and takes b again. It ends at 3: the test,
        // the result record and the set record.
        ASSERT_TRUE(sets.SetGeometries(both + 1, 1));
        EXPECT_EQ(BKRefCountClass::GetRefCount(a.ptr), 1);
        EXPECT_EQ(BKRefCountClass::GetRefCount(b.ptr), 3);
    }
    // Both records are gone, and with them their references.
    EXPECT_EQ(BKRefCountClass::GetRefCount(b.ptr), 1);

    BKFEMGeometrySpec spec;
    // Holds the two values 4 and 5. The 6 added after SetSetIDs must not show up in the record,
    // whose count stays at 2.
    BKIntArray ids(4, 5);
    spec.SetSetIDs(&ids);
    ids.Add(6);
    ASSERT_NE(spec.GetSetIDs(), nullptr);
    EXPECT_EQ(spec.GetSetIDs()->GetCount(), 2) << "a copy";
    spec.SetSetIDs(nullptr);
    EXPECT_EQ(spec.GetSetIDs(), nullptr);
}

// One part (id 20) with nodes of ids 101..104 and elements of ids 7 and 9.
BKDataFEMGeometry* MakeQueryGeometry()
{
    // The part goes to index 1 and index 0 stays unset, so a resolved part index cannot be
    // mistaken for a plain zero. No reference is taken here; the caller has to add its own.
    auto* geometry = new BKDataFEMGeometry;
    geometry->m_apParts.SetSize(2);
    auto* part = new BKDataFEMPart;
    part->SetID(20);
    auto* nodes = new BKNodes;
    nodes->SetNumNodes(4);
    auto* nodeIDs = new BKIntArray;
    for (int id : {101, 102, 103, 104})
        nodeIDs->Add(id);
    nodes->SetNodeIDs(nodeIDs);
    part->SetNodes(nodes);
    auto* elements = new BKDataFEMElements;
    elements->Allocate(2, 8, false, true, false, 0, true);
    (*elements->m_paiElementIDs)[0] = 7;
    (*elements->m_paiElementIDs)[1] = 9;
    part->SetElements(elements);
    geometry->SetPart(1, part);
    return geometry;
}

// An item lists part index, part id, item index, item id and flag. Mapping 1 looks among node ids,
// so 103 gives index 2; mappings 2 and 5 look among element ids, so 9 gives 1 and 7 gives 0. An
// unknown item id, 999, gives -1. The given item index stays when the part is unknown, the item id
// is -1 or the mapping is 99.
TEST(RequestRecords, QueryItemIdsResolveToPartAndItemIndices)
{
    struct Case
    {
        int mapping;
        BKFEMQueryItem item;
        int partIndex;
        int itemIndex;
    } cases[] = {
        {1, {-1, 20, -1, 103, 7}, 1, 2}, {2, {-1, 20, -1, 9, 7}, 1, 1},
        {5, {-1, 20, -1, 7, 7}, 1, 0},   {1, {-1, 20, -1, 999, 7}, 1, -1},
        {1, {-1, 21, 5, 103, 7}, -1, 5}, {1, {1, -1, 4, 101, 7}, 1, 0},
        {99, {-1, 20, 3, 101, 7}, 1, 3}, {2, {-1, 20, 3, -1, 7}, 1, 3},
    };
    Geometry geometry;
    // Gives up the empty geometry the holder was made with. The replacement gets its own
    // reference, which the holder's destructor releases.
    BKRefCountClass::Release(geometry.ptr);
    geometry.ptr = MakeQueryGeometry();
    BKRefCountClass::AddRef(geometry.ptr);
    for (const Case& c : cases)
    {
        BKFEMQuerySpec spec;
        spec.m_iMapping = c.mapping;
        ASSERT_TRUE(spec.GetItems().SetAtGrow(0, c.item));
        // The failed call must leave the item usable, as the same record is resolved again once it
        // has a geometry.
        EXPECT_FALSE(spec.ResolveItemIDs()) << "needs a geometry";
        spec.SetGeometry(geometry.ptr);
        ASSERT_TRUE(spec.ResolveItemIDs());
        EXPECT_EQ(spec.GetItem(0).m_iPartIndex, c.partIndex);
        EXPECT_EQ(spec.GetItem(0).m_iItemIndex, c.itemIndex);
        EXPECT_EQ(spec.GetItem(0).m_bFlag, 7);
    }
}

TEST(RequestRecords, QueryCopiesShareTheGeometryAndCopyTheItems)
{
    Geometry geometry;
    BKFEMQuerySpec spec;
    spec.SetGeometry(geometry.ptr);
    EXPECT_EQ(spec.m_iSectionID, -1) << "any section";
    spec.m_iDimension = 3;
    spec.m_iSectionID = 2;
    spec.m_aiStateIDs.Add(4);
    spec.GetItems().SetSize(2);
    spec.GetItem(1).m_iItemID = 12;
    EXPECT_EQ(spec.GetItem(0).m_bFlag, 255);
    EXPECT_EQ(spec.GetItem(0).m_iPartIndex, -1);
    BKFEMQuerySpec copy(spec);
    EXPECT_EQ(copy.GetGeometry(), geometry.ptr);
    // Three holders: the test, the original record and its copy.
    EXPECT_EQ(BKRefCountClass::GetRefCount(geometry.ptr), 3);
    EXPECT_EQ(copy.m_iDimension, 3);
    EXPECT_EQ(copy.m_iSectionID, 2);
    ASSERT_EQ(copy.m_aiStateIDs.GetCount(), 1);
    ASSERT_EQ(copy.GetNumItems(), 2);
    EXPECT_EQ(copy.GetItem(1).m_iItemID, 12);
    BKFEMQueryItemArray items;
    // Starts with more entries than the record has, to show that CopyItems cuts the target down to
    // two and does not just overwrite the front.
    items.SetSize(5);
    ASSERT_TRUE(spec.CopyItems(items));
    EXPECT_EQ(items.GetCount(), 2);
}

TEST(ValueCollection, AddedValuesAreIndependentCopies)
{
    BKDataValue value;
    EXPECT_EQ(value.m_iResultID, -1);
    EXPECT_EQ(value.m_iStateID, -1);
    EXPECT_EQ(value.m_iPartID, -1);
    EXPECT_EQ(value.m_iItemID, -1);
    EXPECT_EQ(value.m_iQueryKind, -1);
    EXPECT_EQ(value.m_bFlag, 255);
    value.AddComponent(1.5f);
    BKDataValueCollection values;
    EXPECT_EQ(values.AddValue(value), 0);
    EXPECT_EQ(values.AddValue(value), 1);
    // Changing the original after it was added must reach neither stored value, and the two stored
    // values must be separate objects as well.
    value.m_afComponents[0] = 9.0f;
    value.m_iItemID = 5;
    ASSERT_EQ(values.GetNumValues(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(values.GetValue(i)->m_afComponents[0], 1.5f);
        EXPECT_EQ(values.GetValue(i)->m_iItemID, -1);
    }
    EXPECT_NE(values.GetValue(0), values.GetValue(1));

    // Brings the value to five components, so SetVector has to shrink it to three; the empty value
    // below shows it growing from none.
    for (int i = 0; i < 4; ++i)
        value.AddComponent(FLT_MAX);
    value.SetVector(BKVector(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(value.m_afComponents.GetCount(), 3);
    EXPECT_EQ(value.m_afComponents[2], 3.0f);
    BKDataValue empty;
    empty.SetVector(BKVector(4.0f, 5.0f, 6.0f));
    ASSERT_EQ(empty.m_afComponents.GetCount(), 3);
    EXPECT_EQ(empty.m_afComponents[0], 4.0f);
}

} // namespace

// The JRFx reader's element sets and 2D plot data, read from a hand-made archive of three
// databases: a model, one of faulty sets, one without geometry.
#include "BKODataInterfaceJRFx.h"
#include "BKOFEMPart.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxDatabase.h"
#include "BKOMetaData.h"
#include "BKOSets.h"

#include "JRFxAccessTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;
using kavtest::U8;

namespace
{
// Opens database `id` of the fixture through the "file|ID" name.
bool OpenDatabase(BKDataJRFxInterface& reader, int id)
{
    BKStringArray names;
    // For id 2 the name ends in "jrfxrd-sets.zip|2": the archive holds several databases, and the
    // part after the bar picks one.
    const std::string name = kavtest::ArchivePath("jrfxrd-sets.zip") + "|" + std::to_string(id);
    names.SetGrow(0, BKString(name.c_str()));
    return reader.Open(names, nullptr);
}

// The request's geometries, made as GetGeometry would: one part per (part ID, element
// block ID), a null slot before them.
class Geometries
{
public:
    void Add(int geometryID, std::initializer_list<std::pair<int, int>> parts)
    {
        // Add takes one reference for this class, and the destructor gives it back.
        auto* geometry = new BKDataFEMGeometry;
        BKRefCountClass::AddRef(geometry);
        geometry->SetID(geometryID);
        // One slot more than parts, because slot 0 stays null: two parts give size 3 and fill
        // slots 1 and 2. The reader has to pass over the null slot while it looks for a part.
        geometry->m_apParts.SetSize(static_cast<int>(parts.size()) + 1);
        int slot = 1;
        for (const auto& [partID, blockID] : parts)
        {
            auto* part = new BKDataFEMPart;
            part->SetID(partID);
            // This is the link from a set to a part: an item group names an element block, and the
            // reader looks for the part whose first source ID is that block. In the model, block 6
            // leads to part 3.
            part->GetSourceIDs().m_aiIDs[0] = blockID;
            part->GetSourceIDs().m_aiIDs[2] = 1;
            geometry->SetPart(slot++, part);
        }
        m_geometries.push_back(geometry);
    }
    ~Geometries()
    {
        for (BKDataFEMGeometry* geometry : m_geometries)
            BKRefCountClass::Release(geometry);
    }
    void Into(BKFEMSetSpec& spec) const
    {
        spec.SetGeometries(m_geometries.data(), static_cast<int>(m_geometries.size()));
    }

private:
    std::vector<BKDataFEMGeometry*> m_geometries;
};

// "geometry/part/item" per item, in set order.
std::string Items(const BKDataSet& set)
{
    std::string out;
    for (int i = 0; i < set.GetNumItems(); ++i)
    {
        // A null slot becomes the word "null" and is not skipped, so that the test of refused sets
        // can search the text for slots that were left unfilled.
        const BKDataSetItem* item = set.GetItem(i);
        // The separator comes before every item but the first, so an empty set gives an empty
        // string, as expected for set 22.
        out += i ? " " : "";
        out += item ? std::to_string(item->key.pair.first) + "/" +
                          std::to_string(item->key.pair.second) + "/" +
                          std::to_string(item->itemIndex)
                    : "null";
    }
    return out;
}

// The model database's geometry 4, and a geometry 9 that also has a part of element block 5.
void ModelGeometries(Geometries& geometries)
{
    // Part 77 of geometry 9 uses the same element block 5 as part 10 of geometry 4. The expected
    // items all carry geometry 4, so a lookup by element block alone, which could end at geometry
    // 9, fails the test. Parts 10, 3, 1 are not ascending, so sorted items cannot come from the
    // slot order.
    geometries.Add(9, {{77, 5}});
    geometries.Add(4, {{10, 5}, {3, 6}, {1, 8}});
}

// Shortest form, whatever the locale.
std::string Floats(const BKFloatArray& values)
{
    std::string out;
    for (int i = 0; i < values.GetCount(); ++i)
    {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, values[i]).ptr;
        out +=
            (i ? " " : "") + (values[i] == FLT_MAX ? std::string("undef") : std::string(text, end));
    }
    return out;
}

TEST(JRFxReaderSets, ItemsOfEveryGroupSortedByGeometryPartAndElement)
{
    struct Case
    {
        int setID;
        const char* items;
        const char* why;
    } cases[] = {
        // Element IDs of blocks 6 (IDs 610 620) and 5 (IDs 530 510 520), no stored total.
        {20, "4/3/0 4/3/1 4/10/0 4/10/2", "IDs become positions in their element block"},
        // Indices stay as given; a stored total of 1 does not cut the three items.
        {21, "4/1/0 4/1/2 4/1/7", "indices kept, every item despite the total"},
        {22, "", "a set without item groups"},
    };
    BKDataJRFxInterface reader(nullptr);
    ASSERT_TRUE(OpenDatabase(reader, 1)) << ErrorText(reader);
    Geometries geometries;
    ModelGeometries(geometries);
    for (const Case& c : cases)
    {
        BKFEMSetSpec spec;
        spec.m_iSetID = c.setID;
        geometries.Into(spec);
        BKDataSet set;
        // For set 20, block 5 lists the IDs 530 510 520, so the items 4/10/0 and 4/10/2 are the
        // elements 530 and 520. Part 3 comes before part 10 although the geometry holds part 10
        // first.
        ASSERT_TRUE(reader.GetSet(spec, set, nullptr)) << c.why << ": " << ErrorText(reader);
        EXPECT_EQ(set.GetID(), c.setID);
        EXPECT_EQ(set.GetType(), BKDataSet::kElementSet);
        EXPECT_EQ(Items(set), c.items) << c.why;
    }
    // The element blocks were read for the sets and released again.
    for (int id : {5, 6, 8})
        EXPECT_FALSE(reader.GetJRFxDatabase()->FindBlock(JRFX_BT_ELEMENTS, id)->IsDataRead()) << id;
}

TEST(JRFxReaderSets, ItemsOfTheGeometryTheReaderBuilds)
{
    // The road of the data model: metadata (which lists the set), then the state's geometry,
    // then the set against it.
    BKDataJRFxInterface reader(nullptr);
    ASSERT_TRUE(OpenDatabase(reader, 1)) << ErrorText(reader);
    BKDatabaseMetaData metaData(nullptr);
    ASSERT_TRUE(reader.GetFileDetails(&metaData, nullptr)) << ErrorText(reader);
    ASSERT_NE(metaData.m_apSetInfo.GetByID(20), nullptr);
    BKFEMGeometrySpec geometrySpec;
    geometrySpec.m_iGeometryID = 4;
    geometrySpec.m_iStateID = 2;
    geometrySpec.m_iModelID = 1;
    auto* geometry = new BKDataFEMGeometry;
    BKRefCountClass::AddRef(geometry);
    ASSERT_TRUE(reader.GetGeometry(geometrySpec, *geometry, nullptr)) << ErrorText(reader);

    BKFEMSetSpec spec;
    spec.m_iSetID = 20;
    spec.SetGeometries(&geometry, 1);
    // The test gives up its own reference right after SetGeometries, while GetSet still needs the
    // geometry below: the spec has to hold a reference of its own.
    BKRefCountClass::Release(geometry);
    BKDataSet set;
    ASSERT_TRUE(reader.GetSet(spec, set, nullptr)) << ErrorText(reader);
    // The same items as with the hand-made geometry, which ties the part IDs and source IDs set in
    // Geometries::Add to those that GetGeometry produces.
    EXPECT_EQ(Items(set), "4/3/0 4/3/1 4/10/0 4/10/2");
}

TEST(JRFxReaderSets, RefusedSetsNameTheirFaultAndKeepNoEmptySlots)
{
    struct Case
    {
        int database;
        int setID;
        bool modelGeometry;
        // -1 leaves the code unchecked; the message is compared in every case.
        int code;
        const char* message;
        // Items that remain in the set after the failure. In set 30, element 51 was placed before
        // 999 failed, so one item remains and the unfilled slots are cut off.
        int itemsLeft;
    } cases[] = {
        {1, 99, true, 1210, "DB ID 1", 0},
        // The request holds no geometry with the ID the geometry block gives block 6.
        {1, 20, false, 1400, "Cannot find FEM geometry from element block (block ID 6) (DB ID 1)",
         0},
        // Element 51 is found, 999 is not.
        {2, 30, true, 1214,
         "Set block (block ID 1) references an element (ID/Idx 999) in a part (ID 10) that does "
         "not exist.",
         1},
        {2, 31, true, 1400, "Cannot find FEM geometry from element block (block ID 7) (DB ID 2)",
         0},
        {2, 32, true, 1210,
         "Element set (ID 32) references an element block (block ID 9) that does not exist. (DB "
         "ID 2)",
         0},
        // The group's entry holds 2 of the 5 items it announces.
        {2, 33, true, -1, "DB ID 2", 0},
        // Block 6 is in the geometry block, but the request's geometry has no part of it.
        {2, 34, true, 1210,
         "Could not find part for item group at Idx 1 specified in the set block (block ID 5) "
         "(Geometry ID 4) (DB ID 2)",
         1},
        {3, 40, true, 1252, "No geometry block found (DB ID 3)", 0},
    };
    for (const Case& c : cases)
    {
        BKDataJRFxInterface reader(nullptr);
        ASSERT_TRUE(OpenDatabase(reader, c.database)) << ErrorText(reader);
        Geometries geometries;
        // Database 1 gets both model geometries; the others get only part 10 of block 5. This lack
        // of a part for block 6 is what set 34 runs into.
        if (c.modelGeometry && c.database == 1)
            ModelGeometries(geometries);
        else if (c.modelGeometry)
            geometries.Add(4, {{10, 5}});
        BKFEMSetSpec spec;
        spec.m_iSetID = c.setID;
        geometries.Into(spec);
        BKDataSet set;
        EXPECT_FALSE(reader.GetSet(spec, set, nullptr)) << c.setID;
        if (c.code > 0)
        {
            EXPECT_EQ(ErrorCode(reader), c.code) << c.setID;
        }
        EXPECT_EQ(ErrorMessage(reader), c.message) << c.setID;
        EXPECT_NE(ErrorText(reader).find("BKDataJRFxInterface::GetSet()"), std::string::npos);
        EXPECT_EQ(set.GetNumItems(), c.itemsLeft) << c.setID << ": " << Items(set);
        EXPECT_EQ(Items(set).find("null"), std::string::npos) << c.setID;
        // The outer message holds only the database ID here, so the reason has to be searched for
        // in the full error text, which holds more than that message.
        if (c.setID == 33)
        {
            EXPECT_NE(ErrorText(reader).find("Error reading set data"), std::string::npos)
                << ErrorText(reader);
        }
    }
}

TEST(JRFxReaderPlots, PlotsByIndexWithTheirVariablesAndValues)
{
    BKDataJRFxInterface reader(nullptr);
    ASSERT_TRUE(OpenDatabase(reader, 1)) << ErrorText(reader);
    // Counts the Plot2D blocks, readable or not: the plot at index 1 is included although the next
    // test shows that its values cannot be read.
    ASSERT_EQ(reader.GetNumPlots(), 2);
    // Plot2D blocks 2 and 5, in ID order.
    EXPECT_EQ(reader.FindPlotIndex(2), 0);
    EXPECT_EQ(reader.FindPlotIndex(5), 1);
    EXPECT_EQ(reader.FindPlotIndex(3), -1);
    EXPECT_EQ(U8(reader.GetPlotName(0)), "Energy");
    EXPECT_EQ(reader.GetNumPlotXVariables(0), 3);
    EXPECT_EQ(reader.GetNumPlotYVariables(0), 3);
    EXPECT_EQ(U8(reader.GetPlotXVariableNames(0).Join(u",")), "Time,Kinetic,Internal");
    EXPECT_EQ(U8(reader.GetPlotYVariableNames(0).Join(u",")), "Time,Kinetic,Internal");
    // The units need not match the variables in number: there are three variables, but the array
    // of units is empty.
    EXPECT_EQ(reader.GetPlotXVariableUnits(0).GetCount(), 0);

    BKFloatArray x;
    BKFloatArray y;
    // Variables are picked by their position in the name list: 0 is Time and 2 is Internal. An
    // undefined value stays in its place, so x and y keep equal lengths.
    ASSERT_TRUE(reader.GetPlotValues(0, 0, 2, x, y)) << ErrorText(reader);
    EXPECT_EQ(Floats(x), "0 1 2");
    EXPECT_EQ(Floats(y), "1 2 undef");
    // The arrays still hold the first result, which has to be replaced and not extended. Both axes
    // may show the same variable.
    ASSERT_TRUE(reader.GetPlotValues(0, 1, 1, x, y));
    EXPECT_EQ(Floats(x), "0 5 7.5");
    EXPECT_EQ(Floats(y), Floats(x));
    EXPECT_FALSE(reader.HasError()) << ErrorText(reader);
}

TEST(JRFxReaderPlots, UnreadableOrMissingPlotsAndVariables)
{
    struct Case
    {
        int plot;
        int xVariable;
        int yVariable;
        int code;
        const char* message;
    } cases[] = {
        {2, 0, 0, 1105, "Plot index 2 not valid. (DB ID 1)"},
        {-1, 0, 0, 1105, "Plot index -1 not valid. (DB ID 1)"},
        // Its variable names no data entry.
        {1, 0, 0, 1252, "(DB ID 1)"},
        {0, 3, 0, 1004, "Variable index 3 not valid for plot index 0 with 3 variables. (DB ID 1)"},
        {0, 0, -1, 1004,
         "Variable index -1 not valid for plot index 0 with 3 variables. (DB ID 1)"},
    };
    for (const Case& c : cases)
    {
        BKDataJRFxInterface reader(nullptr);
        ASSERT_TRUE(OpenDatabase(reader, 1)) << ErrorText(reader);
        BKFloatArray x;
        BKFloatArray y;
        // A known value in y shows whether a failing call writes to it; an empty array could not
        // tell that it had been cleared.
        ASSERT_TRUE(y.SetGrow(0, 42.0f));
        EXPECT_FALSE(reader.GetPlotValues(c.plot, c.xVariable, c.yVariable, x, y)) << c.plot;
        EXPECT_EQ(ErrorCode(reader), c.code) << c.plot;
        EXPECT_EQ(ErrorMessage(reader), c.message);
        EXPECT_EQ(Floats(y), "42") << "the out arrays stay as they were";
        // Only the cases where the plot itself cannot be used go on; with variable index 3 or -1,
        // plot 0 is fine and its names would be found.
        if (c.xVariable == 0 && c.yVariable == 0)
        {
            // Otherwise the code checked at the end could be the one GetPlotValues left.
            reader.ClearError();
            EXPECT_EQ(reader.GetNumPlotXVariables(c.plot), 0);
            EXPECT_EQ(reader.GetPlotYVariableNames(c.plot).GetCount(), 0);
            EXPECT_EQ(U8(reader.GetPlotName(c.plot)), "");
            EXPECT_EQ(ErrorCode(reader), c.code);
        }
    }

    // A database without Plot2D blocks.
    BKDataJRFxInterface reader(nullptr);
    ASSERT_TRUE(OpenDatabase(reader, 2)) << ErrorText(reader);
    EXPECT_EQ(reader.GetNumPlots(), 0);
    // A database without plots answers -1, while a bad index in a database with plots gave 0
    // above.
    EXPECT_EQ(reader.GetNumPlotXVariables(0), -1);
    EXPECT_EQ(reader.GetNumPlotYVariables(7), -1);
    EXPECT_EQ(reader.GetPlotXVariableNames(0).GetCount(), 0);
    EXPECT_EQ(reader.FindPlotIndex(0), -1);
}
} // namespace

// JRFxSetBlock: set metadata and item groups read from hand-written documents and data
// entries, the total item count, refused documents and entries, and the writer.
#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksSet.h"
#include "BKOJRFxDatabase.h"

#include "JRFxGeometryBlockTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using kavtest::BlockFolder;
using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;
using kavtest::U8;
using kavtest::Values;

namespace
{
// The same text is expected for a refused root, a refused group and a refused write.
const std::string kOnlyElements = "Only element sets are supported";

// "block:type [items]" of every group.
std::string Groups(const JRFxSetBlock& set)
{
    // Two groups come out as "5:2 [100 200 -300]; 6:2 []", where 2 is the number of the element
    // block type. One string lets a single comparison check the order, number and content of the
    // groups.
    std::string out;
    for (int i = 0; i < set.GetNumItemGroups(); ++i)
    {
        const JRFxSetBlock::ItemGroup* g = set.GetItemGroup(i);
        out += (i ? "; " : "") + std::to_string(g->GetBlockID()) + ":" +
               std::to_string(g->GetBlockType()) + " [" + Values(g->GetItems()) + "]";
    }
    return out;
}

// Gives null for a missing block as well as for one of another class; callers must check before
// use.
JRFxSetBlock* Set(JRFxDatabase& database, int id)
{
    return dynamic_cast<JRFxSetBlock*>(database.FindBlock(JRFX_BT_SET, id));
}

// The order of the steps matters: the total and the groups are checked after the parse, after the
// read, after freeing and after a second read, and each step starts from the state left by the one
// before.
TEST(JRFxSetBlock, FixtureSetsWithIDsAndWithIndices)
{
    kavtest::FixtureDatabase fixture;
    JRFxSetBlock* ids = Set(fixture.Database(), 1);
    JRFxSetBlock* indices = Set(fixture.Database(), 2);
    ASSERT_TRUE(ids && indices);

    // The parse read the metadata; a total of -1 is not known before the groups are.
    EXPECT_TRUE(ids->IsMetaDataRead());
    EXPECT_FALSE(ids->IsDataRead());
    EXPECT_EQ(ids->GetSetID(), 20);
    EXPECT_EQ(U8(ids->GetName()), "Welds");
    EXPECT_EQ(ids->GetSetType(), JRFX_SET_TYPE_ELEMENT);
    EXPECT_TRUE(ids->GetItemsSpecifiedAsIDs());
    // INT_MAX is what the getter gives while the count is open. Once the groups are read it
    // becomes 3 + 4 = 7.
    EXPECT_EQ(ids->GetTotalNumItems(), INT_MAX);
    EXPECT_EQ(indices->GetSetID(), 21);
    EXPECT_FALSE(indices->GetItemsSpecifiedAsIDs());

    // A binary and a text entry; then the total is counted.
    ASSERT_TRUE(ids->ReadBlock()) << ErrorText(*ids);
    // Negative numbers and the largest int come back as stored, so the reader must not filter or
    // limit the items.
    EXPECT_EQ(Groups(*ids), "5:2 [100 200 -300]; 6:2 [101 -7 2147483647 55]");
    EXPECT_EQ(ids->GetTotalNumItems(), 7);

    // Groups without "File" or with a blank "Filename" have no items; a missing
    // "TotalNumItems" is 0 whatever the groups hold.
    ASSERT_TRUE(indices->ReadBlock()) << ErrorText(*indices);
    EXPECT_EQ(Groups(*indices), "5:2 []; 7:2 []; 8:2 [0 1]");
    // The groups hold two items, yet the total stays 0: only a stored -1 asks for counting, any
    // other stored total is taken as it is.
    EXPECT_EQ(indices->GetTotalNumItems(), 0);

    // Freeing keeps the group records without items; a new read gives each group once.
    ids->FreeBlock();
    EXPECT_FALSE(ids->IsDataRead());
    EXPECT_EQ(Groups(*ids), "5:2 []; 6:2 []");
    // The total now counts the emptied groups, so it is 0 and does not go back to INT_MAX.
    EXPECT_EQ(ids->GetTotalNumItems(), 0);
    ASSERT_TRUE(ids->ReadBlock()) << ErrorText(*ids);
    // Since freeing left two group records behind, a read that only appended would give four
    // groups here.
    EXPECT_EQ(Groups(*ids), "5:2 [100 200 -300]; 6:2 [101 -7 2147483647 55]");
}

TEST(JRFxSetBlock, MetadataOfTheRoot)
{
    // A missing "ItemType" means elements, while one that is present but blank is refused. Letter
    // case and surrounding spaces do not matter, but "Elements" in the plural is not accepted.
    // Texts such as "maybe" count as false for "ItemsSpecifiedAsIDs" and raise no error.
    const struct
    {
        const char* attributes;
        bool ok;
        bool ids;
        int total;
    } cases[] = {
        {"", true, false, 0},
        {"ItemType=\"Element\" ItemsSpecifiedAsIDs=\"Yes\"", true, true, 0},
        {"ItemType=\" element \" ItemsSpecifiedAsIDs=\"1\" TotalNumItems=\"12\"", true, true, 12},
        {"ItemType=\"ELEMENT\" ItemsSpecifiedAsIDs=\"0\" TotalNumItems=\"-1\"", true, false,
         INT_MAX},
        {"ItemsSpecifiedAsIDs=\"off\"", true, false, 0},
        {"ItemsSpecifiedAsIDs=\"maybe\"", true, false, 0},
        {"ItemType=\"Elements\"", false, false, 0},
        {"ItemType=\"node\"", false, false, 0},
        {"ItemType=\"\"", false, false, 0},
        {"ItemType=\"  \"", false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // The root's "ID" has to go with the block number 3 given below; "SetID" is a separate
        // number, set to 8 so that a mix-up of the two would show.
        BlockFolder folder({{"Set\\S.xml", std::string("<Set ID=\"3\" SetID=\"8\" Name=\"N\" ") +
                                               c.attributes + "/>"}});
        JRFxSetBlock set(&folder.Database(), 3);
        set.SetXmlFileName(u"Set\\S.xml");
        EXPECT_EQ(set.ReadMetaData(), c.ok) << ErrorText(set);
        // Holds for refused roots too: the flag says that the metadata was looked at, not that it
        // was accepted. Set ID and name are filled in even then.
        EXPECT_TRUE(set.IsMetaDataRead());
        EXPECT_EQ(set.GetSetID(), 8);
        EXPECT_EQ(U8(set.GetName()), "N");
        if (!c.ok)
        {
            EXPECT_EQ(ErrorCode(set), 1251);
            EXPECT_EQ(ErrorMessage(set), kOnlyElements);
            EXPECT_NE(ErrorText(set).find("JRFxSetBlock::DoReadMetaData()"), std::string::npos);
            // Not read again: later calls succeed at once.
            set.ClearError();
            EXPECT_TRUE(set.ReadMetaData());
            // The error was cleared before the second call, so this shows that the call itself
            // added none.
            EXPECT_FALSE(set.HasError());
            // The items read checks the root again.
            EXPECT_FALSE(set.ReadBlock());
            EXPECT_EQ(ErrorMessage(set), kOnlyElements);
            continue;
        }
        EXPECT_EQ(set.GetItemsSpecifiedAsIDs(), c.ids);
        EXPECT_EQ(set.GetTotalNumItems(), c.total);
        // Read, a set without "Items" has no groups, and a total to count is now known.
        ASSERT_TRUE(set.ReadBlock()) << ErrorText(set);
        EXPECT_EQ(set.GetNumItemGroups(), 0);
        // A stored 12 stays 12 although there are no groups, as the total is not compared with
        // them. Only the open total changes, from INT_MAX to 0.
        EXPECT_EQ(set.GetTotalNumItems(), c.total == INT_MAX ? 0 : c.total);
    }
}

// A failed attempt also counts as done, so the second ReadMetaData() succeeds although nothing was
// ever read. Its result alone therefore does not prove that metadata exists; ReadBlock() looks for
// the document again and reports the failure.
TEST(JRFxSetBlock, MissingDocumentFailsOnceForMetadata)
{
    BlockFolder folder({{"Set\\Other.xml", "<Set ID=\"1\"/>"}});
    JRFxSetBlock set(&folder.Database(), 1);
    set.SetXmlFileName(u"Set\\S.xml");
    EXPECT_FALSE(set.ReadMetaData());
    EXPECT_EQ(ErrorCode(set), 1256);
    EXPECT_EQ(ErrorMessage(set), "");
    // The set's own record has no message; the reason for the failure lies in its cause.
    EXPECT_NE(kavtest::CauseCode(set), 0);
    EXPECT_NE(ErrorText(set).find("JRFxSetBlock::ReadMetaData()"), std::string::npos);
    EXPECT_TRUE(set.ReadMetaData());
    EXPECT_FALSE(set.ReadBlock());
    EXPECT_EQ(ErrorCode(set), 1256);
    EXPECT_NE(ErrorText(set).find("JRFxSetBlock::ReadBlock()"), std::string::npos);
}

struct ItemsCase
{
    const char* label;
    std::string items; // the second "Items" element; the first reads
    std::vector<kavtest::JRFxEntry> entries;
    // A positive number must match exactly; -1 accepts any code but 0, for failures whose code
    // comes from a lower level.
    int code;
    std::string message;
    // With -1 the cause must carry the same code as the set itself; with 0 the cause is not
    // checked.
    int causeCode; // 0: none
};

TEST(JRFxSetBlock, RefusedGroups)
{
    const std::string file = "<File Filename=\"Set\\d.txt\" NumItems=\"%\"/>";
    // Works on a copy, so the template keeps its placeholder for the next call: withCount("5")
    // gives an "Items" element whose file claims NumItems="5".
    auto withCount = [&](const char* count)
    {
        std::string f = file;
        f.replace(f.find('%'), 1, count);
        return "<Items BlockID=\"2\" BlockType=\"Elements\">" + f + "</Items>";
    };
    // Unlike "ItemType" of the root, "BlockType" is matched with its letter case and may not be
    // missing. A claimed count has to be met by the entry: "1 2\n3 4\n" holds four numbers, so a
    // claim of 5 is refused, and so is 2147483647 for an entry with a single number.
    const ItemsCase cases[] = {
        {"lower-case block type",
         "<Items BlockID=\"2\" BlockType=\"elements\"/>",
         {},
         1251,
         kOnlyElements,
         0},
        {"no block type", "<Items BlockID=\"2\"/>", {}, 1251, kOnlyElements, 0},
        {"nodes", "<Items BlockID=\"2\" BlockType=\"Nodes\"/>", {}, 1251, kOnlyElements, 0},
        {"five for four",
         withCount("5"),
         {{"Set\\d.txt", "1 2\n3 4\n"}},
         1251,
         "Error reading set data",
         1251},
        {"no NumItems",
         "<Items BlockID=\"2\" BlockType=\"Elements\"><File Filename=\"Set\\d.txt\"/></Items>",
         {{"Set\\d.txt", "1\n"}},
         1251,
         "Error reading set data",
         1251},
        {"2^31 - 1 claimed by one line",
         withCount("2147483647"),
         {{"Set\\d.txt", "7\n"}},
         1251,
         "Error reading set data",
         1251},
        {"missing entry", withCount("1"), {}, -1, "Error reading set data", -1},
        {"bad text", withCount("1"), {{"Set\\d.txt", "x\n"}}, -1, "Error reading set data", -1},
    };
    for (const ItemsCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<kavtest::JRFxEntry> entries = c.entries;
        // The first group is valid and has no file, so each failure comes from the second group
        // and the reader has already stored one by then.
        entries.push_back(
            {"Set\\S.xml",
             "<Set ID=\"1\"><Items BlockID=\"1\" BlockType=\"Elements\"/>" + c.items + "</Set>"});
        BlockFolder folder(entries);
        JRFxSetBlock set(&folder.Database(), 1);
        set.SetXmlFileName(u"Set\\S.xml");
        EXPECT_FALSE(set.ReadBlock());
        // The group list is not empty after a failed read, so this flag, not the number of groups,
        // tells whether the set is complete.
        EXPECT_FALSE(set.IsDataRead());
        if (c.code > 0)
        {
            EXPECT_EQ(ErrorCode(set), c.code);
        }
        else
        {
            EXPECT_NE(ErrorCode(set), 0);
        }
        EXPECT_EQ(ErrorMessage(set), c.message);
        if (c.causeCode > 0)
        {
            EXPECT_EQ(kavtest::CauseCode(set), c.causeCode);
        }
        if (c.causeCode < 0)
        {
            EXPECT_EQ(kavtest::CauseCode(set), ErrorCode(set));
        }
        EXPECT_NE(ErrorText(set).find("JRFxSetBlock::ReadBlock()"), std::string::npos);
        // The group read before the failure stays.
        EXPECT_EQ(Groups(set), "1:2 []");
    }
}

// Three groups: items, none, one item; IDs and a counted total.
void FillSet(JRFxSetBlock& set)
{
    // The set type is left at its initial value, which the writer accepts as elements;
    // OnlyElementSetsAreWritten changes it after this call.
    set.SetSetID(30);
    set.SetName(u"Zone <1> & \"2\"");
    set.SetItemsSpecifiedAsIDs(true);
    const int blocks[] = {5, 6, 7};
    for (int block : blocks)
    {
        JRFxSetBlock::ItemGroup* group = set.AddItemGroup();
        group->SetBlockID(block);
        group->SetBlockType(JRFX_BT_ELEMENTS);
    }
    // Group 0 gets three items and group 2 gets one, which makes the total of 4 that the round
    // trip expects. Group 1 stays empty to test the gap in the entry numbers.
    for (int v : {1, -2, 2147483647})
        set.GetItemGroup(0)->GetItems().Add(v);
    set.GetItemGroup(2)->GetItems().Add(9);
}

// The parameter is the text data mode, passed on to the folder that is written.
class JRFxSetBlockWrite : public testing::TestWithParam<bool>
{
};

TEST_P(JRFxSetBlockWrite, RoundTrip)
{
    const bool text = GetParam();
    // The writing block ends with its own scope before the reader is used, so what is read can
    // come only from the stored entries.
    kavtest::WrittenFolder folder(text);
    {
        JRFxSetBlock set(&folder.Writer(), 3);
        FillSet(set);
        ASSERT_TRUE(set.WriteBlock()) << ErrorText(set);
    }
    // One entry per group with items, numbered by the group's position from 1.
    const std::string ext = text ? ".txt" : ".dat";
    // Text() gives "<missing>" for an entry that does not exist. The empty second group has no
    // entry, but the third keeps the number 0003 and does not move up to 0002.
    EXPECT_NE(folder.Text("Set\\Set0003-0001" + ext), "<missing>");
    EXPECT_EQ(folder.Text("Set\\Set0003-0002" + ext), "<missing>");
    EXPECT_NE(folder.Text("Set\\Set0003-0003" + ext), "<missing>");
    if (text)
    {
        EXPECT_EQ(folder.Text("Set\\Set0003-0001.txt"), "1\n-2\n2147483647\n");
    }

    JRFxSetBlock read(&folder.Reader(), 3);
    // No database parse takes place here, so the document name has to be set by hand: the block ID
    // 3 padded to four digits.
    read.SetXmlFileName(u"Set\\Set0003.xml");
    ASSERT_TRUE(read.ReadMetaData()) << ErrorText(read);
    EXPECT_EQ(read.GetSetID(), 30);
    EXPECT_EQ(U8(read.GetName()), "Zone <1> & \"2\"");
    EXPECT_TRUE(read.GetItemsSpecifiedAsIDs());
    // The counted total was written.
    EXPECT_EQ(read.GetTotalNumItems(), 4);
    ASSERT_TRUE(read.ReadBlock()) << ErrorText(read);
    EXPECT_EQ(Groups(read), "5:2 [1 -2 2147483647]; 6:2 []; 7:2 [9]");
}

INSTANTIATE_TEST_SUITE_P(DataModes, JRFxSetBlockWrite, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Text" : "Binary"; });

// A plain test beside the parameterized ones of the same name: it runs once, in text mode, so that
// the item entry can be compared as text.
TEST(JRFxSetBlockWrite, MatchesGoldenDocumentAndEntry)
{
    kavtest::WrittenFolder folder(true);
    JRFxSetBlock set(&folder.Writer(), 3);
    FillSet(set);
    ASSERT_TRUE(set.WriteBlock()) << ErrorText(set);
    EXPECT_EQ(folder.Text("Set\\Set0003.xml"), kavtest::Golden("Set0003.xml"));
    EXPECT_EQ(folder.Text("Set\\Set0003-0003.txt"), "9\n");
}

TEST(JRFxSetBlockWrite, OnlyElementSetsAreWritten)
{
    kavtest::WrittenFolder folder(false);
    {
        // Another set, so that the archive is not empty.
        JRFxSetBlock other(&folder.Writer(), 4);
        // A set with nothing but its ID can be written: no name, items or groups are needed.
        ASSERT_TRUE(other.WriteBlock()) << ErrorText(other);
        JRFxSetBlock set(&folder.Writer(), 3);
        FillSet(set);
        set.SetSetType(5);
        // The type has to be checked before anything is stored, as neither the document nor the
        // entry of the first group may be in the archive afterwards.
        EXPECT_FALSE(set.WriteBlock());
        EXPECT_EQ(ErrorCode(set), 1251);
        EXPECT_EQ(ErrorMessage(set), kOnlyElements);
        EXPECT_NE(ErrorText(set).find("JRFxSetBlock::WriteBlock()"), std::string::npos);
    }
    // Finding the other set shows that the lookup works, so the two "<missing>" results below
    // really mean that nothing was written.
    EXPECT_NE(folder.Text("Set\\Set0004.xml"), "<missing>");
    EXPECT_EQ(folder.Text("Set\\Set0003.xml"), "<missing>");
    EXPECT_EQ(folder.Text("Set\\Set0003-0001.dat"), "<missing>");
}
} // namespace

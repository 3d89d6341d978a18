// JRFxGeometryBlock: states and parts read from hand-written documents, the state and
// geometry lookups the reader uses, refused documents, and the writer.
#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxDatabase.h"

#include "JRFxGeometryBlockTestSupport.h"

#include <gtest/gtest.h>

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
// "StateID/GeometryID: type:block:part:name:api, ..." of every state.
std::string Describe(const JRFxGeometryBlock& block)
{
    std::string out;
    for (int i = 0; i < block.GetNumGeometryStates(); ++i)
    {
        const JRFxGeometryState* state = block.GetGeometryState(i);
        out += (i ? "; " : "") + std::to_string(state->GetStateID()) + "/" +
               std::to_string(state->GetGeometryID()) + " [" + Values(state->GetAPIGeometryIDs()) +
               "]:";
        for (int k = 0; k < state->GetNumParts(); ++k)
        {
            const JRFxGeometryPart* p = state->GetPart(k);
            out += " " + std::to_string(p->GetBlockType()) + ":" + std::to_string(p->GetBlockID()) +
                   ":" + std::to_string(p->GetPartID()) + ":" + U8(p->GetPartName()) + ":" +
                   std::to_string(p->GetAPIGeometryID());
        }
    }
    return out;
}

JRFxGeometryBlock* Geometry(JRFxDatabase& database, int id)
{
    return dynamic_cast<JRFxGeometryBlock*>(database.FindBlock(JRFX_BT_GEOMETRY, id));
}

TEST(JRFxGeometryBlock, FixtureReadsStatesPartsAndDefaults)
{
    kavtest::FixtureDatabase fixture;
    JRFxDatabase& database = fixture.Database();
    // The database's geometry block is the first, made by the factory.
    ASSERT_EQ(database.GetGeometryBlock(), Geometry(database, 1));
    JRFxGeometryBlock* block = Geometry(database, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetNumGeometryStates(), 0);
    ASSERT_TRUE(block->ReadBlock()) << ErrorText(*block);
    EXPECT_TRUE(block->IsDataRead());
    EXPECT_EQ(U8(block->GetName()), "Two states");
    // The API list is read wherever it stands and whatever its children are named; a child
    // without text reads 0. Missing attributes give -1, a missing "GeometryID" 1.
    const std::string expected = "1/4 [4 -9 0]: 2:5:10:Plate:3 1:2:-1:Skin:-1; "
                                 "2/1 []: 1:5:1::-1 2:5:1::-1 2:6:-1::-1";
    EXPECT_EQ(Describe(*block), expected);

    // Read once: a second read keeps the entries.
    const JRFxGeometryState* first = block->GetGeometryState(0);
    ASSERT_TRUE(block->ReadBlock());
    EXPECT_EQ(block->GetGeometryState(0), first);
    // Freed and read again, the block holds the same states once.
    block->FreeBlock();
    EXPECT_FALSE(block->IsDataRead());
    EXPECT_EQ(block->GetNumGeometryStates(), 0);
    ASSERT_TRUE(block->ReadBlock()) << ErrorText(*block);
    EXPECT_EQ(Describe(*block), expected);
}

TEST(JRFxGeometryBlock, LookupsOfStatesAndGeometries)
{
    kavtest::FixtureDatabase fixture;
    JRFxGeometryBlock* two = Geometry(fixture.Database(), 1);
    JRFxGeometryBlock* single = Geometry(fixture.Database(), 2);
    ASSERT_TRUE(two && single);
    ASSERT_TRUE(two->ReadBlock()) << ErrorText(*two);
    ASSERT_TRUE(single->ReadBlock()) << ErrorText(*single);
    ASSERT_EQ(single->GetNumGeometryStates(), 1);
    EXPECT_EQ(single->GetGeometryState(0)->GetStateID(), -1);

    const struct
    {
        JRFxGeometryBlock* block;
        int stateID;
        int index; // -1: null
    } states[] = {
        {two, 1, 0},
        {two, 2, 1},
        {two, 3, -1},
        {two, -1, -1},
        // The only state serves every state ID.
        {single, -1, 0},
        {single, 3, 0},
        {single, 7, 0},
        {single, 0, 0},
    };
    for (const auto& c : states)
    {
        SCOPED_TRACE(c.stateID);
        JRFxGeometryState* found = c.block->FindGeometryState(c.stateID);
        EXPECT_EQ(found, c.index < 0 ? nullptr : c.block->GetGeometryState(c.index));
    }

    // The first state listing a part of that type and block.
    const struct
    {
        int type;
        int blockID;
        int geometryID;
    } geometries[] = {
        {JRFX_BT_ELEMENTS, 5, 4},         {JRFX_BT_INDEXED_FACE_SET, 5, 1},
        {JRFX_BT_INDEXED_FACE_SET, 2, 4}, {JRFX_BT_ELEMENTS, 6, 1},
        {JRFX_BT_ELEMENTS, 2, -1},        {JRFX_BT_ELEMENTS, 9, -1},
        {JRFX_BT_NODES, 5, -1},
    };
    for (const auto& c : geometries)
        EXPECT_EQ(two->FindGeometryID(c.type, c.blockID), c.geometryID)
            << c.type << " " << c.blockID;
    EXPECT_EQ(single->FindGeometryID(JRFX_BT_ELEMENTS, 7), 1);

    // Without states nothing is found.
    JRFxGeometryBlock empty(nullptr, 3);
    EXPECT_EQ(empty.FindGeometryState(-1), nullptr);
    EXPECT_EQ(empty.FindGeometryID(JRFX_BT_ELEMENTS, 5), -1);
}

struct RefusedCase
{
    const char* label;
    std::string document; // the entry Geometry\G.xml; "" for none
    int code;
    std::string message;
    int causeCode;  // 0: none expected
    int statesKept; // states read before the failure
};

TEST(JRFxGeometryBlock, RefusedDocuments)
{
    const std::string only = "Only Elements and Indexed face sets are allowed in geometry spec";
    const std::string good = "<State ID=\"1\"><Elements BlockID=\"1\"/></State>";
    const RefusedCase cases[] = {
        {"Nodes in a state",
         "<Geometry ID=\"1\">" + good +
             "<State ID=\"2\"><Elements BlockID=\"2\"/><Nodes BlockID=\"1\"/>"
             "</State></Geometry>",
         1251, only, 0, 1},
        {"lower-case elements",
         "<Geometry ID=\"1\"><State><elements BlockID=\"1\"/></State></Geometry>", 1251, only, 0,
         0},
        {"another child", "<Geometry ID=\"1\"><State><Geometry/></State></Geometry>", 1251, only, 0,
         0},
        {"root of another type", "<Elements ID=\"1\">" + good + "</Elements>", 1256, "", 1251, 0},
        {"root with another ID", "<Geometry ID=\"2\">" + good + "</Geometry>", 1256, "", 1251, 0},
        {"no document", "", 1256, "", -1, 0},
    };
    for (const RefusedCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<kavtest::JRFxEntry> entries = {{"Other.xml", "<Other/>"}};
        if (!c.document.empty())
            entries.push_back({"Geometry\\G.xml", c.document});
        BlockFolder folder(entries);
        JRFxGeometryBlock block(&folder.Database(), 1);
        block.SetXmlFileName(u"Geometry\\G.xml");
        EXPECT_FALSE(block.ReadBlock());
        EXPECT_FALSE(block.IsDataRead());
        EXPECT_EQ(ErrorCode(block), c.code);
        EXPECT_EQ(ErrorMessage(block), c.message);
        EXPECT_NE(ErrorText(block).find("JRFxGeometryBlock::ReadBlock()"), std::string::npos);
        if (c.causeCode > 0)
        {
            EXPECT_EQ(kavtest::CauseCode(block), c.causeCode);
        }
        if (c.causeCode < 0)
        {
            EXPECT_NE(kavtest::CauseCode(block), 0);
        }
        EXPECT_EQ(block.GetNumGeometryStates(), c.statesKept);
    }
}

// A block of every kind of content: API IDs, both part types, a state without parts, texts
// that need escaping, and values left at their initial -1.
void FillGeometry(JRFxGeometryBlock& block)
{
    block.SetName(u"Model <A&B> \u00e9");
    JRFxGeometryState* first = block.AddGeometryState();
    first->SetStateID(3);
    first->SetGeometryID(2);
    first->GetAPIGeometryIDs().Add(4);
    first->GetAPIGeometryIDs().Add(-9);
    JRFxGeometryPart* plate = first->AddPart();
    plate->SetBlockID(5);
    plate->SetPartID(10);
    plate->SetPartName(u"Plate \"1\"");
    plate->SetAPIGeometryID(3);
    JRFxGeometryPart* skin = first->AddPart();
    skin->SetBlockType(JRFX_BT_INDEXED_FACE_SET);
    skin->SetBlockID(2);
    JRFxGeometryState* second = block.AddGeometryState();
    second->SetStateID(4);
}

class JRFxGeometryBlockWrite : public testing::TestWithParam<bool>
{
};

TEST_P(JRFxGeometryBlockWrite, RoundTrip)
{
    kavtest::WrittenFolder folder(GetParam());
    {
        JRFxGeometryBlock block(&folder.Writer(), 1);
        FillGeometry(block);
        ASSERT_TRUE(block.WriteBlock()) << ErrorText(block);
    }
    JRFxGeometryBlock read(&folder.Reader(), 1);
    read.SetXmlFileName(u"Geometry\\Geometry0001.xml");
    ASSERT_TRUE(read.ReadBlock()) << ErrorText(read);
    EXPECT_EQ(U8(read.GetName()), "Model <A&B> \u00e9");
    // A state made in memory keeps its geometry ID -1, written and read back as such.
    EXPECT_EQ(Describe(read), "3/2 [4 -9]: 2:5:10:Plate \"1\":3 1:2:-1::-1; 4/-1 []:");
    // The first state's list is one element (opening and closing tag); the empty list of
    // the second is not written at all.
    const std::string text = folder.Text("Geometry\\Geometry0001.xml");
    size_t tags = 0;
    for (size_t at = text.find("KavrioAPIGeometryIDs"); at != std::string::npos;
         at = text.find("KavrioAPIGeometryIDs", at + 1))
        ++tags;
    EXPECT_EQ(tags, 2u) << text;
}

INSTANTIATE_TEST_SUITE_P(DataModes, JRFxGeometryBlockWrite, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Text" : "Binary"; });

TEST(JRFxGeometryBlockWrite, MatchesGoldenDocument)
{
    kavtest::WrittenFolder folder(false);
    JRFxGeometryBlock block(&folder.Writer(), 1);
    FillGeometry(block);
    ASSERT_TRUE(block.WriteBlock()) << ErrorText(block);
    EXPECT_EQ(folder.Text("Geometry\\Geometry0001.xml"), kavtest::Golden("Geometry0001.xml"));
}

TEST(JRFxGeometryBlockWrite, WithoutDatabaseFailsAsAWriteError)
{
    JRFxGeometryBlock block(nullptr, 1);
    FillGeometry(block);
    EXPECT_FALSE(block.WriteBlock());
    EXPECT_EQ(ErrorCode(block), 1106);
    EXPECT_EQ(kavtest::CauseCode(block), 1004);
}
} // namespace

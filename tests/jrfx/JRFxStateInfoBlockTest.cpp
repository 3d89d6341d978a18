// JRFxStateInfoBlock: state records read from hand-written documents, the reference-type
// names, refused documents, and the writer.
#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksStateInfo.h"
#include "BKOJRFxDatabase.h"
#include "BKOMath.h"

#include "JRFxGeometryBlockTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;
using kavtest::U8;
using kavtest::Values;

namespace
{
constexpr float kUndef = BK_UNDEFINED_FLOAT;

// The expected content of one record. The two lists are given as text with spaces between the
// numbers, so "" stands for an empty list.
struct StateCase
{
    int id;
    const char* name;
    float refValue;
    int refType;
    int parentID;
    bool group;
    bool polygonModel;
    bool visiblePartsOnly;
    bool firstOrderNodesOnly;
    const char* visibleSetIDs;
    const char* partFlags;
};

// The trace adds the state ID to each failure, as the callers run through several records in a
// loop.
void ExpectState(const JRFxStateInfo& s, const StateCase& c)
{
    SCOPED_TRACE(c.id);
    EXPECT_EQ(s.GetID(), c.id);
    EXPECT_EQ(U8(s.GetName()), c.name);
    EXPECT_EQ(s.GetRefValue(), c.refValue);
    EXPECT_EQ(s.GetRefType(), c.refType);
    EXPECT_EQ(s.GetParentID(), c.parentID);
    EXPECT_EQ(s.GetGroup(), c.group);
    EXPECT_EQ(s.GetPolygonModel(), c.polygonModel);
    EXPECT_EQ(s.GetVisiblePartsOnly(), c.visiblePartsOnly);
    EXPECT_EQ(s.GetFirstOrderNodesOnly(), c.firstOrderNodesOnly);
    EXPECT_EQ(Values(s.GetVisibleSetIDs()), c.visibleSetIDs);
    EXPECT_EQ(Values(s.GetPartFlags()), c.partFlags);
}

// The block is read, freed and read again, so the counts also show that a second read does not add
// to the first.
TEST(JRFxStateInfoBlock, FixtureReadsEveryStateInDocumentOrder)
{
    kavtest::FixtureDatabase fixture;
    auto* block = dynamic_cast<JRFxStateInfoBlock*>(fixture.Database().GetStateInfoBlock());
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->ReadBlock()) << ErrorText(*block);
    // Reference types in any letter case; unknown and missing texts read as 3. Without
    // "JRFxExportInfo" (or with an empty one) the options keep their initial values; list
    // children count whatever their names, and one without text reads 0.
    const StateCase cases[] = {
        {1, "Load 1", 1.5f, 2, -1, true, false, true, true, "3 12 0", "-1"},
        {2, "Load 2", kUndef, 2, 1, false, true, false, false, "", ""},
        {3, "", kUndef, 3, -1, false, true, false, false, "", ""},
        {4, "", 0.25f, 0, -1, false, true, false, false, "", ""},
        {5, "", kUndef, 1, -1, false, true, false, false, "", ""},
        {6, "", kUndef, 3, -1, false, true, false, false, "", ""},
    };
    // Stops the test on a wrong count, because the loop below dereferences every state.
    ASSERT_EQ(block->GetNumStates(), 6);
    for (int i = 0; i < 6; ++i)
        ExpectState(*block->GetState(i), cases[i]);

    block->FreeBlock();
    EXPECT_FALSE(block->IsDataRead());
    // Freeing drops the state records altogether.
    EXPECT_EQ(block->GetNumStates(), 0);
    ASSERT_TRUE(block->ReadBlock()) << ErrorText(*block);
    EXPECT_EQ(block->GetNumStates(), 6);
}

// Reading ignores letter case but not spaces: "loadcase" gives 2, while "Load case" and " Time"
// give 3. As 3 is both "Other" and the fallback, and numbers outside 0 to 3 are written "Unknown",
// such a number does not survive a round trip.
TEST(JRFxStateInfoBlock, ReferenceTypeNames)
{
    const struct
    {
        const char16_t* name;
        int type;
    } read[] = {
        {u"Time", 0},     {u"TIME", 0},     {u"time", 0},     {u"Frequency", 1}, {u"fReQuEnCy", 1},
        {u"LoadCase", 2}, {u"loadcase", 2}, {u"LOADCASE", 2}, {u"Load case", 3}, {u"Other", 3},
        {u"Mode", 3},     {u"", 3},         {u" Time", 3},
    };
    for (const auto& c : read)
        EXPECT_EQ(JRFxStateTypeFromName(c.name), c.type) << U8(c.name);
    const struct
    {
        int type;
        const char* name;
    } written[] = {
        {0, "Time"},  {1, "Frequency"}, {2, "LoadCase"},
        {3, "Other"}, {4, "Unknown"},   {-1, "Unknown"},
    };
    for (const auto& c : written)
        EXPECT_EQ(U8(JRFxStateTypeToName(c.type)), c.name) << c.type;
}

TEST(JRFxStateInfoBlock, DocumentsWithoutStatesAndRefusedRoots)
{
    const struct
    {
        const char* label;
        const char* document;
        int code; // 0: read
        int causeCode;
    } cases[] = {
        {"no state", "<StateInfo ID=\"0\"><Other/></StateInfo>", 0, 0},
        {"root named State", "<State ID=\"0\"/>", 1256, 1251},
        {"root with another ID", "<StateInfo ID=\"1\"><State ID=\"1\"/></StateInfo>", 1256, 1251},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        kavtest::BlockFolder folder({{"StateInfo\\S.xml", c.document}});
        // The block ID 0 is what the root's "ID" is compared with, so a root with ID 1 is refused.
        JRFxStateInfoBlock block(&folder.Database(), 0);
        block.SetXmlFileName(u"StateInfo\\S.xml");
        EXPECT_EQ(block.ReadBlock(), c.code == 0) << ErrorText(block);
        EXPECT_EQ(block.IsDataRead(), c.code == 0);
        // Also holds for the root with another ID, which does contain a state: the root has to be
        // checked before any state is taken over.
        EXPECT_EQ(block.GetNumStates(), 0);
        EXPECT_EQ(ErrorCode(block), c.code);
        if (c.code == 0)
            continue;
        EXPECT_EQ(ErrorMessage(block), "");
        // The block reports 1256 with no message of its own, and the cause under it carries the
        // 1251 of the refused root.
        EXPECT_EQ(kavtest::CauseCode(block), c.causeCode);
        EXPECT_NE(ErrorText(block).find("JRFxStateInfoBlock::ReadBlock()"), std::string::npos);
    }
}

// Records of every kind: each reference type (7 has no name), an undefined value, export
// options off their initial values and lists.
void FillStates(JRFxStateInfoBlock& block)
{
    const int types[] = {0, 1, 2, 3, 7};
    for (int i = 0; i < 5; ++i)
    {
        JRFxStateInfo* s = block.AddState();
        s->SetID(i + 1);
        s->SetRefType(types[i]);
        // Gives 0, undefined, 1, 1.5 and 2 for the five records. All are exact in binary, so the
        // values read back can be compared without a tolerance.
        s->SetRefValue(i == 1 ? kUndef : 0.5f * static_cast<float>(i));
    }
    // Fetched only after all five records were added, so the pointer cannot be affected by a later
    // AddState().
    JRFxStateInfo* first = block.GetState(0);
    first->SetName(u"Step \"1\" & <more>");
    // This and the next three calls turn each option away from its initial value, so an option
    // that was not written or not read would show.
    first->SetGroup(true);
    first->SetPolygonModel(false);
    first->SetVisiblePartsOnly(true);
    first->SetFirstOrderNodesOnly(true);
    first->GetVisibleSetIDs().Add(3);
    first->GetVisibleSetIDs().Add(-12);
    first->GetPartFlags().Add(1);
    // The parent is given by its state ID, not by its index: the third record belongs to the one
    // with ID 1, at index 0.
    block.GetState(2)->SetParentID(1);
}

class JRFxStateInfoBlockWrite : public testing::TestWithParam<bool>
{
};

TEST_P(JRFxStateInfoBlockWrite, RoundTrip)
{
    kavtest::WrittenFolder folder(GetParam());
    {
        JRFxStateInfoBlock block(&folder.Writer(), 0);
        FillStates(block);
        ASSERT_TRUE(block.WriteBlock()) << ErrorText(block);
    }
    JRFxStateInfoBlock read(&folder.Reader(), 0);
    // The name comes from the block ID 0, padded to four digits. It must be set by hand, as no
    // database parse provides it.
    read.SetXmlFileName(u"StateInfo\\StateInfo0000.xml");
    ASSERT_TRUE(read.ReadBlock()) << ErrorText(read);
    // Type 7 is written "Unknown" and reads back as 3.
    const StateCase cases[] = {
        {1, "Step \"1\" & <more>", 0.0f, 0, -1, true, false, true, true, "3 -12", "1"},
        {2, "", kUndef, 1, -1, false, true, false, false, "", ""},
        {3, "", 1.0f, 2, 1, false, true, false, false, "", ""},
        {4, "", 1.5f, 3, -1, false, true, false, false, "", ""},
        {5, "", 2.0f, 3, -1, false, true, false, false, "", ""},
    };
    ASSERT_EQ(read.GetNumStates(), 5);
    for (int i = 0; i < 5; ++i)
        ExpectState(*read.GetState(i), cases[i]);
}

INSTANTIATE_TEST_SUITE_P(DataModes, JRFxStateInfoBlockWrite, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Text" : "Binary"; });

TEST(JRFxStateInfoBlockWrite, MatchesGoldenDocument)
{
    // Binary mode is enough here: the states are stored in the XML document itself, which is
    // readable text in either mode.
    kavtest::WrittenFolder folder(false);
    JRFxStateInfoBlock block(&folder.Writer(), 0);
    FillStates(block);
    ASSERT_TRUE(block.WriteBlock()) << ErrorText(block);
    EXPECT_EQ(folder.Text("StateInfo\\StateInfo0000.xml"), kavtest::Golden("StateInfo0000.xml"));
}
} // namespace

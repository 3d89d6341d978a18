// JRFxPrecomputedItemBlock: item type names, the states with their parts, grid and trace as
// each item type reads them, FindState, and the writer (golden output, round trips).
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocksPrecomputed.h"
#include "BKOJRFxDatabase.h"

#include "JRFxPlotBlockTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kavtest::PlotsFolder;
using kavtest::U8;
using kavtest::WrittenFolder;

namespace
{
using PrecomputedState = JRFxPrecomputedItemBlock::PrecomputedState;
using PrecomputedPart = JRFxPrecomputedItemBlock::PrecomputedPart;

std::string Ints(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

// "state S grid N I J C S V trace P T S V parts [ifs node fringes mapping contour vector]..."
std::string Describe(const PrecomputedState* s)
{
    if (!s)
        return "null";
    std::string out = "state " + std::to_string(s->m_iStateID) + " grid " +
                      Ints({s->m_iGridNodeBlockID, s->m_iGridNumI, s->m_iGridNumJ,
                            s->m_iGridComputedResultBlockID, s->m_iGridScalarResultBlockID,
                            s->m_iGridVectorResultBlockID}) +
                      " trace " +
                      Ints({s->m_iTracePositionNodeBlockID, s->m_iTraceTimeResultBlockID,
                            s->m_iTraceScalarResultBlockID, s->m_iTraceVectorResultBlockID});
    for (int i = 0; i < s->GetNumParts(); ++i)
    {
        const PrecomputedPart* p = s->GetPart(i);
        out += " [" +
               Ints({p->m_iIFSBlockID, p->m_iNodeBlockID, p->m_iFringesResultBlockID,
                     p->m_iFringesResultMapping, p->m_iContourLinesResultBlockID,
                     p->m_iVectorResultBlockID}) +
               "]";
    }
    EXPECT_EQ(s->GetPart(-1), nullptr);
    EXPECT_EQ(s->GetPart(s->GetNumParts()), nullptr);
    return out;
}

// "type T item I case C | state ... | state ..."
std::string Describe(const JRFxPrecomputedItemBlock& block)
{
    std::string out = "type " + std::to_string(block.GetItemType()) + " item " +
                      std::to_string(block.GetItemID()) + " case " +
                      std::to_string(block.GetCaseID());
    for (int i = 0; i < block.GetNumStates(); ++i)
        out += " | " + Describe(block.GetState(i));
    return out;
}

const char* const kNoGrid = "grid -1 -1 -1 -1 -1 -1";
const char* const kNoTrace = "trace -1 -1 -1 -1";

TEST(JRFxPrecomputedItemNames, UpperCasedWholeNames)
{
    const struct
    {
        const char16_t* text;
        int type;
    } fromName[] = {
        {u"cutplane", 0},   {u"CutPlane", 0},   {u"CUTPLANE", 0},      {u"Cut plane", 4},
        {u"isosurface", 1}, {u"CutSurface", 2}, {u"particleTRACE", 3}, {u"", 4},
        {u" Cutplane", 4},  {u"Unknown", 4},
    };
    for (const auto& c : fromName)
        EXPECT_EQ(JRFxPrecomputedItemTypeFromName(BKString(c.text)), c.type)
            << U8(BKString(c.text));
    const char* const written[] = {"Cutplane", "IsoSurface", "CutSurface", "ParticleTrace"};
    for (int type = 0; type < 4; ++type)
    {
        EXPECT_EQ(U8(BKString(JRFxPrecomputedItemTypeToName(type))), written[type]);
        EXPECT_EQ(JRFxPrecomputedItemTypeFromName(BKString(JRFxPrecomputedItemTypeToName(type))),
                  type);
    }
    for (int type : {4, -1, 5, 99})
        EXPECT_EQ(U8(BKString(JRFxPrecomputedItemTypeToName(type))), "Unknown") << type;
}

TEST(JRFxPrecomputedRead, EachItemTypeReadsItsOwnChildren)
{
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(kavtest::ArchivePath("jrfxblk-plots.zip").c_str()), 1));
    JRFxDatabase database(&access);
    ASSERT_TRUE(database.Parse(u"DB1\\Database.xml", nullptr)) << kavtest::ErrorText(database);
    const struct
    {
        int id;
        std::string expected;
    } cases[] = {
        // A cut plane: parts with the default, a lower-case and an unknown mapping name, the
        // first grid only, no trace; a grid without node block stays without one.
        {1, std::string("type 0 item 7 case 2 | state 3 grid 30 4 5 31 32 33 ") + kNoTrace +
                " [11 12 13 1 14 15] [21 22 -1 5 -1 -1] [-1 -1 -1 99 -1 -1] | state 4 grid -1 2 "
                "2 -1 -1 -1 " +
                kNoTrace + " | state 3 " + kNoGrid + " " + kNoTrace + " [50 -1 -1 1 -1 -1]"},
        // A particle trace: a value that is no integer reads -1; the grid is ignored, the
        // part kept.
        {2, std::string("type 3 item 1 case 1 | state -1 ") + kNoGrid +
                " trace 40 41 -1 -1 [1 2 -1 1 -1 -1]"},
        {3, std::string("type 4 item -1 case -1 | state -1 ") + kNoGrid + " " + kNoTrace +
                " | state 5 " + kNoGrid + " " + kNoTrace},
    };
    for (const auto& c : cases)
    {
        auto* block = dynamic_cast<JRFxPrecomputedItemBlock*>(
            database.FindBlock(JRFX_BT_PRECOMPUTED_ITEM, c.id));
        ASSERT_NE(block, nullptr) << c.id;
        ASSERT_TRUE(block->ReadBlock()) << kavtest::ErrorText(*block);
        EXPECT_EQ(Describe(*block), c.expected);
        // A second read changes nothing; FreeBlock empties, and the next read is the same.
        ASSERT_TRUE(block->ReadBlock());
        EXPECT_EQ(Describe(*block), c.expected);
        block->FreeBlock();
        EXPECT_FALSE(block->IsDataRead());
        EXPECT_EQ(block->GetNumStates(), 0);
        ASSERT_TRUE(block->ReadBlock());
        EXPECT_EQ(Describe(*block), c.expected);
    }
}

TEST(JRFxPrecomputedRead, FindStateTakesTheOnlyEveryStateRecordOrTheFirstMatch)
{
    const struct
    {
        const char* states;
        int asked;
        int found; // index of the record, -1: none
    } cases[] = {
        {"", 0, -1},
        {"", -1, -1},
        {"<State ID=\"-1\"/>", 7, 0},
        {"<State ID=\"-1\"/>", -1, 0},
        {"<State/>", 3, 0},
        {"<State ID=\"-1\"/><State ID=\"2\"/>", 7, -1},
        {"<State ID=\"-1\"/><State ID=\"2\"/>", 2, 1},
        {"<State ID=\"-1\"/><State ID=\"2\"/>", -1, 0},
        {"<State ID=\"4\"/><State ID=\"4\"/>", 4, 0},
        {"<State ID=\"4\"/>", 5, -1},
    };
    for (const auto& c : cases)
    {
        PlotsFolder folder =
            PlotsFolder::One(JRFX_BT_PRECOMPUTED_ITEM, 1, "ItemType=\"IsoSurface\"", c.states);
        auto* block = folder.Block<JRFxPrecomputedItemBlock>(JRFX_BT_PRECOMPUTED_ITEM, 1);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::ErrorText(*block);
        EXPECT_EQ(block->FindState(c.asked), c.found < 0 ? nullptr : block->GetState(c.found))
            << c.states << " asked " << c.asked;
    }
}

TEST(JRFxPrecomputedRead, ABadFrameKeepsTheBaseError)
{
    PlotsFolder folder(
        "<PrecomputedItem ID=\"1\" File=\"p.xml\"/>",
        {{"p.xml", "<PrecomputedItem ID=\"2\"><State ID=\"1\"/></PrecomputedItem>"}});
    auto* block = folder.Block<JRFxPrecomputedItemBlock>(JRFX_BT_PRECOMPUTED_ITEM, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->ReadBlock());
    EXPECT_EQ(kavtest::ErrorCode(*block), 1251);
    EXPECT_EQ(kavtest::ErrorMessage(*block),
              "PrecomputedItem block ID 2 in 'p.xml' does not match ID 1 in Database-TOC");
    EXPECT_EQ(block->GetNumStates(), 0);
    EXPECT_FALSE(block->IsDataRead());
}

PrecomputedPart* Part(std::initializer_list<int> v)
{
    auto* part = new PrecomputedPart;
    const int* p = v.begin();
    part->m_iIFSBlockID = p[0];
    part->m_iNodeBlockID = p[1];
    part->m_iFringesResultBlockID = p[2];
    part->m_iFringesResultMapping = p[3];
    part->m_iContourLinesResultBlockID = p[4];
    part->m_iVectorResultBlockID = p[5];
    return part;
}

PrecomputedState* State(int id, std::initializer_list<PrecomputedPart*> parts)
{
    auto* state = new PrecomputedState;
    state->m_iStateID = id;
    for (PrecomputedPart* part : parts)
        state->m_apParts.Add(part);
    return state;
}

// The cut plane of the golden output; a grid with a node block ID below 0 is not written.
void AddCutPlane(JRFxDatabase& database)
{
    JRFxPrecomputedItemBlock block(&database, 1);
    block.SetItemType(JRFX_PI_CUTPLANE);
    block.SetItemID(7);
    block.SetCaseID(2);
    PrecomputedState* first =
        State(3, {Part({11, 12, 13, 1, 14, 15}), Part({21, 22, -1, 5, -1, -1}),
                  Part({-1, -1, -1, 99, -1, -1})});
    first->m_iGridNodeBlockID = 30;
    first->m_iGridNumI = 4;
    first->m_iGridNumJ = 5;
    first->m_iGridComputedResultBlockID = 31;
    first->m_iGridScalarResultBlockID = 32;
    first->m_iGridVectorResultBlockID = 33;
    // A trace of a cut plane is not written.
    first->m_iTracePositionNodeBlockID = 8;
    block.AddState(first);
    PrecomputedState* second = State(4, {});
    second->m_iGridNumI = 2;
    block.AddState(second);
    block.AddState(State(-1, {}));
    ASSERT_TRUE(block.WriteBlock()) << kavtest::ErrorText(block);
}

// A particle trace with one trace of all IDs below 0 and one with some, and a grid (not
// written for this type).
void AddParticleTrace(JRFxDatabase& database)
{
    JRFxPrecomputedItemBlock block(&database, 2);
    block.SetItemType(JRFX_PI_PARTICLETRACE);
    block.AddState(State(0, {}));
    PrecomputedState* second = State(1, {Part({1, 2, 3, 2, 4, 5})});
    second->m_iTracePositionNodeBlockID = 40;
    second->m_iTraceScalarResultBlockID = 0;
    second->m_iGridNodeBlockID = 9;
    block.AddState(second);
    ASSERT_TRUE(block.WriteBlock()) << kavtest::ErrorText(block);
}

TEST(JRFxPrecomputedWrite, GoldenOutputAndRoundTripsInBothDataModes)
{
    const std::string golden =
        kavtest::ReadFileBytes(kavtest::DataPath("jrfxblk-plots-golden/PrecomputedItem0001.xml"));
    ASSERT_FALSE(golden.empty());
    for (bool text : {false, true})
    {
        WrittenFolder folder("jrfxblk-precomputed", text,
                             [](JRFxDatabase& database)
                             {
                                 AddCutPlane(database);
                                 AddParticleTrace(database);
                             });
        EXPECT_EQ(folder.Entry("PrecomputedItem\\PrecomputedItem0001.xml"), golden);
        EXPECT_EQ(folder.Entry("PrecomputedItem\\PrecomputedItem0002.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                  "<PrecomputedItem xmlns=\"urn:kavprim:jrfx:database\" ID=\"2\" "
                  "ItemType=\"ParticleTrace\" ItemID=\"-1\" CaseID=\"-1\">\n"
                  "\t<State ID=\"0\">\n"
                  "\t\t<ParticleTrace />\n"
                  "\t</State>\n"
                  "\t<State ID=\"1\">\n"
                  "\t\t<ParticleTrace PositionNodeBlockID=\"40\" ScalarResultBlockID=\"0\" />\n"
                  "\t\t<Part IFSBlockID=\"1\" NodeBlockID=\"2\" FringesResultBlockID=\"3\" "
                  "FringesResultMapping=\"Element\" ContourLinesResultBlockID=\"4\" "
                  "VectorResultBlockID=\"5\" />\n"
                  "\t</State>\n"
                  "</PrecomputedItem>\n");
        auto* cut = folder.Block<JRFxPrecomputedItemBlock>(JRFX_BT_PRECOMPUTED_ITEM, 1);
        auto* trace = folder.Block<JRFxPrecomputedItemBlock>(JRFX_BT_PRECOMPUTED_ITEM, 2);
        ASSERT_NE(cut, nullptr);
        ASSERT_NE(trace, nullptr);
        ASSERT_TRUE(cut->ReadBlock()) << kavtest::ErrorText(*cut);
        ASSERT_TRUE(trace->ReadBlock()) << kavtest::ErrorText(*trace);
        // What is not written reads back as the defaults.
        EXPECT_EQ(Describe(*cut),
                  std::string("type 0 item 7 case 2 | state 3 grid 30 4 5 31 32 33 ") + kNoTrace +
                      " [11 12 13 1 14 15] [21 22 -1 5 -1 -1] [-1 -1 -1 99 -1 -1] | state 4 " +
                      kNoGrid + " " + kNoTrace + " | state -1 " + kNoGrid + " " + kNoTrace);
        EXPECT_EQ(Describe(*trace), std::string("type 3 item -1 case -1 | state 0 ") + kNoGrid +
                                        " " + kNoTrace + " | state 1 " + kNoGrid +
                                        " trace 40 -1 0 -1 [1 2 3 2 4 5]");
    }
}
} // namespace

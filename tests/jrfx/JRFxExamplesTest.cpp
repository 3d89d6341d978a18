// The JRFx examples of examples/: each holds what the generator writes today (entry by
// entry: the encrypted archive has random salt), opens with its password only, carries a
// signature that verifies, lists its two cases side by side, and its database folder reads
// back to the hexahedron model.
#include "BKOElementType.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxBlocksStateInfo.h"
#include "BKOJRFxDatabase.h"
#include "ExampleModels.h"
#include "KavZip.h"

#include "JRFxAccessTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kavexamples
{
// It stands in the namespace of JRFxExampleFile so that GoogleTest finds it by argument-dependent
// lookup. Without it, a failing test would show the parameter as raw bytes.
void PrintTo(const JRFxExampleFile& file, std::ostream* out)
{
    *out << file.name;
}
} // namespace kavexamples

using kavexamples::JRFxExampleFile;
using kavtest::ErrorText;
using kavtest::U8;

namespace
{
std::string CommittedPath(const JRFxExampleFile& file)
{
    return std::string(KAV_EXAMPLES_DIR) + "/" + file.name;
}

// Every entry's name and unpacked bytes; empty when the archive does not open or unpack.
std::map<std::string, std::vector<uint8_t>> Entries(const std::string& path,
                                                    const std::string& password)
{
    // Keyed by name, so the order of entries within an archive plays no part in a comparison.
    // Should a name occur twice, the later entry replaces the earlier one.
    std::map<std::string, std::vector<uint8_t>> entries;
    KavZipArchive zip;
    if (!zip.Open(path, KavZipArchive::kReadOnly))
        return entries;
    // Must come before the first Unpack(), which needs the password for encrypted entries.
    zip.SetPassword(password);
    for (int64_t i = 0; i < zip.GetCount(); ++i)
    {
        KavZipHeader header;
        std::vector<uint8_t> bytes;
        // One bad entry discards all that was gathered, so a caller never compares a partial list;
        // it has to treat an empty map as a failure.
        if (!zip.GetHeader(i, header) || !zip.Unpack(i, bytes))
            return {};
        entries[header.name] = bytes;
    }
    return entries;
}

// Runs each test once per example file. A fatal failure in SetUp() skips the test body, so the
// bodies can rely on m_access being open with a valid password.
class JRFxExamplesTest : public ::testing::TestWithParam<JRFxExampleFile>
{
protected:
    // The committed file, read-only with its password.
    void SetUp() override
    {
        ASSERT_TRUE(
            m_access.Open(BKString(CommittedPath(GetParam()).c_str()), JRFxAccess::kReadOnly))
            << ErrorText(m_access);
        ASSERT_TRUE(m_access.SetPassword(BKString(GetParam().password.c_str())));
        // This holds for the unencrypted example too: there the password is empty and must still
        // count as valid.
        ASSERT_TRUE(m_access.IsPasswordValid()) << ErrorText(m_access);
    }

    // Looks up a block by type and ID and reads its contents. On failure it records the reason and
    // returns null but does not end the test, so callers must assert on the result. The database
    // keeps ownership of the block.
    template <typename Block> Block* Find(JRFxDatabase& database, int type, int id)
    {
        // Null both when there is no such block and when the block found is of another class; the
        // expectation below reports either with the type's name and the ID.
        auto* block = dynamic_cast<Block*>(database.FindBlock(type, id));
        EXPECT_NE(block, nullptr) << U8(BKString(JRFxBlockTypeToName(type))) << " " << id;
        if (block && !block->ReadBlock())
        {
            ADD_FAILURE() << ErrorText(*block);
            return nullptr;
        }
        return block;
    }

    JRFxAccess m_access;
};
} // namespace

TEST_P(JRFxExamplesTest, CommittedFileHoldsWhatTheGeneratorWrites)
{
    // Written once, into the sandbox of the first test that asks (each test has its own).
    static std::string error;
    // The static initializer runs the generator once per process, and the tests for the other
    // examples reuse its folder. An empty string stands for failure, so after one failed run each
    // of these tests fails with the same error text.
    static const std::string folder = []
    {
        const std::string where = kavtest::SandboxDir();
        return kavexamples::WriteJRFxExamples(where, error) ? where : std::string();
    }();
    ASSERT_FALSE(folder.empty()) << error;
    const auto generated = Entries(folder + "/" + GetParam().name, GetParam().password);
    // Entries() returns an empty map on failure. Without this check, two archives that both failed
    // to open would compare as equal.
    ASSERT_FALSE(generated.empty());
    const auto committed = Entries(CommittedPath(GetParam()), GetParam().password);
    // Equal sizes, together with finding each generated name below, prove that both sides hold the
    // same set of names; an extra committed entry is caught here.
    ASSERT_EQ(committed.size(), generated.size())
        << "examples/ is out of date: run MakeExamples examples";
    for (const auto& [name, bytes] : generated)
    {
        const auto found = committed.find(name);
        ASSERT_NE(found, committed.end()) << name;
        // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a mismatch from printing the
        // contents of both byte vectors.
        EXPECT_TRUE(found->second == bytes)
            << name << ": examples/ is out of date: run MakeExamples examples";
    }
}

TEST_P(JRFxExamplesTest, OpensOnlyWithItsPassword)
{
    // The expectation follows from the example's data: a file with a password must be encrypted,
    // and one without must not be.
    const bool encrypted = !GetParam().password.empty();
    EXPECT_EQ(m_access.IsEncrypted(), encrypted);
    // isEncrypted starts as the opposite of the expected value, and the others start false
    // although true is expected, so the checks pass only if GetFileDetails() really sets all four.
    bool compressed = false, isSigned = false, isEncrypted = !encrypted, binary = false;
    ASSERT_TRUE(m_access.GetFileDetails(&compressed, &isSigned, &isEncrypted, &binary));
    EXPECT_TRUE(compressed && isSigned && binary);
    EXPECT_EQ(isEncrypted, encrypted);
    if (!encrypted)
        return;
    for (const char* wrong : {"", "hexblock-Example", "wrong"})
    {
        SCOPED_TRACE(wrong);
        // A fresh access for each attempt, since m_access has already been given the right
        // password in SetUp().
        JRFxAccess access;
        ASSERT_TRUE(
            access.Open(BKString(CommittedPath(GetParam()).c_str()), JRFxAccess::kReadOnly));
        // Setting a wrong password succeeds; the mismatch is reported by IsPasswordValid(), so a
        // caller must ask for it separately.
        ASSERT_TRUE(access.SetPassword(BKString(wrong)));
        EXPECT_FALSE(access.IsPasswordValid());
        // With a wrong password the archive reports no databases at all, where the right one gives
        // one.
        EXPECT_EQ(access.GetNumDatabases(), 0);
        BKUbyteArray bytes;
        EXPECT_FALSE(access.ReadData(u"Database1\\Nodes\\Nodes0001.dat", &bytes));
    }
}

TEST_P(JRFxExamplesTest, SignedWithTwoCasesSideBySide)
{
    BKString signature;
    ASSERT_TRUE(m_access.GetDigitalSignature(&signature));
    EXPECT_EQ(signature.GetLength(), 32);
    EXPECT_TRUE(m_access.CheckDigitalSignature()) << ErrorText(m_access);

    // Asserted, not just expected, because index 0 is read right after it.
    ASSERT_EQ(m_access.GetNumDatabases(), 1) << ErrorText(m_access);
    JRFxAccess::DatabaseInfo database;
    ASSERT_TRUE(m_access.GetDatabase(0, database));
    EXPECT_EQ(database.m_iID, kavexamples::kJRFxExampleDatabaseID);
    EXPECT_EQ(U8(database.m_sDocument), "Database1\\Database.xml");

    ASSERT_EQ(m_access.GetNumCases(), 2);
    for (int i = 0; i < 2; ++i)
    {
        JRFxAccess::CaseInfo info;
        ASSERT_TRUE(m_access.GetCase(i, info));
        // Cases are fetched by index from 0 but have IDs from 1: index 0 is case 1 in
        // "Case1\Case.xml", index 1 is case 2.
        EXPECT_EQ(info.m_iID, i + 1);
        EXPECT_EQ(info.m_iDatabaseID, kavexamples::kJRFxExampleDatabaseID);
        EXPECT_EQ(U8(info.m_sDocument), "Case" + std::to_string(i + 1) + "\\Case.xml");
        EXPECT_GE(m_access.FindFile(info.m_sFolder + u"\\Description.txt"), 0);
    }
    JRFxAccess::ViewportConfiguration layout;
    ASSERT_TRUE(m_access.GetViewportConfiguration(layout)) << ErrorText(m_access);
    EXPECT_EQ(layout.m_iVPCID, kavexamples::kJRFxExampleVPCID);
    // The expected case ID for each of the four viewports: cases 1 and 2 in the first two, and -1
    // for the two that show no case.
    const int assigned[4] = {1, 2, -1, -1};
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ(layout.m_aiAssignedCaseID[n], assigned[n]) << n;
        EXPECT_EQ(layout.m_aSuperimposedCaseIDs[n].GetCount(), 0) << n;
    }
}

TEST_P(JRFxExamplesTest, DatabaseReadsBackToTheModel)
{
    using namespace kavexamples;
    // Reads through the access that SetUp() opened, so the password is already in place when the
    // document and its blocks are unpacked.
    JRFxDatabase database(&m_access);
    ASSERT_TRUE(database.Parse(u"Database1\\Database.xml", nullptr)) << ErrorText(database);
    EXPECT_EQ(database.GetID(), kJRFxExampleDatabaseID);
    // Exactly these blocks: one of each kind the model needs, three results of five states.
    const std::map<int, int> counts = {
        {JRFX_BT_NODES, 1},      {JRFX_BT_ELEMENTS, 1}, {JRFX_BT_GEOMETRY, 1},
        {JRFX_BT_STATE_INFO, 1}, {JRFX_BT_RESULTS, 3},  {JRFX_BT_RESULT_VALUES, 3 * kHexStates}};
    // Goes through all block types, not just those in the map; a type absent from it must have no
    // blocks, so a stray extra block fails the test.
    for (int type = 0; type < JRFX_NUM_BLOCK_TYPES; ++type)
    {
        const auto count = counts.find(type);
        EXPECT_EQ(database.GetNumBlocks(type), count == counts.end() ? 0 : count->second)
            << U8(BKString(JRFxBlockTypeToName(type)));
    }

    auto* nodes = Find<JRFxNodeBlock>(database, JRFX_BT_NODES, kJRFxNodeBlockID);
    ASSERT_TRUE(nodes && nodes->HasNodeIDs());
    // Both counts are asserted before the loop, which indexes the two arrays by node without
    // further checks.
    ASSERT_EQ(nodes->GetNodes().GetCount(), HexNumNodes());
    ASSERT_EQ(nodes->GetNodeIDs()->GetCount(), HexNumNodes());
    for (int i = 0; i < HexNumNodes(); ++i)
    {
        // Coordinates must match exactly, with no tolerance. ASSERT_EQ stops at the first wrong
        // node, which keeps one systematic error from producing a message per node.
        ASSERT_EQ(nodes->GetNodes()[i], HexNode(i)) << i;
        ASSERT_EQ((*nodes->GetNodeIDs())[i], i + 1) << i;
    }

    auto* elements = Find<JRFxElementBlock>(database, JRFX_BT_ELEMENTS, kJRFxElementBlockID);
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(elements->GetNodeBlockID(), kJRFxNodeBlockID);
    // The connectivity holds node IDs, not indices. Node i has ID i + 1, so the corners compared
    // below count from 1.
    EXPECT_TRUE(elements->IsMappedToNodeIDs());
    ASSERT_EQ(elements->GetNumElementGroups(), 1);
    const JRFxElementGroup& hexahedra = *elements->GetElementGroup(0);
    EXPECT_EQ(hexahedra.m_iElementType, BK_ELEMENT_HEXAHEDRON);
    const int numElements = kHexCells * kHexCells * kHexCells;
    ASSERT_EQ(hexahedra.m_iNumElements, numElements);
    // Eight corners per hexahedron, stored one element after another: element 2 takes positions 16
    // to 23.
    ASSERT_EQ(hexahedra.m_aiConnectivity.GetCount(), 8 * numElements);
    for (int e = 0; e < numElements; ++e)
    {
        const std::vector<int> corners = HexCorners(e);
        for (int c = 0; c < 8; ++c)
            ASSERT_EQ(hexahedra.m_aiConnectivity[8 * e + c], corners[size_t(c)]) << e << " " << c;
    }

    auto* geometry = Find<JRFxGeometryBlock>(database, JRFX_BT_GEOMETRY, 1);
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetNumGeometryStates(), 1);
    ASSERT_EQ(geometry->GetGeometryState(0)->GetNumParts(), 1);
    const JRFxGeometryPart& part = *geometry->GetGeometryState(0)->GetPart(0);
    // The part holds no elements itself; it refers to the element block by type and ID, so both
    // have to match the block read above.
    EXPECT_EQ(part.GetBlockType(), JRFX_BT_ELEMENTS);
    EXPECT_EQ(part.GetBlockID(), kJRFxElementBlockID);
    EXPECT_EQ(part.GetPartID(), 1);
    EXPECT_EQ(U8(part.GetPartName()), "Block");

    auto* states = Find<JRFxStateInfoBlock>(database, JRFX_BT_STATE_INFO, 1);
    ASSERT_NE(states, nullptr);
    ASSERT_EQ(states->GetNumStates(), kHexStates);
    for (int s = 1; s <= kHexStates; ++s)
    {
        // State IDs run from 1 while GetState() takes an index from 0, hence s - 1.
        EXPECT_EQ(states->GetState(s - 1)->GetID(), s);
        // A single geometry definition serves every state.
        EXPECT_EQ(geometry->FindGeometryState(s), geometry->GetGeometryState(0)) << s;
    }

    // Per result: its block, type, name and the values of node i in state s.
    struct Expected
    {
        int id;
        int type;
        const char* name;
        int firstValues;
        // Takes the state first, counted from 1, then the node index, counted from 0. Scalars are
        // returned in x so that all three results fit one signature.
        std::function<BKVector(int, int)> value;
    };
    const Expected results[] = {
        {1, JRFX_RESULT_SCALAR, "Temperature", kJRFxTemperatureBlock,
         [](int s, int i) { return BKVector(HexTemperature(s, i), 0, 0); }},
        {2, JRFX_RESULT_VECTOR, "Velocity", kJRFxVelocityBlock, HexVelocity},
        {3, JRFX_RESULT_DISPLACEMENT, "Displacement", kJRFxDisplacementBlock, HexDisplacement},
    };
    for (const Expected& r : results)
    {
        SCOPED_TRACE(r.name);
        auto* block = Find<JRFxResultBlock>(database, JRFX_BT_RESULTS, r.id);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(U8(block->GetName()), r.name);
        EXPECT_EQ(block->GetResultType(), r.type);
        EXPECT_EQ(block->GetMapping(), JRFX_MAPPING_NODE);
        // The first number of the pair repeats the block's ID and the second is -1 for all three
        // results.
        EXPECT_EQ(block->GetResultID(), BKIntPair(r.id, -1));
        for (int s = 1; s <= kHexStates; ++s)
        {
            SCOPED_TRACE(s);
            const JRFxStateResult* state = block->FindStateResult(s);
            ASSERT_NE(state, nullptr);
            ASSERT_EQ(state->GetBlockIDs().GetCount(), 1);
            // Each state has its own values block, numbered in sequence from firstValues: state 1
            // uses firstValues itself and state 3 uses firstValues + 2.
            ASSERT_EQ(state->GetBlockIDs()[0], r.firstValues + s - 1);
            auto* values =
                Find<JRFxResultValuesBlock>(database, JRFX_BT_RESULT_VALUES, r.firstValues + s - 1);
            ASSERT_NE(values, nullptr);
            EXPECT_EQ(values->GetMapToBlockType(), JRFX_BT_NODES);
            EXPECT_EQ(values->GetMapToBlockID(), kJRFxNodeBlockID);
            // With no IDs stored, a value belongs to a node by position alone: value i is that of
            // node i. This is why the number of values must equal the number of nodes.
            EXPECT_FALSE(values->HasIDs());
            ASSERT_EQ(values->GetNumValues(), HexNumNodes());
            const bool scalar = r.type == JRFX_RESULT_SCALAR;
            ASSERT_EQ(values->GetNumDimensions(), scalar ? 1 : 3);
            for (int i = 0; i < HexNumNodes(); ++i)
            {
                // Scalars and vectors come from separate arrays. The dimension check above has
                // made sure that the one chosen here fits the result type.
                if (scalar)
                {
                    ASSERT_EQ((*values->GetScalarValues())[i], r.value(s, i).x) << i;
                }
                else
                {
                    ASSERT_EQ((*values->GetVectorValues())[i], r.value(s, i)) << i;
                }
            }
        }
    }
}

// Creates the tests from the list of examples, so a new entry there is covered without a change
// here.
INSTANTIATE_TEST_SUITE_P(Examples, JRFxExamplesTest,
                         ::testing::ValuesIn(kavexamples::JRFxExampleFiles()),
                         [](const auto& info)
                         {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the name is cut at its first dot: "model.zip" would
                             // become "model". What remains must be unique among the examples.
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

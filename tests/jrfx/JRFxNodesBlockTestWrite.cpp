// JRFxNodeBlock and JRFxIndexedFaceSetBlock write: round trips in both data modes through
// the database parse, the stored connects, golden documents, and what is refused.
#include "BKOIFSGeometry.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include "JRFxAccessTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;
using kavtest::U8;

namespace
{
std::vector<int> Values(const BKIntArray& array)
{
    return std::vector<int>(array.GetData(), array.GetData() + array.GetCount());
}

// Keeps the given order and any repeats, so an unsorted ID list reaches the block unsorted.
BKIntArray IntArray(const std::vector<int>& values)
{
    BKIntArray array;
    for (int v : values)
        array.Add(v);
    return array;
}

// Uses EXPECT_TRUE because gtest's fatal ASSERT macros cannot be used in a function that returns a
// value. The test goes on after a failed read and then fails on the text as well.
std::string Entry(JRFxAccess& access, const std::string& name)
{
    BKString text;
    EXPECT_TRUE(access.ReadDataString(BKString(name.c_str()), &text)) << name;
    return U8(text);
}

// Each number has an exact float form, so both the text and the binary round trip can be compared
// with ==. The five nodes have indices 0 to 4, which the polygons refer to.
const std::vector<BKVector> kCoordinates = {
    {0, 0, 0}, {1.5f, 0, 0}, {1.5f, -2.25f, 0}, {0, 1000, 0.125f}, {-1, -1, -1}};

// Writes a database "DB" of the blocks below and closes the archive.
void WriteDatabase(const std::string& path, bool text)
{
    // The ASSERT macros only leave this function, not the calling test. Callers therefore wrap the
    // call in ASSERT_NO_FATAL_FAILURE, or they would go on with an incomplete archive.
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kCreate));
    JRFxDatabase database(&access);
    database.SetID(1);
    database.SetFolder(u"DB");
    database.SetStoreTOC(true);
    // Has to be set before the first WriteBlock, as it decides whether the data goes to ".txt" or
    // ".dat" entries.
    database.SetTextDataMode(text);
    // This document and the TOC are written before any block. Reading back starts from it: Parse
    // opens "DB\\Database.xml" and must arrive at three node blocks and two face sets.
    JRFxXmlDocument identity(true);
    TiXmlElement* root = BKXmlElement::AddChildElement(&identity, "Database", 1);
    BKXmlElement::SetAttributeString(root, "Folder", u"DB");
    ASSERT_TRUE(database.WriteXml(u"Database.xml", identity, false));
    ASSERT_TRUE(database.CreateTOC());

    // Nodes 1: coordinates and unsorted IDs; Nodes 2: coordinates only; Nodes 3: none.
    JRFxNodeBlock withIDs(&database, 1);
    JRFxNodeBlock plain(&database, 2);
    for (int i = 0; i < int(kCoordinates.size()); ++i)
    {
        withIDs.GetNodes().SetGrow(i, kCoordinates[i]);
        plain.GetNodes().SetGrow(i, kCoordinates[i]);
    }
    // By position, ID 50 is node 0, 10 is node 1, 40 is node 2, 20 is node 3 and 30 is node 4. The
    // second face set refers to nodes by these numbers.
    const BKIntArray ids = IntArray({50, 10, 40, 20, 30});
    ASSERT_TRUE(withIDs.SetNodeIDs(&ids));
    JRFxNodeBlock empty(&database, 3);
    // Face set 1: the two polygons (0 1 2) and (2 1 3 4) with IDs; face set 2 by node IDs.
    JRFxIndexedFaceSetBlock faces(&database, 1);
    faces.SetNodeBlockID(2);
    const int triangle[] = {0, 1, 2};
    const int quad[] = {2, 1, 3, 4};
    // AddPolygon appends to the connects and records where the polygon starts, so the two calls
    // give the starts 0 and 3.
    ASSERT_TRUE(faces.AddPolygon(triangle, 3));
    ASSERT_TRUE(faces.AddPolygon(quad, 4));
    // One ID for each of the seven connects values; WriteBlock refuses another count. The -7 shows
    // that IDs are stored as they are, without the sign rule of the connects.
    const BKIntArray faceIDs = IntArray({-7, 8, 9, 70, 80, 90, 100});
    ASSERT_TRUE(faces.SetIDs(&faceIDs));
    JRFxIndexedFaceSetBlock mapped(&database, 2);
    mapped.SetNodeBlockID(1);
    // Tells readers that the connects are IDs from node block 1 and not indices.
    mapped.SetMappedToNodeIDs(true);
    const int byID[] = {30, 50, 10};
    ASSERT_TRUE(mapped.AddPolygon(byID, 3));
    // A polygon of the single ID 50, so the connects become 30 50 10 50 with starts 0 and 3.
    ASSERT_TRUE(mapped.AddPolygon(byID + 1, 1));
    for (JRFxBlock* block : std::vector<JRFxBlock*>{&withIDs, &plain, &empty, &faces, &mapped})
        ASSERT_TRUE(block->WriteBlock()) << ErrorText(*block);
    // Closed explicitly so that a failure is reported here, before the tests open the same path
    // for reading.
    ASSERT_TRUE(access.Close()) << ErrorText(access);
}

// The parameter is the text mode: true for text entries, false for binary ones.
class JRFxNodesWrite : public ::testing::TestWithParam<bool>
{
};

TEST_P(JRFxNodesWrite, BlocksReadBackAsWritten)
{
    const bool text = GetParam();
    // Each mode has its own archive, so neither run can read what the other one wrote.
    const std::string path =
        kavtest::SandboxDir() + "/work/nodes-written-" + (text ? "text" : "binary") + ".zip";
    ASSERT_NO_FATAL_FAILURE(WriteDatabase(path, text));
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly));
    const std::string suffix = text ? ".txt" : ".dat";
    // Entry names consist of the block type, the ID padded to four digits and "-IDs" for an ID
    // list.
    for (const char* name :
         {"Nodes\\Nodes0001", "Nodes\\Nodes0001-IDs", "Nodes\\Nodes0002",
          "IndexedFaceSet\\IndexedFaceSet0001", "IndexedFaceSet\\IndexedFaceSet0001-IDs",
          "IndexedFaceSet\\IndexedFaceSet0002"})
        EXPECT_GE(access.FindFile(BKString((std::string("DB\\") + name + suffix).c_str())), 0)
            << name;
    // What a block does not have gets no entry at all, not an empty one: no IDs for node block 2
    // and face set 2, no coordinates for node block 3.
    for (const char* name :
         {"Nodes\\Nodes0002-IDs", "Nodes\\Nodes0003", "IndexedFaceSet\\IndexedFaceSet0002-IDs"})
        EXPECT_LT(access.FindFile(BKString((std::string("DB\\") + name + suffix).c_str())), 0)
            << name;

    // The stored connects: reference + 1, negated at each polygon's end.
    const std::vector<int> stored = {1, 2, -3, 3, 2, 4, -5};
    const std::string connects = Entry(access, "DB\\IndexedFaceSet\\IndexedFaceSet0001" + suffix);
    if (text)
    {
        EXPECT_EQ(connects, "1\n2\n-3\n3\n2\n4\n-5\n");
    }
    else
    {
        int size = 0;
        uint8_t* raw = access.ReadDataRaw(u"DB\\IndexedFaceSet\\IndexedFaceSet0001.dat", &size);
        ASSERT_NE(raw, nullptr);
        // Binary connects are bare 4-byte ints without a header, so seven values take 28 bytes.
        ASSERT_EQ(size, int(stored.size() * 4));
        std::vector<int> words(stored.size());
        std::memcpy(words.data(), raw, size_t(size));
        // The caller owns the buffer from ReadDataRaw and releases it with free, not delete.
        std::free(raw);
        EXPECT_EQ(words, stored);
    }

    JRFxDatabase database(&access);
    ASSERT_TRUE(database.Parse(u"DB\\Database.xml", nullptr)) << ErrorText(database);
    ASSERT_EQ(database.GetNumBlocks(JRFX_BT_NODES), 3);
    ASSERT_EQ(database.GetNumBlocks(JRFX_BT_INDEXED_FACE_SET), 2);
    auto* withIDs = dynamic_cast<JRFxNodeBlock*>(database.FindBlock(JRFX_BT_NODES, 1));
    auto* plain = dynamic_cast<JRFxNodeBlock*>(database.FindBlock(JRFX_BT_NODES, 2));
    auto* empty = dynamic_cast<JRFxNodeBlock*>(database.FindBlock(JRFX_BT_NODES, 3));
    ASSERT_TRUE(withIDs && plain && empty);
    for (JRFxNodeBlock* nodes : {withIDs, plain})
    {
        ASSERT_TRUE(nodes->ReadBlock()) << ErrorText(*nodes);
        ASSERT_EQ(nodes->GetNodes().GetCount(), int(kCoordinates.size()));
        for (int i = 0; i < int(kCoordinates.size()); ++i)
        {
            const BKVector& v = nodes->GetNodes()[i];
            EXPECT_TRUE(v.x == kCoordinates[i].x && v.y == kCoordinates[i].y &&
                        v.z == kCoordinates[i].z)
                << i;
        }
    }
    ASSERT_TRUE(withIDs->HasNodeIDs());
    EXPECT_EQ(Values(*withIDs->GetNodeIDs()), (std::vector<int>{50, 10, 40, 20, 30}));
    EXPECT_FALSE(plain->HasNodeIDs());
    // Succeeds although the archive has no data entry for this block.
    ASSERT_TRUE(empty->ReadBlock()) << ErrorText(*empty);
    EXPECT_EQ(empty->GetNodes().GetCount(), 0);

    auto* faces =
        dynamic_cast<JRFxIndexedFaceSetBlock*>(database.FindBlock(JRFX_BT_INDEXED_FACE_SET, 1));
    auto* mapped =
        dynamic_cast<JRFxIndexedFaceSetBlock*>(database.FindBlock(JRFX_BT_INDEXED_FACE_SET, 2));
    ASSERT_TRUE(faces && mapped);
    ASSERT_TRUE(faces->ReadBlock()) << ErrorText(*faces);
    EXPECT_EQ(faces->GetNodeBlockID(), 2);
    EXPECT_FALSE(faces->IsMappedToNodeIDs());
    EXPECT_EQ(Values(faces->GetConnects()), (std::vector<int>{0, 1, 2, 2, 1, 3, 4}));
    EXPECT_EQ(Values(faces->GetPolygonStarts()), (std::vector<int>{0, 3}));
    ASSERT_NE(faces->GetIDs(), nullptr);
    EXPECT_EQ(Values(*faces->GetIDs()), (std::vector<int>{-7, 8, 9, 70, 80, 90, 100}));

    ASSERT_TRUE(mapped->ReadBlock()) << ErrorText(*mapped);
    EXPECT_TRUE(mapped->IsMappedToNodeIDs());
    EXPECT_EQ(mapped->GetIDs(), nullptr);
    EXPECT_EQ(Values(mapped->GetPolygonStarts()), (std::vector<int>{0, 3}));
    std::vector<int> indices;
    for (int id : Values(mapped->GetConnects()))
        indices.push_back(withIDs->GetIndexOfID(id));
    // The connects 30 50 10 50 are looked up in the IDs 50 10 40 20 30. This relies on withIDs
    // having been read above.
    EXPECT_EQ(indices, (std::vector<int>{4, 0, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(DataModes, JRFxNodesWrite, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Text" : "Binary"; });

TEST(JRFxNodesWriteGolden, DocumentsInTextMode)
{
    const std::string path = kavtest::SandboxDir() + "/work/nodes-golden.zip";
    ASSERT_NO_FATAL_FAILURE(WriteDatabase(path, true));
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly));
    for (const char* name :
         {"Nodes\\Nodes0001.xml", "Nodes\\Nodes0003.xml", "IndexedFaceSet\\IndexedFaceSet0001.xml",
          "IndexedFaceSet\\IndexedFaceSet0002.xml"})
    {
        std::string golden = name;
        // Archive names use a backslash and the golden files lie in real folders. Each name has
        // one separator, so replacing the first is enough.
        golden.replace(golden.find('\\'), 1, "/");
        EXPECT_EQ(Entry(access, std::string("DB\\") + name),
                  kavtest::ReadFileBytes(kavtest::DataPath("jrfxblk-nodes-golden/" + golden)))
            << name;
    }
    EXPECT_EQ(Entry(access, "DB\\Nodes\\Nodes0001-IDs.txt"), "50\n10\n40\n20\n30\n");
    // One node to a line, with spaces between the coordinates and no trailing zeros, so a change
    // of number format shows here.
    EXPECT_EQ(Entry(access, "DB\\Nodes\\Nodes0001.txt"),
              "0 0 0\n1.5 0 0\n1.5 -2.25 0\n0 1000 0.125\n-1 -1 -1\n");
}

// ---- Refused writes: nothing the reader would refuse is written.

TEST(JRFxNodesWriteRefused, BlocksTheirReadersWouldRefuse)
{
    const struct
    {
        const char* label;
        // A reference is stored as its value + 1. That would turn -1 into 0, which the reader
        // refuses, and INT_MAX + 1 does not fit an int.
        std::vector<int> connects;
        // A polygon's length is the next start minus its own, or the connects count minus its
        // start for the last one. Starts 0, 2, 1 give polygon 1 the length 1 - 2 = -1, and a last
        // start of 4 with three connects gives 3 - 4 = -1.
        std::vector<int> starts;
        int ids; // -1: none
        std::string message;
    } cases[] = {
        {"connects without polygons",
         {0, 1, 2},
         {},
         -1,
         "IFS block ID 1: connects not covered by polygons"},
        {"polygons without connects", {}, {0}, -1, "IFS block ID 1: polygon 0 of 0 nodes"},
        {"first start not 0",
         {0, 1, 2},
         {1},
         -1,
         "IFS block ID 1: connects not covered by polygons"},
        {"empty polygon", {0, 1, 2}, {0, 0}, -1, "IFS block ID 1: polygon 0 of 0 nodes"},
        {"descending starts", {0, 1, 2}, {0, 2, 1}, -1, "IFS block ID 1: polygon 1 of -1 nodes"},
        {"start beyond connects", {0, 1, 2}, {0, 4}, -1, "IFS block ID 1: polygon 1 of -1 nodes"},
        {"256 nodes", std::vector<int>(256, 1), {0}, -1, "IFS block ID 1: polygon 0 of 256 nodes"},
        {"negative reference",
         {0, -1, 2},
         {0},
         -1,
         "IFS block ID 1: node reference -1 cannot be stored"},
        {"largest int",
         {0, INT_MAX},
         {0},
         -1,
         "IFS block ID 1: node reference 2147483647 cannot be stored"},
        {"IDs of another count",
         {0, 1, 2},
         {0},
         2,
         "Number of IFS IDs (2) does not match number of connects (3)"},
    };
    const std::string path = kavtest::SandboxDir() + "/work/nodes-refused.zip";
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kCreate));
    JRFxDatabase database(&access);
    database.SetFolder(u"DB");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        JRFxIndexedFaceSetBlock block(&database, 1);
        // The arrays are filled directly, because AddPolygon keeps connects and starts consistent
        // and could not produce most of these cases.
        for (int v : c.connects)
            block.GetConnects().Add(v);
        for (int s : c.starts)
            block.GetPolygonStarts().Add(s);
        if (c.ids >= 0)
        {
            const BKIntArray ids = IntArray(std::vector<int>(size_t(c.ids), 5));
            // SetIDs accepts any count. The comparison with the connects is left to WriteBlock,
            // since polygons may still be added after the IDs.
            ASSERT_TRUE(block.SetIDs(&ids));
        }
        EXPECT_FALSE(block.WriteBlock());
        EXPECT_EQ(ErrorCode(block), 1004);
        EXPECT_EQ(ErrorMessage(block), c.message);
    }
    JRFxNodeBlock nodes(&database, 1);
    nodes.GetNodes().SetGrow(0, BKVector(1, 2, 3));
    const BKIntArray ids = IntArray({1, 2});
    ASSERT_TRUE(nodes.SetNodeIDs(&ids));
    EXPECT_FALSE(nodes.WriteBlock());
    EXPECT_EQ(ErrorCode(nodes), 1004);
    EXPECT_EQ(ErrorMessage(nodes), "Number of node IDs (2) does not match number of nodes (1)");
    BKStringArray written;
    // All refused blocks share this archive, so an empty list proves that each check comes before
    // the first entry is written.
    ASSERT_TRUE(access.FindFiles(u"DB", true, &written));
    EXPECT_EQ(written.GetCount(), 0);

    JRFxIndexedFaceSetBlock adder(nullptr, 1);
    const std::vector<int> many(256, 0);
    // A polygon needs 1 to 255 nodes, the same limit that the reader applies.
    for (int count : {0, -1, 256})
        EXPECT_FALSE(adder.AddPolygon(many.data(), count)) << count;
    EXPECT_FALSE(adder.AddPolygon(nullptr, 3));
    EXPECT_TRUE(adder.AddPolygon(many.data(), 255));
    // One start and 255 connects remain, so the refused calls before it added nothing to either
    // array.
    EXPECT_EQ(Values(adder.GetPolygonStarts()), (std::vector<int>{0}));
    EXPECT_EQ(adder.GetConnects().GetCount(), 255);
}

TEST(JRFxNodesWriteRefused, ArchiveThatCannotBeWritten)
{
    kavtest::JRFxTestArchive archive({{"DB\\Other.xml", "<Other/>"}});
    JRFxDatabase database(&archive.Access());
    database.SetFolder(u"DB");
    // Without nodes only the document is written: its failure is 1106 with the cause kept.
    JRFxNodeBlock empty(&database, 1);
    EXPECT_FALSE(empty.WriteBlock());
    EXPECT_EQ(ErrorCode(empty), 1106);
    EXPECT_EQ(ErrorMessage(empty), "");
    // The block's error has no message of its own, so the reason is to be found only in the cause.
    EXPECT_NE(kavtest::CauseCode(empty), 0);
    // A data entry that cannot be written passes on the database's error.
    JRFxNodeBlock nodes(&database, 2);
    nodes.GetNodes().SetGrow(0, BKVector(1, 2, 3));
    // The data entry is written before the document, so the failure already comes from
    // WriteDataVector.
    EXPECT_FALSE(nodes.WriteBlock());
    EXPECT_NE(ErrorCode(nodes), 0);
    EXPECT_EQ(ErrorMessage(nodes), "");
    EXPECT_NE(ErrorText(nodes).find("JRFxDatabase::WriteDataVector()"), std::string::npos);
    EXPECT_NE(ErrorText(nodes).find("JRFxNodeBlock::WriteBlock()"), std::string::npos);
    JRFxIndexedFaceSetBlock faces(&database, 1);
    const int triangle[] = {0, 1, 2};
    ASSERT_TRUE(faces.AddPolygon(triangle, 3));
    EXPECT_FALSE(faces.WriteBlock());
    EXPECT_NE(ErrorCode(faces), 0);
    // Both names must appear: the error arises in the database call, and WriteBlock adds itself
    // while passing it on.
    EXPECT_NE(ErrorText(faces).find("JRFxDatabase::WriteDataInt()"), std::string::npos);
    EXPECT_NE(ErrorText(faces).find("JRFxIndexedFaceSetBlock::WriteBlock()"), std::string::npos);
}
} // namespace

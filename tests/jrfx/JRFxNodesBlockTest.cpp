// JRFxNodeBlock and JRFxIndexedFaceSetBlock read: a hand-made database of both (text and
// binary entries, node IDs, a face set mapped to node IDs), the node ID lookup, and the
// documents and connects that are refused.
#include "BKOIFSGeometry.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxDatabase.h"

#include "JRFxAccessTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;
using kavtest::JRFxTestArchive;
using kavtest::U8;

namespace
{
// Copies the elements into a std::vector so that EXPECT_EQ can compare against a literal list and
// print both sides on failure. An empty array gives an empty vector.
std::vector<int> Values(const BKIntArray& array)
{
    return std::vector<int>(array.GetData(), array.GetData() + array.GetCount());
}

std::vector<float> Coordinates(const BKVectorArray& nodes)
{
    std::vector<float> out;
    for (int i = 0; i < nodes.GetCount(); ++i)
        out.insert(out.end(), {nodes[i].x, nodes[i].y, nodes[i].z});
    return out;
}

// Returns the text of the cause behind the holder's error. An empty string stands for no error as
// well as for an error without a cause, so a test that expects a cause text fails with a readable
// difference instead of following a null pointer.
std::string CauseMessage(BKErrorBase& holder)
{
    BKError record;
    if (!holder.GetError(record) || !record.GetCause())
        return "";
    return U8(record.GetCause()->GetMessage());
}

// The fixture database, parsed with the real factory.
class JRFxNodesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The archive has to be open before Parse, because the database reads its documents
        // through m_access. A fatal failure here makes gtest skip the test body, so the tests can
        // rely on a parsed database.
        ASSERT_TRUE(m_access.Open(BKString(kavtest::ArchivePath("jrfxblk-nodes.zip").c_str()),
                                  JRFxAccess::kReadOnly))
            << ErrorText(m_access);
        ASSERT_TRUE(m_database.Parse(u"DB\\Database.xml", nullptr)) << ErrorText(m_database);
    }

    // Gives null both when FindBlock finds nothing and when the block found is of another class.
    // The tests use the pointer without deleting it.
    JRFxNodeBlock* Nodes(int id)
    {
        return dynamic_cast<JRFxNodeBlock*>(m_database.FindBlock(JRFX_BT_NODES, id));
    }
    JRFxIndexedFaceSetBlock* FaceSet(int id)
    {
        return dynamic_cast<JRFxIndexedFaceSetBlock*>(
            m_database.FindBlock(JRFX_BT_INDEXED_FACE_SET, id));
    }

    // Must stay declared before m_database, which is constructed with its address. Members are
    // destroyed in reverse order, so the database also goes before the access it points to.
    JRFxAccess m_access;
    JRFxDatabase m_database{&m_access};
};

TEST_F(JRFxNodesFixture, NodeBlocksInTextAndBinaryForm)
{
    JRFxNodeBlock* text = Nodes(1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetType(), JRFX_BT_NODES);
    // Parsing the database fills in only the metadata of a block. The coordinates and IDs stay
    // away until ReadBlock is called.
    EXPECT_TRUE(text->IsMetaDataRead());
    EXPECT_FALSE(text->IsDataRead());
    EXPECT_TRUE(text->GetNodes().IsEmpty());
    ASSERT_TRUE(text->ReadBlock()) << ErrorText(*text);
    EXPECT_TRUE(text->IsDataRead());
    // Nine floats are three nodes: (0, 0, 0), (1.5, 0, 0) and (0, -2.25, 1000).
    EXPECT_EQ(Coordinates(text->GetNodes()),
              (std::vector<float>{0, 0, 0, 1.5f, 0, 0, 0, -2.25f, 1000}));
    ASSERT_TRUE(text->HasNodeIDs());
    // The IDs keep the order of the nodes and are not sorted: node 1 has ID 30 and node 2 has ID
    // 20. Sorting this array would break the link to the coordinates.
    EXPECT_EQ(Values(*text->GetNodeIDs()), (std::vector<int>{10, 30, 20}));

    // "WithID" absent: the named IDs entry (which does not exist) is ignored.
    JRFxNodeBlock* binary = Nodes(2);
    ASSERT_NE(binary, nullptr);
    ASSERT_TRUE(binary->ReadBlock()) << ErrorText(*binary);
    EXPECT_FALSE(binary->HasNodeIDs());
    EXPECT_EQ(binary->GetNodeIDs(), nullptr);
    // The 18 floats are six nodes, so the valid indices are 0 to 5. Without node IDs an ID is
    // taken as an index, which is why 5 is found below and 6 is not.
    EXPECT_EQ(Coordinates(binary->GetNodes()),
              (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, -1, 2.5f, -3, 4}));
    EXPECT_EQ(binary->GetIndexOfID(5), 5);
    EXPECT_EQ(binary->GetIndexOfID(6), -1);

    // A blank "Filename" is a block without nodes, whatever "WithID" and "NumItems" say.
    JRFxNodeBlock* empty = Nodes(3);
    ASSERT_TRUE(empty->ReadBlock()) << ErrorText(*empty);
    EXPECT_TRUE(empty->IsDataRead());
    EXPECT_EQ(empty->GetNodes().GetCount(), 0);
    EXPECT_FALSE(empty->HasNodeIDs());
    // With zero nodes even index 0 is out of range.
    EXPECT_EQ(empty->GetIndexOfID(0), -1);
}

TEST_F(JRFxNodesFixture, FreeBlockForgetsAndTheNextReadReadsAgain)
{
    JRFxNodeBlock* nodes = Nodes(1);
    ASSERT_TRUE(nodes->ReadBlock());
    // The lookup is used once before FreeBlock, so anything it may have prepared from the IDs 10,
    // 30, 20 must be dropped with them.
    EXPECT_EQ(nodes->GetIndexOfID(20), 2);
    nodes->FreeBlock();
    EXPECT_FALSE(nodes->IsDataRead());
    EXPECT_FALSE(nodes->HasNodeIDs());
    EXPECT_EQ(nodes->GetNodes().GetCount(), 0);
    // A capacity of 0 shows that the memory is given back, not just that the count is reset.
    EXPECT_EQ(nodes->GetNodes().GetCapacity(), 0);
    // Without IDs and nodes no ID is found.
    EXPECT_EQ(nodes->GetIndexOfID(20), -1);
    ASSERT_TRUE(nodes->ReadBlock()) << ErrorText(*nodes);
    // Three nodes again, so the second read fills the block afresh and adds nothing to earlier
    // content.
    EXPECT_EQ(nodes->GetNodes().GetCount(), 3);
    EXPECT_EQ(nodes->GetIndexOfID(20), 2);

    JRFxIndexedFaceSetBlock* ifs = FaceSet(1);
    ASSERT_TRUE(ifs->ReadBlock());
    ifs->FreeBlock();
    EXPECT_FALSE(ifs->IsDataRead());
    // FreeBlock has to clear the connects, the polygon starts and the IDs together, since the
    // starts are positions in the connects and the IDs run parallel to them.
    EXPECT_EQ(ifs->GetConnects().GetCount(), 0);
    EXPECT_EQ(ifs->GetNumPolygons(), 0);
    EXPECT_EQ(ifs->GetIDs(), nullptr);
    ASSERT_TRUE(ifs->ReadBlock()) << ErrorText(*ifs);
    EXPECT_EQ(Values(ifs->GetConnects()), (std::vector<int>{0, 1, 2, 2, 1, 3, 4}));
    EXPECT_EQ(Values(ifs->GetPolygonStarts()), (std::vector<int>{0, 3}));
}

TEST_F(JRFxNodesFixture, FaceSetConnectsBecomeReferencesAndPolygonStarts)
{
    JRFxIndexedFaceSetBlock* ifs = FaceSet(1);
    ASSERT_NE(ifs, nullptr);
    EXPECT_EQ(ifs->GetType(), JRFX_BT_INDEXED_FACE_SET);
    // The metadata from the database parse does not include the node block ID. It stays -1 until
    // the face set itself is read.
    EXPECT_EQ(ifs->GetNodeBlockID(), -1);
    // The document alone, the block stays unread.
    EXPECT_EQ(ifs->ReadNodeBlockID(), 2);
    EXPECT_FALSE(ifs->IsDataRead());
    // ReadNodeBlockID hands back the value it finds in the document but does not store it in the
    // block.
    EXPECT_EQ(ifs->GetNodeBlockID(), -1);

    ASSERT_TRUE(ifs->ReadBlock()) << ErrorText(*ifs);
    EXPECT_EQ(ifs->GetNodeBlockID(), 2);
    EXPECT_EQ(ifs->ReadNodeBlockID(), 2);
    EXPECT_FALSE(ifs->IsMappedToNodeIDs());
    // Connects are zero-based references, all polygons in one row. The starts 0 and 3 cut the
    // seven values into (0 1 2) and (2 1 3 4); the last polygon ends where the connects end.
    EXPECT_EQ(Values(ifs->GetConnects()), (std::vector<int>{0, 1, 2, 2, 1, 3, 4}));
    EXPECT_EQ(Values(ifs->GetPolygonStarts()), (std::vector<int>{0, 3}));
    ASSERT_NE(ifs->GetIDs(), nullptr);
    // There is one ID for each connects value, seven here, and not one for each polygon or node.
    EXPECT_EQ(Values(*ifs->GetIDs()), (std::vector<int>{7, 8, 9, 70, 80, 90, 100}));

    // Twice: the block keeps its own data.
    for (int round = 0; round < 2; ++round)
    {
        // The caller owns the part. Each round destroys its part before the next one is made, so a
        // part that shared the block's arrays would spoil the second round.
        std::unique_ptr<BKPartIFS> part(ifs->GetIFS());
        ASSERT_NE(part, nullptr) << ErrorText(*ifs);
        ASSERT_EQ(part->GetNumPolygons(), 2);
        // Lengths follow from the starts: 3 - 0 = 3 for the first polygon and 7 - 3 = 4 for the
        // second.
        EXPECT_EQ(part->GetPolygonNumNodes(0), 3);
        EXPECT_EQ(part->GetPolygonNumNodes(1), 4);
        EXPECT_EQ(part->GetPolygonStart(1), 3);
        EXPECT_EQ(part->GetPolygonNodes(1)[3], 4);
        EXPECT_EQ(Values(part->GetConnectivity()), (std::vector<int>{0, 1, 2, 2, 1, 3, 4}));
    }
}

TEST_F(JRFxNodesFixture, MappedFaceSetResolvesThroughTheNodeIDs)
{
    JRFxIndexedFaceSetBlock* ifs = FaceSet(2);
    ASSERT_TRUE(ifs->ReadBlock()) << ErrorText(*ifs);
    EXPECT_TRUE(ifs->IsMappedToNodeIDs());
    EXPECT_EQ(ifs->GetIDs(), nullptr);
    // In a mapped face set the connects are node IDs and stay so after reading. The block does not
    // turn them into indices; that is left to whoever uses them, as below.
    EXPECT_EQ(Values(ifs->GetConnects()), (std::vector<int>{20, 10, 30}));
    EXPECT_EQ(Values(ifs->GetPolygonStarts()), (std::vector<int>{0}));
    JRFxNodeBlock* nodes = Nodes(ifs->GetNodeBlockID());
    ASSERT_NE(nodes, nullptr);
    // The node block needs its own read. Reading the face set does not do it, and without the IDs
    // the lookup would take 20, 10 and 30 for indices.
    ASSERT_TRUE(nodes->ReadBlock());
    std::vector<int> indices;
    for (int id : Values(ifs->GetConnects()))
        indices.push_back(nodes->GetIndexOfID(id));
    // The node IDs are 10, 30, 20, so ID 20 is node 2, ID 10 is node 0 and ID 30 is node 1.
    EXPECT_EQ(indices, (std::vector<int>{2, 0, 1}));
}

// ---- The node ID lookup, on blocks whose IDs a writer set.

TEST(JRFxNodeIDLookup, FirstNodeOfAnIDOrMinusOne)
{
    // A repeated ID must give its first position whatever the order of the array: in 5 3 5 3 5 1,
    // ID 5 is at 0, 3 at 1 and 1 at 5. The case "extremes" needs real comparisons, since
    // subtracting INT_MIN from INT_MAX overflows an int.
    const struct
    {
        const char* label;
        std::vector<int> ids;
        std::vector<std::pair<int, int>> lookups; // id, index
    } cases[] = {
        {"unsorted", {10, 30, 20}, {{20, 2}, {10, 0}, {30, 1}, {15, -1}, {31, -1}, {9, -1}}},
        {"ascending", {1, 2, 4, 8}, {{4, 2}, {8, 3}, {3, -1}, {0, -1}, {9, -1}}},
        {"repeats, ascending", {1, 2, 2, 2, 3}, {{2, 1}, {3, 4}}},
        {"repeats, unsorted", {5, 3, 5, 3, 5, 1}, {{5, 0}, {3, 1}, {1, 5}, {4, -1}}},
        {"extremes", {INT_MAX, INT_MIN, 0}, {{INT_MIN, 1}, {INT_MAX, 0}, {0, 2}, {-1, -1}}},
        {"none", {}, {{0, -1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // No database is needed, because setting IDs and looking them up works on memory alone.
        JRFxNodeBlock block(nullptr, 1);
        BKIntArray ids;
        for (int id : c.ids)
            ids.Add(id);
        ASSERT_TRUE(block.SetNodeIDs(&ids));
        // True for the case "none" as well: an empty ID array that was set still counts as having
        // IDs.
        EXPECT_TRUE(block.HasNodeIDs());
        for (const auto& [id, index] : c.lookups)
            EXPECT_EQ(block.GetIndexOfID(id), index) << id;
        // The lookup follows new IDs.
        ids.SetCount(0);
        ids.Add(7);
        ASSERT_TRUE(block.SetNodeIDs(&ids));
        // ID 7 is in none of the arrays above, so a lookup still working on the old IDs would
        // return -1 here.
        EXPECT_EQ(block.GetIndexOfID(7), 0);
    }
}

TEST(JRFxNodeIDLookup, FirstOfManyRepeatsInALargeUnsortedArray)
{
    // Enough values that the sort partitions; each ID appears about 40 times, scattered.
    BKIntArray ids;
    // The values stay within 0 to 9 and begin 0 2 4 1 3 5 2, so equal IDs lie far apart. An
    // unstable sort may swap equal IDs, and the lookup must still return the first position.
    for (int i = 0; i < 400; ++i)
        ids.Add((i * 37 + (i % 3) * 5) % 10);
    JRFxNodeBlock block(nullptr, 1);
    ASSERT_TRUE(block.SetNodeIDs(&ids));
    // Find on the untouched array supplies the expected index. The range goes one past both ends,
    // as -1 and 10 do not occur in the array and must be reported as missing.
    for (int id = -1; id <= 10; ++id)
        EXPECT_EQ(block.GetIndexOfID(id), ids.Find(id)) << id;
}

TEST(JRFxNodeIDLookup, WithoutIDsAnIDIsANodeIndex)
{
    JRFxNodeBlock block(nullptr, 1);
    // SetGrow extends the array to hold index i, so the block ends up with three nodes and no IDs.
    for (int i = 0; i < 3; ++i)
        block.GetNodes().SetGrow(i, BKVector(float(i), 0, 0));
    // Index 2 is the last node and 3 the first beyond it. Negative IDs and both int limits must be
    // turned down by the range check.
    for (const auto& [id, index] : std::vector<std::pair<int, int>>{
             {0, 0}, {2, 2}, {3, -1}, {-1, -1}, {INT_MIN, -1}, {INT_MAX, -1}})
        EXPECT_EQ(block.GetIndexOfID(id), index) << id;
}

// ---- Documents and entries of one block in a small archive (folder "DB").

struct Entries
{
    std::string document;
    std::vector<kavtest::JRFxEntry> data;
};

// The tables name entries relative to the database folder; here they get the "DB\\" that matches
// SetFolder(u"DB"). "n.txt" becomes "DB\\n.txt", which is also the path the error messages quote.
std::vector<kavtest::JRFxEntry> InFolder(const std::string& documentName, const Entries& e)
{
    std::vector<kavtest::JRFxEntry> entries{{"DB\\" + documentName, e.document}};
    for (const kavtest::JRFxEntry& d : e.data)
        entries.push_back({"DB\\" + d.name, d.bytes, d.level});
    return entries;
}

struct NodeCase
{
    const char* label;
    Entries entries;
    // A positive code has to match exactly. With -1 the test asks only that some nonzero code was
    // recorded.
    int code; // 0: read
    // Compared even when empty: an empty text then means that the block's error must have no
    // message of its own.
    std::string message;
    // An empty text here leaves the cause unchecked.
    std::string cause;
    // This count and the flag below are compared only for cases that are read.
    int nodes;
    bool ids;
};

TEST(JRFxNodeBlockRead, DocumentsAndEntries)
{
    // The root tag is left open, so each case adds its own attributes and closes it. Its ID
    // matches the block's ID 1; the cases about a wrong root write their own tag.
    const std::string head = "<Nodes ID=\"1\" ";
    // IDs are read only if "WithID" is true and "File" names an IDs entry; otherwise the nodes are
    // read without them. "NumItems" must equal the count found, and an absent one counts as -1,
    // which no entry can match. A binary vector takes 12 bytes, so the 24 bytes hold 2 vectors and
    // not the 3 announced. A document without "File" is a valid block of zero nodes.
    const NodeCase cases[] = {
        {"no File", {head + "WithID=\"true\"/>", {}}, 0, "", "", 0, false},
        {"WithID without IDs entry",
         {head + "WithID=\"true\"><File Filename=\"n.txt\" NumItems=\"1\"/></Nodes>",
          {{"n.txt", "1 2 3\n"}}},
         0,
         "",
         "",
         1,
         false},
        {"IDs",
         {head + "WithID=\"true\"><File Filename=\"n.txt\" NumItems=\"2\" IDs=\"i.txt\"/></Nodes>",
          {{"n.txt", "1 2 3\n4 5 6\n"}, {"i.txt", "4\n3\n"}}},
         0,
         "",
         "",
         2,
         true},
        {"NumItems 5 for 4 vectors",
         {head + "><File Filename=\"n.txt\" NumItems=\"5\"/></Nodes>",
          {{"n.txt", "0 0 0\n1 0 0\n0 1 0\n0 0 1\n"}}},
         1251,
         "Error reading node data",
         "Number of specified items (5) does not match number of items (4) in 'DB\\n.txt'",
         0,
         false},
        {"NumItems absent",
         {head + "><File Filename=\"n.txt\"/></Nodes>", {{"n.txt", "0 0 0\n"}}},
         1251,
         "Error reading node data",
         "Number of specified items (-1) does not match number of items (1) in 'DB\\n.txt'",
         0,
         false},
        {"binary entry of 2 vectors for 3",
         {head + "><File Filename=\"n.dat\" NumItems=\"3\"/></Nodes>",
          {{"n.dat", std::string(24, '\0')}}},
         1251,
         "Error reading node data",
         "Number of specified items (3) does not match number of items (2) in 'DB\\n.dat'",
         0,
         false},
        {"IDs entry missing",
         {head + "WithID=\"true\"><File Filename=\"n.txt\" NumItems=\"1\" IDs=\"i.txt\"/></Nodes>",
          {{"n.txt", "1 2 3\n"}}},
         -1,
         "Error reading node IDs",
         "",
         0,
         false},
        {"IDs fewer than nodes",
         {head + "WithID=\"true\"><File Filename=\"n.txt\" NumItems=\"2\" IDs=\"i.txt\"/></Nodes>",
          {{"n.txt", "1 2 3\n4 5 6\n"}, {"i.txt", "4\n"}}},
         1251,
         "Error reading node IDs",
         "Number of specified items (2) does not match number of items (1) in 'DB\\i.txt'",
         0,
         false},
        {"root named Node",
         {"<Node ID=\"1\"/>", {}},
         1256,
         "",
         "Illegal root element in Nodes block Xml 'Nodes\\N.xml'",
         0,
         false},
        {"root of another ID",
         {"<Nodes ID=\"2\"/>", {}},
         1256,
         "",
         "Nodes block ID 2 in 'Nodes\\N.xml' does not match ID 1 in Database-TOC",
         0,
         false},
        {"not XML", {"<Nodes ID=\"1\">", {}}, 1256, "", "", 0, false},
    };
    for (const NodeCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        JRFxTestArchive archive(InFolder("Nodes\\N.xml", c.entries));
        JRFxDatabase database(&archive.Access());
        // The database is not parsed here. Its folder and the document name set on the block are
        // enough for ReadBlock to find the entries.
        database.SetFolder(u"DB");
        JRFxNodeBlock block(&database, 1);
        block.SetXmlFileName(u"Nodes\\N.xml");
        const bool read = block.ReadBlock();
        EXPECT_EQ(read, c.code == 0) << ErrorText(block);
        EXPECT_EQ(block.IsDataRead(), read);
        if (read)
        {
            EXPECT_EQ(block.GetNodes().GetCount(), c.nodes);
            EXPECT_EQ(block.HasNodeIDs(), c.ids);
            continue;
        }
        if (c.code > 0)
        {
            EXPECT_EQ(ErrorCode(block), c.code);
        }
        else
        {
            EXPECT_NE(ErrorCode(block), 0);
        }
        // The block's own message names the step that failed, and the counts and the entry path
        // are in the cause, so the two are checked apart.
        EXPECT_EQ(ErrorMessage(block), c.message);
        if (!c.cause.empty())
        {
            EXPECT_EQ(CauseMessage(block), c.cause);
        }
        // The error text lists the methods the error passed through, and ReadBlock has to add
        // itself even when the failure arose further down.
        EXPECT_NE(ErrorText(block).find("JRFxNodeBlock::ReadBlock()"), std::string::npos);
        // Nothing half-read is kept.
        EXPECT_EQ(block.GetNodes().GetCount(), 0);
        // This covers the two ID failures too. Their node entry is good by itself, yet neither
        // nodes nor IDs may stay in the block.
        EXPECT_FALSE(block.HasNodeIDs());
    }
}

// 255 values forming one polygon; with more, a polygon too long for the face set.
std::string LongPolygon(int nodes)
{
    // The first nodes - 1 values are positive and the last is negative, which ends the polygon.
    // LongPolygon(4) gives 1, 2, 3, -4, one to a line.
    std::string text;
    for (int i = 1; i < nodes; ++i)
        text += std::to_string(i) + "\n";
    return text + std::to_string(-nodes) + "\n";
}

struct FaceSetCase
{
    const char* label;
    std::string attributes; // of the root, after ID
    std::string file;       // the "File" element, or none
    std::string connects;   // text of "c.txt"
    int code;               // 0: read
    std::string message;
    // Left empty where the values are not compared, as for the polygon of 255 nodes. The starts
    // below are compared for every case that is read.
    std::vector<int> connectsRead;
    std::vector<int> startsRead;
};

// A polygon has at least one value, so "NumPolygons" can be at most the number of values, and it
// can be 0 only when there are no values. An absent attribute counts as 0. This is decided before
// decoding, so its message differs from the one for a bad value.
TEST(JRFxIndexedFaceSetRead, ConnectsThatFormTheirPolygonsOrAreRefused)
{
    const std::string file7 = "<File Filename=\"c.txt\" NumItems=\"7\"/>";
    const std::string file3 = "<File Filename=\"c.txt\" NumItems=\"3\"/>";
    const std::string file4 = "<File Filename=\"c.txt\" NumItems=\"4\"/>";
    // The cases append the counts and the reason. Positions are zero-based: the 0 in 1 0 -3 is at
    // position 1 and the surplus end -5 at position 6. What shows only after the last value is
    // reported at the number of values, such as 7 or 4.
    const std::string invalid = "Invalid IFS connects (IFS block ID 1, ";
    // A positive value v is the reference v - 1, and a negative one is the reference -(v + 1) and
    // ends its polygon. So -1 -1 -2 gives references 0, 0, 1 with starts 0, 1, 2. The smallest int
    // becomes 2147483647, which works only if 1 is added before the sign changes. A 0 has no
    // meaning in this scheme, and a polygon may have up to 255 nodes.
    const FaceSetCase cases[] = {
        {"the example",
         "NumPolygons=\"2\"",
         file7,
         "1 2 -3 3 2 4 -5",
         0,
         "",
         {0, 1, 2, 2, 1, 3, 4},
         {0, 3}},
        {"one-node polygons",
         "NumPolygons=\"3\"",
         file3,
         "-1\n-1\n-2\n",
         0,
         "",
         {0, 0, 1},
         {0, 1, 2}},
        {"smallest end",
         "NumPolygons=\"1\"",
         "<File Filename=\"c.txt\" NumItems=\"2\"/>",
         "2147483647 -2147483648",
         0,
         "",
         {2147483646, 2147483647},
         {0}},
        {"no connects, no polygons",
         "",
         "<File Filename=\"c.txt\" NumItems=\"0\"/>",
         "",
         0,
         "",
         {},
         {}},
        {"255 nodes",
         "NumPolygons=\"1\"",
         "<File Filename=\"c.txt\" NumItems=\"255\"/>",
         LongPolygon(255),
         0,
         "",
         {},
         {0}},
        {"no File",
         "NumPolygons=\"2\"",
         "",
         "",
         1256,
         "Cannot get element info from Xml (IFS block ID 1)",
         {},
         {}},
        {"blank Filename",
         "NumPolygons=\"2\"",
         "<File Filename=\"\" NumItems=\"7\"/>",
         "",
         1256,
         "Cannot get element info from Xml (IFS block ID 1)",
         {},
         {}},
        {"NumItems 8 for 7",
         "NumPolygons=\"2\"",
         "<File Filename=\"c.txt\" NumItems=\"8\"/>",
         "1 2 -3 3 2 4 -5",
         1251,
         "Error reading IFS connects (IFS block ID 1)",
         {},
         {}},
        {"fewer ends than polygons",
         "NumPolygons=\"3\"",
         file7,
         "1 2 -3 3 2 4 -5",
         1256,
         invalid + "3 polygons, 7 values): fewer polygon ends than polygons at position 7",
         {},
         {}},
        {"more ends than polygons",
         "NumPolygons=\"1\"",
         file7,
         "1 2 -3 3 2 4 -5",
         1256,
         invalid + "1 polygons, 7 values): more polygon ends than polygons at position 6",
         {},
         {}},
        {"a value 0",
         "NumPolygons=\"1\"",
         file3,
         "1 0 -3",
         1256,
         invalid + "1 polygons, 3 values): value 0 at position 1",
         {},
         {}},
        {"values after the last end",
         "NumPolygons=\"1\"",
         file4,
         "1 2 -3 4",
         1256,
         invalid + "1 polygons, 4 values): values after the last polygon end at position 4",
         {},
         {}},
        {"256 nodes",
         "NumPolygons=\"1\"",
         "<File Filename=\"c.txt\" NumItems=\"256\"/>",
         LongPolygon(256),
         1256,
         invalid + "1 polygons, 256 values): polygon of more than 255 nodes at position 255",
         {},
         {}},
        {"NumPolygons absent",
         "",
         file3,
         "1 2 -3",
         1256,
         "IFS block ID 1: 3 connects values cannot hold 0 polygons",
         {},
         {}},
        {"NumPolygons negative",
         "NumPolygons=\"-1\"",
         file3,
         "1 2 -3",
         1256,
         "IFS block ID 1: 3 connects values cannot hold -1 polygons",
         {},
         {}},
        {"polygons without connects",
         "NumPolygons=\"1\"",
         "<File Filename=\"c.txt\" NumItems=\"0\"/>",
         "",
         1256,
         "IFS block ID 1: 0 connects values cannot hold 1 polygons",
         {},
         {}},
        // Refused before the start list is sized.
        {"NumPolygons beyond the values",
         "NumPolygons=\"2147483647\"",
         file3,
         "1 2 -3",
         1256,
         "IFS block ID 1: 3 connects values cannot hold 2147483647 polygons",
         {},
         {}},
    };
    for (const FaceSetCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // ID 1 and "NodeBlock" 4 are the same in all cases, so a refusal comes from the
        // attributes, the "File" element or the connects.
        const std::string document = "<IndexedFaceSet ID=\"1\" NodeBlock=\"4\" " + c.attributes +
                                     ">" + c.file + "</IndexedFaceSet>";
        JRFxTestArchive archive(
            InFolder("IndexedFaceSet\\F.xml", {document, {{"c.txt", c.connects}}}));
        JRFxDatabase database(&archive.Access());
        database.SetFolder(u"DB");
        JRFxIndexedFaceSetBlock block(&database, 1);
        block.SetXmlFileName(u"IndexedFaceSet\\F.xml");
        const bool read = block.ReadBlock();
        EXPECT_EQ(read, c.code == 0) << ErrorText(block);
        EXPECT_EQ(block.IsDataRead(), read);
        // Expected for refused cases as well: the node block ID is taken from the document and
        // stays set although the connects are dropped.
        EXPECT_EQ(block.GetNodeBlockID(), 4);
        // Called after a failed read too, where it must return null. The code and message below
        // are checked after this call, so it must not leave a different error behind.
        std::unique_ptr<BKPartIFS> part(block.GetIFS());
        EXPECT_EQ(part != nullptr, read);
        if (read)
        {
            if (!c.connectsRead.empty())
            {
                EXPECT_EQ(Values(block.GetConnects()), c.connectsRead);
            }
            EXPECT_EQ(Values(block.GetPolygonStarts()), c.startsRead);
            // A face set without polygons still gives a part, one with 0 polygons, and not null.
            EXPECT_EQ(part->GetNumPolygons(), int(c.startsRead.size()));
            continue;
        }
        EXPECT_EQ(ErrorCode(block), c.code);
        EXPECT_EQ(ErrorMessage(block), c.message);
        // Nothing half-decoded is kept.
        EXPECT_EQ(block.GetNumPolygons(), 0);
        EXPECT_EQ(block.GetConnects().GetCount(), 0);
    }
}

TEST(JRFxIndexedFaceSetRead, DocumentFailuresAndTheIDsEntry)
{
    const struct
    {
        const char* label;
        std::string document;
        std::vector<kavtest::JRFxEntry> data;
        // A wrong root ID is reported as 1251 here, while a node block reports it as 1256. As in
        // the node cases, -1 stands for a code that is not compared.
        int code;
        std::string message;
        // It is -1 where the document itself is refused: in the first case "NodeBlock" is 2, but
        // the ID does not match. Where only the data entries are bad, the document still yields 2.
        int nodeBlock; // ReadNodeBlockID
    } cases[] = {
        {"root of another ID",
         "<IndexedFaceSet ID=\"3\" NodeBlock=\"2\"/>",
         {},
         1251,
         "IndexedFaceSet block ID 3 in 'IndexedFaceSet\\F.xml' does not match ID 1 in "
         "Database-TOC",
         -1},
        {"no NodeBlock",
         "<IndexedFaceSet ID=\"1\"/>",
         {},
         1256,
         "Cannot get element info from Xml (IFS block ID 1)",
         -1},
        {"IDs entry missing",
         "<IndexedFaceSet ID=\"1\" NodeBlock=\"2\" WithID=\"true\" NumPolygons=\"1\">"
         "<File Filename=\"c.txt\" NumItems=\"1\" IDs=\"i.txt\"/></IndexedFaceSet>",
         {{"c.txt", "-1\n"}},
         -1,
         "Error reading IFS IDs",
         2},
        {"IDs of another count",
         "<IndexedFaceSet ID=\"1\" NodeBlock=\"2\" WithID=\"true\" NumPolygons=\"1\">"
         "<File Filename=\"c.txt\" NumItems=\"1\" IDs=\"i.txt\"/></IndexedFaceSet>",
         {{"c.txt", "-1\n"}, {"i.txt", "1\n2\n"}},
         1251,
         "Error reading IFS IDs",
         2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        JRFxTestArchive archive(InFolder("IndexedFaceSet\\F.xml", {c.document, c.data}));
        JRFxDatabase database(&archive.Access());
        database.SetFolder(u"DB");
        JRFxIndexedFaceSetBlock block(&database, 1);
        block.SetXmlFileName(u"IndexedFaceSet\\F.xml");
        EXPECT_EQ(block.ReadNodeBlockID(), c.nodeBlock);
        // ReadNodeBlockID may have recorded an error. Without clearing it, the checks below could
        // pass on that one instead of the error from ReadBlock.
        block.ClearError();
        EXPECT_FALSE(block.ReadBlock());
        EXPECT_FALSE(block.IsDataRead());
        if (c.code > 0)
        {
            EXPECT_EQ(ErrorCode(block), c.code);
        }
        EXPECT_EQ(ErrorMessage(block), c.message);
        EXPECT_EQ(block.GetIFS(), nullptr);
    }
}

TEST(JRFxIndexedFaceSetRead, MissingDocumentIsRecordedByNodeBlockIDAndRead)
{
    // The archive opens normally and has a document, but not under the name that the block looks
    // for.
    JRFxTestArchive archive({{"DB\\Other.xml", "<IndexedFaceSet ID=\"1\"/>"}});
    JRFxDatabase database(&archive.Access());
    database.SetFolder(u"DB");
    JRFxIndexedFaceSetBlock block(&database, 1);
    block.SetXmlFileName(u"IndexedFaceSet\\F.xml");
    // The -1 alone cannot tell a missing document from other failures, so the recorded error is
    // checked with it.
    EXPECT_EQ(block.ReadNodeBlockID(), -1);
    EXPECT_NE(ErrorCode(block), 0);
    EXPECT_NE(ErrorText(block).find("JRFxBlock::GetRootElement()"), std::string::npos);
    // Cleared so that the last check sees an error that GetIFS recorded by itself on a block that
    // was not read before.
    block.ClearError();
    EXPECT_EQ(block.GetIFS(), nullptr);
    EXPECT_NE(ErrorCode(block), 0);
}
} // namespace

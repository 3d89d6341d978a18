/*
 * Checks indexed face set blocks: reading text and binary forms, turning node references into
 * indices or IDs, handing polygons over as a BKPartIFS, and writing them back. Tests parse a
 * fixture or a file built in memory, find the block, read it and compare it with a table of
 * expected values. A face set depends on the node block it names, so files built here add the
 * nodes as well. Errors are taken from the parser if the parse refuses the input, and from the
 * block if the read, the hand-over or the writing does.
 */
#include "BKOIFSGeometry.h"
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFNodeBlocks.h"
#include "JRFGeometryTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using geotest::Find;
using geotest::Ints;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace
{
// Polygons are held flat, without the end markers of the file. Connectivity {0, 1, 2, 0, 2, 3, 1}
// with starts {0, 3} means a first polygon of 3 nodes and a second that runs to the end with 4.
struct FaceSetExpectation
{
    int id;
    const char* name;
    int partID;
    // The kind as the file states it, whereas holdsIDs is what the block settled on. For an
    // unstated kind holdsIDs can be either, depending on the node block.
    int kind;
    bool holdsIDs;
    std::vector<int> connectivity;
    std::vector<int> starts;
    // Stays empty if the file gives its polygons no IDs.
    std::vector<int> polygonIDs;
};

void ExpectFaceSet(JRFIndexedFaceSetBlock& block, const FaceSetExpectation& e)
{
    EXPECT_EQ(kavtest::U8(block.GetName()), e.name);
    EXPECT_EQ(block.GetPartID(), e.partID);
    EXPECT_EQ(block.GetMapNodeIDs(), e.kind);
    EXPECT_EQ(block.HoldsNodeIDs(), e.holdsIDs);
    EXPECT_EQ(Ints(block.GetConnectivity()), e.connectivity);
    EXPECT_EQ(Ints(block.GetPolygonStarts()), e.starts);
    EXPECT_EQ(Ints(block.GetPolygonIDs()), e.polygonIDs);
    // An entry is a polygon, so the count equals the number of starts, not of node references.
    EXPECT_EQ(block.GetNumEntries(), static_cast<int>(e.starts.size()));
}

// Indices are given as held, counted from 0. Another test picks block 3 by its position 1 in this
// table, so new rows belong at the end.
const FaceSetExpectation kTextFaceSets[] = {
    {2, "Lid", 7, JRF_MAP_NODE_INDICES, false, {0, 1, 2, 0, 2, 3, 1}, {0, 3}, {}},
    {3, "", -1, JRF_MAP_NODE_IDS, true, {14, 15, 16, 16, 14, 15}, {0, 3}, {7, 8}},
    // No reference kind: node IDs over a node block with IDs ...
    {5, "", -1, JRF_MAP_NODE_UNSTATED, true, {14, 16, 15}, {0}, {}},
    // ... indices counted from 0 over one without; the unmarked last value reads negative.
    {6, "no kind", -1, JRF_MAP_NODE_UNSTATED, false, {3, 2, -3}, {0}, {}},
};

// A binary face set block: the header fields after header size and data size.
JRFBytes FaceSetHeader(const JRFFixtureBuilder& file, int nodeBlock, const char* text, float red,
                       int withIDs, int polygons, int references, int extraFields)
{
    // The fields up to the reference count take 4 + 80 + 12 + 12 = 108 bytes; with the header size
    // and data size in front that is the 116-byte header, the shortest one used here that is
    // accepted.
    JRFBytes header = file.NewBytes();
    header.Int(nodeBlock).C80(text).Float(red).Float(0.5f).Float(1.0f);
    header.Int(withIDs).Int(polygons).Int(references);
    // The optional fields build on each other: part ID 4, then the reference kind, then 8 zero
    // bytes. The header size is what shows how many are present.
    if (extraFields >= 1)
        header.Int(4);
    if (extraFields >= 2)
        header.Int(JRF_MAP_NODE_INDICES);
    if (extraFields >= 3)
        header.Zeros(8);
    return header;
}

// Writes nodes without IDs, at x = 0, 1, 2 and so on. Having no IDs matters: references of an
// unstated kind are then taken as indices.
void AddNodes(JRFFixtureBuilder& file, int id, int count)
{
    JRFBytes data = file.NewBytes();
    for (int i = 0; i < count; ++i)
        data.Vec(static_cast<float>(i), 0, 0);
    file.Block(JRF_NODES, id, file.NewBytes().Int(0).Int(count), data);
}

std::string ErrorOfParse(const std::string& text)
{
    // Starts as true so that the parse has to clear it; the helper expects a failure and returns
    // the parser's error text.
    bool ok = true;
    auto parser = geotest::ParseBytes(text, ok);
    EXPECT_FALSE(ok);
    return kavtest::JRFErrorChain(*parser);
}
} // namespace

TEST(JRFGeometryFaceSet, TextBlocksReadDirectivesPolygonsAndReferenceKinds)
{
    auto parser = geotest::ParseFixture("jrf/geometry/faces.jrf");
    for (const FaceSetExpectation& e : kTextFaceSets)
    {
        SCOPED_TRACE(e.id);
        auto* block = Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, e.id);
        ASSERT_NE(block, nullptr);
        // The parse alone loads no polygons; they arrive with ReadBlock.
        EXPECT_EQ(block->GetNumEntries(), 0) << "nothing held before reading";
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ExpectFaceSet(*block, e);
    }
    auto* lid = Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 2);
    // Fatal, because the next check reads three floats through this pointer. A face set without a
    // colour returns null, as block 3 does below.
    ASSERT_NE(lid->GetColor(), nullptr);
    EXPECT_THAT(std::vector<float>(lid->GetColor(), lid->GetColor() + 3),
                ElementsAre(0.5f, 0.25f, 1.0f));
    EXPECT_EQ(kavtest::U8(lid->GetDescriptionText()), "top face");
    EXPECT_EQ(Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 3)->GetColor(), nullptr);
    EXPECT_THAT(kavtest::U8(lid->GetDescription()), HasSubstr("\nName: Lid\nPart ID: 7"));
}

TEST(JRFGeometryFaceSet, FreeThenReadGivesTheSamePolygons)
{
    auto parser = geotest::ParseFixture("jrf/geometry/faces.jrf");
    auto* block = Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 3);
    ASSERT_TRUE(block->ReadBlock());
    // Freeing clears the arrays and brings the entry count back to 0.
    ASSERT_TRUE(block->FreeBlock());
    EXPECT_EQ(block->GetNumEntries(), 0);
    EXPECT_EQ(block->GetConnectivity().GetCount(), 0);
    // Reading another block in between moves the shared file position.
    ASSERT_TRUE(Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 6)->ReadBlock());
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    ASSERT_TRUE(block->ReadBlock()) << "a second read keeps what is held";
    ExpectFaceSet(*block, kTextFaceSets[1]);
}

TEST(JRFGeometryFaceSet, GetIFSHandsOverPolygonsAndRefusesIndicesOutsideTheNodes)
{
    auto parser = geotest::ParseFixture("jrf/geometry/faces.jrf");
    auto* lid = Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 2);
    // The caller owns the returned object, hence the unique_ptr. GetIFS is called here without a
    // ReadBlock before it, so it has to load the polygons itself.
    std::unique_ptr<BKPartIFS> ifs(lid->GetIFS());
    ASSERT_NE(ifs, nullptr) << kavtest::JRFErrorChain(*lid);
    EXPECT_EQ(ifs->GetNumPolygons(), 2);
    EXPECT_EQ(Ints(ifs->GetConnectivity()), (std::vector<int>{0, 1, 2, 0, 2, 3, 1}));
    EXPECT_EQ(ifs->GetPolygonStart(1), 3);
    EXPECT_EQ(ifs->GetPolygonNumNodes(0), 3);
    // The last polygon has no following start, so its size comes from the end of the connectivity:
    // 7 - 3 = 4.
    EXPECT_EQ(ifs->GetPolygonNumNodes(1), 4);
    EXPECT_EQ(lid->GetConnectivity().GetCount(), 7) << "the block keeps its own arrays";

    // Node IDs are the caller's to map and pass as they are.
    std::unique_ptr<BKPartIFS> ids(
        Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 3)->GetIFS());
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->GetConnectivity()[0], 14);

    auto* broken = Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 6);
    // Block 6 holds the indices {3, 2, -3}, and with 4 nodes only 0 to 3 are valid. ReadBlock
    // accepts such a set; the range is enforced here, where the result is null and the error is
    // left on the block.
    EXPECT_EQ(broken->GetIFS(), nullptr);
    EXPECT_EQ(kavtest::JRFErrorCode(*broken), 1200);
    EXPECT_THAT(kavtest::JRFErrorChain(*broken), HasSubstr("outside the 4 nodes of node block #1"));
}

TEST(JRFGeometryFaceSet, TextWriterGoldenAndRoundTrip)
{
    auto parser = geotest::ParseFixture("jrf/geometry/faces.jrf");
    std::vector<JRFBlock*> faceSets;
    // Keeps the order of the blocks in the golden file, which is compared byte by byte.
    for (int id : {2, 3, 5, 6})
        faceSets.push_back(parser->FindBlock(JRF_INDEXEDFACESET, id));
    EXPECT_EQ(
        geotest::WriteBlocks(*parser, {faceSets[0], faceSets[1], faceSets[2], faceSets[3]}, false),
        kavtest::ReadFileBytes(kavtest::DataPath("jrf/geometry/faces.golden.jrf")));

    // Nodes and face sets written as text and binary (raw and compressed) read back alike;
    // the broken reference of block 6 survives only the text form.
    for (auto [binary, compressed] : {std::pair{false, false}, {true, false}, {true, true}})
    {
        SCOPED_TRACE(binary * 2 + compressed);
        auto source = geotest::ParseFixture("jrf/geometry/faces.jrf");
        // The list below has a fixed length, so the binary forms name block 5 again in the place
        // of block 6.
        JRFBlock* last = source->FindBlock(JRF_INDEXEDFACESET, binary ? 5 : 6);
        // Node blocks 1 and 4 are written along with the face sets, since a face set whose node
        // block is not found cannot be read back.
        const std::string bytes = geotest::WriteBlocks(
            *source,
            {source->FindBlock(JRF_NODES, 1), source->FindBlock(JRF_NODES, 4),
             source->FindBlock(JRF_INDEXEDFACESET, 2), source->FindBlock(JRF_INDEXEDFACESET, 3),
             source->FindBlock(JRF_INDEXEDFACESET, 5), last},
            binary, compressed);
        bool ok = false;
        auto back = geotest::ParseBytes(bytes, ok);
        ASSERT_TRUE(ok) << kavtest::JRFErrorChain(*back);
        // Copied by value because the expected kind is changed below; the shared table must stay
        // as it is.
        for (FaceSetExpectation e : kTextFaceSets)
        {
            if (binary && e.id == 6)
                continue;
            SCOPED_TRACE(e.id);
            auto* block = Find<JRFIndexedFaceSetBlock>(*back, JRF_INDEXEDFACESET, e.id);
            ASSERT_NE(block, nullptr);
            ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
            // The writers state the kind they hold.
            e.kind = e.holdsIDs ? JRF_MAP_NODE_IDS : JRF_MAP_NODE_INDICES;
            ExpectFaceSet(*block, e);
        }
    }
}

TEST(JRFGeometryFaceSet, BinaryWriterRefusesReferencesThatWouldEndAPolygon)
{
    auto parser = geotest::ParseFixture("jrf/geometry/faces.jrf");
    auto* broken = Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 6);
    ASSERT_TRUE(broken->ReadBlock());
    parser->SetOutputFileName(BKString((kavtest::SandboxDir() + "/broken.jrf").c_str()));
    ASSERT_TRUE(parser->CreateOutputFile(true, false));
    // Binary data counts references from 1 and marks the last node of a polygon by a minus sign.
    // The held index -3 would be stored as -3 + 1 = -2 and be read back as a polygon ending at
    // node 2, so the writer refuses it.
    EXPECT_FALSE(broken->WriteBlock());
    EXPECT_THAT(kavtest::JRFErrorChain(*broken),
                HasSubstr("Node reference -2 cannot be written to a binary face set."));
}

TEST(JRFGeometryFaceSet, BinaryBlocksInBothByteOrdersAndHeaderSizes)
{
    struct Case
    {
        bool bigEndian;
        bool compressed;
        int extraFields; // 0: 116-byte header, 1: 120, 2: 124, 3: 132
        int expectedPartID;
        int expectedKind;
    };
    // The rows vary byte order, compression and header length together. A 116-byte header gives
    // part ID -1 and an unstated kind; a 120-byte header adds the part ID but still no kind.
    const Case cases[] = {
        {false, false, 2, 4, JRF_MAP_NODE_INDICES}, {true, false, 2, 4, JRF_MAP_NODE_INDICES},
        {true, true, 3, 4, JRF_MAP_NODE_INDICES},   {false, true, 0, -1, JRF_MAP_NODE_UNSTATED},
        {true, false, 1, 4, JRF_MAP_NODE_UNSTATED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extraFields + 10 * c.bigEndian + 100 * c.compressed);
        JRFFixtureBuilder file({.bigEndian = c.bigEndian, .compressed = c.compressed});
        AddNodes(file, 1, 4);
        // With IDs: polygon 30 over 1 2 3, polygon 31 over 4 3 1.
        file.Block(JRF_INDEXEDFACESET, 9,
                   FaceSetHeader(file, 1, "Skin", 0.0f, 1, 2, 6, c.extraFields),
                   file.NewBytes().Ints({30, 1, 2, -3, 31, 4, 3, -1}));
        // Traced through the data: 30 and 31 go to the polygon IDs, the minus sign ends a polygon,
        // and every reference drops by one, so 1 2 -3 becomes 0 1 2 and 4 3 -1 becomes 3 2 0. The
        // 6 references announced in the header count the nodes and leave out the two polygon IDs.
        auto parser = geotest::ParseBuilt(file);
        auto* block = Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 9);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        // Without a kind field the node block (no IDs) makes them indices too.
        ExpectFaceSet(*block, {9,
                               "Skin",
                               c.expectedPartID,
                               c.expectedKind,
                               false,
                               {0, 1, 2, 3, 2, 0},
                               {0, 3},
                               {30, 31}});
        // The header has a single text field, which serves as both the name and the description.
        EXPECT_EQ(kavtest::U8(block->GetDescriptionText()), "Skin");
        ASSERT_NE(block->GetColor(), nullptr) << "red 0 gives a colour";
    }
}

TEST(JRFGeometryFaceSet, BinaryWriterMatchesTheFixtureBytes)
{
    for (bool compressed : {false, true})
    {
        JRFFixtureBuilder file({.compressed = compressed});
        AddNodes(file, 1, 4);
        file.Block(JRF_INDEXEDFACESET, 9, FaceSetHeader(file, 1, "Skin", -1.0f, 1, 2, 6, 2),
                   file.NewBytes().Ints({30, 1, 2, -3, 31, 4, 3, -1}));
        auto parser = geotest::ParseBuilt(file);
        auto* block = Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 9);
        EXPECT_EQ(block->GetColor(), nullptr) << "red -1: no colour";
        // The writer stores no colour (-1, -1, -1) and keeps the text the block came with.
        JRFFixtureBuilder expected({.compressed = compressed, .noHeader = true});
        // Put together by hand because FaceSetHeader stores 0.5 and 1.0 for green and blue, while
        // the writer puts -1 in all three.
        JRFBytes header = expected.NewBytes();
        header.Int(1).C80("Skin").Float(-1).Float(-1).Float(-1).Int(1).Int(2).Int(6).Int(4).Int(0);
        expected.Block(JRF_INDEXEDFACESET, 9, header,
                       expected.NewBytes().Ints({30, 1, 2, -3, 31, 4, 3, -1}));
        const std::string written = geotest::WriteBlocks(*parser, {block}, true, compressed);
        // Guards the subtraction below: with a shorter output the unsigned difference would wrap
        // around and substr would throw.
        ASSERT_GE(written.size(), expected.Bytes().size());
        // Only the tail is compared, because the output starts with a file header that the
        // expected bytes lack.
        EXPECT_EQ(written.substr(written.size() - expected.Bytes().size()), expected.Bytes());
    }
}

TEST(JRFGeometryFaceSet, TextErrorsAreReportedByTheParse)
{
    struct Case
    {
        const char* body;
        const char* message;
    };
    // These faults are found without a ReadBlock. A face set with no polygons is an error when
    // another block follows it, though not at the end of the file. With %WITH_ID the first number
    // of a polygon is its ID, so the lone 6 has no nodes.
    const Case cases[] = {
        {"*INDEXEDFACESET 2\n%NODES #1\n%NAMES \"x\"\n1 2 -3\n", "Illegal token found"},
        {"*INDEXEDFACESET 2\n%NODES 1\n1 2 -3\n",
         "No node block ID specified in %NODES. Missing #ID."},
        {"*INDEXEDFACESET 2\n%NODES #1\n*NODES 1\n0 0 0\n", "No data in indexed face set block."},
        {"*INDEXEDFACESET 2\n%NODES #1\n1 2 -3\n%NAME \"late\"\n",
         "A directive (%XX) was found in the data section."},
        {"*INDEXEDFACESET 2\n%NODES #-1\n1 2 -3\n",
         "No valid node block is referenced in the header of *INDEXEDFACESET."},
        {"*INDEXEDFACESET 2\n%NODES #1\n%WITH_ID\n5 1 2 -3\n6\n",
         "Polygon without node references"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        const std::string error = ErrorOfParse(geotest::Text(c.body));
        EXPECT_THAT(error, HasSubstr(c.message));
        // The chain must also name the block at fault, not just the problem.
        EXPECT_THAT(error, HasSubstr("Block Type: *INDEXEDFACESET. ID: 2"));
    }
}

TEST(JRFGeometryFaceSet, TextEdgeCases)
{
    // No "%NODES": node block 0, refused when reading without such a block; a "#" without
    // a number gives 0 too; a block at the end of the file may have no polygons.
    bool ok = false;
    auto parser = geotest::ParseBytes(geotest::Text("*NODES 1\n0 0 0\n*INDEXEDFACESET 2\n1 -1\n"
                                                    "*INDEXEDFACESET 3\n%NODES #x\n1 -1\n"
                                                    "*INDEXEDFACESET 4\n%NODES #1\n"),
                                      ok);
    ASSERT_TRUE(ok) << kavtest::JRFErrorChain(*parser);
    for (int id : {2, 3})
    {
        auto* block = Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, id);
        EXPECT_EQ(block->GetNodeBlockID(), 0);
        // The missing node block does not stop the parse; it is noticed when the block is read.
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block),
                    HasSubstr("refers to node block #0. The node block is not found."));
        EXPECT_FALSE(block->IsDataRead());
    }
    auto* empty = Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 4);
    ASSERT_TRUE(empty->ReadBlock()) << kavtest::JRFErrorChain(*empty);
    EXPECT_EQ(empty->GetNumEntries(), 0);
}

TEST(JRFGeometryFaceSet, BinaryCountsAreCheckedBeforeUse)
{
    struct Case
    {
        const char* what;
        bool compressed;
        // A value here is stored in place of the real size: the fields still fill 124 bytes, but
        // the header claims 112, less than the shortest form.
        int headerSizeOverride; // 0: computed
        int polygons;
        int references;
        std::vector<int32_t> data;
        bool parses;
        const char* message;
    };
    // Impossible counts stop the parse: every polygon needs at least one reference, so 2 polygons
    // cannot have 1. Counts that are plausible but disagree with the data fail in the read. For 1
    // 2 3 4 -1 with 3 references announced, the end marker comes too late; for 1 -2 -3 4 both
    // polygons end after 3 of the 4 references; for 1 2 3 no marker comes at all.
    const Case cases[] = {
        {"header too short", false, 112, 1, 3, {1, 2, -3}, false, "Illegal header size found."},
        {"negative polygon count", false, 0, -1, 3, {1, 2, -3}, false, "Illegal polygon (-1)"},
        {"fewer references than polygons", false, 0, 2, 1, {1, -2}, false, "Illegal polygon (2)"},
        {"counts beyond the data", false, 0, 1, 1000000000, {1, 2, -3}, false, "Illegal polygon"},
        {"counts beyond the section",
         true,
         0,
         1,
         1000000000,
         {1, 2, -3},
         true,
         "reach past the end of the data section"},
        {"a polygon longer than announced",
         false,
         0,
         1,
         3,
         {1, 2, 3, 4, -1},
         true,
         "Wrong number of connectivities."},
        {"polygons shorter than announced",
         false,
         0,
         2,
         4,
         {1, -2, -3, 4},
         true,
         "Wrong number of connectivities."},
        {"an unterminated last polygon",
         false,
         0,
         1,
         3,
         {1, 2, 3},
         true,
         "Wrong number of connectivities."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        JRFFixtureBuilder file({.compressed = c.compressed});
        // Without these nodes the read would fail over the missing node block, and the messages
        // below would not be reached.
        AddNodes(file, 1, 4);
        JRFBytes data = file.NewBytes();
        for (int32_t v : c.data)
            data.Int(v);
        kavtest::JRFBlockFrame frame;
        if (c.headerSizeOverride)
            frame.headerSize = c.headerSizeOverride;
        file.Block(JRF_INDEXEDFACESET, 9,
                   FaceSetHeader(file, 1, "", 0.0f, 0, c.polygons, c.references, 2), data, frame);
        bool ok = false;
        auto parser = geotest::ParseBytes(file.Bytes(), ok);
        ASSERT_EQ(ok, c.parses) << kavtest::JRFErrorChain(*parser);
        if (!c.parses)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(*parser), HasSubstr(c.message));
            EXPECT_EQ(kavtest::JRFErrorCode(*parser), 1200);
            continue;
        }
        auto* block = Find<JRFIndexedFaceSetBlock>(*parser, JRF_INDEXEDFACESET, 9);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
        EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
        // After a failed read the block must look unread and empty, with no partly filled polygons
        // left in it.
        EXPECT_FALSE(block->IsDataRead());
        EXPECT_EQ(block->GetNumEntries(), 0);
    }
}

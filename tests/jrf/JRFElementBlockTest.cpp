/*
 * Checks element blocks and element property blocks, both from text and from binary data built
 * field by field in either byte order, compressed or not. A block passes through parsing, then
 * ReadBlock, which loads the groups, and for elements also a conversion to BKDataFEMElements,
 * which checks node indices against the node block. The tests pin down at which of these stages
 * bad input is refused, and where the error is then found: on the parser or on the block. The text
 * expectations in one table are shared by the reading, re-reading and round-trip tests.
 */
#include "BKOFEMElements.h"
#include "BKOJRFElementBlocks.h"
#include "BKOJRFNodeBlocks.h"
#include "JRFGeometryTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using geotest::Find;
using geotest::Ints;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::HasSubstr;

namespace
{
// One group within a block. Connectivity is flat, with the nodes of one element after those of the
// other: two triangles give {0, 1, 2, 1, 2, 3}. The type is the number used in memory, not the
// code in the file (code 3 is type 2). A section ID of -1 means none.
struct GroupExpectation
{
    int type;
    int count;
    std::vector<int> connectivity;
    std::vector<int> ids;
    int crossSection;
    int direction;
};

// Kind and holdsIDs are separate: kind is what the file states about its node references, holdsIDs
// what the connectivity really contains. Block 11 states nothing and holds indices.
struct ElementExpectation
{
    int id;
    const char* name;
    int partID;
    int kind;
    bool holdsIDs;
    bool usesSections;
    std::vector<GroupExpectation> groups;
};

// Does not read the block; the caller must have done so, or the connectivity would be empty.
void ExpectElements(JRFElementBlock& block, const ElementExpectation& e)
{
    EXPECT_EQ(kavtest::U8(block.GetName()), e.name);
    EXPECT_EQ(block.GetPartID(), e.partID);
    EXPECT_EQ(block.GetMapNodeIDs(), e.kind);
    EXPECT_EQ(block.HoldsNodeIDs(), e.holdsIDs);
    EXPECT_EQ(block.UsesSections(), e.usesSections);
    // Stops here on a mismatch, because the loop fetches groups by the table's count and uses the
    // pointers unchecked.
    ASSERT_EQ(block.GetNumElementGroups(), static_cast<int>(e.groups.size()));
    int elements = 0;
    for (size_t g = 0; g < e.groups.size(); ++g)
    {
        SCOPED_TRACE(g);
        const JRFElementGroup* group = block.GetElementGroup(static_cast<int>(g));
        const GroupExpectation& x = e.groups[g];
        EXPECT_EQ(group->GetElementType(), x.type);
        EXPECT_EQ(group->GetNumElements(), x.count);
        EXPECT_EQ(Ints(group->GetConnectivity()), x.connectivity);
        EXPECT_EQ(Ints(group->GetElementIDs()), x.ids);
        EXPECT_EQ(group->GetCrossSectionBlockID(), x.crossSection);
        EXPECT_EQ(group->GetDirectionBlockID(), x.direction);
        elements += x.count;
    }
    // Both counts run over the groups, not per group: block 10 has 2 triangles and 1
    // quadrilateral, so 3.
    EXPECT_EQ(block.GetNumElements(), elements);
    EXPECT_EQ(block.GetNumEntries(), elements);
}

// Text node numbers count from 1 and are held as indices from 0, so a line "1 2 3" gives {0, 1,
// 2}. With node IDs the numbers stay as written, as in block 12. Elements of type 20 have no
// nodes. Tests use row 3 by position for block 13.
const ElementExpectation kTextBlocks[] = {
    {10,
     "Plate",
     3,
     JRF_MAP_NODE_INDICES,
     false,
     false,
     {{2, 2, {0, 1, 2, 1, 2, 3}, {10, 11}, -1, -1}, {4, 1, {0, 1, 2, 3}, {20}, -1, -1}}},
    // Data before any keyword: one hexahedron group; no kind over nodes without IDs.
    {11,
     "",
     -1,
     JRF_MAP_NODE_UNSTATED,
     false,
     false,
     {{9, 1, {0, 1, 2, 3, 4, 0, 1, 2}, {}, -1, -1}}},
    // A triangle line with four numbers reads its first three.
    {12,
     "",
     -1,
     JRF_MAP_NODE_IDS,
     true,
     true,
     {{0, 1, {1, 2}, {}, 3, 8}, {2, 1, {1, 2, 3}, {}, -1, -1}}},
    // A section directive before the first keyword belongs to the empty first group.
    {13,
     "section first",
     -1,
     JRF_MAP_NODE_UNSTATED,
     false,
     true,
     {{9, 0, {}, {}, 5, -1}, {4, 1, {0, 1, 2, 3}, {}, -1, -1}, {20, 1, {}, {}, -1, -1}}},
};

// Adds a node block whose node i lies at (i, 1, 0). Both buffers come from the file's own builder,
// since that is where a case sets the byte order.
void AddNodes(JRFFixtureBuilder& file, int id, int count)
{
    JRFBytes data = file.NewBytes();
    for (int i = 0; i < count; ++i)
        data.Vec(static_cast<float>(i), 1, 0);
    file.Block(JRF_NODES, id, file.NewBytes().Int(0).Int(count), data);
}

// The element block header fields after header size and data size; fields counts the
// optional ints (extended flag, part ID, kind) that follow the group count.
JRFBytes ElementHeader(const JRFFixtureBuilder& file, const char* text, int withIDs, int groups,
                       int fields, int extended = 1, int kind = JRF_MAP_NODE_INDICES)
{
    JRFBytes header = file.NewBytes();
    // The fixed part takes 4 + 80 + 12 + 4 + 4 = 104 bytes. With the header size and data size in
    // front that makes 112, the shortest form the tests use; three optional ints bring it to 124.
    // The three floats are the colour.
    header.Int(1).C80(text).Float(-1).Float(-1).Float(-1).Int(withIDs).Int(groups);
    // The optional ints can only be cut off from the end: a reader tells from the header size how
    // many there are, so the kind cannot appear without the extended flag and the part ID.
    if (fields >= 1)
        header.Int(extended);
    if (fields >= 2)
        header.Int(6);
    if (fields >= 3)
        header.Int(kind);
    return header;
}

// Looks a block up in a file that is already parsed. A function that returns a value cannot use
// ASSERT, so a missing block is reported and null returned; callers that go on must test for it.
JRFElementBlock* ParseElements(JRFParser& parser, int id)
{
    auto* block = Find<JRFElementBlock>(parser, JRF_ELEMENTS, id);
    EXPECT_NE(block, nullptr);
    return block;
}
} // namespace

TEST(JRFElementBlock, TextGroupsSectionsAndReferenceKinds)
{
    auto parser = geotest::ParseFixture("jrf/geometry/elements.jrf");
    for (const ElementExpectation& e : kTextBlocks)
    {
        SCOPED_TRACE(e.id);
        JRFElementBlock* block = ParseElements(*parser, e.id);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ExpectElements(*block, e);
    }
    JRFElementBlock* plate = ParseElements(*parser, 10);
    ASSERT_NE(plate->GetColor(), nullptr);
    EXPECT_EQ(plate->GetColor()[1], 0.5f);
    // The ID of the description block is kept even when no description text comes of it.
    EXPECT_EQ(ParseElements(*parser, 11)->GetDescriptionBlockID(), 4);
    EXPECT_TRUE(ParseElements(*parser, 11)->GetDescriptionText().IsEmpty());
    // The 10 element nodes are 2 triangles with 3 each plus one quadrilateral with 4.
    EXPECT_THAT(kavtest::U8(plate->GetDescription()),
                HasSubstr("\nName: Plate\nPart ID: 3\nNode Block ID: #1\nNum Elements: 3\n"
                          "Num Element Nodes: 10\nNum Element Groups: 2"));
}

TEST(JRFElementBlock, FreeKeepsCountsAndReadsAgain)
{
    auto parser = geotest::ParseFixture("jrf/geometry/elements.jrf");
    JRFElementBlock* block = ParseElements(*parser, 13);
    ASSERT_TRUE(block->ReadBlock());
    ASSERT_TRUE(block->FreeBlock());
    // The counts outlive the data: block 13 has an empty group and two groups of one element, so 2
    // before and after the free.
    EXPECT_EQ(block->GetNumElements(), 2);
    EXPECT_EQ(block->GetElementGroup(1)->GetConnectivity().GetCount(), 0);
    // Reading another block in between moves the position in the file, so the second read of block
    // 13 must find its own start again.
    ASSERT_TRUE(ParseElements(*parser, 10)->ReadBlock());
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    ExpectElements(*block, kTextBlocks[3]);
}

TEST(JRFElementBlock, TextWriterGoldenAndRoundTrip)
{
    auto parser = geotest::ParseFixture("jrf/geometry/elements.jrf");
    // The blocks are passed on without having been read by this test, in the order in which the
    // stored file holds them.
    EXPECT_EQ(geotest::WriteBlocks(
                  *parser,
                  {parser->FindBlock(JRF_ELEMENTS, 10), parser->FindBlock(JRF_ELEMENTS, 11),
                   parser->FindBlock(JRF_ELEMENTS, 12), parser->FindBlock(JRF_ELEMENTS, 13)},
                  false),
              kavtest::ReadFileBytes(kavtest::DataPath("jrf/geometry/elements.golden.jrf")));

    // Three forms: text, plain binary and compressed binary, traced as 0, 2 and 3.
    for (auto [binary, compressed] : {std::pair{false, false}, {true, false}, {true, true}})
    {
        SCOPED_TRACE(binary * 2 + compressed);
        // Parsed anew for each form, so no data or state from the previous pass can help the
        // writer.
        auto source = geotest::ParseFixture("jrf/geometry/elements.jrf");
        // Node block 1 goes in front, so that the references of the element blocks have a target
        // in the new file.
        const std::string bytes = geotest::WriteBlocks(
            *source,
            {source->FindBlock(JRF_NODES, 1), source->FindBlock(JRF_ELEMENTS, 10),
             source->FindBlock(JRF_ELEMENTS, 11), source->FindBlock(JRF_ELEMENTS, 12),
             source->FindBlock(JRF_ELEMENTS, 13)},
            binary, compressed);
        bool ok = false;
        auto back = geotest::ParseBytes(bytes, ok);
        ASSERT_TRUE(ok) << kavtest::JRFErrorChain(*back);
        // Takes a copy, because the expectation is adapted to the format below and the table must
        // stay as it is for the next pass.
        for (ElementExpectation e : kTextBlocks)
        {
            SCOPED_TRACE(e.id);
            JRFElementBlock* block = ParseElements(*back, e.id);
            ASSERT_NE(block, nullptr);
            ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
            // Written back with the kind they hold; text drops description and colour, the
            // binary text field keeps the name (or the description).
            e.kind = e.holdsIDs ? JRF_MAP_NODE_IDS : JRF_MAP_NODE_INDICES;
            // Block 13 is the one row whose name is lost in text; in binary it comes back.
            if (!binary && e.id == 13)
                e.name = "";
            // The flag can only be switched on here. Block 10 has -1 for both sections in each
            // group and therefore still counts as having none.
            if (binary)
            {
                // Binary groups always carry both section IDs.
                for (GroupExpectation& g : e.groups)
                    e.usesSections = e.usesSections || g.crossSection >= 0 || g.direction >= 0;
            }
            ExpectElements(*block, e);
        }
    }
}

TEST(JRFElementBlock, BinaryBlocksInBothByteOrdersAndHeaderForms)
{
    // One layout of the same two groups. Fields and groupHeaderSize go together: extended group
    // headers need the flag that is the first optional int.
    struct Case
    {
        bool bigEndian;
        bool compressed;
        int fields;          // optional header ints present
        int groupHeaderSize; // 0: plain group headers
        int partID;
        int kind;
    };
    const Case cases[] = {
        {false, false, 3, 20, 6, JRF_MAP_NODE_INDICES},
        {true, false, 3, 20, 6, JRF_MAP_NODE_INDICES},
        {true, true, 3, 24, 6, JRF_MAP_NODE_INDICES},
        // A 112-byte header: plain group headers, part ID -1 and kind 255.
        {false, true, 0, 0, -1, JRF_MAP_NODE_UNSTATED},
        {true, false, 1, 0, -1, JRF_MAP_NODE_UNSTATED},
    };
    for (const Case& c : cases)
    {
        // Packs the case into one number: big endian, compressed, 3 fields and a 24-byte group
        // header give 11324.
        SCOPED_TRACE(c.fields * 100 + c.groupHeaderSize + 1000 * c.bigEndian +
                     10000 * c.compressed);
        JRFFixtureBuilder file({.bigEndian = c.bigEndian, .compressed = c.compressed});
        AddNodes(file, 1, 4);
        JRFBytes data = file.NewBytes();
        // Codes 17 (a second code of beams) with two beams, then 50 (unlisted) with one.
        auto groupHeader = [&](int code, int count, int crossSection)
        {
            if (c.groupHeaderSize == 0)
                data.Int(code).Int(count);
            else
            {
                // An extended group header begins with its own size. Five ints make 20 bytes; in
                // the 24-byte form four zero bytes follow, which the reader has to skip by that
                // size or it would take them for element data.
                data.Int(c.groupHeaderSize).Int(code).Int(count).Int(crossSection).Int(-1);
                data.Zeros(static_cast<size_t>(c.groupHeaderSize - 20));
            }
        };
        // The cross section 4 reaches the file only with extended headers, so the plain forms
        // expect -1 below.
        groupHeader(17, 2, 4);
        // Each element has its ID in front of its nodes: 100 joins nodes 1 and 2, 101 joins 2 and
        // 3. Counted from 0 that is {0, 1, 1, 2}.
        data.Ints({100, 1, 2, 101, 2, 3});
        groupHeader(50, 1, -1);
        // An element of an unlisted code has no known node count, so only its ID is stored.
        data.Int(102);
        file.Block(JRF_ELEMENTS, 7,
                   ElementHeader(file, "Frame", 1, 2, c.fields, c.groupHeaderSize ? 1 : 0), data);
        auto parser = geotest::ParseBuilt(file);
        JRFElementBlock* block = ParseElements(*parser, 7);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        const bool sections = c.groupHeaderSize != 0;
        ExpectElements(*block, {7,
                                "Frame",
                                c.partID,
                                c.kind,
                                false,
                                sections,
                                {{0, 2, {0, 1, 1, 2}, {100, 101}, sections ? 4 : -1, -1},
                                 {20, 1, {}, {102}, -1, -1}}});
        // The code 50 is not kept. The group becomes type 20, which maps to 999 whatever the file
        // had.
        EXPECT_EQ(JRFElementTypeToCode(block->GetElementGroup(1)->GetElementType()), 999);
    }
}

TEST(JRFElementBlock, BinaryWriterMatchesTheFixtureBytes)
{
    for (bool compressed : {false, true})
    {
        JRFFixtureBuilder file({.compressed = compressed});
        AddNodes(file, 1, 4);
        JRFBytes data = file.NewBytes();
        // Header size 20, code 3, two elements, cross section 3, no direction; then ID and three
        // nodes for each of the two triangles.
        data.Ints({20, 3, 2, 3, -1}).Ints({10, 1, 2, 3, 11, 2, 3, 4});
        // Here the direction is set and the cross section is not, so swapped section IDs would
        // show up in the bytes.
        data.Ints({20, 5, 1, -1, 9}).Ints({12, 4, 3, 2, 1});
        file.Block(JRF_ELEMENTS, 7, ElementHeader(file, "Shell", 1, 2, 3), data);
        auto parser = geotest::ParseBuilt(file);
        JRFElementBlock* block = ParseElements(*parser, 7);
        // Colour -1, extended group headers, part ID and kind as read.
        JRFFixtureBuilder exact({.compressed = compressed, .noHeader = true});
        // The data buffer built for the first file can be used again, since both builders have the
        // same byte order.
        exact.Block(JRF_ELEMENTS, 7, ElementHeader(exact, "Shell", 1, 2, 3), data);
        const std::string written = geotest::WriteBlocks(*parser, {block}, true, compressed);
        // Without this check a shorter result would make the subtraction below wrap around, and
        // substr would throw instead of the test failing cleanly.
        ASSERT_GE(written.size(), exact.Bytes().size());
        // Only the end is compared: the expected bytes were built without a file header, while the
        // written file has something in front of the block.
        EXPECT_EQ(written.substr(written.size() - exact.Bytes().size()), exact.Bytes());
    }
}

TEST(JRFElementBlock, TextErrors)
{
    // A case with parses set must fail later, in ReadBlock, with the same kind of message check.
    struct Case
    {
        const char* body;
        bool parses;
        const char* message;
    };
    // Wrong structure is found while parsing: a reference without #, no data, an unknown keyword,
    // no node block named. Lines with too few numbers, or blank ones, get through the parse and
    // are found only when the values are read.
    const Case cases[] = {
        {"*ELEMENTS 2\n%NODES 1\n1 2 3\n", false,
         "No node block ID specified in %NODES. Missing #"},
        {"*ELEMENTS 2\n%NODES #1\n*NODES 1\n", false, "No data in element block"},
        {"*ELEMENTS 2\n%NODES #1\n%NAMES \"x\"\n%TRIANGLES\n1 2 3\n", false,
         "Unknown element type identifier found in block: %NAMES"},
        {"*ELEMENTS 2\n%TRIANGLES\n1 2 3\n", false,
         "No valid node block is referenced in the header of *ELEMENTS."},
        {"*ELEMENTS 2\n%NODES #1\n%TRIANGLES\n1 2\n", true, "Error reading element data"},
        {"*ELEMENTS 2\n%NODES #1\n%WITH_ID\n%BEAMS\n\n7\n", true, "Error reading element data"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        geotest::WarningRecorder warnings;
        // Starts as the opposite of what is expected, so the case fails if ParseBytes does not set
        // it.
        bool ok = !c.parses;
        // The node block put in front gives the reference #1 a target, leaving the body as the
        // only cause of an error.
        auto parser = geotest::ParseBytes(geotest::Text(std::string("*NODES 1\n0 0 0\n") + c.body),
                                          ok, &warnings);
        ASSERT_EQ(ok, c.parses) << kavtest::JRFErrorChain(*parser);
        if (!c.parses)
        {
            // After a failed parse the error is on the parser; after a failed read, further down,
            // it is on the block.
            EXPECT_THAT(kavtest::JRFErrorChain(*parser), HasSubstr(c.message));
            continue;
        }
        JRFElementBlock* block = ParseElements(*parser, 2);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        // A failed read must not leave the block marked as read.
        EXPECT_FALSE(block->IsDataRead());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
    }
    geotest::WarningRecorder warnings;
    bool ok = true;
    // The triangle group before %FOO is complete, so the block does have data and the unknown
    // keyword alone has to fail it. It must warn once, not once per pass.
    geotest::ParseBytes(geotest::Text("*ELEMENTS 2\n%NODES #1\n%TRIANGLES\n1 2 3\n%FOO\n"), ok,
                        &warnings);
    EXPECT_FALSE(ok);
    EXPECT_EQ(warnings.Count("Unknown element type identifier found in block."), 1);
}

TEST(JRFElementBlock, BinaryCountsAreCheckedBeforeUse)
{
    // The counts in these cases are far larger than the data or negative. They must be refused by
    // comparison with the bytes present, not after an attempt to allocate or read that much.
    struct Case
    {
        const char* what;
        bool compressed;
        int groups;
        std::vector<int32_t> data;
        bool parses;
        const char* message;
    };
    // The group count is in the block header, so a negative one, or one too large for uncompressed
    // data, already fails the parse. For compressed data the same large count is refused in
    // ReadBlock. Element counts are in the group headers inside the data and so are also found
    // only there. Elements of code 999 without IDs take no bytes, yet 2000000000 of them are
    // refused too. In the last case the first group uses 5 + 6 = 11 ints, which leaves nothing for
    // the second header.
    const Case cases[] = {
        {"negative group count", false, -1, {}, false, "Illegal number of element groups: -1"},
        {"groups beyond the data",
         false,
         100000000,
         {20, 3, 1, -1, -1, 1, 2, 3},
         false,
         "Illegal number of element groups"},
        {"groups beyond the section",
         true,
         100000000,
         {20, 3, 1, -1, -1, 1, 2, 3},
         true,
         "Illegal number of element groups"},
        {"elements beyond the data",
         false,
         1,
         {20, 9, 100000000, -1, -1, 1, 2},
         true,
         "reach past the end of the data"},
        {"negative element count",
         false,
         1,
         {20, 9, -4, -1, -1},
         true,
         "Illegal number of elements: -4"},
        {"data-less elements beyond the data",
         false,
         1,
         {20, 999, 2000000000, -1, -1},
         true,
         "reach past the end of the data"},
        {"group header too short",
         false,
         1,
         {16, 3, 1, -1, -1, 1, 2, 3},
         true,
         "Illegal header size found."},
        {"group header beyond the data",
         false,
         2,
         {20, 3, 2, -1, -1, 1, 2, 3, 4, 5, 6},
         true,
         "Error reading element data"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        JRFFixtureBuilder file({.compressed = c.compressed});
        AddNodes(file, 1, 4);
        JRFBytes data = file.NewBytes();
        for (int32_t v : c.data)
            data.Int(v);
        // Written without element IDs, so a triangle takes three ints, and with extended group
        // headers, as the size 20 in front of the groups requires.
        file.Block(JRF_ELEMENTS, 7, ElementHeader(file, "", 0, c.groups, 3), data);
        bool ok = false;
        auto parser = geotest::ParseBytes(file.Bytes(), ok);
        ASSERT_EQ(ok, c.parses) << kavtest::JRFErrorChain(*parser);
        if (!c.parses)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(*parser), HasSubstr(c.message));
            EXPECT_EQ(kavtest::JRFErrorCode(*parser), 1200);
            continue;
        }
        JRFElementBlock* block = ParseElements(*parser, 7);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
        EXPECT_EQ(kavtest::JRFErrorCode(*block), 1200);
        EXPECT_FALSE(block->IsDataRead());
    }
}

TEST(JRFElementBlockQueries, ConversionToFEMElements)
{
    auto parser = geotest::ParseFixture("jrf/geometry/elements.jrf");
    // Several groups: per-element types, starts, IDs.
    std::unique_ptr<BKDataFEMElements> plate(ParseElements(*parser, 10)->GetFEMElements());
    // The block was not read before; GetFEMElements does that itself. The caller owns the result.
    ASSERT_NE(plate, nullptr) << kavtest::JRFErrorChain(*ParseElements(*parser, 10));
    ASSERT_EQ(plate->GetNumElements(), 3);
    EXPECT_TRUE(plate->HasPerElementTypes());
    // An index of -1 asks for the sum over the elements: 3 + 3 + 4 = 10.
    EXPECT_EQ(plate->GetNumElementNodes(-1), 10);
    const int types[] = {2, 2, 4};
    // A start is the offset of an element's first node in the connectivity: each triangle moves it
    // on by 3.
    const int starts[] = {0, 3, 6};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(plate->GetElementType(i), types[i]);
        EXPECT_EQ(plate->GetElementStart(i), starts[i]);
    }
    EXPECT_EQ(Ints(plate->m_aiConnectivity), (std::vector<int>{0, 1, 2, 1, 2, 3, 0, 1, 2, 3}));
    ASSERT_NE(plate->m_paiElementIDs, nullptr);
    EXPECT_EQ(Ints(*plate->m_paiElementIDs), (std::vector<int>{10, 11, 20}));

    // One group: a single type and no type or ID arrays.
    std::unique_ptr<BKDataFEMElements> hexa(ParseElements(*parser, 11)->GetFEMElements());
    ASSERT_NE(hexa, nullptr);
    EXPECT_FALSE(hexa->HasPerElementTypes());
    EXPECT_EQ(hexa->GetElementType(0), 9);
    EXPECT_EQ(hexa->m_paiElementIDs, nullptr);

    // An unknown group adds elements without nodes; their starts repeat the offset.
    std::unique_ptr<BKDataFEMElements> mixed(ParseElements(*parser, 13)->GetFEMElements());
    ASSERT_NE(mixed, nullptr) << kavtest::JRFErrorChain(*ParseElements(*parser, 13));
    ASSERT_EQ(mixed->GetNumElements(), 2);
    // The quadrilateral uses offsets 0 to 3, so the element without nodes starts at 4, the end of
    // the connectivity. The empty first group adds nothing.
    EXPECT_EQ(mixed->GetElementStart(1), 4);
    EXPECT_EQ(mixed->GetElementType(1), 20);
}

TEST(JRFElementBlockQueries, ConversionTakingTheDataReadsItAgainNextTime)
{
    // Several groups (copied) and one group with IDs (handed over), text and binary.
    auto text = geotest::ParseFixture("jrf/geometry/elements.jrf");
    JRFFixtureBuilder file({.bigEndian = true});
    AddNodes(file, 1, 4);
    // One group of two triangles with IDs, in big-endian order: the handed-over arrays must hold
    // converted values, not the bytes of the file.
    file.Block(JRF_ELEMENTS, 7, ElementHeader(file, "", 1, 1, 3),
               file.NewBytes().Ints({20, 3, 2, -1, -1}).Ints({10, 1, 2, 3, 11, 2, 3, 4}));
    auto binary = geotest::ParseBuilt(file);
    // Holds plain pointers; text and binary above keep the parsers alive for the whole loop.
    const std::pair<JRFParser*, int> blocks[] = {
        {text.get(), 10}, {text.get(), 11}, {binary.get(), 7}};
    for (const auto& [parser, id] : blocks)
    {
        SCOPED_TRACE(id);
        JRFElementBlock* block = ParseElements(*parser, id);
        ASSERT_NE(block, nullptr);
        // Called without an argument it copies, so the block keeps its data and stays marked as
        // read.
        std::unique_ptr<BKDataFEMElements> copied(block->GetFEMElements());
        ASSERT_NE(copied, nullptr) << kavtest::JRFErrorChain(*block);
        EXPECT_TRUE(block->IsDataRead());
        // The second pass is the real check: the first has taken the data away, so the block must
        // read the file again to give the same result.
        for (int pass = 0; pass < 2; ++pass)
        {
            std::unique_ptr<BKDataFEMElements> taken(block->GetFEMElements(true));
            ASSERT_NE(taken, nullptr) << kavtest::JRFErrorChain(*block);
            EXPECT_FALSE(block->IsDataRead());
            // The element count must remain even though the groups have given up their arrays.
            EXPECT_EQ(block->GetNumElements(), copied->GetNumElements());
            EXPECT_EQ(Ints(taken->m_aiConnectivity), Ints(copied->m_aiConnectivity));
            EXPECT_EQ(Ints(taken->m_aiElementStart), Ints(copied->m_aiElementStart));
            // Both must have IDs or both must not; otherwise the comparison below would use a null
            // pointer.
            ASSERT_EQ(taken->m_paiElementIDs != nullptr, copied->m_paiElementIDs != nullptr);
            if (copied->m_paiElementIDs)
            {
                EXPECT_EQ(Ints(*taken->m_paiElementIDs), Ints(*copied->m_paiElementIDs));
            }
        }
    }
}

TEST(JRFElementBlockQueries, ConversionChecksTheConnectivity)
{
    // Index 5 lies outside the two nodes; node ID references are the caller's to map.
    bool ok = false;
    // Block 2 refers past the nodes, block 3 holds node IDs, and block 4 names a node block that
    // is not in the file. They share one file because the parse accepts the three of them.
    auto parser = geotest::ParseBytes(
        geotest::Text("*NODES 1\n0 0 0\n1 0 0\n*ELEMENTS 2\n%NODES #1\n%BEAMS\n1 5\n"
                      "*ELEMENTS 3\n%NODES #1\n%MAP_NODE_IDS\n%BEAMS\n1 500\n"
                      "*ELEMENTS 4\n%NODES #9\n%BEAMS\n1 2\n"),
        ok);
    ASSERT_TRUE(ok) << kavtest::JRFErrorChain(*parser);
    JRFElementBlock* outside = ParseElements(*parser, 2);
    EXPECT_EQ(outside->GetFEMElements(), nullptr);
    EXPECT_EQ(kavtest::JRFErrorCode(*outside), 1007);
    // The file says 5; the message gives the index counted from 0, hence 4.
    EXPECT_THAT(kavtest::JRFErrorChain(*outside), HasSubstr("refers to node index 4"));
    std::unique_ptr<BKDataFEMElements> ids(ParseElements(*parser, 3)->GetFEMElements());
    ASSERT_NE(ids, nullptr);
    // An ID is neither shifted by one nor checked against the two nodes.
    EXPECT_EQ(ids->m_aiConnectivity[1], 500);
    JRFElementBlock* noNodes = ParseElements(*parser, 4);
    EXPECT_TRUE(noNodes->ReadBlock()) << "a missing node block is no read error";
    EXPECT_EQ(noNodes->GetFEMElements(), nullptr);
    EXPECT_THAT(kavtest::JRFErrorChain(*noNodes), HasSubstr("The node block is not found."));
}

TEST(JRFElementBlockQueries, ElementIDsOverAllGroups)
{
    auto parser = geotest::ParseFixture("jrf/geometry/elements.jrf");
    JRFElementBlock* plate = ParseElements(*parser, 10);
    ASSERT_TRUE(plate->ReadBlock());
    const struct
    {
        int id;
        int index;
    } lookups[] = {{10, 0}, {11, 1}, {20, 2}, {12, -1}};
    // The index runs on over the groups: ID 20 is the first element of the second group, after two
    // triangles, so 2. An ID that is not present gives -1.
    for (const auto& l : lookups)
        EXPECT_EQ(plate->FindElementIndex(l.id), l.index) << l.id;
    BKIntArray combined;
    ASSERT_TRUE(plate->GetCombinedElementIDArray(combined));
    EXPECT_EQ(Ints(combined), (std::vector<int>{10, 11, 20}));

    JRFElementBlock* noIDs = ParseElements(*parser, 11);
    ASSERT_TRUE(noIDs->ReadBlock());
    // The array still holds the three IDs of block 10. A block without IDs must empty it and
    // report success.
    ASSERT_TRUE(noIDs->GetCombinedElementIDArray(combined));
    EXPECT_EQ(combined.GetCount(), 0);
    EXPECT_EQ(noIDs->FindElementIndex(1), -1);
}

TEST(JRFElementBlockQueries, TypeCodes)
{
    const struct
    {
        int code;
        int type;
    } codes[] = {{1, 0},   {17, 0},  {2, 1},   {3, 2},  {19, 6},  {7, 7},
                 {18, 17}, {20, 18}, {21, 19}, {0, 20}, {22, 20}, {999, 20}};
    // Several codes may share a type, as 1 and 17 do, and codes outside the list, 0 and 22 among
    // them, end up as type 20.
    for (const auto& c : codes)
        EXPECT_EQ(JRFElementTypeFromCode(c.code), c.type) << c.code;
    // Only this direction is exact. Going from code to type and back can change the code, since 17
    // and 1 both become type 0.
    for (int type = 0; type < 20; ++type)
        EXPECT_EQ(JRFElementTypeFromCode(JRFElementTypeToCode(type)), type) << type;
    EXPECT_EQ(JRFElementTypeToCode(20), 999);
}

// ---------------------------------------------------------------------------------------

TEST(JRFElementProperties, TextReadWriteAndRoundTrip)
{
    auto parser = geotest::ParseFixture("jrf/geometry/properties.jrf");
    auto* block = Find<JRFElementPropertiesBlock>(*parser, JRF_ELEMENTPROPERTIES, 2);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetNumEntries(), 3);
    EXPECT_EQ(block->GetElementBlockID(), 10);
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    EXPECT_EQ(Ints(block->GetPropertyIDs()), (std::vector<int>{5, 5, 7}));
    EXPECT_EQ(kavtest::U8(block->GetName()), "Materials");
    // Freed on purpose before writing: the writer has to fetch the IDs again, and the stored file
    // shows whether it did.
    ASSERT_TRUE(block->FreeBlock());
    EXPECT_EQ(block->GetPropertyIDs().GetCount(), 0);
    EXPECT_EQ(geotest::WriteBlocks(*parser, {block}, false),
              kavtest::ReadFileBytes(kavtest::DataPath("jrf/geometry/properties.golden.jrf")));

    for (bool compressed : {false, true})
    {
        auto source = geotest::ParseFixture("jrf/geometry/properties.jrf");
        bool ok = false;
        // Only the property block is written. Its element block 10 is missing from the new file,
        // so the ID must be kept as a plain number without being looked up.
        auto back = geotest::ParseBytes(
            geotest::WriteBlocks(*source, {source->FindBlock(JRF_ELEMENTPROPERTIES, 2)}, true,
                                 compressed),
            ok);
        ASSERT_TRUE(ok) << kavtest::JRFErrorChain(*back);
        auto* again = Find<JRFElementPropertiesBlock>(*back, JRF_ELEMENTPROPERTIES, 2);
        ASSERT_TRUE(again->ReadBlock()) << kavtest::JRFErrorChain(*again);
        EXPECT_EQ(Ints(again->GetPropertyIDs()), (std::vector<int>{5, 5, 7}));
        EXPECT_EQ(again->GetElementBlockID(), 10);
        EXPECT_EQ(kavtest::U8(again->GetName()), "Materials");
    }
}

TEST(JRFElementProperties, BinaryBlocks)
{
    // Announced is the count in the header and may differ from the number of ids in the data.
    // Parses and reads tell which stage is to refuse it.
    struct Case
    {
        bool bigEndian;
        bool compressed;
        int extraHeaderBytes;
        std::vector<int32_t> ids;
        int announced;
        bool parses;
        bool reads;
        const char* message;
    };
    // A count of 0 parses but cannot be read. The count of 1000000000 fails the parse in plain
    // data and only the read in compressed data, as with the element groups.
    const Case cases[] = {
        {false, false, 0, {4, 4, 9}, 3, true, true, ""},
        {true, false, 4, {4, 4, 9}, 3, true, true, ""},
        {true, true, 0, {4, 4, 9}, 3, true, true, ""},
        {false, false, 0, {}, 0, true, false, "No nodes in block. Cannot read block"},
        {false, false, 0, {1}, -2, false, false, "Illegal number of property IDs: -2"},
        {false, false, 0, {1}, 1000000000, false, false, "Illegal number of property IDs"},
        {false, true, 0, {1}, 1000000000, true, false, "reach past the end of the data"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.announced) + (c.bigEndian ? " big" : " little") +
                     (c.compressed ? " compressed" : ""));
        JRFFixtureBuilder file({.bigEndian = c.bigEndian, .compressed = c.compressed});
        JRFBytes data = file.NewBytes();
        for (int32_t v : c.ids)
            data.Int(v);
        JRFBytes header = file.NewBytes();
        // Count, element block ID and an 80-byte name, whose outer blanks must be gone after
        // parsing. Extra bytes make the header longer than the known fields, and the data must
        // still be found behind them.
        header.Int(c.announced)
            .Int(10)
            .C80("  Sections  ")
            .Zeros(static_cast<size_t>(c.extraHeaderBytes));
        file.Block(JRF_ELEMENTPROPERTIES, 2, header, data);
        bool ok = false;
        auto parser = geotest::ParseBytes(file.Bytes(), ok);
        ASSERT_EQ(ok, c.parses) << kavtest::JRFErrorChain(*parser);
        if (!c.parses)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(*parser), HasSubstr(c.message));
            continue;
        }
        auto* block = Find<JRFElementPropertiesBlock>(*parser, JRF_ELEMENTPROPERTIES, 2);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(kavtest::U8(block->GetName()), "Sections");
        ASSERT_EQ(block->ReadBlock(), c.reads) << kavtest::JRFErrorChain(*block);
        if (!c.reads)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.message));
            continue;
        }
        EXPECT_EQ(Ints(block->GetPropertyIDs()), c.ids);
        ASSERT_TRUE(block->FreeBlock());
        ASSERT_TRUE(block->ReadBlock());
        // The cases that get this far all hold three IDs.
        EXPECT_EQ(block->GetPropertyIDs().GetCount(), 3);
    }
}

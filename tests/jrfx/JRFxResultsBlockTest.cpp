// Result values and results blocks read from a hand-made database folder and from small
// in-memory archives: the type and mapping names, the root attributes, the state lists and
// their lookup, the value arrays in text and binary form with and without item IDs, the
// ID lookup, freeing and reading again, and the errors of bad documents and entries.
#include "BKOArray.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxDatabase.h"

#include "JRFxDatabaseTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;
using kavtest::JRFxTestArchive;
using kavtest::U8;

namespace
{
constexpr float kU = FLT_MAX;

// The hand-made folder "DB" of jrfxblk-results.zip, parsed through its table of contents.
struct Fixture
{
    // A constructor cannot use the ASSERT macros, because they return from the function. After a
    // failure here the test goes on, which is why the tests check the block pointers before use.
    Fixture()
    {
        const std::string path = kavtest::JRFxArchive("jrfxblk-results.zip");
        EXPECT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly))
            << ErrorText(access);
        // Needs the archive opened just before. Parsing creates the blocks and reads their root
        // attributes; the state lists and value arrays wait for ReadBlock.
        EXPECT_TRUE(db.Parse(u"DB\\Database.xml", nullptr)) << ErrorText(db);
    }
    JRFxResultBlock* Results(int id)
    {
        // Null if there is no such block and also if the block has another class, so one check by
        // the caller covers both. The tests do not release the block, and must not use it after
        // the fixture ends.
        return dynamic_cast<JRFxResultBlock*>(db.FindBlock(JRFX_BT_RESULTS, id));
    }
    JRFxResultValuesBlock* Values(int id)
    {
        return dynamic_cast<JRFxResultValuesBlock*>(db.FindBlock(JRFX_BT_RESULT_VALUES, id));
    }

    JRFxAccess access;
    // Declared after access because it takes its address; members are destroyed in reverse, so the
    // database goes while the archive object is still there.
    JRFxDatabase db{&access};
};

std::vector<int> Ints(const BKIntArray* a)
{
    // A null array gives an empty vector, the same as an array without items. Tests that must tell
    // the two apart look at HasIDs as well, as for values block 5, which has an ID array of length
    // 0.
    std::vector<int> out;
    for (int i = 0; a && i < a->GetCount(); ++i)
        out.push_back((*a)[i]);
    return out;
}

// Floats, or vectors as x, y, z.
std::vector<float> Values(const JRFxResultValuesBlock& block)
{
    // Relies on the block returning null for the form it does not hold, so only one of the two
    // loops adds values. Two vectors become six floats.
    std::vector<float> out;
    if (const BKFloatArray* f = block.GetScalarValues())
        for (int i = 0; i < f->GetCount(); ++i)
            out.push_back((*f)[i]);
    if (const BKVectorArray* v = block.GetVectorValues())
        for (int i = 0; i < v->GetCount(); ++i)
            out.insert(out.end(), {(*v)[i].x, (*v)[i].y, (*v)[i].z});
    return out;
}

TEST(JRFxResultNames, ReadInAnyCaseWrittenMixed)
{
    // Each text goes through both functions. A text that is no type name gives type 0, the same
    // number as Scalar, while one that is no mapping name gives 99. "Element" is the one text here
    // that is both: type 5 and mapping 2.
    const struct
    {
        const char16_t* text;
        int type;
        int mapping;
    } reads[] = {
        {u"SCALAR", 0, 99},       {u"scalar", 0, 99},     {u"Vector", 1, 99},
        {u"dIsPlAcEmEnT", 2, 99}, {u"VISIBILITY", 3, 99}, {u"tensor", 4, 99},
        {u"Element", 5, 2},       {u"node", 0, 1},        {u"ELEMENTNODE", 0, 3},
        {u"Surface", 0, 4},       {u"surfacenode", 0, 5}, {u"Polygon", 0, 6},
        {u"PolygonNode", 0, 7},   {u"", 0, 99},           {u"Nodes", 0, 99},
        {u" Node", 0, 99},        {u"Unknown", 0, 99},    {u"ElementNodes", 0, 99},
    };
    for (const auto& r : reads)
    {
        EXPECT_EQ(JRFxResultTypeFromName(r.text), r.type) << U8(r.text);
        // Case is ignored but nothing else: "Nodes" and " Node" are no mapping names.
        EXPECT_EQ(JRFxResultMappingFromName(r.text), r.mapping) << U8(r.text);
    }
    const char* types[] = {"Scalar", "Vector", "Displacement", "Visibility", "Tensor", "Element"};
    for (int type = 0; type < 6; ++type)
        EXPECT_EQ(U8(JRFxResultTypeToName(type)), types[type]);
    const char* mappings[] = {"Node",        "Element", "ElementNode", "Surface",
                              "SurfaceNode", "Polygon", "PolygonNode"};
    for (int mapping = 1; mapping <= 7; ++mapping)
        EXPECT_EQ(U8(JRFxResultMappingToName(mapping)), mappings[mapping - 1]);
    // Reading and writing do not always lead back to the same text: an unknown name reads as type
    // 0 and would be written as "Scalar", whereas mapping 99 is written as "Unknown".
    for (int other : {-1, 6, 99, 100})
        EXPECT_EQ(U8(JRFxResultTypeToName(other)), "Unknown") << other;
    for (int other : {-1, 0, 8, 99})
        EXPECT_EQ(U8(JRFxResultMappingToName(other)), "Unknown") << other;
}

TEST(JRFxResultsBlockRead, ParseReadsTheRootAttributesOnly)
{
    Fixture f;
    ASSERT_EQ(kavtest::BlockIDs(f.db, JRFX_BT_RESULTS), "1 2");
    ASSERT_EQ(kavtest::BlockIDs(f.db, JRFX_BT_RESULT_VALUES), "1 2 3 4 5 6");
    const struct
    {
        int id;
        const char* name;
        const char* description;
        int type;
        int mapping;
        BKIntPair resultID;
        float scale;
    } cases[] = {
        {1, "Displacement", "all states", JRFX_RESULT_DISPLACEMENT, JRFX_MAPPING_NODE, {4, 2}, kU},
        // Unknown type and mapping names, no IDs and no scale factor.
        {2, "Stress", "", JRFX_RESULT_SCALAR, JRFX_MAPPING_NONE, {-1, -1}, 1.0f},
    };
    for (const auto& c : cases)
    {
        JRFxResultBlock* block = f.Results(c.id);
        ASSERT_NE(block, nullptr) << c.id;
        EXPECT_TRUE(block->IsMetaDataRead());
        EXPECT_FALSE(block->IsDataRead());
        // The state records count 0 until ReadBlock, however many the file has; block 2 gives 4
        // after it.
        EXPECT_EQ(block->GetNumStateResults(), 0);
        EXPECT_EQ(U8(block->GetName()), c.name);
        EXPECT_EQ(U8(block->GetDescription()), c.description);
        EXPECT_EQ(block->GetResultType(), c.type);
        EXPECT_EQ(block->GetMapping(), c.mapping);
        EXPECT_EQ(block->GetResultID(), c.resultID);
        EXPECT_EQ(block->GetDefaultScaleFactor(), c.scale);
    }
    for (int id = 1; id <= 6; ++id)
    {
        JRFxResultValuesBlock* values = f.Values(id);
        ASSERT_NE(values, nullptr) << id;
        EXPECT_TRUE(values->IsMetaDataRead());
        EXPECT_FALSE(values->IsDataRead());
        // The metadata counts as read at this point, yet the block these values map to is still
        // unknown; -1 stays until ReadBlock fills it in.
        EXPECT_EQ(values->GetMapToBlockID(), -1);
    }
}

TEST(JRFxResultsBlockRead, StateRecordsAndTheirLookup)
{
    Fixture f;
    JRFxResultBlock* all = f.Results(1);
    JRFxResultBlock* listed = f.Results(2);
    ASSERT_TRUE(all && listed);
    ASSERT_TRUE(all->ReadBlock()) << ErrorText(*all);
    ASSERT_TRUE(listed->ReadBlock()) << ErrorText(*listed);

    // Document order; every child of "ResultValues" counts whatever its name, with its
    // leading integer, 0 without text or digits; "Other" elements are no states.
    const struct
    {
        int state;
        std::vector<int> ids;
    } records[] = {{0, {1, 2, 0, 0, -12}}, {-1, {4}}, {2, {}}, {0, {6}}};
    ASSERT_EQ(listed->GetNumStateResults(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(listed->GetStateResult(i)->GetStateID(), records[i].state) << i;
        EXPECT_EQ(Ints(&listed->GetStateResult(i)->GetBlockIDs()), records[i].ids) << i;
    }
    EXPECT_EQ(listed->GetStateResult(4), nullptr);
    EXPECT_EQ(listed->GetStateResult(-1), nullptr);

    // A single record of state -1 answers every state; among several records only an
    // equal state matches, the first one in document order.
    const struct
    {
        JRFxResultBlock* block;
        int state;
        int record; // index of the record found, -1 for none
    } finds[] = {
        {all, -1, 0},    {all, 0, 0},    {all, 17, 0},    {listed, 0, 0},
        {listed, -1, 1}, {listed, 2, 2}, {listed, 1, -1}, {listed, 5, -1},
    };
    // State 5 finds nothing in block 2 although its record 1 has state -1: with four records -1 is
    // an ordinary value, and only a lookup of -1 itself finds it.
    for (const auto& c : finds)
    {
        const JRFxStateResult* expected =
            c.record < 0 ? nullptr : c.block->GetStateResult(c.record);
        // Compares addresses, not contents: the records 0 and 3 of block 2 both have state 0, and
        // only the address shows that the first one was found.
        EXPECT_EQ(c.block->FindStateResult(c.state), expected)
            << c.block->GetID() << " state " << c.state;
    }
    // The 3 asked for is a state and the 3 compared is the ID of a values block. The single record
    // answers for this state as for others.
    EXPECT_EQ(Ints(&all->FindStateResult(3)->GetBlockIDs()), std::vector<int>{3});
}

TEST(JRFxResultsBlockRead, ReadOnceFreeKeepsMetadataAndReadsAgain)
{
    Fixture f;
    JRFxResultBlock* block = f.Results(2);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->ReadBlock());
    // The second call finds the data already read and returns true without adding records, so the
    // count stays 4 and does not become 8.
    ASSERT_TRUE(block->ReadBlock());
    EXPECT_EQ(block->GetNumStateResults(), 4);
    // Only the state records go. The name belongs to the metadata, which is kept, and the data can
    // be read anew from the file.
    block->FreeBlock();
    EXPECT_FALSE(block->IsDataRead());
    EXPECT_EQ(block->GetNumStateResults(), 0);
    EXPECT_EQ(block->FindStateResult(0), nullptr);
    EXPECT_EQ(U8(block->GetName()), "Stress");
    ASSERT_TRUE(block->ReadBlock());
    EXPECT_EQ(block->GetNumStateResults(), 4);
}

TEST(JRFxResultValuesBlockRead, ValueArraysInTextAndBinaryForm)
{
    Fixture f;
    const struct
    {
        int id;
        const char* what;
        int mapToID;
        int mapToType;
        int dimensions;
        std::vector<float> values;
        // Separate from the length of ids: block 5 has an ID array that is empty, whereas blocks
        // 2, 4 and 6 have none.
        bool hasIDs;
        std::vector<int> ids;
    } cases[] = {
        {1,
         "text floats, text ids",
         1,
         JRFX_BT_NODES,
         1,
         {1.5f, -2, kU, 4000},
         true,
         {30, 10, 20, 10}},
        // No "NumDimensions"; a type name read case-sensitively, unknown ones give 999999.
        {2, "binary floats, no ids", 7, JRFX_INVALID_BLOCK_TYPE, 1, {0.25f, -1, kU}, false, {}},
        {3,
         "binary vectors, binary ids",
         2,
         JRFX_BT_INDEXED_FACE_SET,
         3,
         {1, 2, 3, -4, 5.5f, 6},
         true,
         {5, -7}},
        // "WithID" false: the "IDs" entry is not read.
        {4, "text vectors, ids off", 3, JRFX_BT_ELEMENTS, 3, {1, 2, 3, kU, kU, kU}, false, {}},
        // The text writers make empty entries for empty arrays.
        {5, "empty text entries", 1, JRFX_BT_NODES, 1, {}, true, {}},
        // "WithID" true with a blank "IDs": no ids.
        {6, "binary floats, blank ids name", 1, JRFX_BT_NODES, 1, {8, 9}, false, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        JRFxResultValuesBlock* block = f.Values(c.id);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << ErrorText(*block);
        EXPECT_TRUE(block->IsDataRead());
        EXPECT_EQ(block->GetMapToBlockID(), c.mapToID);
        EXPECT_EQ(block->GetMapToBlockType(), c.mapToType);
        EXPECT_EQ(block->GetNumDimensions(), c.dimensions);
        // The array that fits the dimension exists even when it is empty, as in block 5; the other
        // one is null.
        EXPECT_EQ(block->GetScalarValues() != nullptr, c.dimensions == 1);
        EXPECT_EQ(block->GetVectorValues() != nullptr, c.dimensions == 3);
        EXPECT_EQ(block->GetNumValues(), static_cast<int>(c.values.size()) / c.dimensions);
        EXPECT_EQ(Values(*block), c.values);
        EXPECT_EQ(block->HasIDs(), c.hasIDs);
        EXPECT_EQ(Ints(block->GetIDs()), c.ids);
    }
}

TEST(JRFxResultValuesBlockRead, IndexOfAnItemID)
{
    Fixture f;
    const struct
    {
        int block;
        int id;
        int index;
    } cases[] = {
        // Ids 30 10 20 10: the first of equal ids.
        {1, 30, 0},
        {1, 10, 1},
        {1, 20, 2},
        {1, 15, -1},
        {1, 0, -1},
        {1, 31, -1},
        // Ids 5 -7.
        {3, -7, 1},
        {3, 5, 0},
        {3, 1, -1},
        // Three values without ids: 1 to 3 are implicit.
        {2, 1, 0},
        {2, 3, 2},
        {2, 0, -1},
        {2, 4, -1},
        {2, -1, -1},
        // An empty id array matches nothing.
        {5, 1, -1},
    };
    for (const auto& c : cases)
    {
        JRFxResultValuesBlock* block = f.Values(c.block);
        ASSERT_TRUE(block && block->ReadBlock());
        // With IDs the result is a position in the ID array: in 30 10 20 10, ID 10 gives 1 and not
        // 3. Without IDs the numbering starts at 1, so ID n is index n - 1, and with three values
        // the IDs 0 and 4 are out of range.
        EXPECT_EQ(block->GetIndexOfID(c.id), c.index) << "block " << c.block << " id " << c.id;
    }
}

TEST(JRFxResultValuesBlockRead, IndexOfIDsOrderedOnFirstUse)
{
    // IDs given by a writer have their order made on the first lookup; ascending IDs are
    // searched as they are, others through their order, the first of equal IDs either way.
    const struct
    {
        std::vector<int> ids;
        std::vector<std::pair<int, int>> lookups; // id, index
    } cases[] = {
        {{1, 4, 4, 4, 9}, {{4, 1}, {1, 0}, {9, 4}, {5, -1}, {0, -1}, {10, -1}}},
        {{9, 4, 1, 4, 4}, {{4, 1}, {1, 2}, {9, 0}, {5, -1}, {0, -1}, {10, -1}}},
        {{-5, -5}, {{-5, 0}, {5, -1}}},
        {{7}, {{7, 0}, {1, -1}}},
        {{}, {{1, -1}, {0, -1}}},
    };
    for (const auto& c : cases)
    {
        JRFxResultValuesBlock block(nullptr, 1);
        BKIntArray ids;
        for (int id : c.ids)
            ids.Add(id);
        ASSERT_TRUE(block.SetIDs(&ids));
        // An empty list counts as given too: HasIDs is true for it, and ID 1 must not fall back to
        // the implicit numbering.
        ASSERT_TRUE(block.HasIDs());
        // In 9 4 1 4 4 the positions ordered by ID are 2 1 3 4 0, with equal IDs in order of
        // position; the search for 4 must therefore end at position 1. The first lookup of each
        // block makes the order, and the later ones run with it in place.
        for (const auto& [id, index] : c.lookups)
            EXPECT_EQ(block.GetIndexOfID(id), index) << "id " << id << " of " << c.ids.size();
    }
}

TEST(JRFxResultValuesBlockRead, FreeReleasesTheArraysAndKeepsTheAttributes)
{
    Fixture f;
    JRFxResultValuesBlock* block = f.Values(3);
    ASSERT_TRUE(block && block->ReadBlock());
    block->FreeBlock();
    EXPECT_FALSE(block->IsDataRead());
    EXPECT_FALSE(block->HasIDs());
    EXPECT_EQ(block->GetNumValues(), 0);
    // The vector array object itself stays, so the pointer is not null, but its memory is given
    // back, which a count of 0 alone would not show.
    EXPECT_EQ(block->GetVectorValues()->GetCapacity(), 0);
    EXPECT_EQ(block->GetMapToBlockID(), 2);
    // Without ids the implicit ones apply, to nothing now.
    EXPECT_EQ(block->GetIndexOfID(5), -1);
    ASSERT_TRUE(block->ReadBlock());
    EXPECT_EQ(block->GetIndexOfID(-7), 1);
    EXPECT_EQ(block->GetNumValues(), 2);
}

// A result values document "DB\ResultValues\ResultValues0001.xml" beside data entries.
struct ValuesCase
{
    const char* what;
    std::string root;     // root attributes after the ID
    std::string children; // the "File" element or others
    std::vector<kavtest::JRFxEntry> entries;
    // A negative code means that the exact number is left open; the test then asks only for one
    // above 1000.
    int code;
    std::string message;
    std::string cause; // the start of the cause's message; "" for none
};

std::string ValuesXml(const ValuesCase& c)
{
    return "<ResultValues ID=\"1\" " + c.root + ">" + c.children + "</ResultValues>";
}

TEST(JRFxResultValuesBlockRead, BadDocumentsAndEntries)
{
    const std::string file = "<File Filename=\"v.txt\" NumItems=\"2\"/>";
    // ReadBlock stops at the first fault it meets: the "File" child and its name, then the
    // dimension, then the values, then the IDs. The number of items has to match exactly, and a
    // missing NumItems counts as -1, which no entry can match. The binary entry has 6 bytes, which
    // is no whole number of 4-byte floats; its string is built with a length because it contains
    // zero bytes.
    const std::vector<ValuesCase> cases = {
        {"no File child",
         "",
         "<Other Filename=\"v.txt\"/>",
         {},
         1256,
         "Cannot get info from Xml (Result values block ID 1)",
         ""},
        {"empty Filename",
         "NumDimensions=\"3\"",
         "<File Filename=\"\" NumItems=\"2\"/>",
         {},
         1256,
         "Cannot get info from Xml (Result values block ID 1)",
         ""},
        // The dimension is checked only after the "File" child was found.
        {"two dimensions without File",
         "NumDimensions=\"2\"",
         "",
         {},
         1256,
         "Cannot get info from Xml (Result values block ID 1)",
         ""},
        {"two dimensions",
         "NumDimensions=\"2\"",
         file,
         {{"DB\\v.txt", "1\n2\n"}},
         1251,
         "Illegal number of dimensions for result values",
         ""},
        {"more items specified than read",
         "",
         "<File Filename=\"v.txt\" NumItems=\"5\"/>",
         {{"DB\\v.txt", "1\n2\n3\n4\n"}},
         1251,
         "Error reading node data",
         "Number of specified items (5) does not match number of items (4)"},
        {"no NumItems",
         "",
         "<File Filename=\"v.txt\"/>",
         {{"DB\\v.txt", "1\n2\n"}},
         1251,
         "Error reading node data",
         "Number of specified items (-1)"},
        {"bad vector text",
         "NumDimensions=\"3\"",
         file,
         {{"DB\\v.txt", "1 2 3\n1 x 3\n"}},
         1007,
         "Error reading node data",
         "Could not read vector value"},
        {"binary floats of a wrong size",
         "",
         "<File Filename=\"v.dat\" NumItems=\"2\"/>",
         {{"DB\\v.dat", std::string("\0\0\x80\x3f\0\0", 6)}},
         -1,
         "Error reading node data",
         ""},
        {"values entry missing", "", file, {}, -1, "Error reading node data", ""},
        {"ids entry missing",
         "WithID=\"true\"",
         "<File Filename=\"v.txt\" NumItems=\"2\" IDs=\"i.txt\"/>",
         {{"DB\\v.txt", "1\n2\n"}},
         -1,
         "Error reading result IDs",
         ""},
        {"fewer ids than values",
         "WithID=\"true\"",
         "<File Filename=\"v.txt\" NumItems=\"2\" IDs=\"i.txt\"/>",
         {{"DB\\v.txt", "1\n2\n"}, {"DB\\i.txt", "7\n"}},
         1251,
         "Error reading result IDs",
         "Number of specified items (2) does not match number of items (1)"},
    };
    for (const ValuesCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<kavtest::JRFxEntry> entries = c.entries;
        entries.push_back({"DB\\ResultValues\\ResultValues0001.xml", ValuesXml(c)});
        // The database points to the access of this archive and the block to the database, so they
        // are declared in this order and destroyed in the opposite one.
        JRFxTestArchive archive(entries);
        JRFxDatabase db(&archive.Access());
        // Parse is not called, so the folder has to be set by hand. Names in the document are
        // relative to it: "v.txt" is looked up as "DB\v.txt".
        db.SetFolder(u"DB");
        JRFxResultValuesBlock block(&db, 1);
        block.SetXmlFileName(u"ResultValues\\ResultValues0001.xml");
        EXPECT_FALSE(block.ReadBlock());
        EXPECT_FALSE(block.IsDataRead());
        // This also holds for the cases that fail at the IDs, after the values were read: a block
        // that fails halfway counts as not read and has no IDs.
        EXPECT_FALSE(block.HasIDs());
        if (c.code >= 0)
            EXPECT_EQ(ErrorCode(block), c.code) << ErrorText(block);
        else
            EXPECT_GT(ErrorCode(block), 1000) << ErrorText(block);
        EXPECT_EQ(ErrorMessage(block), c.message);
        BKError record;
        ASSERT_TRUE(block.GetError(record));
        EXPECT_EQ(U8(record.GetFunction()), "JRFxResultValuesBlock::ReadBlock()");
        // Only the file name is searched for, as the path before it depends on the build.
        EXPECT_NE(U8(record.GetFile()).find("BKOJRFxBlocks.cpp"), std::string::npos);
        if (!c.cause.empty())
        {
            ASSERT_NE(record.GetCause(), nullptr);
            // rfind from position 0 is a test for a prefix, so "Number of specified items (-1)"
            // also matches a longer message.
            EXPECT_EQ(U8(record.GetCause()->GetMessage()).rfind(c.cause, 0), 0u)
                << U8(record.GetCause()->GetMessage());
        }
        // A code taken from a cause is that cause's code.
        if (c.message.rfind("Error reading", 0) == 0)
        {
            ASSERT_NE(record.GetCause(), nullptr);
            EXPECT_EQ(record.GetCode(), record.GetCause()->GetCode());
        }
    }
}

TEST(JRFxResultValuesBlockRead, HugeClaimedCountAllocatesNothingLarge)
{
    // The claim is 2147483647 vectors, about 25.8 GB at three floats each, while the entry holds a
    // single number.
    JRFxTestArchive archive({{"DB\\v.txt", "1\n"},
                             {"DB\\ResultValues\\ResultValues0001.xml",
                              "<ResultValues ID=\"1\" NumDimensions=\"3\"><File Filename=\"v.txt\" "
                              "NumItems=\"2147483647\"/></ResultValues>"}});
    JRFxDatabase db(&archive.Access());
    db.SetFolder(u"DB");
    JRFxResultValuesBlock block(&db, 1);
    block.SetXmlFileName(u"ResultValues\\ResultValues0001.xml");
    EXPECT_FALSE(block.ReadBlock());
    EXPECT_EQ(ErrorMessage(block), "Error reading node data");
    // The array may grow only with what is read and not with the claimed count. It can be asked
    // for after the failure because the block keeps the array object for its dimension.
    EXPECT_LE(block.GetVectorValues()->GetCapacity(), 16);
}

TEST(JRFxResultBlocksRead, BadRootsFailWithTheLookupsError)
{
    const struct
    {
        const char* what;
        std::string xml;
        int code;
    } cases[] = {
        {"root ID differs", "<Results ID=\"2\" Name=\"x\"/>", 1251},
        {"root named Result", "<Result ID=\"1\"/>", 1251},
        {"not XML", "<Results ID=\"1\"", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both documents are wrong for a block with ID 1. The values document has root ID 2 in
        // every round, so its cause is 1251 whatever the results document looks like.
        JRFxTestArchive archive({{"DB\\Results\\Results0001.xml", c.xml},
                                 {"DB\\ResultValues\\ResultValues0001.xml",
                                  kavtest::BlockXml("ResultValues", "ID=\"2\"")}});
        JRFxDatabase db(&archive.Access());
        db.SetFolder(u"DB");
        JRFxResultBlock results(&db, 1);
        results.SetXmlFileName(u"Results\\Results0001.xml");
        // The failure is reported once: the metadata then counts as read, so the next call returns
        // true although the name is still empty. A caller must therefore act on the first result.
        EXPECT_FALSE(results.ReadMetaData());
        EXPECT_TRUE(results.IsMetaDataRead());
        if (c.code >= 0)
            EXPECT_EQ(ErrorCode(results), c.code);
        EXPECT_NE(ErrorText(results).find("JRFxBlock::GetRootElement()"), std::string::npos);
        // Not retried.
        EXPECT_TRUE(results.ReadMetaData());
        EXPECT_EQ(U8(results.GetName()), "");
        EXPECT_FALSE(results.ReadBlock());
        EXPECT_FALSE(results.IsDataRead());

        // The values block records 1256, chained to the lookup's error.
        JRFxResultValuesBlock values(&db, 1);
        values.SetXmlFileName(u"ResultValues\\ResultValues0001.xml");
        EXPECT_FALSE(values.ReadBlock());
        BKError record;
        ASSERT_TRUE(values.GetError(record));
        EXPECT_EQ(record.GetCode(), 1256);
        EXPECT_EQ(U8(record.GetMessage()), "");
        ASSERT_NE(record.GetCause(), nullptr);
        EXPECT_EQ(record.GetCause()->GetCode(), 1251);
    }
}

TEST(JRFxResultBlocksRead, FactoryMakesTheClassesOfBothTypes)
{
    // The factory only makes the objects and reads nothing, so a database without an archive is
    // enough.
    JRFxDatabase db(nullptr);
    JRFxBlock* values = JRFxBlockFactory(JRFX_BT_RESULT_VALUES, &db, 3);
    JRFxBlock* results = JRFxBlockFactory(JRFX_BT_RESULTS, &db, 4);
    ASSERT_NE(dynamic_cast<JRFxResultValuesBlock*>(values), nullptr);
    ASSERT_NE(dynamic_cast<JRFxResultBlock*>(results), nullptr);
    EXPECT_EQ(values->GetType(), JRFX_BT_RESULT_VALUES);
    EXPECT_EQ(results->GetType(), JRFX_BT_RESULTS);
    EXPECT_EQ(values->GetID(), 3);
    // The default name ends in the ID filled up to four digits and has no extension; the tests
    // above set a name with ".xml" themselves.
    EXPECT_EQ(U8(results->GetXmlFileName()), "Results\\Results0004");
    // The blocks come as plain pointers; taking a reference and releasing it brings the count down
    // again, which frees them.
    BKRefCountClass::AddRef(values);
    BKRefCountClass::Release(values);
    BKRefCountClass::AddRef(results);
    BKRefCountClass::Release(results);
}
} // namespace

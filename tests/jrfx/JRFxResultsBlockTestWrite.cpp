// Result values and results blocks written: round trips through a new archive in binary
// and in text data mode, the text-mode documents and entries against golden files, and
// failed writes.
#include "BKOArray.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxDatabase.h"
#include "BKOXmlDocument.h"

#include "JRFxDatabaseTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using kavtest::ErrorText;
using kavtest::U8;

namespace
{
// FLT_MAX is put among ordinary values and used as a scale factor, so the exact comparisons also
// cover the largest finite float, which a text entry has to print and parse without loss.
constexpr float kU = FLT_MAX;

// One row both drives the writer and serves as the expected result after reading, so it may hold
// only what a reader can give back: whole triples of values for three dimensions, and an empty
// "ids" when "withIDs" is false.
struct ValuesSpec
{
    int id;
    int mapToType;
    int mapToID;
    int dimensions;
    std::vector<float> values; // vectors as x, y, z
    // Kept apart from "ids" because false hands the block a null pointer rather than an empty
    // array, and HasIDs() is checked against it on its own.
    bool withIDs;
    std::vector<int> ids;
};

// The block IDs name result values blocks: 1, 2 and 14 in kResults are rows of kValues. Writing
// does not need them to exist, as the test of unknown names refers to block 1 without storing it.
struct StateSpec
{
    int state;
    std::vector<int> blocks;
};

struct ResultsSpec
{
    int id;
    const char16_t* name;
    const char16_t* description;
    int type;
    int mapping;
    BKIntPair resultID;
    float scale;
    std::vector<StateSpec> states;
};

// Returns by value, so a caller that needs a pointer must first keep the result in a variable, as
// WriteValues() does.
BKIntArray IntArray(const std::vector<int>& values)
{
    BKIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// A null array gives an empty vector, so a block without IDs compares equal to a row whose "ids"
// is empty.
std::vector<int> Ints(const BKIntArray* a)
{
    std::vector<int> out;
    for (int i = 0; a && i < a->GetCount(); ++i)
        out.push_back((*a)[i]);
    return out;
}

// Flattens either kind of data into the layout of ValuesSpec: a single vector (4, 5, 6) becomes 4,
// 5, 6. Scalars and vectors are both appended, so a block holding both by mistake would give too
// many numbers and fail the comparison.
std::vector<float> Values(const JRFxResultValuesBlock& block)
{
    std::vector<float> out;
    if (const BKFloatArray* f = block.GetScalarValues())
        for (int i = 0; i < f->GetCount(); ++i)
            out.push_back((*f)[i]);
    if (const BKVectorArray* v = block.GetVectorValues())
        for (int i = 0; i < v->GetCount(); ++i)
            out.insert(out.end(), {(*v)[i].x, (*v)[i].y, (*v)[i].z});
    return out;
}

// The block lives only for this call, so a later reader can get its data from the archive alone.
// The database must already have its folder and data mode.
bool WriteValues(JRFxDatabase& db, const ValuesSpec& spec)
{
    JRFxResultValuesBlock block(&db, spec.id);
    block.SetMapToBlock(spec.mapToType, spec.mapToID);
    block.SetNumDimensions(spec.dimensions);
    if (spec.dimensions == 3)
    {
        BKVectorArray vectors;
        // Takes complete triples only: nine values give i = 0, 3 and 6. One or two left-over
        // values would be dropped here and show up later as a difference from the row.
        for (size_t i = 0; i + 2 < spec.values.size(); i += 3)
            vectors.SetGrow(vectors.GetCount(),
                            BKVector(spec.values[i], spec.values[i + 1], spec.values[i + 2]));
        EXPECT_TRUE(block.SetVectorValues(vectors));
    }
    else
    {
        BKFloatArray floats;
        for (float v : spec.values)
            floats.SetGrow(floats.GetCount(), v);
        EXPECT_TRUE(block.SetScalarValues(floats));
    }
    // A named variable, because its address goes to SetIDs() and must be valid for that call; null
    // tells the block that it has no IDs.
    const BKIntArray ids = IntArray(spec.ids);
    EXPECT_TRUE(block.SetIDs(spec.withIDs ? &ids : nullptr));
    // The result is kept so that the error text is reported here, while the block still exists,
    // and the caller can stop on it as well.
    const bool ok = block.WriteBlock();
    EXPECT_TRUE(ok) << ErrorText(block);
    return ok;
}

// Works like WriteValues(), with a block that ends with the call. A row without states gives a
// block without state records, which must still be written.
bool WriteResults(JRFxDatabase& db, const ResultsSpec& spec)
{
    JRFxResultBlock block(&db, spec.id);
    block.SetName(spec.name);
    block.SetDescription(spec.description);
    block.SetResultType(spec.type);
    block.SetMapping(spec.mapping);
    block.SetResultID(spec.resultID);
    block.SetDefaultScaleFactor(spec.scale);
    for (const StateSpec& s : spec.states)
    {
        // Created with new and not deleted here: the record is handed to the block by
        // AddStateResult().
        auto* record = new JRFxStateResult;
        record->SetStateID(s.state);
        // GetBlockIDs() gives access to the record's own list, so the assignment replaces its
        // whole content.
        record->GetBlockIDs() = IntArray(s.blocks);
        EXPECT_TRUE(block.AddStateResult(record));
    }
    const bool ok = block.WriteBlock();
    EXPECT_TRUE(ok) << ErrorText(block);
    return ok;
}

// A new archive with database 1 in folder "Out\DB" holding the blocks, its table of
// contents stored.
void WriteDatabase(const std::string& path, bool textMode, const std::vector<ValuesSpec>& values,
                   const std::vector<ResultsSpec>& results)
{
    // Declared before the database, which holds a pointer to it and so has to be destroyed first.
    // The ASSERT macros below leave only this function, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kCreate)) << ErrorText(access);
    JRFxDatabase db(&access);
    db.SetID(1);
    // The same folder goes into the "Folder" attribute below, and the tests look for entries under
    // it, so all these places must change together.
    db.SetFolder(u"Out\\DB");
    // Set before the first block is written, as it decides whether the data entries become ".txt"
    // or ".dat".
    db.SetTextDataMode(textMode);
    db.SetStoreTOC(true);
    // A minimal database document, just a root with ID and folder. The reading side starts its
    // parse from this entry.
    JRFxXmlDocument identity(true);
    TiXmlElement* root = BKXmlElement::AddChildElement(&identity, "Database", 1);
    BKXmlElement::SetAttributeString(root, "Folder", u"Out\\DB");
    ASSERT_TRUE(db.WriteXml(u"Database.xml", identity, false)) << ErrorText(db);
    ASSERT_TRUE(db.CreateTOC()) << ErrorText(db);
    for (const ValuesSpec& spec : values)
        ASSERT_TRUE(WriteValues(db, spec));
    for (const ResultsSpec& spec : results)
        ASSERT_TRUE(WriteResults(db, spec));
    // A ZIP archive keeps its directory at the end, so the file can be opened again only after it
    // was closed. Closing explicitly also lets a failure be reported, which a destructor could not
    // do.
    ASSERT_TRUE(access.Close()) << ErrorText(access);
}

// The rows cover a repeated ID (10), a vector made only of kU, a block without any values, a
// negative ID and a gap in the block numbers from 3 to 14. The golden test uses the first two rows
// by index, so changing or moving them also affects the golden files.
const std::vector<ValuesSpec> kValues = {
    {1, JRFX_BT_NODES, 1, 1, {1.5f, -2, kU, 0.125f}, true, {30, 10, 20, 10}},
    {2, JRFX_BT_ELEMENTS, 4, 3, {1, 2, 3, kU, kU, kU, -0.5f, 0, 1e6f}, false, {}},
    {3, JRFX_BT_INDEXED_FACE_SET, 2, 1, {}, false, {}},
    {14, JRFX_BT_NODES, 7, 3, {4, 5, 6}, true, {-3}},
};

// The first row has a non-ASCII letter, characters that XML must escape, a line break, a state of
// -1 and a state without blocks; the second has an empty description and no states. The golden
// test writes the first row.
const std::vector<ResultsSpec> kResults = {
    {1,
     u"D\u00fcsen \"x\" & <y>",
     u"two lines\nof text",
     JRFX_RESULT_DISPLACEMENT,
     JRFX_MAPPING_ELEMENTNODE,
     {4, 2},
     kU,
     {{-1, {1, 2}}, {3, {}}, {5, {14}}}},
    {2, u"Plain", u"", JRFX_RESULT_ELEMENT, JRFX_MAPPING_POLYGONNODE, {0, -1}, 0.5f, {}},
};

// The parameter is the text data mode: true for text, false for binary.
class JRFxResultsWrite : public testing::TestWithParam<bool>
{
};

TEST_P(JRFxResultsWrite, RoundTripReadsWhatWasWritten)
{
    const bool textMode = GetParam();
    // The mode is part of the name, so the two instances never write to the same archive.
    const std::string path =
        kavtest::SandboxDir() + "/work/results-" + (textMode ? "text" : "binary") + ".zip";
    ASSERT_NO_FATAL_FAILURE(WriteDatabase(path, textMode, kValues, kResults));

    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly));
    // Values entries carry the base name, the ids "-IDs"; the mode picks the extension.
    const std::string ext = textMode ? ".txt" : ".dat";
    const std::string other = textMode ? ".dat" : ".txt";
    // Block 3 has no values but is still expected to have its entry. The number in a name is the
    // block ID padded to four digits, so 14 gives "0014".
    for (const char* base : {"ResultValues0001", "ResultValues0001-IDs", "ResultValues0002",
                             "ResultValues0003", "ResultValues0014-IDs"})
    {
        const std::string entry = std::string("Out\\DB\\ResultValues\\") + base;
        EXPECT_GE(access.FindFile(BKString((entry + ext).c_str())), 0) << entry;
        EXPECT_LT(access.FindFile(BKString((entry + other).c_str())), 0) << entry;
    }
    // Block 2 was written with a null ID array, which must leave no entry at all rather than an
    // empty one.
    EXPECT_LT(
        access.FindFile(BKString(("Out\\DB\\ResultValues\\ResultValues0002-IDs" + ext).c_str())),
        0);

    // Gets neither ID, folder nor data mode, so everything checked below has to come out of the
    // archive.
    JRFxDatabase db(&access);
    ASSERT_TRUE(db.Parse(u"Out\\DB\\Database.xml", nullptr)) << ErrorText(db);
    EXPECT_EQ(kavtest::BlockIDs(db, JRFX_BT_RESULT_VALUES), "1 2 3 14");
    EXPECT_EQ(kavtest::BlockIDs(db, JRFX_BT_RESULTS), "1 2");
    for (const ValuesSpec& spec : kValues)
    {
        SCOPED_TRACE(spec.id);
        // The cast gives null both for a missing block and for one of another class, so the one
        // check below covers both.
        auto* block =
            dynamic_cast<JRFxResultValuesBlock*>(db.FindBlock(JRFX_BT_RESULT_VALUES, spec.id));
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << ErrorText(*block);
        EXPECT_EQ(block->GetMapToBlockType(), spec.mapToType);
        EXPECT_EQ(block->GetMapToBlockID(), spec.mapToID);
        EXPECT_EQ(block->GetNumDimensions(), spec.dimensions);
        // Exact float comparison is right here: nothing is calculated between writing and reading,
        // so any difference is a loss in the entry.
        EXPECT_EQ(Values(*block), spec.values);
        EXPECT_EQ(block->HasIDs(), spec.withIDs);
        // Ints() makes null and empty look alike; the HasIDs() check above is what tells them
        // apart.
        EXPECT_EQ(Ints(block->GetIDs()), spec.ids);
    }
    for (const ResultsSpec& spec : kResults)
    {
        SCOPED_TRACE(spec.id);
        auto* block = dynamic_cast<JRFxResultBlock*>(db.FindBlock(JRFX_BT_RESULTS, spec.id));
        ASSERT_NE(block, nullptr);
        // The metadata came with the parse.
        EXPECT_EQ(block->GetName(), BKString(spec.name));
        EXPECT_EQ(block->GetDescription(), BKString(spec.description));
        EXPECT_EQ(block->GetResultType(), spec.type);
        EXPECT_EQ(block->GetMapping(), spec.mapping);
        EXPECT_EQ(block->GetResultID(), spec.resultID);
        EXPECT_EQ(block->GetDefaultScaleFactor(), spec.scale);
        ASSERT_TRUE(block->ReadBlock()) << ErrorText(*block);
        // Must stop the test on a mismatch, because the loop below dereferences a record for every
        // expected state.
        ASSERT_EQ(block->GetNumStateResults(), static_cast<int>(spec.states.size()));
        for (size_t i = 0; i < spec.states.size(); ++i)
        {
            const JRFxStateResult* record = block->GetStateResult(static_cast<int>(i));
            EXPECT_EQ(record->GetStateID(), spec.states[i].state);
            EXPECT_EQ(Ints(&record->GetBlockIDs()), spec.states[i].blocks);
        }
    }
}

// The lambda replaces the default numeric suffixes with "Binary" and "Text" in the test names.
// GoogleTest needs such names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(DataModes, JRFxResultsWrite, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Text" : "Binary"; });

TEST(JRFxResultsWriteNames, NamesOutsideTheTablesAreWrittenUnknown)
{
    // "Unknown" reads back as SCALAR and as no mapping.
    const std::string path = kavtest::SandboxDir() + "/work/results-unknown.zip";
    // Result type 17 and mapping 0 are the values without a name. The scale, state and block list
    // are ordinary, so only the two names are under test.
    ASSERT_NO_FATAL_FAILURE(
        WriteDatabase(path, false, {}, {{1, u"u", u"", 17, 0, {-1, -1}, 1.0f, {{0, {1}}}}}));
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly));
    BKString text;
    ASSERT_TRUE(access.ReadDataString(u"Out\\DB\\Results\\Results0001.xml", &text));
    // Searches for both attributes as one string, so their order and the single space between them
    // are checked too.
    EXPECT_NE(U8(text).find("ResultType=\"Unknown\" ResultMapping=\"Unknown\""), std::string::npos)
        << U8(text);
    JRFxDatabase db(&access);
    ASSERT_TRUE(db.Parse(u"Out\\DB\\Database.xml", nullptr)) << ErrorText(db);
    auto* block = dynamic_cast<JRFxResultBlock*>(db.FindBlock(JRFX_BT_RESULTS, 1));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetResultType(), JRFX_RESULT_SCALAR);
    EXPECT_EQ(block->GetMapping(), JRFX_MAPPING_NONE);
}

// Compares whole entries byte by byte, so line ends, number format and attribute order all count.
// Any intended change of the written format needs new golden files.
TEST(JRFxResultsWriteGolden, TextModeDocumentsAndEntries)
{
    const std::string path = kavtest::SandboxDir() + "/work/results-golden.zip";
    ASSERT_NO_FATAL_FAILURE(WriteDatabase(path, true, {kValues[0], kValues[1]}, {kResults[0]}));
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kReadOnly));
    for (const char* name :
         {"Results/Results0001.xml", "ResultValues/ResultValues0001.xml",
          "ResultValues/ResultValues0001.txt", "ResultValues/ResultValues0001-IDs.txt",
          "ResultValues/ResultValues0002.xml", "ResultValues/ResultValues0002.txt",
          "Database-TOC.xml"})
    {
        SCOPED_TRACE(name);
        BKUbyteArray bytes;
        // Uses forward slashes although the entries were written with backslashes, so the lookup
        // has to accept both.
        ASSERT_TRUE(access.ReadData(BKString((std::string("Out/DB/") + name).c_str()), &bytes));
        const std::string written(bytes.GetData(), bytes.GetData() + bytes.GetCount());
        const std::string golden = kavtest::ReadFileBytes(
            kavtest::DataPath(std::string("jrfxblk-results-golden/") + name));
        // Without this check an empty golden file and an empty entry would count as a match.
        EXPECT_FALSE(golden.empty());
        EXPECT_EQ(written, golden);
    }
}

TEST(JRFxResultsWriteErrors, FailedWritesKeepTheCause)
{
    // A read-only archive refuses every entry.
    kavtest::JRFxTestArchive archive({{"DB\\x.txt", "x"}});
    JRFxDatabase db(&archive.Access());
    db.SetFolder(u"DB");
    const struct
    {
        const char* what;
        int dimensions;
        bool results;
        // With 0 the block must pass on the code of its cause unchanged; 1106 is the block's own
        // code, set over the cause when the document fails.
        int code; // 0: the database's code
        const char* function;
        const char* causeFunction;
    } cases[] = {
        {"values entry", 1, false, 0, "JRFxResultValuesBlock::WriteBlock()",
         "JRFxDatabase::WriteDataFloat()"},
        {"vector entry", 3, false, 0, "JRFxResultValuesBlock::WriteBlock()",
         "JRFxDatabase::WriteDataVector()"},
        // No values to write for other dimensions: the document write fails.
        {"values document", 2, false, 1106, "JRFxResultValuesBlock::WriteBlock()",
         "JRFxBlock::WriteBlockXml()"},
        {"results document", 0, true, 1106, "JRFxResultBlock::WriteBlock()",
         "JRFxBlock::WriteBlockXml()"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        JRFxResultValuesBlock values(&db, 1);
        values.SetNumDimensions(c.dimensions);
        JRFxResultBlock results(&db, 1);
        // The cast gives both branches the common base type, so the reference binds to one of the
        // two objects themselves and the virtual call reaches the right writer.
        JRFxBlock& block = c.results ? static_cast<JRFxBlock&>(results) : values;
        EXPECT_FALSE(block.WriteBlock());
        BKError record;
        ASSERT_TRUE(block.GetError(record));
        EXPECT_EQ(U8(record.GetFunction()), c.function);
        EXPECT_EQ(U8(record.GetMessage()), "");
        ASSERT_NE(record.GetCause(), nullptr);
        EXPECT_EQ(U8(record.GetCause()->GetFunction()), c.causeFunction);
        EXPECT_EQ(record.GetCode(), c.code ? c.code : record.GetCause()->GetCode());
        // Equal codes alone would also accept 0 for both the record and its cause; this rules that
        // out.
        EXPECT_GT(record.GetCode(), 1000);
    }
}
} // namespace

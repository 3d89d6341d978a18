// Writes of the transformation results, transformation result values and position result
// values blocks: round trips through a written database in both data modes, read back with
// the real factory; the writer's exact text form against golden files; and the position
// blocks the writer refuses because its reader would.
#include "BKOArray.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksPositions.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxBlocksTransformations.h"
#include "BKOJRFxDatabase.h"
#include "BKOMath.h"
#include "BKOXmlDocument.h"
#include "JRFxAccessTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using kavtest::CauseCode;
using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;
using kavtest::U8;

namespace
{
// Marks undefined numbers. The tests store it in positions, scalar results and a scaling factor to
// show that it survives writing and reading in both data modes.
constexpr float kU = FLT_MAX;

// Writes database 1 on folder "DB" of a new archive in the data mode, the blocks by write,
// with its table of contents stored; then opens the archive read-only and parses it.
class Written
{
public:
    // The data mode is part of the file name, so the text and binary runs of one test do not
    // overwrite each other's archive.
    Written(const std::string& name, bool text, const std::function<void(JRFxDatabase&)>& write)
        : m_sPath(kavtest::SandboxDir() + "/work/" + name + (text ? "-text" : "-binary") + ".zip")
    {
        {
            // This scope ends the writing access and database before the file is opened again.
            // What the tests read back therefore comes from the file and not from blocks still
            // held in memory.
            JRFxAccess access;
            // The fatal ASSERT forms return from the function and cannot be used in a constructor.
            // A failure here is recorded and the work goes on, so tests have to check what Find
            // returns.
            EXPECT_TRUE(access.Open(BKString(m_sPath.c_str()), JRFxAccess::kCreate));
            JRFxDatabase database(&access);
            database.SetID(1);
            database.SetFolder(u"DB");
            // Folder, data mode and storing of the table of contents are set before anything is
            // written, since the blocks are written through this database.
            database.SetTextDataMode(text);
            database.SetStoreTOC(true);
            JRFxXmlDocument identity(true);
            TiXmlElement* root = BKXmlElement::AddChildElement(&identity, "Database", 1);
            BKXmlElement::SetAttributeString(root, "Folder", u"DB");
            EXPECT_TRUE(database.WriteXml(u"Database.xml", identity, false));
            // The root document and the table of contents come before write, so the callback works
            // on a database that already has both.
            EXPECT_TRUE(database.CreateTOC());
            write(database);
            // The result is checked because the same path is opened again just below; a failed
            // close would otherwise surface only as a confusing parse error.
            EXPECT_TRUE(access.Close()) << ErrorText(access);
        }
        EXPECT_TRUE(m_access.Open(BKString(m_sPath.c_str()), JRFxAccess::kReadOnly));
        m_bParsed = m_database.Parse(u"DB\\Database.xml", nullptr);
        EXPECT_TRUE(m_bParsed) << ErrorText(m_database);
    }

    JRFxAccess& Access() { return m_access; }
    // Null means either no such block or a block of another class; both are recorded as a failure
    // here, but the caller still has to stop before using the pointer.
    template <class Block> Block* Find(int type, int id)
    {
        auto* block = dynamic_cast<Block*>(m_database.FindBlock(type, id));
        EXPECT_NE(block, nullptr) << type << " " << id;
        return block;
    }
    // Index 0 is a valid entry, so the test is for a non-negative index.
    bool Has(const std::string& entry) { return m_access.FindFile(BKString(entry.c_str())) >= 0; }
    std::string Bytes(const std::string& entry)
    {
        int size = 0;
        // The buffer belongs to the caller and is released with free. The string copies the bytes
        // first, and a null buffer is given length 0, so an entry that cannot be read compares as
        // empty text.
        uint8_t* data = m_access.ReadDataRaw(BKString(entry.c_str()), &size);
        std::string bytes(reinterpret_cast<const char*>(data), data ? size_t(size) : 0);
        std::free(data);
        return bytes;
    }

private:
    std::string m_sPath;
    // Declared before m_database because that one is built with its address and must be destroyed
    // first.
    JRFxAccess m_access;
    JRFxDatabase m_database{&m_access};
    bool m_bParsed = false;
};

BKMatrix4 FromRows(std::initializer_list<std::initializer_list<float>> rows)
{
    // Each inner list is one row as written on paper, while the matrix is addressed by column. In
    // {0, -1, 0, 1.5f} as the first row, 1.5 goes to GetColumn(3)[0]. Callers must give at most
    // four rows of four values; cells left out keep the default matrix's value.
    BKMatrix4 matrix;
    int row = 0;
    for (const auto& values : rows)
    {
        int column = 0;
        for (float value : values)
            matrix.GetColumn(column++)[row] = value;
        ++row;
    }
    return matrix;
}

// Appends behind what the array already holds; it does not replace it. Value is deduced from the
// list, so all entries need one type. The ASSERT ends only this helper, and it requires the helper
// to return void.
template <class Array, class Value> void Fill(Array& array, std::initializer_list<Value> values)
{
    for (const Value& value : values)
        ASSERT_TRUE(array.SetGrow(array.GetCount(), value));
}

// The callers pass the new record straight to AddStateResult and keep no pointer to it. An empty
// list gives a record without block IDs.
JRFxStateResult* Record(int state, std::initializer_list<int> ids)
{
    auto* record = new JRFxStateResult;
    record->SetStateID(state);
    Fill(record->GetBlockIDs(), ids);
    return record;
}

// Three floats for each vector, in the order x, y, z, so that the expected values can be written
// as a plain list: two vectors give six numbers.
std::vector<float> Flat(const BKVectorArray& a)
{
    std::vector<float> out;
    for (int i = 0; i < a.GetCount(); ++i)
        out.insert(out.end(), {a[i].x, a[i].y, a[i].z});
    return out;
}

// Copies the range from the first element to GetCount() further on; for an empty array both ends
// coincide and the result is empty.
std::vector<float> Flat(const BKFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetCount());
}

std::vector<int> Flat(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

// Records without IDs end at the colon, so WriteTransformations' three records read "-1: 5; 2:; 3:
// 1 2".
std::string Records(const JRFxTransformationResultsBlock& block)
{
    std::string out;
    for (int i = 0; i < block.GetStateResults().GetCount(); ++i)
    {
        const JRFxStateResult* record = block.GetStateResults().Get(i);
        out += (i ? "; " : "") + std::to_string(record->GetStateID()) + ":";
        for (int k = 0; k < record->GetBlockIDs().GetCount(); ++k)
            out += " " + std::to_string(record->GetBlockIDs()[k]);
    }
    return out;
}

// A quarter turn about z with the translation (1.5, -2, 0.25). The matrix is not symmetric, so
// exchanged rows and columns would show, and its values are exact in binary, so they can be
// compared without a tolerance.
const BKMatrix4 kTurn = FromRows({{0, -1, 0, 1.5f}, {1, 0, 0, -2}, {0, 0, 1, 0.25f}, {0, 0, 0, 1}});

// The blocks of the golden files (and of the round trips).
void WriteTransformations(JRFxDatabase& database)
{
    JRFxTransformationResultsBlock results(&database, 1);
    // The ampersand has to be escaped in XML, so the name also tests that writer and reader agree
    // on it.
    results.SetName(u"Hub & rotor");
    results.SetResultID(4);
    // The three records cover state -1, a state without block IDs and a state with several, whose
    // order must be kept.
    ASSERT_TRUE(results.AddStateResult(Record(-1, {5})));
    ASSERT_TRUE(results.AddStateResult(Record(2, {})));
    ASSERT_TRUE(results.AddStateResult(Record(3, {1, 2})));
    ASSERT_TRUE(results.WriteBlock()) << ErrorText(results);

    // Both blocks may have ID 1 because blocks are looked up by type and ID together. A change to
    // either one also changes what the golden files must contain.
    JRFxTransformationResultValuesBlock values(&database, 1);
    values.SetMapToBlockID(9);
    values.SetMapToBlockType(JRFX_BT_INDEXED_FACE_SET);
    values.SetMatrix(kTurn);
    ASSERT_TRUE(values.WriteBlock()) << ErrorText(values);
}

// Produces a block the writer accepts: three positions, three element indices, three vectors and
// three vector types. The refusal test depends on that, as it spoils one property at a time.
void FillVectorBlock(JRFxPositionResultValuesBlock& block)
{
    block.SetDimension(3);
    block.SetMapToBlockID(5);
    // The opposite of the default, so the value read back must have come from the file. Global
    // results are left at their default of true.
    block.SetGlobalPositions(false);
    block.SetVectorColor(BKRGBColor(12, 0, 200));
    block.SetScalingFactor(0.75f);
    // The values include a negative number, a small fraction that has no exact binary form and a
    // wholly undefined position.
    Fill(block.GetPositions(),
         {BKVector(0, 0, 0), BKVector(1.5f, -2.25f, 0.001f), BKVector(kU, kU, kU)});
    Fill(block.GetElementIndices(), {2, 0, 7});
    Fill(block.GetVectorResults(), {BKVector(1, 0, 0), BKVector(0, -1, 0), BKVector(0, 0, 1e6f)});
    Fill(block.GetVectorTypes(), {1, 2, 3});
}

void WriteVectorBlock(JRFxDatabase& database)
{
    // ID 4 ends up in the entry names as 0004, which the golden files and the name checks of the
    // round trip rely on.
    JRFxPositionResultValuesBlock block(&database, 4);
    FillVectorBlock(block);
    ASSERT_TRUE(block.WriteBlock()) << ErrorText(block);
}

TEST(JRFxTransformationsWrite, TextFormMatchesTheGoldenFiles)
{
    Written written("transforms-golden", true,
                    [](JRFxDatabase& database)
                    {
                        WriteTransformations(database);
                        WriteVectorBlock(database);
                    });
    namespace fs = std::filesystem;
    const fs::path golden = kavtest::DataPath("jrfxblk-transforms-golden/DB");
    int compared = 0;
    // The golden folder drives the comparison: a file added there is compared without any change
    // here. If the folder does not exist, the iterator throws and the test fails.
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(golden))
    {
        if (!file.is_regular_file())
            continue;
        // The path below the golden folder gets the database folder in front and then backslashes,
        // because the archive is asked for names such as
        // DB\TransformationResults\TransformationResults0001.xml.
        std::string entry = "DB/" + fs::relative(file.path(), golden).generic_string();
        SCOPED_TRACE(entry);
        for (char& c : entry)
            c = c == '/' ? '\\' : c;
        EXPECT_EQ(written.Bytes(entry), kavtest::ReadFileBytes(file.path().string()));
        ++compared;
    }
    // With an empty folder the loop would compare nothing and the test would still pass; this
    // check prevents that.
    EXPECT_GT(compared, 0);
}

// The parameter is the text data mode: true writes text, false binary.
class JRFxTransformationsRoundTrip : public ::testing::TestWithParam<bool>
{
};

TEST_P(JRFxTransformationsRoundTrip, TransformationBlocksReadBackAsWritten)
{
    Written written("transforms-roundtrip", GetParam(),
                    [](JRFxDatabase& database)
                    {
                        WriteTransformations(database);
                        // All defaults: identity, no target.
                        JRFxTransformationResultValuesBlock plain(&database, 2);
                        ASSERT_TRUE(plain.WriteBlock()) << ErrorText(plain);
                        // Has no name, no result ID and no records. Reading it must give back the
                        // defaults "", -1 and an empty list, not an error.
                        JRFxTransformationResultsBlock empty(&database, 7);
                        ASSERT_TRUE(empty.WriteBlock()) << ErrorText(empty);
                    });

    auto* results = written.Find<JRFxTransformationResultsBlock>(JRFX_BT_TRANSFORMATION_RESULTS, 1);
    ASSERT_NE(results, nullptr);
    // Checked before ReadBlock on purpose.
    EXPECT_EQ(U8(results->GetName()), "Hub & rotor"); // read with the metadata
    EXPECT_EQ(results->GetResultID(), 4);
    ASSERT_TRUE(results->ReadBlock()) << ErrorText(*results);
    EXPECT_EQ(Records(*results), "-1: 5; 2:; 3: 1 2");
    auto* empty = written.Find<JRFxTransformationResultsBlock>(JRFX_BT_TRANSFORMATION_RESULTS, 7);
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(empty->ReadBlock()) << ErrorText(*empty);
    EXPECT_EQ(U8(empty->GetName()), "");
    EXPECT_EQ(empty->GetResultID(), -1);
    EXPECT_EQ(Records(*empty), "");

    auto* values =
        written.Find<JRFxTransformationResultValuesBlock>(JRFX_BT_TRANSFORMATION_RESULT_VALUES, 1);
    ASSERT_NE(values, nullptr);
    ASSERT_TRUE(values->ReadBlock()) << ErrorText(*values);
    EXPECT_EQ(values->GetMapToBlockID(), 9);
    EXPECT_EQ(values->GetMapToBlockType(), JRFX_BT_INDEXED_FACE_SET);
    // Walks the 16 numbers by flat index and compares them exactly, including the last row.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(values->GetMatrix()[k], kTurn[k]) << k;
    auto* plain =
        written.Find<JRFxTransformationResultValuesBlock>(JRFX_BT_TRANSFORMATION_RESULT_VALUES, 2);
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(plain->ReadBlock()) << ErrorText(*plain);
    EXPECT_EQ(plain->GetMapToBlockID(), -1);
    EXPECT_EQ(plain->GetMapToBlockType(), JRFX_INVALID_BLOCK_TYPE);
    // A block written without a matrix must read back as a default-constructed one.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(plain->GetMatrix()[k], BKMatrix4()[k]) << k;
}

TEST_P(JRFxTransformationsRoundTrip, PositionBlocksReadBackAsWritten)
{
    const bool text = GetParam();
    Written written("positions-roundtrip", text,
                    [](JRFxDatabase& database)
                    {
                        WriteVectorBlock(database);
                        // No dimension is set, so the block has the default 1 and is written as a
                        // scalar block.
                        JRFxPositionResultValuesBlock scalar(&database, 6);
                        // 0 is a valid target ID; the refusal test shows that -1 counts as none.
                        scalar.SetMapToBlockID(0);
                        // Global results are false here and global positions in the vector block.
                        // A reader or writer that mixed up the two flags would fail on both
                        // blocks.
                        scalar.SetGlobalResults(false);
                        scalar.SetScalingFactor(kU);
                        Fill(scalar.GetPositions(), {BKVector(1, 2, 3), BKVector(-1, -2, -3)});
                        Fill(scalar.GetElementIndices(), {0, 1});
                        Fill(scalar.GetScalarResults(), {0.5f, kU});
                        // Vectors of a scalar block are not written.
                        Fill(scalar.GetVectorResults(), {BKVector(9, 9, 9), BKVector(8, 8, 8)});
                        ASSERT_TRUE(scalar.WriteBlock()) << ErrorText(scalar);
                    });
    const std::string ext = text ? ".txt" : ".dat";
    // The prefix stops after three zeros and each suffix starts with the block's last digit:
    // "4-Positions" completes it to PositionResultValues0004-Positions, followed by the extension
    // of the data mode.
    const std::string base = "DB\\PositionResultValues\\PositionResultValues000";
    for (const char* suffix : {"4-Positions", "4-PositionIDs", "4-VectorResult", "4-VectorTypes",
                               "6-Positions", "6-PositionIDs", "6-ScalarResult"})
        EXPECT_TRUE(written.Has(base + suffix + ext)) << suffix;
    // A block stores only the results of its own dimension. The scalar block was given vectors as
    // well, yet no vector entry may appear for it.
    for (const char* suffix : {"4-ScalarResult", "6-VectorResult", "6-VectorTypes"})
        EXPECT_FALSE(written.Has(base + suffix + ext)) << suffix;

    auto* vector = written.Find<JRFxPositionResultValuesBlock>(JRFX_BT_POSITION_RESULT_VALUES, 4);
    ASSERT_NE(vector, nullptr);
    ASSERT_TRUE(vector->ReadBlock()) << ErrorText(*vector);
    EXPECT_EQ(vector->GetDimension(), 3);
    EXPECT_EQ(vector->GetMapToBlockID(), 5);
    EXPECT_FALSE(vector->GetGlobalPositions());
    EXPECT_TRUE(vector->GetGlobalResults());
    EXPECT_EQ(vector->GetVectorColor().r, 12);
    EXPECT_EQ(vector->GetVectorColor().g, 0);
    EXPECT_EQ(vector->GetVectorColor().b, 200);
    EXPECT_EQ(vector->GetScalingFactor(), 0.75f);
    // 0.001f must come back as the same float, so the text mode has to write enough digits.
    EXPECT_EQ(Flat(vector->GetPositions()),
              (std::vector<float>{0, 0, 0, 1.5f, -2.25f, 0.001f, kU, kU, kU}));
    EXPECT_EQ(Flat(vector->GetElementIndices()), (std::vector<int>{2, 0, 7}));
    EXPECT_EQ(Flat(vector->GetVectorResults()),
              (std::vector<float>{1, 0, 0, 0, -1, 0, 0, 0, 1e6f}));
    EXPECT_EQ(Flat(vector->GetVectorTypes()), (std::vector<int>{1, 2, 3}));

    auto* scalar = written.Find<JRFxPositionResultValuesBlock>(JRFX_BT_POSITION_RESULT_VALUES, 6);
    ASSERT_NE(scalar, nullptr);
    ASSERT_TRUE(scalar->ReadBlock()) << ErrorText(*scalar);
    EXPECT_EQ(scalar->GetDimension(), 1);
    EXPECT_EQ(scalar->GetMapToBlockID(), 0);
    EXPECT_TRUE(scalar->GetGlobalPositions());
    EXPECT_FALSE(scalar->GetGlobalResults());
    // No colour was set for this block; 255 is the default red.
    EXPECT_EQ(scalar->GetVectorColor().r, 255);
    EXPECT_EQ(scalar->GetScalingFactor(), kU);
    EXPECT_EQ(Flat(scalar->GetPositions()), (std::vector<float>{1, 2, 3, -1, -2, -3}));
    EXPECT_EQ(Flat(scalar->GetElementIndices()), (std::vector<int>{0, 1}));
    EXPECT_EQ(Flat(scalar->GetScalarResults()), (std::vector<float>{0.5f, kU}));
    EXPECT_EQ(scalar->GetVectorResults().GetCount(), 0);
}

// The lambda supplies the end of the test names, so a failure shows at once which data mode it
// belongs to.
INSTANTIATE_TEST_SUITE_P(DataModes, JRFxTransformationsRoundTrip, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Text" : "Binary"; });

// ---- Position blocks the writer refuses

struct Refusal
{
    const char* label;
    // Applied to a block that FillVectorBlock has just made valid, so the refusal has a single
    // reason.
    std::function<void(JRFxPositionResultValuesBlock&)> change;
    int code;
    const char* message;
};

TEST(JRFxPositionsWrite, BlocksTheReaderWouldRefuseAreNotWritten)
{
    // Codes 1001 and 1004 separate wrong settings from arrays that do not fit together. Resize(2,
    // ...) leaves two entries against three vector results. In the last case the dimension becomes
    // 1, so the three element indices are compared with zero scalars.
    const Refusal cases[] = {
        {"dimension 2", [](auto& b) { b.SetDimension(2); }, 1001, "Result has illegal dimension."},
        {"dimension 0", [](auto& b) { b.SetDimension(0); }, 1001, "Result has illegal dimension."},
        {"no map-to block", [](auto& b) { b.SetMapToBlockID(-1); }, 1001,
         "No map to block ID (element) specified."},
        {"no element indices", [](auto& b) { b.GetElementIndices().Free(); }, 1004,
         "No element indices specified for position result values"},
        {"element indices for fewer values",
         [](auto& b) { b.GetElementIndices().Resize(2, -1, true); }, 1004,
         "Num IDs differs from num. results"},
        {"fewer positions than values", [](auto& b) { b.GetPositions().Resize(2, -1, true); }, 1004,
         "Num positions differs from num. results"},
        {"fewer vector types than vectors", [](auto& b) { b.GetVectorTypes().Resize(2, -1, true); },
         1004, "Num vector types differs from num. results"},
        {"scalar block without scalars", [](auto& b) { b.SetDimension(1); }, 1004,
         "Num IDs differs from num. results"},
    };
    const std::string path = kavtest::SandboxDir() + "/work/positions-refused.zip";
    JRFxAccess access;
    // One archive serves all the cases, since a refused block stores nothing under the name that
    // the next case checks.
    ASSERT_TRUE(access.Open(BKString(path.c_str()), JRFxAccess::kCreate));
    JRFxDatabase database(&access);
    database.SetFolder(u"DB");
    for (const Refusal& c : cases)
    {
        SCOPED_TRACE(c.label);
        JRFxPositionResultValuesBlock block(&database, 4);
        FillVectorBlock(block);
        c.change(block);
        EXPECT_FALSE(block.WriteBlock());
        EXPECT_EQ(ErrorCode(block), c.code) << ErrorText(block);
        EXPECT_EQ(ErrorMessage(block), c.message);
        // Neither the document nor a data entry may exist, so the checks have to run before the
        // first entry is written. No data mode was set, hence the binary extension .dat below.
        EXPECT_LT(access.FindFile(u"DB\\PositionResultValues\\PositionResultValues0004.xml"), 0);
        EXPECT_LT(
            access.FindFile(u"DB\\PositionResultValues\\PositionResultValues0004-Positions.dat"),
            0);
    }
    // The checks keep the code of an error the block already holds, as the cause.
    JRFxPositionResultValuesBlock held(&database, 4);
    FillVectorBlock(held);
    held.SetDimension(2);
    // An error set beforehand changes the outcome: the same dimension fault gives 1001 above, but
    // here 1214 stays as the code of the new error and of its cause, while the message is the one
    // of the check.
    held.SetError(BK_LOCATION("test"), 1214, u"earlier");
    EXPECT_FALSE(held.WriteBlock());
    EXPECT_EQ(ErrorCode(held), 1214);
    EXPECT_EQ(ErrorMessage(held), "Result has illegal dimension.");
    EXPECT_EQ(CauseCode(held), 1214);
    // The refused writes must leave the archive in a state that still closes properly.
    EXPECT_TRUE(access.Close());
}

TEST(JRFxPositionsWrite, FailingEntryWritePassesTheDatabaseErrorOn)
{
    // The archive takes no new entry, so the failure arises while storing and not in the checks on
    // the block.
    kavtest::JRFxTestArchive archive({{"DB/Database.xml", "<Database ID=\"1\" Folder=\"DB\"/>"}});
    JRFxDatabase database(&archive.Access());
    database.SetFolder(u"DB");
    JRFxPositionResultValuesBlock block(&database, 4);
    FillVectorBlock(block);
    EXPECT_FALSE(block.WriteBlock());
    EXPECT_EQ(ErrorMessage(block), "");
    EXPECT_NE(ErrorCode(block), 0);
    // Equal codes and an empty message mean that the block adds no code of its own. The
    // transformation blocks differ: they report 1106 with the archive's error as the cause.
    EXPECT_EQ(ErrorCode(block), CauseCode(block)) << ErrorText(block);
}
} // namespace

// The transformation results block and the transformation result values block read from a
// hand-made database folder and from small hand-made documents: state records and their
// lookup, matrix rows with blanks, tabs, commas, missing rows and bad words, the errors of
// a bad document, and what the free operations keep.
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxBlocksTransformations.h"
#include "BKOJRFxDatabase.h"
#include "BKOMath.h"
#include "JRFxAccessTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <string>
#include <vector>

using kavtest::CauseCode;
using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;
using kavtest::JRFxEntry;
using kavtest::U8;

namespace
{
// FLT_MAX stands for an undefined number: the matrix test expects it in a cell whose word is
// missing or unreadable, so such a cell can be told from a real 0.
constexpr float kU = FLT_MAX;
using Rows = std::array<std::array<float, 4>, 4>;

// Row N, column k of the matrix (both from 0), from its columns.
Rows RowsOf(const BKMatrix4& matrix)
{
    // BKMatrix4 hands out columns, so the indices are swapped here to make the result read like
    // the document. A translation of 10 along x sits in GetColumn(3)[0] and lands in rows[0][3].
    Rows rows{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            rows[row][column] = matrix.GetColumn(column)[row];
    return rows;
}

// The matrix expected before any read and for rows a document leaves out. It is symmetric, so a
// comparison with it cannot reveal swapped rows and columns; the rotation in the first values case
// does that.
constexpr Rows kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Each record as "state: id id ...", joined by "; ".
std::string Records(const JRFxTransformationResultsBlock& block)
{
    // A record without block IDs ends at its colon, as in "5:", and a block without records gives
    // "". One string comparison therefore checks the number of records, their order, repeated
    // states and the IDs together.
    std::string out;
    const JRFxStateResultArray& records = block.GetStateResults();
    for (int i = 0; i < records.GetCount(); ++i)
    {
        const JRFxStateResult* record = records.Get(i);
        out += (i ? "; " : "") + std::to_string(record->GetStateID()) + ":";
        for (int k = 0; k < record->GetBlockIDs().GetCount(); ++k)
            out += " " + std::to_string(record->GetBlockIDs()[k]);
    }
    return out;
}

// A null record gives "none" and a found record without IDs gives "", so a failed lookup and an
// empty hit stay distinct in the expected values.
std::string IDs(const JRFxStateResult* record)
{
    if (!record)
        return "none";
    std::string out;
    for (int k = 0; k < record->GetBlockIDs().GetCount(); ++k)
        out += (k ? " " : "") + std::to_string(record->GetBlockIDs()[k]);
    return out;
}

// Each test gets its own archive and database, so blocks read in one test do not change the read
// flags that another test checks first.
class JRFxTransformationsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database reads through m_access, so the archive has to be open before Parse. A fatal
        // failure here makes googletest skip the test body, which relies on both steps.
        ASSERT_TRUE(m_access.Open(BKString(kavtest::ArchivePath("jrfxblk-transforms.zip").c_str()),
                                  JRFxAccess::kReadOnly))
            << ErrorText(m_access);
        ASSERT_TRUE(m_database.Parse(u"DB1\\Database.xml", nullptr)) << ErrorText(m_database);
    }
    // Gives null both when the database lists no such block and when the block is of another class
    // than Block. EXPECT_NE only records the first case and goes on, so callers must check the
    // result before using it. The type number and the template argument have to name the same kind
    // of block.
    template <class Block> Block* Find(int type, int id)
    {
        JRFxBlock* block = m_database.FindBlock(type, id);
        EXPECT_NE(block, nullptr) << type << " " << id;
        return dynamic_cast<Block*>(block);
    }

    // Must stay declared before m_database, which is built with its address: members are
    // constructed in this order and destroyed in reverse, so the archive outlives the database.
    JRFxAccess m_access;
    JRFxDatabase m_database{&m_access};
};

TEST_F(JRFxTransformationsFixture, ResultsBlocksListStatesInDocumentOrder)
{
    auto* rotor = Find<JRFxTransformationResultsBlock>(JRFX_BT_TRANSFORMATION_RESULTS, 1);
    ASSERT_NE(rotor, nullptr);
    // The parse read the metadata only.
    EXPECT_TRUE(rotor->IsMetaDataRead());
    // These checks have to come before ReadBlock. Name and result ID are known from the metadata
    // at this point, while the record list is still empty.
    EXPECT_FALSE(rotor->IsDataRead());
    EXPECT_EQ(U8(rotor->GetName()), "Rotor motion");
    EXPECT_EQ(rotor->GetResultID(), 3);
    EXPECT_EQ(rotor->GetStateResults().GetCount(), 0);

    ASSERT_TRUE(rotor->ReadBlock()) << ErrorText(*rotor);
    EXPECT_TRUE(rotor->IsDataRead());
    // State 4 has two records, and both are kept in document order rather than merged.
    EXPECT_EQ(Records(*rotor), "0: 1 2; 4: 3 12; 5:; 4: 99");
    // State 4 must give "3 12", the first of its two records, and not "99". State 5 is found but
    // holds no IDs, state 1 has no record, and -1 fails because this block has no record numbered
    // -1.
    const struct
    {
        int state;
        const char* ids;
    } lookups[] = {{0, "1 2"}, {4, "3 12"}, {5, ""}, {1, "none"}, {-1, "none"}};
    for (const auto& l : lookups)
        EXPECT_EQ(IDs(rotor->FindStateResult(l.state)), l.ids) << l.state;

    // A record for every state answers only a request for -1.
    auto* every = Find<JRFxTransformationResultsBlock>(JRFX_BT_TRANSFORMATION_RESULTS, 2);
    ASSERT_NE(every, nullptr);
    ASSERT_TRUE(every->ReadBlock()) << ErrorText(*every);
    EXPECT_EQ(U8(every->GetName()), "Every state");
    EXPECT_EQ(every->GetResultID(), -1);
    EXPECT_EQ(IDs(every->FindStateResult(-1)), "2");
    EXPECT_EQ(every->FindStateResult(0), nullptr);
    EXPECT_EQ(every->FindStateResult(1), nullptr);
}

TEST_F(JRFxTransformationsFixture, ValuesBlocksReadRowsAndTheirTarget)
{
    // Each case names a values block by ID with the target and matrix expected from it. Numbers
    // are small integers or kU, so exact float comparison is sound.
    const struct
    {
        int id;
        int mapToID;
        int mapToType;
        Rows rows;
    } cases[] = {
        // Row N of the document is row N of the matrix.
        {1, 7, JRFX_BT_ELEMENTS, {{{0, -1, 0, 10}, {1, 0, 0, 20}, {0, 0, 1, 30}, {0, 0, 0, 1}}}},
        // Rows 1 (tabs) and 3 (commas) only; rows 2 and 4 keep the identity's.
        {2,
         2,
         JRFX_BT_INDEXED_FACE_SET,
         {{{2, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 3, 7}, {0, 0, 0, 1}}}},
        // "elements" is no type name; a missing number and a bad word are undefined.
        {3,
         -1,
         JRFX_INVALID_BLOCK_TYPE,
         {{{1, 0, 0, 0}, {0, 1, 0, kU}, {0, 0, 1, 0}, {0, 0, kU, 1}}}},
    };
    // Checked apart from the loop, which would not notice a fourth block in the database.
    EXPECT_EQ(m_database.GetNumBlocks(JRFX_BT_TRANSFORMATION_RESULT_VALUES), 3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        auto* block =
            Find<JRFxTransformationResultValuesBlock>(JRFX_BT_TRANSFORMATION_RESULT_VALUES, c.id);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetMapToBlockID(), -1); // nothing read before ReadBlock
        // The identity is in place before the read. That is why a row absent from the document
        // comes out as the identity's row instead of zeros.
        EXPECT_EQ(RowsOf(block->GetMatrix()), kIdentity);
        ASSERT_TRUE(block->ReadBlock()) << ErrorText(*block);
        EXPECT_EQ(block->GetMapToBlockID(), c.mapToID);
        EXPECT_EQ(block->GetMapToBlockType(), c.mapToType);
        EXPECT_EQ(RowsOf(block->GetMatrix()), c.rows);
    }
}

// ---- Small hand-made documents

// A database on folder "DB" of a hand-made archive, and a block of the class on "T.xml".
template <class Block> struct OneBlock
{
    // The block is built directly and given its file name, without parsing a database document or
    // a table of contents. The id argument plays the part of the listed ID that the root's "ID"
    // attribute must match.
    OneBlock(const std::string& document, int id = 1, int mode = JRFxAccess::kReadOnly)
        : archive({{"DB/T.xml", document}}, mode), database(&archive.Access()), block(&database, id)
    {
        // Folder and file name together must name the entry put into the archive, DB/T.xml; with
        // another folder the block would not find its document.
        database.SetFolder(u"DB");
        block.SetXmlFileName(u"T.xml");
    }
    // Keep this order of members: the database takes the address of the archive's access object
    // and the block takes the address of the database. Destruction then runs from the block back
    // to the archive.
    kavtest::JRFxTestArchive archive;
    JRFxDatabase database;
    Block block;
};

const char* const kResults = "TransformationResults";
const char* const kValues = "TransformationResultValues";

std::string Document(const std::string& root, const std::string& attributes,
                     const std::string& children = "")
{
    // Nothing is escaped, so callers pass ready XML text. Document("R", "ID=\"1\"") gives <R
    // ID="1"></R>; empty attributes leave a blank after the name, which XML allows.
    return "<" + root + " " + attributes + ">" + children + "</" + root + ">";
}

struct BadDocument
{
    const char* label;
    std::string results; // document of the results block
    std::string values;  // document of the values block
    // 0 means that only some non-zero cause is required, as for text the XML parser rejects;
    // another value must match exactly.
    int causeCode;
    std::string causeMessage; // "" when not checked
};

TEST(JRFxTransformationBlocks, BadDocumentsFailWith1256ChainedToTheRootLookup)
{
    // The first case simply exchanges the two roots, so each block meets a document that is valid
    // for the other class.
    const BadDocument cases[] = {
        {"root of another type", Document(kValues, "ID=\"1\""), Document(kResults, "ID=\"1\""),
         1251, ""},
        {"root ID other than the listed one", Document(kResults, "ID=\"2\" Name=\"x\""),
         Document(kValues, "ID=\"2\""), 1251, ""},
        {"root without ID", Document(kResults, "Name=\"x\""), Document(kValues, ""), 1251, ""},
        {"not XML", "<TransformationResults ID=\"1\"", "<TransformationResultValues ID=", 0, ""},
    };
    for (const BadDocument& c : cases)
    {
        SCOPED_TRACE(c.label);
        // A new block for each case keeps the error of one document from showing up in the next.
        OneBlock<JRFxTransformationResultsBlock> results(c.results);
        EXPECT_FALSE(results.block.ReadBlock());
        EXPECT_FALSE(results.block.IsDataRead());
        EXPECT_EQ(ErrorCode(results.block), 1256) << ErrorText(results.block);
        // The outer error 1256 carries no text of its own; what went wrong is told by the cause
        // chained below it.
        EXPECT_EQ(ErrorMessage(results.block), "");
        EXPECT_NE(CauseCode(results.block), 0);
        if (c.causeCode)
        {
            EXPECT_EQ(CauseCode(results.block), c.causeCode);
        }

        OneBlock<JRFxTransformationResultValuesBlock> values(c.values);
        EXPECT_FALSE(values.block.ReadBlock());
        EXPECT_FALSE(values.block.IsDataRead());
        EXPECT_EQ(ErrorCode(values.block), 1256) << ErrorText(values.block);
        EXPECT_EQ(ErrorMessage(values.block), "");
        EXPECT_NE(CauseCode(values.block), 0);
        if (c.causeCode)
        {
            EXPECT_EQ(CauseCode(values.block), c.causeCode);
        }
    }
}

TEST(JRFxTransformationBlocks, RootMessagesNameTheBlockType)
{
    OneBlock<JRFxTransformationResultsBlock> wrongID(Document(kResults, "ID=\"2\""));
    EXPECT_FALSE(wrongID.block.ReadBlock());
    // The first ID in the message is the document's, the second the one the block was constructed
    // with. The search covers the whole error text because the outer error's own message is empty
    // for such documents.
    EXPECT_NE(ErrorText(wrongID.block)
                  .find("TransformationResults block ID 2 in 'T.xml' does not "
                        "match ID 1 in Database-TOC"),
              std::string::npos)
        << ErrorText(wrongID.block);
    // The document is well formed and its ID matches, so the root's name is the only thing left to
    // refuse.
    OneBlock<JRFxTransformationResultValuesBlock> wrongRoot(Document(kResults, "ID=\"1\""));
    EXPECT_FALSE(wrongRoot.block.ReadBlock());
    EXPECT_NE(ErrorText(wrongRoot.block)
                  .find("Illegal root element in TransformationResultValues block Xml 'T.xml'"),
              std::string::npos)
        << ErrorText(wrongRoot.block);
}

TEST(JRFxTransformationBlocks, MetadataIsReadOnceEvenWhenItFails)
{
    OneBlock<JRFxTransformationResultsBlock> good(
        Document(kResults, "ID=\"1\" Name=\"Shift\" ResultID=\"0\"",
                 "<State ID=\"1\"><ResultValues><Value0>4</Value0></ResultValues></State>"));
    // ReadMetaData takes name and result ID from the root but leaves the State below it alone: the
    // data flag stays false and the record list empty.
    ASSERT_TRUE(good.block.ReadMetaData()) << ErrorText(good.block);
    EXPECT_TRUE(good.block.IsMetaDataRead());
    EXPECT_FALSE(good.block.IsDataRead());
    EXPECT_EQ(U8(good.block.GetName()), "Shift");
    EXPECT_EQ(good.block.GetResultID(), 0);
    EXPECT_EQ(good.block.GetStateResults().GetCount(), 0);

    OneBlock<JRFxTransformationResultsBlock> bad(Document(kValues, "ID=\"1\""));
    EXPECT_FALSE(bad.block.ReadMetaData());
    EXPECT_EQ(ErrorCode(bad.block), 1256);
    EXPECT_EQ(CauseCode(bad.block), 1251);
    // The flag records the attempt, not its success. Code that sees it set, or gets true from the
    // second call, cannot conclude that name and result ID came from the document; only the first
    // call reports the failure.
    EXPECT_TRUE(bad.block.IsMetaDataRead());
    // Not retried.
    EXPECT_TRUE(bad.block.ReadMetaData());

    // The values block keeps the base's: the flag, without reading anything.
    OneBlock<JRFxTransformationResultValuesBlock> values("not a document");
    // The entry's text is no XML, so a true result shows that it was not parsed.
    EXPECT_TRUE(values.block.ReadMetaData());
    EXPECT_TRUE(values.block.IsMetaDataRead());
}

TEST(JRFxTransformationBlocks, DefaultsOfAnEmptyRoot)
{
    // The root has no name and no result ID, and its one State has no ID. Value0 is empty and
    // Value1 is negative, which shows that negative block IDs are taken as they stand.
    OneBlock<JRFxTransformationResultsBlock> results(
        Document(kResults, "ID=\"1\"",
                 "<State><ResultValues><Value0/><Value1>-3</Value1>"
                 "</ResultValues></State>"));
    ASSERT_TRUE(results.block.ReadBlock()) << ErrorText(results.block);
    EXPECT_EQ(U8(results.block.GetName()), "");
    EXPECT_EQ(results.block.GetResultID(), -1);
    // A state without "ID" is state -1; a value without text reads 0.
    EXPECT_EQ(Records(results.block), "-1: 0 -3");

    OneBlock<JRFxTransformationResultValuesBlock> values(Document(kValues, "ID=\"1\""));
    ASSERT_TRUE(values.block.ReadBlock()) << ErrorText(values.block);
    EXPECT_EQ(values.block.GetMapToBlockID(), -1);
    // A missing type attribute ends in the same invalid type as an unknown type name does in the
    // folder test.
    EXPECT_EQ(values.block.GetMapToBlockType(), JRFX_INVALID_BLOCK_TYPE);
    EXPECT_EQ(RowsOf(values.block.GetMatrix()), kIdentity);
}

// Replaces the block document of a block on an archive opened for modification.
void ReplaceDocument(kavtest::JRFxTestArchive& archive, const std::string& text)
{
    // Needs an archive opened with kModify. The path names the entry created as DB/T.xml. A
    // failing ASSERT returns from this helper only; the calling test goes on, though it is marked
    // as failed.
    ASSERT_TRUE(archive.Access().WriteDataRaw(u"DB\\T.xml", text.data(), text.size(), true))
        << ErrorText(archive.Access());
}

TEST(JRFxTransformationBlocks, ValuesBlockKeepsItsMatrixAfterFree)
{
    OneBlock<JRFxTransformationResultValuesBlock> one(
        Document(kValues, "ID=\"1\" MapToBlockID=\"4\" MapToBlockType=\"Elements\"",
                 "<Row1>3 0 0 1</Row1>"),
        1, JRFxAccess::kModify);
    ASSERT_TRUE(one.block.ReadBlock()) << ErrorText(one.block);
    // This text cannot be parsed as XML, so any later read of the entry would make ReadBlock
    // return false.
    ReplaceDocument(one.archive, "broken");
    // Neither a second read nor one after the free operation reads the document again.
    EXPECT_TRUE(one.block.ReadBlock());
    // For this class the free operation leaves the data flag set and the matrix and target in
    // place, so ReadBlock has nothing to fetch. The results block in the next test behaves
    // differently.
    one.block.FreeBlock();
    EXPECT_TRUE(one.block.IsDataRead());
    EXPECT_TRUE(one.block.ReadBlock());
    EXPECT_EQ(one.block.GetMapToBlockID(), 4);
    EXPECT_EQ(RowsOf(one.block.GetMatrix())[0], (std::array<float, 4>{3, 0, 0, 1}));
}

TEST(JRFxTransformationBlocks, ResultsBlockFreeDropsRecordsAndKeepsMetadata)
{
    const std::string states =
        "<State ID=\"0\"><ResultValues><Value0>1</Value0></ResultValues></State>"
        "<State ID=\"1\"><ResultValues><Value0>2</Value0></ResultValues></State>";
    OneBlock<JRFxTransformationResultsBlock> one(
        Document(kResults, "ID=\"1\" Name=\"Lift\" ResultID=\"2\"", states), 1,
        JRFxAccess::kModify);
    ASSERT_TRUE(one.block.ReadBlock()) << ErrorText(one.block);
    EXPECT_TRUE(one.block.ReadBlock()); // no second set of records
    EXPECT_EQ(Records(one.block), "0: 1; 1: 2");
    // Here the free operation clears the records and the data flag. Name and result ID belong to
    // the metadata and survive, so a lookup by state fails while the name can still be shown.
    one.block.FreeBlock();
    EXPECT_FALSE(one.block.IsDataRead());
    EXPECT_EQ(one.block.GetStateResults().GetCount(), 0);
    EXPECT_EQ(one.block.FindStateResult(0), nullptr);
    EXPECT_EQ(U8(one.block.GetName()), "Lift");
    EXPECT_EQ(one.block.GetResultID(), 2);
    // The next read reads the document again.
    ReplaceDocument(one.archive, Document(kResults, "ID=\"1\" Name=\"Lift\" ResultID=\"2\"",
                                          "<State ID=\"7\"/>"));
    // "7:" alone shows that the records come from the new text and that no earlier record came
    // back with them.
    ASSERT_TRUE(one.block.ReadBlock()) << ErrorText(one.block);
    EXPECT_EQ(Records(one.block), "7:");
}

TEST(JRFxTransformationBlocks, WritesThatCannotStoreTheDocumentFail)
{
    // A read-only archive takes no entry.
    kavtest::JRFxTestArchive archive({{"DB/Database.xml", "<Database ID=\"1\" Folder=\"DB\"/>"}});
    JRFxDatabase database(&archive.Access());
    database.SetFolder(u"DB");
    JRFxTransformationResultValuesBlock values(&database, 1);
    EXPECT_FALSE(values.WriteBlock());
    // Code 1106 is the block's own; the reason the archive gave is kept as the cause.
    EXPECT_EQ(ErrorCode(values), 1106) << ErrorText(values);
    EXPECT_NE(CauseCode(values), 0);
    JRFxTransformationResultsBlock results(&database, 1);
    // The block gets a record first, so it is not an empty block that fails.
    ASSERT_TRUE(results.AddStateResult(new JRFxStateResult));
    EXPECT_FALSE(results.WriteBlock());
    EXPECT_EQ(ErrorCode(results), 1106) << ErrorText(results);
    EXPECT_NE(CauseCode(results), 0);
    // FindFile gives a negative index for an absent entry. The name consists of a folder for the
    // block type and the ID padded to four digits, here 0001.
    EXPECT_LT(
        archive.Access().FindFile(u"DB\\TransformationResults\\TransformationResults0001.xml"), 0);
    // A null record is turned down through the return value.
    EXPECT_FALSE(results.AddStateResult(nullptr));
}

TEST(JRFxTransformationBlocks, FactoryMakesBothClasses)
{
    // A database without an archive is enough here, since the blocks are only constructed and
    // asked for type and ID.
    JRFxDatabase database(nullptr);
    for (int type : {JRFX_BT_TRANSFORMATION_RESULT_VALUES, JRFX_BT_TRANSFORMATION_RESULTS})
    {
        JRFxBlock* block = JRFxBlockFactory(type, &database, 5);
        ASSERT_NE(block, nullptr) << type;
        EXPECT_EQ(block->GetType(), type);
        EXPECT_EQ(block->GetID(), 5);
        // The factory returns the block without a reference held, so the caller has to take one.
        EXPECT_EQ(BKRefCountClass::GetRefCount(block), 0);
        // GetType alone could be right on an object of another class, so the dynamic type is
        // checked as well.
        const bool rightClass =
            type == JRFX_BT_TRANSFORMATION_RESULTS
                ? dynamic_cast<JRFxTransformationResultsBlock*>(block) != nullptr
                : dynamic_cast<JRFxTransformationResultValuesBlock*>(block) != nullptr;
        EXPECT_TRUE(rightClass) << type;
        // The pair takes the count from 0 to 1 and back to 0. That is how the block is given up
        // here; there is no delete.
        BKRefCountClass::AddRef(block);
        BKRefCountClass::Release(block);
    }
}
} // namespace

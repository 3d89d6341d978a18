// The position result values block read from a hand-made database folder (text and binary
// entries) and from small hand-made documents: the root attributes and their defaults, the
// entries a dimension needs, arrays that do not number the positions, and the free
// operation.
#include "BKOArray.h"
#include "BKOJRFxAccess.h"
#include "BKOJRFxBlocks.h"
#include "BKOJRFxBlocksPositions.h"
#include "BKOJRFxDatabase.h"
#include "JRFxAccessTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using kavtest::CauseCode;
using kavtest::ErrorCode;
using kavtest::ErrorMessage;
using kavtest::ErrorText;
using kavtest::JRFxEntry;

namespace
{
// The value that an undefined number has after a read, in the result arrays and in the scaling
// factor alike.
constexpr float kU = FLT_MAX;

std::vector<float> Flat(const BKVectorArray& a)
{
    // Each vector gives three numbers in the order x, y, z, so two positions such as (1, 2, 3) and
    // (-4, 5.5, 6) become a list of six. Lists compared with this result must be three times as
    // long as the number of positions.
    std::vector<float> out;
    for (int i = 0; i < a.GetCount(); ++i)
        out.insert(out.end(), {a[i].x, a[i].y, a[i].z});
    return out;
}

std::vector<float> Flat(const BKFloatArray& a)
{
    // The copy runs from the data pointer over GetCount() elements, so an empty array gives an
    // empty vector.
    return std::vector<float>(a.GetData(), a.GetData() + a.GetCount());
}

std::vector<int> Flat(const BKIntArray& a)
{
    // The overloads share one name so that the tests can compare any of the block's arrays with a
    // plain vector in the same way.
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

struct Color
{
    int r, g, b;
    // The defaulted comparison covers all three components, so one EXPECT_EQ checks a whole
    // colour.
    bool operator==(const Color&) const = default;
};

Color ColorOf(const JRFxPositionResultValuesBlock& block)
{
    return {block.GetVectorColor().r, block.GetVectorColor().g, block.GetVectorColor().b};
}

TEST(JRFxPositionBlockFixture, ScalarTextAndVectorBinaryBlocks)
{
    JRFxAccess access;
    ASSERT_TRUE(access.Open(BKString(kavtest::ArchivePath("jrfxblk-transforms.zip").c_str()),
                            JRFxAccess::kReadOnly))
        << ErrorText(access);
    JRFxDatabase database(&access);
    ASSERT_TRUE(database.Parse(u"DB1\\Database.xml", nullptr)) << ErrorText(database);
    ASSERT_EQ(database.GetNumBlocks(JRFX_BT_POSITION_RESULT_VALUES), 2);

    auto* scalar = dynamic_cast<JRFxPositionResultValuesBlock*>(
        database.FindBlock(JRFX_BT_POSITION_RESULT_VALUES, 1));
    ASSERT_NE(scalar, nullptr);
    // Parsing the database already leaves the metadata marked as read, but the arrays stay empty
    // until ReadBlock. The count of 0 on the next line shows that nothing was loaded early.
    EXPECT_TRUE(scalar->IsMetaDataRead());
    EXPECT_EQ(scalar->GetNumPositions(), 0);
    ASSERT_TRUE(scalar->ReadBlock()) << ErrorText(*scalar);
    EXPECT_EQ(scalar->GetDimension(), 1);
    EXPECT_EQ(scalar->GetMapToBlockID(), 7);
    EXPECT_FALSE(scalar->GetGlobalPositions());
    EXPECT_TRUE(scalar->GetGlobalResults());
    EXPECT_EQ(ColorOf(*scalar), (Color{0, 128, 255}));
    EXPECT_EQ(scalar->GetScalingFactor(), 2.5f);
    EXPECT_EQ(scalar->GetNumPositions(), 3);
    // Nine numbers make three positions. The element indices and the scalars below hold one entry
    // for each of them, in the same order.
    EXPECT_EQ(Flat(scalar->GetPositions()), (std::vector<float>{0, 0, 0, 0.5f, 0.25f, 0, 1, 1, 1}));
    EXPECT_EQ(Flat(scalar->GetElementIndices()), (std::vector<int>{0, 4, 2}));
    // An undefined result keeps its place in the list. Dropping it would shift the later values
    // onto the wrong positions.
    EXPECT_EQ(Flat(scalar->GetScalarResults()), (std::vector<float>{1.5f, kU, -2e-3f}));
    // A block of dimension 1 fills only the scalar array; the vector results and their types stay
    // empty.
    EXPECT_EQ(scalar->GetVectorResults().GetCount(), 0);
    EXPECT_EQ(scalar->GetVectorTypes().GetCount(), 0);

    auto* vector = dynamic_cast<JRFxPositionResultValuesBlock*>(
        database.FindBlock(JRFX_BT_POSITION_RESULT_VALUES, 2));
    ASSERT_NE(vector, nullptr);
    ASSERT_TRUE(vector->ReadBlock()) << ErrorText(*vector);
    // Without "Dimension" the block holds vectors.
    EXPECT_EQ(vector->GetDimension(), -1);
    EXPECT_EQ(vector->GetMapToBlockID(), 8);
    EXPECT_TRUE(vector->GetGlobalPositions());
    EXPECT_FALSE(vector->GetGlobalResults());
    EXPECT_EQ(ColorOf(*vector), (Color{255, 255, 255}));
    EXPECT_EQ(vector->GetScalingFactor(), 1.0f);
    EXPECT_EQ(Flat(vector->GetPositions()), (std::vector<float>{1, 2, 3, -4, 5.5f, 6}));
    EXPECT_EQ(Flat(vector->GetElementIndices()), (std::vector<int>{3, 0}));
    // An undefined vector has the undefined value in all three components, so the second result
    // takes three places in the flat list.
    EXPECT_EQ(Flat(vector->GetVectorResults()), (std::vector<float>{0.25f, 0, -1, kU, kU, kU}));
    // The types are passed on as they are read, and a negative one such as -7 is not rejected.
    EXPECT_EQ(Flat(vector->GetVectorTypes()), (std::vector<int>{2, -7}));
    EXPECT_EQ(vector->GetScalarResults().GetCount(), 0);
}

// ---- Small hand-made documents

// Text entries of the folder "DB": three positions, indices, scalars, vectors and types,
// and shorter lists of two.
std::vector<JRFxEntry> Entries(const std::string& document)
{
    // Every archive holds all of these entries, and the document given by the case decides which
    // of them are read. The names ending in 2 hold one item fewer than there are positions, and
    // bad.txt fails on its second line.
    return {
        {"DB/P.xml", document},
        {"DB/pos.txt", "0 0 0\n1 0 0\n0 1 0\n"},
        {"DB/idx.txt", "0\n1\n1\n"},
        {"DB/idx2.txt", "0\n1\n"},
        {"DB/val.txt", "1\n2\n3\n"},
        {"DB/val2.txt", "1\n2\n"},
        {"DB/vec.txt", "1 0 0\n0 1 0\n0 0 1\n"},
        {"DB/typ.txt", "1\n1\n2\n"},
        {"DB/typ2.txt", "1\n1\n"},
        {"DB/bad.txt", "1\nx\n3\n"},
    };
}

struct OneBlock
{
    explicit OneBlock(const std::string& document, int mode = JRFxAccess::kReadOnly)
        : archive(Entries(document), mode), database(&archive.Access()), block(&database, 1)
    {
        // The folder and the document name are set by hand in place of parsing a database file and
        // its table of contents. Together they lead the block to the entry DB/P.xml.
        database.SetFolder(u"DB");
        block.SetXmlFileName(u"P.xml");
    }
    // The order of the members matters: the database is built on the archive's access and the
    // block on the database. Members are destroyed in reverse, so the block goes first and the
    // archive last.
    kavtest::JRFxTestArchive archive;
    JRFxDatabase database;
    JRFxPositionResultValuesBlock block;
};

std::string Ref(const char* element, const char* file, int count)
{
    // Ref("Positions", "pos.txt", 3) gives <Positions Filename="pos.txt" NumItems="3"/>. The count
    // is free to differ from what the entry holds, which the failure cases use.
    return std::string("<") + element + " Filename=\"" + file + "\" NumItems=\"" +
           std::to_string(count) + "\"/>";
}

// NumItems counts items and not single numbers: pos.txt holds nine numbers in three lines and is
// listed with 3. The same goes for the vectors below.
const std::string kPositions = Ref("Positions", "pos.txt", 3);
const std::string kIndices = Ref("ElementIndices", "idx.txt", 3);
const std::string kScalars = Ref("ScalarResult", "val.txt", 3);
const std::string kVectors = Ref("VectorResult", "vec.txt", 3);
const std::string kTypes = Ref("VectorTypes", "typ.txt", 3);

std::string Document(const std::string& attributes, const std::string& children)
{
    // The ID is fixed to 1 because OneBlock makes its block with that ID; a root with another one
    // fails with code 1256.
    return "<PositionResultValues ID=\"1\" " + attributes + ">" + children +
           "</PositionResultValues>";
}

struct ReadCase
{
    const char* label;
    std::string document;
    int code;
    std::string message;
    int causeCode = 0; // checked when not 0
};

TEST(JRFxPositionBlock, ReadFailures)
{
    // The rows follow the stages of a read: a root that does not fit the block, a reference that
    // is absent or blank, an entry that cannot be read as claimed, and arrays whose lengths
    // disagree. In the last group each entry matches its own NumItems, as idx2.txt does with 2, so
    // only the comparison with the three positions can fail. Scalars do not stand in for vectors,
    // nor vectors for scalars: the dimension alone decides which are required.
    const ReadCase cases[] = {
        {"root of another type", "<ResultValues ID=\"1\"/>", 1256, "", 1251},
        {"root ID 2", "<PositionResultValues ID=\"2\"/>", 1256, "", 1251},
        {"no element indices", Document("Dimension=\"1\"", kPositions + kScalars), 1252,
         "No element indices specified for position result values"},
        {"blank element indices",
         Document("Dimension=\"1\"", kPositions + kScalars + Ref("ElementIndices", " ", 3)), 1252,
         "No element indices specified for position result values"},
        {"no positions", Document("Dimension=\"1\"", kIndices + kScalars), 1252,
         "No positions specified for position result values"},
        {"dimension 1 without scalars",
         Document("Dimension=\"1\"", kPositions + kIndices + kVectors + kTypes), 1252,
         "No scalar values specified for position result values"},
        {"no dimension without vectors", Document("", kPositions + kIndices + kScalars), 1252,
         "No vector values specified for position result values"},
        {"dimension 3 without types", Document("Dimension=\"3\"", kPositions + kIndices + kVectors),
         1252, "No vector types specified for position result values"},
        {"count other than the entry's",
         Document("Dimension=\"1\"", kPositions + kIndices + Ref("ScalarResult", "val.txt", 4)),
         1251, "Error reading position data", 1251},
        {"reference without NumItems",
         Document("Dimension=\"1\"",
                  kPositions + kScalars + "<ElementIndices Filename=\"idx.txt\"/>"),
         1251, "Error reading position data", 1251},
        {"bad line in an entry",
         Document("Dimension=\"1\"", kPositions + kIndices + Ref("ScalarResult", "bad.txt", 3)),
         1007, "Error reading position data", 1007},
        // Arrays that do not number the positions.
        {"two element indices for three positions",
         Document("Dimension=\"1\"", kPositions + Ref("ElementIndices", "idx2.txt", 2) + kScalars),
         1007, "Number of element indices (2) differs from number of positions (3)"},
        {"two scalars for three positions",
         Document("Dimension=\"1\"", kPositions + kIndices + Ref("ScalarResult", "val2.txt", 2)),
         1007, "Number of values (2) differs from number of positions (3)"},
        {"two vector types for three positions",
         Document("Dimension=\"3\"",
                  kPositions + kIndices + kVectors + Ref("VectorTypes", "typ2.txt", 2)),
         1007, "Number of vector types (2) differs from number of positions (3)"},
    };
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // A new archive and block for each case keep the error of one row from being taken for
        // that of the next.
        OneBlock one(c.document);
        EXPECT_FALSE(one.block.ReadBlock());
        // A failed read must not set the flag, or a later ReadBlock could take the incomplete
        // arrays for finished data.
        EXPECT_FALSE(one.block.IsDataRead());
        EXPECT_EQ(ErrorCode(one.block), c.code) << ErrorText(one.block);
        EXPECT_EQ(ErrorMessage(one.block), c.message);
        if (c.causeCode)
        {
            EXPECT_EQ(CauseCode(one.block), c.causeCode);
        }
    }
}

TEST(JRFxPositionBlock, MissingEntryPassesTheDatabaseErrorOn)
{
    OneBlock one(
        Document("Dimension=\"1\"", kPositions + kIndices + Ref("ScalarResult", "absent.txt", 3)));
    EXPECT_FALSE(one.block.ReadBlock());
    EXPECT_EQ(ErrorMessage(one.block), "Error reading position data");
    // No fixed number is expected, since the code is handed on from the cause. The check against 0
    // keeps the comparison below from passing with two codes that were never set.
    EXPECT_NE(ErrorCode(one.block), 0);
    EXPECT_EQ(ErrorCode(one.block), CauseCode(one.block)) << ErrorText(one.block);
}

// A row lists every value expected after the read, not just those its attributes set, so an
// attribute that disturbs another one is noticed too.
struct AttributeCase
{
    const char* label;
    std::string attributes;
    int dimension;
    int mapToID;
    bool globalPositions;
    bool globalResults;
    Color color;
    float scaling;
};

TEST(JRFxPositionBlock, RootAttributesAndTheirDefaults)
{
    // A blank colour counts as absent and gives the default white, but a text that is not blank
    // replaces it even without a number in it. Components that are not found become 0, so "7"
    // gives (7, 0, 0) and "red green blue" gives black. In the same way an undefined scaling
    // factor is kept as undefined and does not fall back to 1.
    const AttributeCase cases[] = {
        {"none", "", -1, -1, true, true, {255, 255, 255}, 1.0f},
        {"all",
         "Dimension=\"2\" MapToBlockID=\"12\" GlobalPositions=\"false\" "
         "GlobalResults=\"false\" VectorColor=\"10 20 30\" ScalingFactor=\"0.5\"",
         2,
         12,
         false,
         false,
         {10, 20, 30},
         0.5f},
        {"blank colour", "VectorColor=\"  \"", -1, -1, true, true, {255, 255, 255}, 1.0f},
        {"colour without numbers",
         "VectorColor=\"red green blue\"",
         -1,
         -1,
         true,
         true,
         {0, 0, 0},
         1.0f},
        {"colour of one number", "VectorColor=\"7\"", -1, -1, true, true, {7, 0, 0}, 1.0f},
        {"undefined scaling",
         "ScalingFactor=\"Undefined\"",
         -1,
         -1,
         true,
         true,
         {255, 255, 255},
         kU},
    };
    for (const AttributeCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Any dimension but 1 holds vectors.
        OneBlock one(Document(c.attributes, kPositions + kIndices + kVectors + kTypes));
        ASSERT_TRUE(one.block.ReadBlock()) << ErrorText(one.block);
        EXPECT_EQ(one.block.GetDimension(), c.dimension);
        EXPECT_EQ(one.block.GetMapToBlockID(), c.mapToID);
        EXPECT_EQ(one.block.GetGlobalPositions(), c.globalPositions);
        EXPECT_EQ(one.block.GetGlobalResults(), c.globalResults);
        EXPECT_EQ(ColorOf(one.block), c.color);
        EXPECT_EQ(one.block.GetScalingFactor(), c.scaling);
        // The rows have dimensions -1 and 2, yet the vectors have three components in each of
        // them. The dimension chooses between scalars and vectors and does not shorten the
        // vectors.
        EXPECT_EQ(Flat(one.block.GetVectorResults()),
                  (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
        EXPECT_EQ(Flat(one.block.GetVectorTypes()), (std::vector<int>{1, 1, 2}));
    }
}

TEST(JRFxPositionBlock, FreeReleasesTheArraysAndTheNextReadReadsAgain)
{
    OneBlock one(Document("Dimension=\"1\" MapToBlockID=\"3\" VectorColor=\"1 2 3\"",
                          kPositions + kIndices + kScalars));
    ASSERT_TRUE(one.block.ReadBlock()) << ErrorText(one.block);
    // The second read finds the data present and succeeds. The scalars are compared after it, so
    // values appended twice would show up as six instead of three.
    EXPECT_TRUE(one.block.ReadBlock());
    EXPECT_EQ(Flat(one.block.GetScalarResults()), (std::vector<float>{1, 2, 3}));
    one.block.FreeBlock();
    EXPECT_FALSE(one.block.IsDataRead());
    EXPECT_EQ(one.block.GetNumPositions(), 0);
    EXPECT_EQ(one.block.GetElementIndices().GetCount(), 0);
    EXPECT_EQ(one.block.GetScalarResults().GetCount(), 0);
    // Freeing empties the arrays, but the values taken from the root's attributes stay and can
    // still be queried without another read.
    EXPECT_EQ(one.block.GetDimension(), 1);
    EXPECT_EQ(one.block.GetMapToBlockID(), 3);
    EXPECT_EQ(ColorOf(one.block), (Color{1, 2, 3}));
    ASSERT_TRUE(one.block.ReadBlock()) << ErrorText(one.block);
    // Reading again after the free must give three positions and indices once more, with nothing
    // left over from the first read.
    EXPECT_EQ(one.block.GetNumPositions(), 3);
    EXPECT_EQ(Flat(one.block.GetElementIndices()), (std::vector<int>{0, 1, 1}));
}

TEST(JRFxPositionBlock, FactoryMakesTheClass)
{
    // Neither making the block nor its metadata read needs an archive, so a database without one
    // is enough.
    JRFxDatabase database(nullptr);
    JRFxBlock* block = JRFxBlockFactory(JRFX_BT_POSITION_RESULT_VALUES, &database, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(dynamic_cast<JRFxPositionResultValuesBlock*>(block), nullptr);
    EXPECT_EQ(block->GetType(), JRFX_BT_POSITION_RESULT_VALUES);
    EXPECT_EQ(block->GetID(), 1);
    // The factory hands the block out without a reference, so the caller has to take one before it
    // can give the block up.
    EXPECT_EQ(BKRefCountClass::GetRefCount(block), 0);
    // The metadata read only sets the flag, even without a document.
    EXPECT_TRUE(block->ReadMetaData());
    EXPECT_TRUE(block->IsMetaDataRead());
    // The pair takes the count from 0 to 1 and back, which is how the test lets go of the block. A
    // Release on its own would have no reference to give back.
    BKRefCountClass::AddRef(block);
    BKRefCountClass::Release(block);
}
} // namespace

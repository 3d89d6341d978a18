// The transformation block, the transformation result block and the transformation step
// block: text and binary forms, the matrix layout, the step rules, the writers and the
// refusal of inconsistent or oversized input.
#include "JRFTransformTestSupport.h"

#include "BKOJRFTransformBlocks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using jrftransform::Find;
using jrftransform::Parse;
using jrftransform::ParseFailure;
using jrftransform::SaveText;
using jrftransform::Values;
using kavtest::JRFBytes;
using kavtest::JRFFixtureBuilder;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace
{
// TransformPoint() changes the point in place, so the parameter is a copy and the caller's value
// stays untouched.
BKVector Apply(const BKMatrix4& m, BKVector p)
{
    p.TransformPoint(m);
    return p;
}

// Four groups of three floats as in files: columns 0, 1, 2 and the translation.
void ExpectMatrix(const BKMatrix4& m, const std::vector<float>& groups)
{
    // Guards the indexing below. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    ASSERT_EQ(groups.size(), 12u);
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 4; ++r)
        {
            // Groups hold three floats, the matrix four per column, so the fourth is filled in: 0
            // for the axis columns and 1 for the translation. Group value 9 (k = 3, r = 0) belongs
            // at m[12], and m[15] must be 1.
            const float expected = r < 3 ? groups[3 * k + r] : (k == 3 ? 1.0f : 0.0f);
            EXPECT_EQ(m.m[4 * k + r], expected) << "column " << k << " row " << r;
        }
}

// Unit axes with translation (5, 6, 7), so the point (1, 1, 1) goes to (6, 7, 8).
const std::vector<float> kIdentityPlus567 = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
// Maps (x, y, z) to (y + 10, -x, z). The rotation part is not symmetric, so a reader that swapped
// rows and columns would be caught, which the identity could not show.
const std::vector<float> kTurn = {0, -1, 0, 1, 0, 0, 0, 0, 1, 10, 0, 0};
} // namespace

// ---------------------------------------------------------------------------------------
// *TRANSFORMATIONS

TEST(JRFTransformationBlock, TextStepsListsAndMatrices)
{
    auto parser = Parse(kavtest::DataPath("jrf/transform/transformations.jrf"));
    // Type and ID together select the block; the same file also holds the block with ID 4 used by
    // the next test.
    auto* block = Find<JRFTransformationBlock>(*parser, JRF_TRANSFORMATIONS, 3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(kavtest::U8(block->m_sName), "Wheel");
    EXPECT_FALSE(block->m_bWithIDs);
    EXPECT_EQ(block->GetNumEntries(), 3);
    // Matrices are not available from the parse alone, although the step count already is.
    EXPECT_EQ(block->GetElementMatrices(0), nullptr);
    // The second pass shows that a read after FreeBlock() gives the same lists, neither doubled
    // nor left over from the first pass.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass == 0 ? "first read" : "read after FreeBlock");
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        EXPECT_THAT(Values(block->m_aStepNumbers), ElementsAre(1, 2, 3));
        EXPECT_EQ(kavtest::U8(block->m_aStepNames[0]), "first");
        EXPECT_EQ(kavtest::U8(block->m_aStepNames[1]), "second");
        EXPECT_EQ(kavtest::U8(block->m_aStepNames[2]), "");
        EXPECT_EQ(block->m_aStepTimes[0], 0.5f);
        EXPECT_EQ(block->m_aStepTimes[1], 1.5f);
        // FLT_MAX marks a step for which no time is given.
        EXPECT_EQ(block->m_aStepTimes[2], FLT_MAX);

        const JRFTransformationMatrixArray* elements = block->GetElementMatrices(0);
        const JRFTransformationMatrixArray* faceSets = block->GetFaceSetMatrices(0);
        ASSERT_NE(elements, nullptr);
        ASSERT_EQ(elements->GetCount(), 1);
        ASSERT_EQ(faceSets->GetCount(), 1);
        // Without IDs in the block, each matrix carries -1 as its block ID.
        EXPECT_EQ((*elements)[0].m_iBlockID, -1);
        EXPECT_EQ(Apply((*elements)[0].m_Matrix, {1, 1, 1}), BKVector(6, 7, 8));
        ExpectMatrix((*faceSets)[0].m_Matrix, kTurn);
        // "%INDEXEDFACESET" stays in force across "%STEP" until "%ELEMENTS".
        EXPECT_EQ(block->GetElementMatrices(1)->GetCount(), 0);
        // Step 1 has no element matrix but one face set matrix, because the list chosen in step 0
        // was still selected. The check below needs a scale by 2: (1, 2, 3) becomes (2, 4, 6).
        ASSERT_EQ(block->GetFaceSetMatrices(1)->GetCount(), 1);
        EXPECT_EQ(Apply((*block->GetFaceSetMatrices(1))[0].m_Matrix, {1, 2, 3}), BKVector(2, 4, 6));
        ASSERT_EQ(block->GetElementMatrices(2)->GetCount(), 1);
        EXPECT_EQ(block->GetFaceSetMatrices(2)->GetCount(), 0);
        // Transforming the origin returns just the translation column.
        EXPECT_EQ(Apply((*block->GetElementMatrices(2))[0].m_Matrix, {0, 0, 0}),
                  BKVector(-1, -2, -3));
        // The index counts steps from 0, so with three steps 2 is the last valid one; 3 and -1
        // give null instead of reading past the array.
        EXPECT_EQ(block->GetElementMatrices(3), nullptr);
        EXPECT_EQ(block->GetElementMatrices(-1), nullptr);
        ASSERT_TRUE(block->FreeBlock());
        EXPECT_EQ(block->GetElementMatrices(0), nullptr);
        // FreeBlock() drops the matrices but keeps the step count, which the parse determined and
        // the next read relies on.
        EXPECT_EQ(block->GetNumEntries(), 3);
    }
}

// Covers the form in which each matrix names its block, and the check of those names against the
// file, whose result depends on whether the data has been read.
TEST(JRFTransformationBlock, WithIdsAndReferenceCheck)
{
    auto parser = Parse(kavtest::DataPath("jrf/transform/transformations.jrf"));
    auto* block = Find<JRFTransformationBlock>(*parser, JRF_TRANSFORMATIONS, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->m_bWithIDs);
    // Before the data is read nothing but the parse is checked.
    EXPECT_TRUE(block->ResolveReferences());
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    // The step is numbered 10 but sits at index 0; the getters below take the index, not the
    // number.
    EXPECT_THAT(Values(block->m_aStepNumbers), ElementsAre(10));
    ASSERT_EQ(block->GetElementMatrices(0)->GetCount(), 1);
    EXPECT_EQ((*block->GetElementMatrices(0))[0].m_iBlockID, 7);
    EXPECT_EQ(Apply((*block->GetElementMatrices(0))[0].m_Matrix, {0, 0, 0}), BKVector(1, 2, 3));
    ASSERT_EQ(block->GetFaceSetMatrices(0)->GetCount(), 1);
    EXPECT_EQ((*block->GetFaceSetMatrices(0))[0].m_iBlockID, 8);
    // The IDs are known now, and face set block 8 does not exist in the file, so the same call
    // that passed above fails.
    EXPECT_FALSE(block->ResolveReferences());
    EXPECT_THAT(
        kavtest::JRFErrorChain(*block),
        HasSubstr("Indexed face set block (*INDEXEDFACESET) with ID = 8 not found in file."));

    // Built directly instead of coming from the parser's block list, so it has never been parsed
    // and the check stops at once.
    JRFTransformationBlock unparsed(parser.get(), 9);
    EXPECT_FALSE(unparsed.ResolveReferences());
    EXPECT_THAT(kavtest::JRFErrorChain(unparsed), HasSubstr("Block not parsed."));
}

// Malformed text is rejected while parsing, before a block can be handed out. The table breaks one
// rule at a time around an otherwise valid matrix.
TEST(JRFTransformationBlock, TextParseRefusals)
{
    // Four lines of three values: the three axis columns, then the translation. That makes 12
    // values, or 13 with a block ID, which has to stand on a line of its own.
    const std::string matrix = "1 0 0\n0 1 0\n0 0 1\n0 0 0\n";
    const struct
    {
        const char* name;
        std::string block;
        const char* error;
    } cases[] = {
        {"unknown directive", "%STEP 1\n%COLORS\n" + matrix, "Illegal directive found."},
        {"id on a line with a value", "%WITH_ID\n%STEP 1\n7 1\n" + matrix,
         "The block ID must be specifed on a separate line."},
        {"matrix line of two values", "%STEP 1\n1 0\n0 1 0\n0 0 1\n0 0 0\n",
         "3 values must be specified on each line."},
        {"incomplete matrix before a step", "%STEP 1\n1 0 0\n0 1 0\n%STEP 2\n" + matrix,
         "12 or 13 values must be specified for matrix in each step."},
        {"directive inside a matrix", "%STEP 1\n1 0 0\n%INDEXEDFACESET\n0 1 0\n0 0 1\n0 0 0\n",
         "12 or 13 values must be specified for matrix in each step."},
        {"incomplete matrix at the end", "%STEP 1\n" + matrix + "1 0 0\n",
         "12 or 13 values must be specified for each step."},
        {"step number beyond the limit", "%STEP 1\n" + matrix + "%STEP 2000000000\n" + matrix, ""},
    };
    // A matrix has to be complete before the next directive or the end of the block. In the
    // incomplete cases the parser has seen 3 or 6 values when the step, directive or end arrives,
    // so it must report the count there rather than take later lines as the missing values.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = SaveText("t.jrf", "*TRANSFORMATIONS 3\n" + c.block);
        if (*c.error == 0)
        {
            // Step numbers are only stored, so a large one is accepted.
            auto parser = Parse(path);
            auto* block = Find<JRFTransformationBlock>(*parser, JRF_TRANSFORMATIONS, 3);
            ASSERT_NE(block, nullptr);
            ASSERT_TRUE(block->ReadBlock());
            EXPECT_THAT(Values(block->m_aStepNumbers), ElementsAre(1, 2000000000));
            continue;
        }
        const std::string error = ParseFailure(path);
        EXPECT_THAT(error, HasSubstr(c.error));
        // The error text also names block type and ID, so a user can find the faulty block in a
        // file with many.
        EXPECT_THAT(error, HasSubstr("Block Type: *TRANSFORMATIONS. ID: 3"));
    }
}

// The read gives matrices to the steps the parse counted: matrices before the first "%STEP"
// form a first step of their own, and a "%STEP" without matrices stays an empty step.
TEST(JRFTransformationBlock, ReadUsesTheStepsOfTheParse)
{
    // The two matrices differ only in their x translation, 1 or 2, so one number tells which of
    // them landed in which step.
    const std::string m1 = "1 0 0\n0 1 0\n0 0 1\n1 0 0\n";
    const std::string m2 = "1 0 0\n0 1 0\n0 0 1\n2 0 0\n";
    const struct
    {
        const char* name;
        std::string block;
        // Expected step numbers; matrices with no step line before them are filed under step 1.
        std::vector<int> numbers;
        std::vector<int> matricesPerStep;
        std::vector<float> shift; // x translation of the first matrix of each step, 0 for none
    } cases[] = {
        {"no step line", m1 + m2, {1}, {2}, {1}},
        {"matrices before the first step", m1 + "%STEP 7\n" + m2, {1, 7}, {1, 1}, {1, 2}},
        {"step without matrices first", "%STEP 4\n%STEP 5\n" + m1, {4, 5}, {0, 1}, {0, 1}},
        {"three steps",
         "%STEP 1\n" + m1 + "%STEP 2\n" + m2 + "%STEP 3\n" + m1,
         {1, 2, 3},
         {1, 1, 1},
         {1, 2, 1}},
        {"step after the last matrix", "%STEP 1\n" + m1 + "%STEP 2\n", {1, 2}, {1, 0}, {1, 0}},
    };
    // In the second case the parse meets m1 before "%STEP 7", so it opens step 1 for m1 and then
    // step 7 for m2, giving numbers 1 and 7. In the third, step 4 is followed directly by step 5
    // and keeps its empty place, so m1 must land at index 1, not 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto parser = Parse(SaveText("t.jrf", "*TRANSFORMATIONS 3\n" + c.block));
        auto* block = Find<JRFTransformationBlock>(*parser, JRF_TRANSFORMATIONS, 3);
        ASSERT_NE(block, nullptr);
        // The count is compared before the read, since the read fills exactly these steps. A read
        // that counted differently would put matrices in the wrong step or run past the arrays.
        ASSERT_EQ(block->GetNumEntries(), static_cast<int>(c.numbers.size()));
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        EXPECT_THAT(Values(block->m_aStepNumbers), ElementsAreArray(c.numbers));
        for (size_t s = 0; s < c.numbers.size(); ++s)
        {
            // No list directive occurs in these blocks, and matrices then count as element
            // matrices.
            const JRFTransformationMatrixArray* list =
                block->GetElementMatrices(static_cast<int>(s));
            ASSERT_EQ(list->GetCount(), c.matricesPerStep[s]) << "step " << s;
            if (list->GetCount() > 0)
            {
                // m[12] is the first value of the translation column. Steps without matrices are
                // skipped, as there is no entry 0 to look at.
                EXPECT_EQ((*list)[0].m_Matrix.m[12], c.shift[s]) << "step " << s;
            }
        }
    }
}

TEST(JRFTransformationBlock, WritingIsRefused)
{
    auto parser = Parse(kavtest::DataPath("jrf/transform/transformations.jrf"));
    auto* block = Find<JRFTransformationBlock>(*parser, JRF_TRANSFORMATIONS, 3);
    ASSERT_NE(block, nullptr);
    // The data is loaded first, so the refusal cannot be put down to missing matrices.
    ASSERT_TRUE(block->ReadBlock());
    const std::string path = jrftransform::WriteFile(*parser, "out.jrf", false, false,
                                                     [&] { EXPECT_FALSE(block->WriteBlock()); });
    EXPECT_THAT(kavtest::JRFErrorChain(*block),
                HasSubstr("JRFTransformationBlock::WriteBlock, not implemented yet"));
    // Only the file opening is present: the refused block leaves neither a header nor a part of
    // its data behind.
    EXPECT_EQ(kavtest::ReadFileBytes(path), "*JRF-1.00\n\n");
}

namespace
{
// Shared by the binary tests of all three block types in this file, so one instantiation at the
// end runs them all over the same set of binary forms.
class JRFTransformationBinary : public testing::TestWithParam<jrftransform::BinaryForm>
{
protected:
    JRFFixtureBuilder NewFile() const
    {
        return JRFFixtureBuilder(
            {.bigEndian = GetParam().bigEndian, .compressed = GetParam().compressed});
    }
    // Appends the 12 floats in the order of the group lists above, without the fourth value of
    // each column, so a stored matrix takes 48 bytes.
    static void Matrix(JRFBytes& data, const std::vector<float>& groups)
    {
        for (float v : groups)
            data.Float(v);
    }
};
} // namespace

TEST_P(JRFTransformationBinary, OldBlockStepsAndMatrices)
{
    // Both variants use the same data apart from one int before each matrix, so a reader that
    // missed the flag would misplace everything after the first matrix.
    for (const bool withIDs : {false, true})
    {
        SCOPED_TRACE(withIDs ? "with ids" : "without ids");
        JRFFixtureBuilder file = NewFile();
        JRFBytes fields = file.NewBytes();
        // Header size 100: four bytes the reader does not know.
        fields.C80("  Crank ").Int(withIDs ? 1 : 0).Int(2).Int(-1);
        // A step record holds number, 80-byte name, time and the two matrix counts, followed by
        // the element matrices and then the face set matrices.
        JRFBytes data = file.NewBytes();
        data.Int(3).C80("up").Float(0.25f).Int(1).Int(1);
        if (withIDs)
            data.Int(11);
        Matrix(data, kIdentityPlus567);
        if (withIDs)
            data.Int(12);
        Matrix(data, kTurn);
        // A step with both counts 0 has no matrix data at all; the block ends right after its
        // record.
        data.Int(4).C80("").Float(FLT_MAX).Int(0).Int(0);
        jrftransform::RawBlock(file, JRF_TRANSFORMATIONS, 6, fields, data);
        auto parser = Parse(file.Save("t.jrf"));
        auto* block = Find<JRFTransformationBlock>(*parser, JRF_TRANSFORMATIONS, 6);
        ASSERT_NE(block, nullptr);
        // The blanks around the stored name are removed.
        EXPECT_EQ(kavtest::U8(block->m_sName), "Crank");
        EXPECT_EQ(block->m_bWithIDs, withIDs);
        // The step count comes from the header, so it is available before the data section is
        // read.
        ASSERT_EQ(block->GetNumEntries(), 2);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        EXPECT_THAT(Values(block->m_aStepNumbers), ElementsAre(3, 4));
        EXPECT_EQ(kavtest::U8(block->m_aStepNames[0]), "up");
        EXPECT_EQ(block->m_aStepTimes[0], 0.25f);
        EXPECT_EQ(block->m_aStepTimes[1], FLT_MAX);
        ASSERT_EQ(block->GetElementMatrices(0)->GetCount(), 1);
        ASSERT_EQ(block->GetFaceSetMatrices(0)->GetCount(), 1);
        // ID 11 precedes the first matrix and 12 the second, so this also proves the order of the
        // two lists: elements first, face sets after them.
        EXPECT_EQ((*block->GetElementMatrices(0))[0].m_iBlockID, withIDs ? 11 : -1);
        EXPECT_EQ((*block->GetFaceSetMatrices(0))[0].m_iBlockID, withIDs ? 12 : -1);
        ExpectMatrix((*block->GetElementMatrices(0))[0].m_Matrix, kIdentityPlus567);
        ExpectMatrix((*block->GetFaceSetMatrices(0))[0].m_Matrix, kTurn);
        EXPECT_EQ(block->GetElementMatrices(1)->GetCount(), 0);
    }
}

// Counts in a file can be anything, so they must be checked against the bytes present before
// memory is reserved or a loop starts.
TEST_P(JRFTransformationBinary, OldBlockRefusesBadCounts)
{
    // The step count sits in the header and is refused by the parse; matrix counts sit inside the
    // data and come to light only in ReadBlock(). 100,000,000 matrices of 48 bytes are
    // 4,800,000,000 bytes, more than 32 bits hold, so a check done in 32-bit arithmetic could wrap
    // and let the count pass.
    const struct
    {
        const char* name;
        int headerSize;
        int numSteps;
        int ne;
        bool parses;
        const char* error;
    } cases[] = {
        {"header size 95", 95, 1, 0, false, "Illegal header size found."},
        {"header size 1025", 1025, 1, 0, false, "Illegal header size found."},
        {"huge number of steps", 96, 2000000000, 0, false, "does not fit the data section"},
        {"negative number of steps", 96, -2, 0, false, "does not fit the data section"},
        {"huge number of matrices", 96, 1, 100000000, true, "does not fit the data of the block"},
        {"negative number of matrices", 96, 1, -1, true, "does not fit the data of the block"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file = NewFile();
        JRFBytes fields = file.NewBytes();
        // These fields make 88 bytes; with the two leading size fields the header has 96, the
        // smallest size accepted. For the 95 case only the stated size changes, not the fields.
        fields.C80("x").Int(0).Int(c.numSteps);
        if (c.headerSize > 96)
            fields.Zeros(static_cast<size_t>(c.headerSize - 96));
        JRFBytes data = file.NewBytes();
        // One step record of 4 + 80 + 4 + 4 + 4 = 96 bytes with no matrix after it, so a count
        // other than 0 promises data that is not there.
        data.Int(1).C80("").Float(0).Int(c.ne).Int(0);
        jrftransform::RawBlock(file, JRF_TRANSFORMATIONS, 6, fields, data, c.headerSize);
        const std::string path = file.Save("t.jrf");
        if (!c.parses)
        {
            EXPECT_THAT(ParseFailure(path), HasSubstr(c.error));
            continue;
        }
        auto parser = Parse(path);
        auto* block = Find<JRFTransformationBlock>(*parser, JRF_TRANSFORMATIONS, 6);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.error));
        // The failed read must not leave half-filled steps reachable.
        EXPECT_EQ(block->GetElementMatrices(0), nullptr);
    }
}

// ---------------------------------------------------------------------------------------
// *TRANSFORMATIONRESULT

TEST(JRFTransformationResultBlock, TextMatricesAndIds)
{
    auto parser = Parse(kavtest::DataPath("jrf/transform/transformation_steps.jrf"));
    // The three blocks cover the possible references: a face set block, an element block, or
    // neither, where -1 means not given.
    const struct
    {
        int id;
        int ifsID;
        int elementID;
        std::vector<float> groups;
    } cases[] = {
        {21, 5, -1, kTurn},
        {22, -1, 9, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.25f, -2, 3}},
        {23, -1, -1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "block " << c.id);
        auto* block = Find<JRFTransformationResultBlock>(*parser, JRF_TRANSFORMATIONRESULT, c.id);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetIFSBlockID(), c.ifsID);
        EXPECT_EQ(block->GetElementBlockID(), c.elementID);
        // The two IDs above are known from the parse, but the matrix exists only between
        // ReadBlock() and FreeBlock().
        EXPECT_EQ(block->GetMatrix(), nullptr);
        EXPECT_EQ(block->GetNumEntries(), 1);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ASSERT_NE(block->GetMatrix(), nullptr);
        ExpectMatrix(*block->GetMatrix(), c.groups);
        ASSERT_TRUE(block->FreeBlock());
        EXPECT_EQ(block->GetMatrix(), nullptr);
        // Left loaded on purpose: the checks after the loop use the matrix of block 21 without
        // reading it again.
        ASSERT_TRUE(block->ReadBlock());
        ExpectMatrix(*block->GetMatrix(), c.groups);
    }
    auto* turn = Find<JRFTransformationResultBlock>(*parser, JRF_TRANSFORMATIONRESULT, 21);
    ASSERT_NE(turn, nullptr);
    // The x axis gives (0, -1, 0) plus the translation (10, 0, 0). The y axis gives (1, 0, 0) plus
    // the same translation, hence 11.
    EXPECT_EQ(Apply(*turn->GetMatrix(), {1, 0, 0}), BKVector(10, -1, 0));
    EXPECT_EQ(Apply(*turn->GetMatrix(), {0, 1, 0}), BKVector(11, 0, 0));
    // The description prints mathematical rows while the file and the array hold columns: its
    // first line is m[0], m[4], m[8], m[12], with the translation at the right.
    EXPECT_EQ(kavtest::U8(turn->GetDescription()),
              "*TRANSFORMATIONRESULT - ID: 21\nIFS block ID: 5\nElement block ID: -1\n"
              " 0.000000  1.000000  0.000000  10.000000\n"
              " -1.000000  0.000000  0.000000  0.000000\n"
              " 0.000000  0.000000  1.000000  0.000000\n"
              " 0.000000  0.000000  0.000000  1.000000");
}

TEST(JRFTransformationResultBlock, TextEdgeCases)
{
    // An unknown directive draws a warning only; a block that ends before its fourth matrix
    // line cannot be read (it would take the next block's header as matrix values).
    auto parser = Parse(SaveText("r.jrf", "*TRANSFORMATIONRESULT 1\n%COLORS 3\n%IFS_BLOCK_ID 4\n"
                                          "1 2 3\n4 5 6\n7 8 9\n1 1 1\n"
                                          "*TRANSFORMATIONRESULT 2\n1 0 0\n0 1 0\n0 0 1\n"
                                          "*TRANSFORMATIONRESULT 3\n"));
    // The directive lines are skipped when the matrix is read, so the values start at "1 2 3" and
    // not at the directives' own numbers.
    auto* first = Find<JRFTransformationResultBlock>(*parser, JRF_TRANSFORMATIONRESULT, 1);
    ASSERT_NE(first, nullptr);
    // "%IFS_BLOCK_ID" without "#" gives 0.
    EXPECT_EQ(first->GetIFSBlockID(), 0);
    ASSERT_TRUE(first->ReadBlock());
    ExpectMatrix(*first->GetMatrix(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1});
    // The parse accepts this block although it has three lines; the shortage is reported by the
    // read, which must leave no matrix behind.
    auto* shortBlock = Find<JRFTransformationResultBlock>(*parser, JRF_TRANSFORMATIONRESULT, 2);
    ASSERT_NE(shortBlock, nullptr);
    EXPECT_FALSE(shortBlock->ReadBlock());
    EXPECT_EQ(shortBlock->GetMatrix(), nullptr);
    EXPECT_THAT(kavtest::JRFErrorChain(*shortBlock), HasSubstr("four lines"));
    // The last block of the file has no lines at all, so here the read runs into the end of the
    // file instead of another header.
    auto* empty = Find<JRFTransformationResultBlock>(*parser, JRF_TRANSFORMATIONRESULT, 3);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->ReadBlock());
}

TEST(JRFTransformationResultBlock, WriterRefusalsLeaveNoPartialBlock)
{
    JRFParser parser;
    // Blocks can be set up without any file to read: the test fills in the public members that a
    // parse and a read would otherwise set.
    JRFTransformationResultBlock both(&parser, 1);
    // A result may refer to a face set block or to an element block, but not to both, so this one
    // must be refused although its matrix is present.
    both.m_iIFSBlockID = 2;
    both.m_iElementBlockID = 3;
    both.m_pMatrix = new BKMatrix4;
    // No matrix is set, which alone is reason enough for a refusal.
    JRFTransformationResultBlock noMatrix(&parser, 2);
    JRFTransformationResultBlock neither(&parser, 3);
    neither.m_pMatrix = new BKMatrix4;
    // m[13] is the y translation, so the last matrix line of the output reads "0 2.5 0". The rest
    // keeps what the constructor set, written as an identity.
    neither.m_pMatrix->m[13] = 2.5f;
    const std::string path = jrftransform::WriteFile(parser, "out.jrf", false, false,
                                                     [&]
                                                     {
                                                         // The refused blocks come first on purpose: anything
                                                         // they had written would stand before the third
                                                         // block in the output.
                                                         EXPECT_FALSE(both.WriteBlock());
                                                         EXPECT_FALSE(noMatrix.WriteBlock());
                                                         EXPECT_TRUE(neither.WriteBlock());
                                                     });
    EXPECT_EQ(both.GetErrorCode(), 1200);
    EXPECT_EQ(noMatrix.GetErrorCode(), 1200);
    // Block 3 has neither reference, so no directive line appears between its header and the
    // matrix.
    EXPECT_EQ(kavtest::ReadFileBytes(path),
              "*JRF-1.00\n\n*TRANSFORMATIONRESULT 3\n1 0 0\n0 1 0\n0 0 1\n0 2.5 0\n\n");
}

TEST_P(JRFTransformationBinary, ResultBlockHeaderSizes)
{
    // The header is 8 bytes of sizes plus two ints, so 16 is the minimum; sizes up to 1024 are
    // accepted and the surplus is skipped. The data must be 48 bytes, twelve floats; 44 bytes
    // would leave the last translation value missing. All refusals here happen in the parse.
    const struct
    {
        int headerSize;
        int dataSize;
        bool parses;
    } cases[] = {{16, 48, true},  {20, 48, true},    {1024, 48, true},
                 {15, 48, false}, {1025, 48, false}, {16, 44, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "header " << c.headerSize << " data " << c.dataSize);
        JRFFixtureBuilder file = NewFile();
        JRFBytes fields = file.NewBytes();
        fields.Int(-1).Int(9);
        // Padding is added only for sizes above 16. In the case of 15 the fields stay complete and
        // just the stated size is too small.
        if (c.headerSize > 16)
            fields.Zeros(static_cast<size_t>(c.headerSize - 16));
        JRFBytes data = file.NewBytes();
        // 48 bytes give 12 floats and 44 give 11; the index stays inside kTurn as long as no case
        // goes beyond 48.
        for (int i = 0; i < c.dataSize / 4; ++i)
            data.Float(kTurn[static_cast<size_t>(i)]);
        jrftransform::RawBlock(file, JRF_TRANSFORMATIONRESULT, 4, fields, data, c.headerSize);
        const std::string path = file.Save("r.jrf");
        if (!c.parses)
        {
            EXPECT_THAT(ParseFailure(path), HasSubstr("Illegal"));
            continue;
        }
        auto parser = Parse(path);
        auto* block = Find<JRFTransformationResultBlock>(*parser, JRF_TRANSFORMATIONRESULT, 4);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetIFSBlockID(), -1);
        EXPECT_EQ(block->GetElementBlockID(), 9);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        // The same matrix has to come out for every accepted header size, which fails if the extra
        // header bytes are taken as matrix data.
        ExpectMatrix(*block->GetMatrix(), kTurn);
    }
}

// ---------------------------------------------------------------------------------------
// *KAVRIOTRANSFORMATION

namespace
{
// Expected content of one step record, in the order the tables below fill it: number, name, time
// and the IDs of the result blocks shown in that step.
struct Step
{
    int number;
    std::string name;
    float time;
    std::vector<int> ids;
};

void ExpectSteps(const JRFKavrioTransformationBlock& block, const std::vector<Step>& expected)
{
    // Must stop on a mismatch, since the loop asks the block for as many records as are expected
    // and uses each pointer directly.
    ASSERT_EQ(block.GetNumSteps(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "step record " << i);
        const JRFResultStep* step = block.GetStep(static_cast<int>(i));
        EXPECT_EQ(step->m_iStepNumber, expected[i].number);
        EXPECT_EQ(kavtest::U8(step->m_sStepName), expected[i].name);
        EXPECT_EQ(step->m_fStepTime, expected[i].time);
        EXPECT_THAT(Values(step->m_aBlockIDs), ElementsAreArray(expected[i].ids));
    }
}

// Step numbers 2, 3 and 5 leave out 1 and 4 on purpose, so lookups before the first record and
// inside a gap can be tested.
const std::vector<Step> kRotorSteps = {
    {2, "start", 0.5f, {21, 22}}, {3, "", FLT_MAX, {21, 22, 23}}, {5, "end", FLT_MAX, {23}}};
} // namespace

TEST(JRFKavrioTransformationBlock, TextFixtureAndStepLookup)
{
    auto parser = Parse(kavtest::DataPath("jrf/transform/transformation_steps.jrf"));
    auto* block = Find<JRFKavrioTransformationBlock>(*parser, JRF_KAVRIOTRANSFORMATION, 40);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(kavtest::U8(block->GetName()), "Rotor");
    EXPECT_EQ(block->GetResultID(), 7);
    // The number of records is known from the parse; the IDs in them come with the read.
    EXPECT_EQ(block->GetNumEntries(), 3);
    ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    ExpectSteps(*block, kRotorSteps);
    // Text has no state IDs of its own, so the step number takes their place.
    EXPECT_EQ(block->GetStep(0)->m_iStateID, 2);
    // Passes because blocks 21, 22 and 23 are in the same file as the step block.
    EXPECT_TRUE(block->ResolveReferences()) << kavtest::JRFErrorChain(*block);

    // State index i is served by the last record numbered at most i + 1.
    const struct
    {
        int state;
        int count;
        int firstID;
    } lookups[] = {{-1, -1, -1}, {0, -1, -1}, {1, 2, 21}, {2, 3, 21},
                   {3, 3, 21},   {4, 1, 23},  {50, 1, 23}};
    // Index 1 stands for step 2, which has two IDs. Index 3 stands for step 4, which has no
    // record, so step 3 with its three IDs still applies. Index 4 reaches step 5, and 50 stays
    // there because no later record exists. Index 0 stands for step 1, before the first record,
    // and gives -1 like a negative index.
    for (const auto& l : lookups)
    {
        SCOPED_TRACE(testing::Message() << "state index " << l.state);
        EXPECT_EQ(block->GetNumResultBlockIDs(l.state), l.count);
        EXPECT_EQ(block->GetResultBlockID(l.state, 0), l.firstID);
    }
    // The second argument counts from 0 within the step: with three IDs, 2 is the last valid
    // position, and 3 or -1 give -1.
    EXPECT_EQ(block->GetResultBlockID(2, 2), 23);
    EXPECT_EQ(block->GetResultBlockID(2, 3), -1);
    EXPECT_EQ(block->GetResultBlockID(2, -1), -1);
    EXPECT_THAT(kavtest::U8(block->GetDescription()),
                HasSubstr("\nName: Rotor\nNum Steps: 3\nResult ID: 7\nSTEP Idx:1, State:2, "
                          "StepNum:2, Name:start\n21, 22, "));

    ASSERT_TRUE(block->FreeBlock());
    // FreeBlock() empties the ID lists but keeps the records, so the lookup still finds step 2 and
    // reports 0 IDs rather than -1.
    EXPECT_EQ(block->GetNumSteps(), 3);
    EXPECT_EQ(block->GetNumResultBlockIDs(1), 0);
    // The records must be filled again and not added to, so the same three steps are expected.
    ASSERT_TRUE(block->ReadBlock());
    ExpectSteps(*block, kRotorSteps);
}

TEST(JRFKavrioTransformationBlock, TextStepRules)
{
    // Each case is a small block text with the records it has to produce, covering default
    // numbers, sorting, repeated steps and ID ranges.
    const struct
    {
        const char* name;
        const char* block;
        std::vector<Step> steps;
        // Without "%RESULT_ID" the result ID falls back to the block's own ID, 9 here.
        int resultID;
        // Set where a step number occurs twice. That is recorded as an error, yet the block stays
        // usable.
        bool repeated;
    } cases[] = {
        {"no step line", "3, 4\n5-6\n", {{1, "", FLT_MAX, {3, 4, 5, 6}}}, 9, false},
        {"first line names step 4", "%STEP 4\n%STEPTIME 2\n1\n", {{4, "", 2.0f, {1}}}, 9, false},
        {"step lines before the first id",
         "%STEP 5\n%STEPNAME \"a\"\n%STEP 3\n1\n%STEP 6\n2\n",
         {{3, "a", FLT_MAX, {1}}, {6, "", FLT_MAX, {2}}},
         9,
         false},
        // Records stay sorted; each group keeps to the record of its own number.
        {"descending numbers",
         "%RESULT_ID #2\n%STEP 5\n50\n%STEP 2\n%STEPNAME \"two\"\n20\n",
         {{2, "two", FLT_MAX, {20}}, {5, "", FLT_MAX, {50}}},
         2,
         false},
        {"repeated number",
         "%STEP 1\n10\n%STEP 2\n20\n%STEP 1\n%STEPNAME \"again\"\n30\n",
         {{1, "", FLT_MAX, {10}}, {2, "", FLT_MAX, {20}}},
         9,
         true},
        {"range and empty range", "%STEP 1\n3-5, 8-7\n", {{1, "", FLT_MAX, {3, 4, 5}}}, 9, false},
    };
    // In the third case "%STEP 3" comes before any ID was listed, so it renumbers the open record
    // from 5 to 3 and the name "a" stays with it; only "%STEP 6", after ID 1, opens a new record.
    // In the last case "3-5" expands to 3, 4, 5 and "8-7" adds nothing.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One operand has to be a std::string, as two character pointers cannot be joined with +.
        auto parser = Parse(SaveText("k.jrf", std::string("*KAVRIOTRANSFORMATION 9\n") + c.block));
        auto* block = Find<JRFKavrioTransformationBlock>(*parser, JRF_KAVRIOTRANSFORMATION, 9);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetResultID(), c.resultID);
        EXPECT_EQ(block->HasError(), c.repeated);
        if (c.repeated)
        {
            EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("Step already defined"));
        }
        // Reading works despite the recorded error. For the repeated number, the second group is
        // dropped together with its name "again" and ID 30, and step 1 keeps ID 10 alone.
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ExpectSteps(*block, c.steps);
    }
}

TEST(JRFKavrioTransformationBlock, TextRefusals)
{
    EXPECT_THAT(ParseFailure(SaveText("k.jrf", "*KAVRIOTRANSFORMATION 9\n%COLORS\n1\n")),
                HasSubstr("Illegal directive found."));
    // Unlike in *TRANSFORMATIONS, where a step number of 2000000000 is accepted, the same number
    // is refused here, and already by the parse.
    EXPECT_THAT(
        ParseFailure(SaveText("k.jrf", "*KAVRIOTRANSFORMATION 9\n1\n%STEP 2000000000\n2\n")),
        HasSubstr("too large"));

    // A range standing for two billion ids is refused instead of filling memory.
    auto parser = Parse(SaveText("k.jrf", "*KAVRIOTRANSFORMATION 9\n1-2000000000\n"));
    // The parse succeeds because ranges are expanded only by the read.
    auto* huge = Find<JRFKavrioTransformationBlock>(*parser, JRF_KAVRIOTRANSFORMATION, 9);
    ASSERT_NE(huge, nullptr);
    EXPECT_FALSE(huge->ReadBlock());
    EXPECT_EQ(kavtest::JRFErrorCode(*huge), 1200);
    EXPECT_THAT(kavtest::JRFErrorChain(*huge),
                HasSubstr("Block Type: *KAVRIOTRANSFORMATION. ID: 9"));
    // IDs without a step line belong to step 1, so index 0 finds a record; the refused read has
    // left it empty, hence 0 and not -1.
    EXPECT_EQ(huge->GetNumResultBlockIDs(0), 0);

    // So is a total over many lines.
    std::string lines = "*KAVRIOTRANSFORMATION 8\n";
    // Three steps with 400,000 IDs each ask for 1,200,000 in total, which shows that the limit
    // applies to the sum over the block. The step numbers differ so that no group is dropped as a
    // repeat.
    for (int i = 0; i < 3; ++i)
        lines += "%STEP " + std::to_string(i + 1) + "\n1-400000\n";
    auto many = Parse(SaveText("k2.jrf", lines));
    auto* block = Find<JRFKavrioTransformationBlock>(*many, JRF_KAVRIOTRANSFORMATION, 8);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->ReadBlock());
    EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr("Too many ids"));
}

TEST(JRFKavrioTransformationBlock, MissingResultBlockFailsResolutionAfterRead)
{
    auto parser = Parse(SaveText("k.jrf", "*KAVRIOTRANSFORMATION 9\n%STEP 3\n44\n"));
    auto* block = Find<JRFKavrioTransformationBlock>(*parser, JRF_KAVRIOTRANSFORMATION, 9);
    ASSERT_NE(block, nullptr);
    // Before the read the block knows no IDs, so there is nothing to miss; the same call fails
    // once ID 44 has been loaded. Callers that want the references checked have to read first.
    EXPECT_TRUE(block->ResolveReferences());
    ASSERT_TRUE(block->ReadBlock());
    EXPECT_FALSE(block->ResolveReferences());
    EXPECT_THAT(kavtest::JRFErrorChain(*block),
                HasSubstr("Transformation results block (*TRANSFORMATIONRESULT) with ID = 44 not "
                          "found in file. Referenced in step 3"));
}

TEST(JRFKavrioTransformationBlock, TextWriterMatchesGoldenAndRoundTrips)
{
    auto parser = Parse(kavtest::DataPath("jrf/transform/transformation_steps.jrf"));
    std::vector<JRFBlock*> blocks;
    // The order fixes the order in the output: the three results first, then the step block that
    // refers to them, as the golden file expects.
    for (int id : {21, 22, 23})
        blocks.push_back(parser->FindBlock(JRF_TRANSFORMATIONRESULT, id));
    blocks.push_back(parser->FindBlock(JRF_KAVRIOTRANSFORMATION, 40));
    for (JRFBlock* block : blocks)
    {
        ASSERT_NE(block, nullptr);
        // The writers work from memory, so the matrices and ID lists must all be loaded before the
        // first file is written.
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
    }
    // Used for the text file and for both binary files; it writes the same loaded blocks each
    // time, so writing must not use up or change their data.
    auto writeAll = [&]
    {
        for (JRFBlock* block : blocks)
            EXPECT_TRUE(block->WriteBlock()) << kavtest::JRFErrorChain(*block);
    };
    const std::string text = jrftransform::WriteFile(*parser, "out.jrf", false, false, writeAll);
    // Has to run before the loop below, which writes its files under the same name.
    EXPECT_EQ(kavtest::ReadFileBytes(text), kavtest::ReadFileBytes(kavtest::DataPath(
                                                "jrf/transform/transformation_steps.golden")));

    for (const bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        const std::string path =
            jrftransform::WriteFile(*parser, "out.jrf", true, compressed, writeAll);
        // The comparison uses a fresh parse of the written file, so nothing can be taken over from
        // the source blocks in memory.
        auto copy = Parse(path);
        auto* steps = Find<JRFKavrioTransformationBlock>(*copy, JRF_KAVRIOTRANSFORMATION, 40);
        ASSERT_NE(steps, nullptr);
        EXPECT_EQ(kavtest::U8(steps->m_sName), "Rotor");
        EXPECT_EQ(steps->GetResultID(), 7);
        // The binary writer stores state IDs with the steps. As the text source had none, the step
        // numbers were stored, which is why record 1 gives 3 below.
        EXPECT_TRUE(steps->m_bStateIDsStored);
        ASSERT_TRUE(steps->ReadBlock()) << kavtest::JRFErrorChain(*steps);
        ExpectSteps(*steps, kRotorSteps);
        EXPECT_EQ(steps->GetStep(1)->m_iStateID, 3);
        const struct
        {
            int id;
            int ifsID;
            int elementID;
            float z;
        } results[] = {{21, 5, -1, 0}, {22, -1, 9, 3}, {23, -1, -1, 4}};
        for (const auto& r : results)
        {
            auto* result =
                Find<JRFTransformationResultBlock>(*copy, JRF_TRANSFORMATIONRESULT, r.id);
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->GetIFSBlockID(), r.ifsID);
            EXPECT_EQ(result->GetElementBlockID(), r.elementID);
            ASSERT_TRUE(result->ReadBlock()) << kavtest::JRFErrorChain(*result);
            // m[14] is the z translation, the value that tells the three matrices apart: 0, 3 and
            // 4.
            EXPECT_EQ(result->GetMatrix()->m[14], r.z);
        }
    }
}

TEST_P(JRFTransformationBinary, StepBlockHeaderSizes)
{
    // The header grew by optional fields: 8 + 80 + 4 = 92 bytes hold name and step count, 96 add
    // the result ID, 100 add the flag for stored state IDs, and anything beyond is skipped. The
    // stated size alone tells the reader which fields exist.
    const struct
    {
        int headerSize;
        int resultID;
        bool stateIDs;
    } cases[] = {{92, -1, false}, {96, 12, false}, {100, 12, true}, {104, 12, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "header size " << c.headerSize);
        JRFFixtureBuilder file = NewFile();
        JRFBytes fields = file.NewBytes();
        // The blanks around the name must be gone after the parse, which expects "Spin".
        fields.C80(" Spin ").Int(2);
        if (c.headerSize >= 96)
            fields.Int(12);
        if (c.headerSize >= 100)
            fields.Int(1);
        if (c.headerSize > 100)
            fields.Zeros(static_cast<size_t>(c.headerSize - 100));
        // A record holds number, 80-byte name, time and ID count, then the state ID if the flag is
        // set, then the IDs. Missing the flag would make the reader take the state ID for the
        // first block ID.
        JRFBytes data = file.NewBytes();
        data.Int(1).C80("one").Float(FLT_MAX).Int(2);
        if (c.stateIDs)
            data.Int(-1);
        data.Ints({31, 32});
        // The second step has no IDs and must still be kept as a record of its own.
        data.Int(4).C80("").Float(1.5f).Int(0);
        if (c.stateIDs)
            data.Int(40);
        file.Block(JRF_KAVRIOTRANSFORMATION, 5, fields, data);
        auto parser = Parse(file.Save("k.jrf"));
        auto* block = Find<JRFKavrioTransformationBlock>(*parser, JRF_KAVRIOTRANSFORMATION, 5);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(kavtest::U8(block->m_sName), "Spin");
        EXPECT_EQ(block->m_iResultID, c.resultID);
        // The member keeps the raw -1 when the header has no result ID, while the getter replaces
        // it with the block's own ID, 5.
        EXPECT_EQ(block->GetResultID(), c.resultID < 0 ? 5 : c.resultID);
        EXPECT_EQ(block->m_bStateIDsStored, c.stateIDs);
        ASSERT_TRUE(block->ReadBlock()) << kavtest::JRFErrorChain(*block);
        ExpectSteps(*block, {{1, "one", FLT_MAX, {31, 32}}, {4, "", 1.5f, {}}});
        // A negative state id, or none, becomes the step number.
        EXPECT_EQ(block->GetStep(0)->m_iStateID, 1);
        // Step 4 keeps the stored state ID 40 when the header announces state IDs and otherwise
        // falls back to its number.
        EXPECT_EQ(block->GetStep(1)->m_iStateID, c.stateIDs ? 40 : 4);
    }
}

TEST_P(JRFTransformationBinary, StepBlockRefusesBadCounts)
{
    // The step count is in the header and checked by the parse; ID counts are in the records and
    // checked by the read. One billion IDs of 4 bytes are 4,000,000,000 bytes, beyond the range of
    // a signed 32-bit int, so the size check must not be done in that type.
    const struct
    {
        const char* name;
        int numSteps;
        int ids;
        bool parses;
        const char* error;
    } cases[] = {
        {"huge number of steps", 2000000000, 0, false, "does not fit the data section"},
        {"negative number of steps", -1, 0, false, "does not fit the data section"},
        {"huge number of ids", 1, 1000000000, true, "does not fit the data section"},
        {"negative number of ids", 1, -3, true, "does not fit the data section"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file = NewFile();
        JRFBytes fields = file.NewBytes();
        fields.C80("s").Int(c.numSteps).Int(-1).Int(1);
        JRFBytes data = file.NewBytes();
        // A single valid record of 100 bytes with state ID 1 and one block ID, 7. Only the count
        // under test disagrees with the bytes that follow it.
        data.Int(1).C80("").Float(0).Int(c.ids).Int(1).Int(7);
        file.Block(JRF_KAVRIOTRANSFORMATION, 5, fields, data);
        const std::string path = file.Save("k.jrf");
        if (!c.parses)
        {
            EXPECT_THAT(ParseFailure(path), HasSubstr(c.error));
            continue;
        }
        auto parser = Parse(path);
        auto* block = Find<JRFKavrioTransformationBlock>(*parser, JRF_KAVRIOTRANSFORMATION, 5);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->ReadBlock());
        // The message matches the one from the parse cases, so the two checks are told apart only
        // by the stage at which they fail.
        EXPECT_THAT(kavtest::JRFErrorChain(*block), HasSubstr(c.error));
    }
}

// Without this the TEST_P bodies above would not run over any binary form. A form added to
// kBinaryForms is picked up by all of them, and FormName turns each one into part of the test
// name.
INSTANTIATE_TEST_SUITE_P(Forms, JRFTransformationBinary,
                         testing::ValuesIn(jrftransform::kBinaryForms), jrftransform::FormName);

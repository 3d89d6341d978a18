// Precomputed particle traces of a binary JRF file: the item directory "%PARTICLETRACE id n"
// names per state the "*RESULTS" blocks of the points, times, scalars and vectors. What the
// displayed trace receives, when nothing is found, and each refusal with its code.
#include "JRFReaderTestSupport.h"

#include "BKODisplayFeatures.h"
#include "JRFFixtureBlocks.h"

using kavtest::JRFFixtureBuilder;

namespace
{
// The blocks the state lines name:
//   40  three points (dimension 3); 41 their times; 42 three scalars; 43 three vectors
//   44  two scalars; 45 one-component points; 46 two times; 47 one point whose data section
//       is cut short (it cannot be read)
void AddBlocks(JRFFixtureBuilder& file)
{
    using kavtest::ResultsBlock;
    ResultsBlock(file, 40, 3, 1, {0, 0, 0, 1, 0, 0, 2, 1, 0});
    ResultsBlock(file, 41, 1, 1, {0.0f, 0.5f, 1.5f});
    ResultsBlock(file, 42, 1, 1, {7, 8, 9});
    ResultsBlock(file, 43, 3, 1, {1, 0, 0, 0, 2, 0, 0, 0, 3});
    ResultsBlock(file, 44, 1, 1, {1, 2});
    ResultsBlock(file, 45, 1, 1, {1, 2, 3});
    ResultsBlock(file, 46, 1, 1, {0, 1});
    // "*RESULTS" (type index 8): dimension, map-to block, per node, no IDs, item count.
    kavtest::JRFBlockFrame cut;
    cut.section = kavtest::JRFSection::Compressed;
    cut.cutSection = 8;
    file.Block(8, 47, file.NewBytes().Ints({3, 1, 0, 0, 1}),
               file.NewBytes().Float(1).Float(2).Float(3), cut);
}

class JRFReaderParticleTraceTest : public jrfreader::ReaderFixture
{
protected:
    void Open(const std::string& directory)
    {
        kavtest::JRFFileOptions options;
        options.compressed = true;
        JRFFixtureBuilder file(options);
        AddBlocks(file);
        kavtest::InternalStringBlock(file, 1, "%CUTPLANE 5 1\n1 0\n");
        kavtest::InternalStringBlock(file, 2, directory);
        m_reader = std::make_unique<BKAUInterfaceJRFKavrio6>(nullptr);
        BKStringArray files;
        files.SetGrow(0, BKString(file.Save("traces.jrf").c_str()));
        ASSERT_TRUE(m_reader->Open(files, nullptr)) << kavtest::JRFErrorChain(*m_reader);
    }
    bool Trace(int id, int stateID, BKDisplayParticleTrace& out)
    {
        BKParticleTraceSettings settings;
        settings.SetID(id);
        return m_reader->GetParticleTrace(nullptr, &settings, stateID, &out, false);
    }

    std::unique_ptr<BKAUInterfaceJRFKavrio6> m_reader;
};

TEST_F(JRFReaderParticleTraceTest, StateLineNamesThePointsAndTheirValues)
{
    Open("%PARTICLETRACE 5 10\n1 40,41,42,43\n2 40,-1,-1,-1\n3 40,41\n4 40,42,41,-1\n"
         "5 40,-1,-1,-1\n6 40,-1,-1,-1\n7 40,-1,-1,-1\n8 40,-1,-1,-1\n9 40,-1,-1,-1\n"
         "10 40,-1,-1,-1\n");
    BKDisplayParticleTrace full;
    ASSERT_TRUE(Trace(5, 1, full)) << kavtest::JRFErrorChain(*m_reader);
    ASSERT_EQ(full.GetNumPoints(), 3);
    EXPECT_EQ(full.GetPoints()[2], BKVector(2, 1, 0));
    ASSERT_NE(full.GetTimes(), nullptr);
    EXPECT_EQ(full.GetTimeRange(), BKFloatRange(0.0f, 1.5f));
    EXPECT_EQ(full.FindPointAtTime(1.0f), 1);
    ASSERT_NE(full.GetScalars(), nullptr);
    EXPECT_EQ(full.GetScalars()->GetAt(1), 8.0f);
    ASSERT_NE(full.GetVectors(), nullptr);
    EXPECT_EQ(full.GetVectors()->GetAt(2), BKVector(0, 0, 3));

    // Points only; the same trace object drops what the earlier state gave it.
    ASSERT_TRUE(Trace(5, 2, full)) << kavtest::JRFErrorChain(*m_reader);
    EXPECT_EQ(full.GetNumPoints(), 3);
    EXPECT_EQ(full.GetTimes(), nullptr);
    EXPECT_EQ(full.GetScalars(), nullptr);
    EXPECT_EQ(full.GetVectors(), nullptr);

    // Missing fields read as block 0, which the file does not have.
    BKDisplayParticleTrace shortLine;
    EXPECT_FALSE(Trace(5, 3, shortLine));
    EXPECT_EQ(kavtest::JRFErrorChain(*m_reader),
              "1210: Could not find particle trace time block\n");
    // A block of another dimension than its role's is left out.
    BKDisplayParticleTrace swapped;
    ASSERT_TRUE(Trace(5, 4, swapped)) << kavtest::JRFErrorChain(*m_reader);
    EXPECT_EQ(swapped.GetVectors(), nullptr);
    ASSERT_NE(swapped.GetTimes(), nullptr);
    EXPECT_EQ(swapped.GetTimes()->GetAt(0), 7.0f);
}

TEST_F(JRFReaderParticleTraceTest, WithoutItsDirectoryOrStateNothingIsRecorded)
{
    Open("%PARTICLETRACE 5 10\n1 40,-1,-1,-1\n2 40,-1,-1,-1\n3 40,-1,-1,-1\n4 40,-1,-1,-1\n"
         "5 40,-1,-1,-1\n6 40,-1,-1,-1\n7 40,-1,-1,-1\n8 40,-1,-1,-1\n9 40,-1,-1,-1\n"
         "10 40,-1,-1,-1\n11 40,-1,-1,-1\n");
    const struct
    {
        const char* name;
        int id;
        int state;
    } cases[] = {{"state 11 past the line count", 5, 11},
                 {"another trace", 6, 1},
                 {"the cut plane's ID", 4, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKDisplayParticleTrace trace;
        EXPECT_FALSE(Trace(c.id, c.state, trace));
        EXPECT_EQ(trace.GetNumPoints(), 0);
        EXPECT_FALSE(m_reader->HasError()) << kavtest::JRFErrorChain(*m_reader);
    }
}

TEST_F(JRFReaderParticleTraceTest, RefusalsCarryTheirCodes)
{
    const struct
    {
        const char* line;
        std::string error;
    } cases[] = {
        {"1 39,-1,-1,-1", "1210: Could not find particle trace position block\n"},
        {"1 45,-1,-1,-1", "1007: \n"},
        {"1 40,-1,44,-1", "1002: \n"},
        {"1 40,46,-1,-1", "1002: \n"},
        {"1 40,-1,-1,99", "1210: Could not find particle trace time block\n"},
        {"1 40,-1,99,-1", "1210: Could not find particle trace time block\n"},
        {"1 47,-1,-1,-1", "1105: \n1200: "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        Open(std::string("%PARTICLETRACE 5 1\n") + c.line + "\n");
        BKDisplayParticleTrace trace;
        EXPECT_FALSE(Trace(5, 1, trace));
        EXPECT_EQ(trace.GetNumPoints(), 0);
        const std::string chain = kavtest::JRFErrorChain(*m_reader);
        EXPECT_EQ(chain.substr(0, c.error.size()), c.error);
    }
}
} // namespace

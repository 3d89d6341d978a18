// The flow example of examples/: it is what the generator writes today, its case properties
// define the six traces, and the trace it stores is read back, state by state, as written.
#include "JRFReaderTestSupport.h"

#include "BKOClassType.h"
#include "BKODataInterface.h"
#include "BKODisplayFeatures.h"
#include "BKOPropertyGroup.h"

using namespace jrfreader;

namespace
{
// Both tests use this one path: the first compares its bytes, the second opens it and reads it, so
// neither depends on a file left behind by the other.
const std::string kCommitted = std::string(KAV_EXAMPLES_DIR) + "/" + kavexamples::kFlowName;

class JRFFlowExampleTest : public ReaderFixture
{
};

TEST_F(JRFFlowExampleTest, CommittedFileIsWhatTheGeneratorWrites)
{
    const std::string folder = kavtest::SandboxDir();
    std::string error;
    ASSERT_TRUE(kavexamples::WriteFlowExample(folder, error)) << error;
    const std::string generated = kavtest::ReadFileBytes(folder + "/" + kavexamples::kFlowName);
    // Two empty strings would compare equal, so an empty result is ruled out before the
    // comparison.
    ASSERT_FALSE(generated.empty());
    // Compared inside EXPECT_TRUE so that a mismatch prints the hint below and not the bytes of
    // both files.
    EXPECT_TRUE(generated == kavtest::ReadFileBytes(kCommitted))
        << "examples/ is out of date: run MakeExamples examples";
}

TEST_F(JRFFlowExampleTest, TheStoredTraceIsReadAsWritten)
{
    using namespace kavexamples;
    BKDatabase* db = Open(kCommitted);
    ASSERT_NE(db, nullptr);
    BKPropertyGroupAPI root;
    ASSERT_TRUE(db->GetInterface()->GetProperties(&root));
    int traces = 0;
    // The comparison adds 0 or 1, so groups of other class types are passed over.
    for (int i = 0; i < root.GetNumChildGroups(); ++i)
        traces += root.GetChildGroup(i)->GetClassType() == BK_CT_PARTICLE_TRACE;
    EXPECT_EQ(traces, 6);

    for (int state = 1; state <= kFlowStates; ++state)
    {
        SCOPED_TRACE(state);
        BKParticleTraceSettings settings;
        settings.SetID(kFlowStoredTrace);
        BKDisplayParticleTrace trace;
        ASSERT_TRUE(db->GetInterface()->GetParticleTrace(nullptr, &settings, state, &trace, false))
            << kavtest::JRFErrorChain(*db->GetInterface());
        // With two or more points the first and the last are different points, and index last is
        // valid for the checks below.
        ASSERT_GT(trace.GetNumPoints(), 1);
        const int last = trace.GetNumPoints() - 1;
        EXPECT_EQ(trace.GetPoints()[0], FlowStoredPoint(state, 0.0f));
        EXPECT_EQ(trace.GetPoints()[last], FlowStoredPoint(state, 1.0f));
        EXPECT_EQ(trace.GetTimeRange(), BKFloatRange(0.0f, 1.0f));
    }
}
} // namespace

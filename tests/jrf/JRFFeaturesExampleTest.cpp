// The features example of examples/: it is what the generator writes today, its block holds
// the written values and its case properties read back as the generator's groups.
#include "JRFReaderTestSupport.h"

#include "BKODataInterface.h"
#include "BKOPropertyGroup.h"

using namespace jrfreader;

namespace
{
// The three tests share this path. The first compares the file's bytes with a fresh run of the
// generator; the other two open it and compare the mesh, the scalar and the case properties with
// what the generator's own functions return.
const std::string kCommitted = std::string(KAV_EXAMPLES_DIR) + "/" + kavexamples::kFeaturesName;

class JRFFeaturesExampleTest : public ReaderFixture
{
};

TEST_F(JRFFeaturesExampleTest, CommittedFileIsWhatTheGeneratorWrites)
{
    const std::string folder = kavtest::SandboxDir();
    std::string error;
    ASSERT_TRUE(kavexamples::WriteFeaturesExample(folder, error)) << error;
    const std::string generated = kavtest::ReadFileBytes(folder + "/" + kavexamples::kFeaturesName);
    ASSERT_FALSE(generated.empty());
    EXPECT_TRUE(generated == kavtest::ReadFileBytes(kCommitted))
        << "examples/ is out of date: run MakeExamples examples";
}

TEST_F(JRFFeaturesExampleTest, TheBlockHoldsTheWrittenValues)
{
    using namespace kavexamples;
    BKDatabase* db = Open(kCommitted);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(StateIDs(*db).GetCount(), 1);
    // Asks for scalar 1 alone; the nodes and elements checked below come with the state's model.
    LoadSpec load({1}, {}, {});
    ASSERT_TRUE(db->AddStates(StateIDs(*db), &load.spec, false, nullptr))
        << kavtest::JRFErrorChain(*db);
    const BKDataFEMModel* model = Model(*db, 1);
    ASSERT_NE(model, nullptr);
    const BKDataFEMPart* part = model->GetGeometry()->GetPart(0);
    ASSERT_EQ(part->GetNumNodes(), FeaturesNumNodes());
    ASSERT_EQ(part->GetNumElements(), kFeaturesCellsX * kFeaturesCellsY * kFeaturesCellsZ);
    const BKFloatArray* scalar = model->GetScalarResult(BKIntPair(1, -1))->GetPartValues(0);
    ASSERT_NE(scalar, nullptr);
    // The node count was asserted above, so j stays within the part's coordinates. Positions and
    // temperatures must match exactly.
    for (int j = 0; j < FeaturesNumNodes(); ++j)
    {
        ASSERT_EQ((*part->GetNodes()->GetCoordinates())[j], FeaturesNode(j)) << j;
        ASSERT_EQ((*scalar)[j], FeaturesTemperature(j)) << j;
    }
}

// Each group with its class, contexts and values, in the generator's order.
TEST_F(JRFFeaturesExampleTest, CasePropertiesAreTheGeneratorsGroups)
{
    BKDatabase* db = Open(kCommitted);
    ASSERT_NE(db, nullptr);
    BKPropertyGroupAPI root;
    ASSERT_TRUE(db->GetInterface()->GetProperties(&root));
    // Freshly built groups that serve as the expected values; the test gives up its reference to
    // each in the last loop.
    const std::vector<BKPropertyGroupAPI*> groups = kavexamples::FeaturesExampleProperties();
    // The counts must agree before groups are paired by index.
    ASSERT_EQ(root.GetNumChildGroups(), static_cast<int>(groups.size()));
    for (size_t i = 0; i < groups.size(); ++i)
    {
        const BKPropertyGroupAPI& written = *groups[i];
        // The cast gives null if the child is not a BKPropertyGroupAPI, which the ASSERT below
        // catches before read is used.
        const auto* read =
            dynamic_cast<const BKPropertyGroupAPI*>(root.GetChildGroup(static_cast<int>(i)));
        SCOPED_TRACE(written.GetClassType());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetClassType(), written.GetClassType());
        // An ASSERT, because the loop indexes the read group by the written group's count. The
        // contexts themselves use EXPECT, so one run reports every mismatch.
        ASSERT_EQ(read->GetNumContexts(), written.GetNumContexts());
        for (int k = 0; k < written.GetNumContexts(); ++k)
            EXPECT_EQ(read->GetContext(k), written.GetContext(k)) << k;
        ASSERT_EQ(read->GetNumProperties(), written.GetNumProperties());
        // Both sides are dereferenced to compare the properties rather than their addresses. They
        // are paired by position, so a changed order fails too; the message gives the written
        // property's ID.
        for (int k = 0; k < written.GetNumProperties(); ++k)
            EXPECT_TRUE(*read->GetProperty(k) == *written.GetProperty(k))
                << written.GetProperty(k)->GetID();
    }
    for (BKPropertyGroupAPI* group : groups)
        BKRefCountClass::Release(group);
}
} // namespace

// The annotated example of examples/: what the generator writes today, its states in time,
// its plot blocks, and the case's annotation and plot groups.
#include "JRFReaderTestSupport.h"

#include "BKOClassType.h"
#include "BKODataInterfaceJRF.h"
#include "BKOPropertyGroup.h"

using namespace jrfreader;

namespace
{
const std::string kCommitted = std::string(KAV_EXAMPLES_DIR) + "/" + kavexamples::kAnnotatedFile;

// Adds nothing to ReaderFixture; it only gives these tests a suite name of their own.
class JRFAnnotatedExampleTest : public ReaderFixture
{
};
} // namespace

TEST_F(JRFAnnotatedExampleTest, CommittedFileIsWhatTheGeneratorWrites)
{
    // Unlike the animation and beams generators, which take a folder, this one takes the full path
    // of the file to write.
    const std::string path = kavtest::SandboxDir() + "/" + kavexamples::kAnnotatedFile;
    std::string error;
    ASSERT_TRUE(kavexamples::WriteAnnotatedExample(path, error)) << error;
    const std::string generated = kavtest::ReadFileBytes(path);
    ASSERT_FALSE(generated.empty());
    EXPECT_TRUE(generated == kavtest::ReadFileBytes(kCommitted))
        << "examples/ is out of date: run MakeExamples examples";
}

TEST_F(JRFAnnotatedExampleTest, StatesPlotsAndGroups)
{
    using namespace kavexamples;
    BKDatabase* db = Open(kCommitted);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(StateIDs(*db).GetCount(), kAnnotatedStates);
    // State records and plots are reached through the JRF interface only, so the general interface
    // is cast first. A null result means that another kind of reader opened the file.
    auto* reader = dynamic_cast<BKDataJRFInterface*>(db->GetInterface());
    ASSERT_NE(reader, nullptr);
    for (int s = 1; s <= kAnnotatedStates; ++s)
    {
        const JRFStateInfoRecord* state = reader->FindStateRecord(s);
        ASSERT_NE(state, nullptr) << s;
        // States lie half a unit apart and start at zero: state 1 has 0.0, state 2 has 0.5 and
        // state 3 has 1.0.
        EXPECT_FLOAT_EQ(state->m_fRefValue, 0.5f * static_cast<float>(s - 1));
        EXPECT_EQ(state->m_iRefType, 0) << "a time";
    }
    ASSERT_EQ(reader->GetNumPlots(), 2);
    BKFloatArray x, y;
    ASSERT_TRUE(reader->GetPlotValues(reader->FindPlotIndex(kAnnotatedDataBlock), 0, 1, x, y));
    // Also guards the next check, which reads the element at the count minus one.
    ASSERT_GT(x.GetCount(), 2);
    EXPECT_FLOAT_EQ(x[x.GetCount() - 1], 1.5f);
    // Refills both arrays from the second plot, so the counts compared next belong to the same
    // curve.
    ASSERT_TRUE(reader->GetPlotValues(reader->FindPlotIndex(kAnnotatedSeriesBlock), 0, 0, x, y));
    EXPECT_EQ(y.GetCount(), x.GetCount());

    auto* root = new BKPropertyGroupAPI;
    // The reference taken here is the one released after the loop, which ends the life of the
    // tree.
    BKRefCountClass::AddRef(root);
    ASSERT_TRUE(reader->GetProperties(root));
    // One counter for each annotation type from 0 to 5; the type number is the index.
    int annotations[6] = {0, 0, 0, 0, 0, 0};
    int plots = 0, curves = 0;
    for (int i = 0; i < root->GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup& g = *root->GetChildGroup(i);
        if (g.GetClassType() == BK_CT_ANNOTATION)
        {
            const int type = BKGetGroupContext(g, 2);
            // The type comes from the file and is used as an array index, so it has to be in range
            // before the counter is raised.
            ASSERT_TRUE(type >= 0 && type < 6) << type;
            ++annotations[type];
        }
        plots += g.GetClassType() == BK_CT_EMBEDDED_2D_PLOT ? 1 : 0;
        curves += g.GetClassType() == BK_CT_EMBEDDED_2D_PLOT_CURVE ? 1 : 0;
    }
    // The groups are no longer needed here, as the checks below use only the plain counters.
    BKRefCountClass::Release(root);
    // A note, a distance, a line and an angle.
    EXPECT_EQ(std::vector<int>(annotations, annotations + 6), (std::vector<int>{0, 1, 1, 1, 0, 1}));
    EXPECT_EQ(plots, 1);
    // Both curves belong to the single plot counted above.
    EXPECT_EQ(curves, 2);
}

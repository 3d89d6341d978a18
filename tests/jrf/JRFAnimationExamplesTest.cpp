// The animation examples of examples/: each is what the generator writes today, loads its
// states with the written values, and its case properties ask for the animation it shows.
#include "JRFReaderTestSupport.h"

#include "BKOAnimationControl.h"
#include "BKOClassType.h"
#include "BKODataInterface.h"
#include "BKOFrameGenerator.h"
#include "BKOPartAttributes.h"
#include "BKOPropertyGroup.h"

using namespace jrfreader;
using kavexamples::AnimationExampleFile;

namespace
{
// Runs the tests below once for each example file. The parameter holds the file name and the
// modeShape flag, and the flag selects which set of expected values applies.
class JRFAnimationExamplesTest : public ReaderFixture,
                                 public ::testing::WithParamInterface<AnimationExampleFile>
{
protected:
    std::string Committed() const { return std::string(KAV_EXAMPLES_DIR) + "/" + GetParam().name; }
};

// Returns null when the tree has no child of this class, so callers have to check the result
// before they read a property from it.
const BKPropertyGroup* Child(const BKPropertyGroup& root, int classType)
{
    const int index = root.FindChildGroup(-1, classType, 0);
    return index >= 0 ? root.GetChildGroup(index) : nullptr;
}
} // namespace

TEST_P(JRFAnimationExamplesTest, CommittedFileIsWhatTheGeneratorWrites)
{
    // The generator writes its examples into the sandbox folder, and only the one named by the
    // parameter is compared here.
    const std::string folder = kavtest::SandboxDir();
    std::string error;
    ASSERT_TRUE(kavexamples::WriteAnimationExamples(folder, error)) << error;
    const std::string generated = kavtest::ReadFileBytes(folder + "/" + GetParam().name);
    // Two empty strings would compare equal, so an empty result has to stop the test before the
    // comparison.
    ASSERT_FALSE(generated.empty());
    // EXPECT_TRUE around the comparison, unlike EXPECT_EQ, keeps the bytes of both files out of
    // the failure message.
    EXPECT_TRUE(generated == kavtest::ReadFileBytes(Committed()))
        << "examples/ is out of date: run MakeExamples examples";
}

TEST_P(JRFAnimationExamplesTest, StatesHoldTheWrittenValues)
{
    using namespace kavexamples;
    const bool modeShape = GetParam().modeShape;
    BKDatabase* db = Open(Committed());
    ASSERT_NE(db, nullptr);
    const int states = modeShape ? 1 : kInterstateStates;
    ASSERT_EQ(StateIDs(*db).GetCount(), states);
    // Asks for scalar 1 and displacement 2, the two results the loop below fetches by the same
    // IDs.
    LoadSpec load({1}, {}, {2});
    ASSERT_TRUE(db->AddStates(StateIDs(*db), &load.spec, false, nullptr))
        << kavtest::JRFErrorChain(*db);
    // State IDs count from 1, while the part and node indices used inside the loop count from 0.
    for (int s = 1; s <= states; ++s)
    {
        SCOPED_TRACE(s);
        const BKDataFEMModel* model = Model(*db, s);
        ASSERT_NE(model, nullptr);
        const BKDataFEMPart* part = model->GetGeometry()->GetPart(0);
        ASSERT_EQ(part->GetNumNodes(), StripNumNodes());
        ASSERT_EQ(part->GetNumElements(), kStripCells * kStripRows);
        const BKFloatArray* scalar = model->GetScalarResult(BKIntPair(1, -1))->GetPartValues(0);
        const BKNodes* moved = model->GetDisplacement(2)->GetPartDisplacements(0)->GetNodes();
        ASSERT_TRUE(scalar && moved);
        for (int j = 0; j < StripNumNodes(); ++j)
        {
            // Compared without a tolerance: the values have to come back from the file exactly as
            // the strip functions compute them.
            ASSERT_EQ((*scalar)[j], modeShape ? StripModeAmplitude(j) : StripStress(s, j)) << j;
            // The displacement result holds moved node positions rather than offsets, so the
            // expected value is the undeformed node plus its offset.
            ASSERT_EQ((*moved->GetCoordinates())[j],
                      StripNode(j) + (modeShape ? StripMode(j) : StripBending(s, j)))
                << j;
        }
    }
}

TEST_P(JRFAnimationExamplesTest, CasePropertiesAskForTheAnimation)
{
    using namespace kavexamples;
    const bool modeShape = GetParam().modeShape;
    BKDatabase* db = Open(Committed());
    ASSERT_NE(db, nullptr);
    BKPropertyGroupAPI root;
    ASSERT_TRUE(db->GetInterface()->GetProperties(&root));
    const BKPropertyGroup* generator = Child(root, BK_CT_FRAME_GENERATOR_SETTINGS);
    const BKPropertyGroup* part = Child(root, BK_CT_PART_ATTRIBUTES);
    ASSERT_TRUE(generator && part && Child(root, BK_CT_ANIMATION_CONTROL));
    // Just one of the two frame counts is set in a file. The default 0 makes an absent property
    // count as no frames.
    EXPECT_EQ(generator->GetInt(BK_PI_FG_NUM_INTERSTATE_FRAMES, 0),
              modeShape ? 0 : kInterstateFrames);
    EXPECT_EQ(generator->GetInt(BK_PI_FG_NUM_MODE_SHAPE_FRAMES, 0),
              modeShape ? kModeShapeFrames : 0);
    EXPECT_EQ(generator->GetBool(BK_PB_FG_MODE_SHAPE_BOUNCE, false), modeShape);
    EXPECT_TRUE(part->GetBool(BK_PB_PA_DISPLACEMENTS, false)) << "drawn displaced";

    // The control the view gives the groups to runs, cycling between states.
    BKAnimationControl control;
    // Takes the whole tree, not the animation child alone; the control picks out what concerns it.
    ASSERT_TRUE(control.ApplyAllPropertyGroups(root));
    EXPECT_TRUE(control.IsAnimationRunning());
    // Cycling is expected for the file with several states; the mode shape file has a single state
    // and bounces instead.
    EXPECT_EQ(control.GetCycle(), !modeShape);
    EXPECT_EQ(control.GetAnimationDirection(), 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, JRFAnimationExamplesTest,
                         ::testing::ValuesIn(kavexamples::AnimationExampleFiles()),
                         [](const auto& info)
                         {
                             // A gtest parameter name may hold only letters, digits and
                             // underscores, so the name is cut at its first dot: "a.jrf" becomes
                             // "a".
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

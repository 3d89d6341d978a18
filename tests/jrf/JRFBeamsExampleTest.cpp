// The beams example of examples/: what the generator writes today, a beam of every section
// shape with its direction and stress, and the case property that draws the blocks shrunken.
#include "JRFReaderTestSupport.h"

#include "BKOBeamCrossSection.h"
#include "BKOClassType.h"
#include "BKODataInterface.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOPartAttributes.h"
#include "BKOPropertyGroup.h"

using namespace jrfreader;

namespace
{
std::string Committed()
{
    return std::string(KAV_EXAMPLES_DIR) + "/" + kavexamples::kBeamsExample;
}

TEST_F(ReaderFixture, BeamsExampleIsWhatTheGeneratorWrites)
{
    const std::string folder = kavtest::SandboxDir();
    std::string error;
    // The generator takes a folder and puts the file there under its fixed name, which the next
    // step uses to read it back.
    ASSERT_TRUE(kavexamples::WriteBeamsExample(folder, error)) << error;
    const std::string generated = kavtest::ReadFileBytes(folder + "/" + kavexamples::kBeamsExample);
    ASSERT_FALSE(generated.empty());
    EXPECT_TRUE(generated == kavtest::ReadFileBytes(Committed()))
        << "examples/ is out of date: run MakeExamples examples";
}

TEST_F(ReaderFixture, BeamsExampleHoldsEveryShapeAndDrawsTheBlocksShrunken)
{
    using namespace kavexamples;
    BKDatabase* db = Open(Committed());
    ASSERT_NE(db, nullptr);
    // Only scalar 1 is requested. The beam sections and the blocks come with the geometry and need
    // no result of their own.
    LoadSpec load({1}, {}, {});
    ASSERT_TRUE(db->AddStates(StateIDs(*db), &load.spec, false, nullptr))
        << kavtest::JRFErrorChain(*db);
    const BKDataFEMModel* model = Model(*db, 1);
    ASSERT_NE(model, nullptr);
    // Part 0 holds the beams and part 1 the blocks; the indices used from here on depend on that
    // order.
    ASSERT_EQ(model->GetGeometry()->GetNumParts(), 2);
    const BKDataFEMPart* beams = model->GetGeometry()->GetPart(0);
    const BKDataFEMPart* blocks = model->GetGeometry()->GetPart(1);
    ASSERT_EQ(beams->GetNumElements(), kBeamsShapes * kBeamsElements);
    ASSERT_EQ(blocks->GetNumElements(), kBeamsBlockCells);
    EXPECT_EQ(blocks->GetElements()->GetElementType(0), BK_ELEMENT_HEXAHEDRON);
    const BKElementExpansionManager* manager = beams->GetElements()->GetElementExpansionManager();
    ASSERT_NE(manager, nullptr);
    // The expected direction is the z axis put through BeamsTurn. It is the same for every beam
    // and is compared exactly below.
    const BKVector up = BeamsTurn(BKVector(0, 0, 1));
    for (int e = 0; e < beams->GetNumElements(); ++e)
    {
        SCOPED_TRACE(e);
        // Beams are stored shape by shape, kBeamsElements of them in a row. With 4 per shape,
        // element 9 would be shape 2 (9 / 4) and the second beam of that shape (9 % 4 = 1).
        const int shape = e / kBeamsElements;
        EXPECT_EQ(beams->GetElements()->GetElementType(e), BK_ELEMENT_BEAM);
        // The manager returns a general expansion; the cast proves that this element carries a
        // beam cross section.
        const auto* section = dynamic_cast<const BKBeamCrossSection*>(manager->GetExpansion(e));
        ASSERT_NE(section, nullptr);
        // The section type codes run in the same order as the shapes, so the shape index can be
        // compared directly.
        EXPECT_EQ(section->GetSectionType(), shape);
        // The caller owns the returned array, so the unique_ptr frees it also when an assertion
        // leaves the test early.
        std::unique_ptr<BKFloatArray> parameters(section->GetParameters());
        ASSERT_NE(parameters, nullptr);
        const std::vector<float> expected = BeamsSectionParameters(shape, e % kBeamsElements);
        // The counts have to agree first, because the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(parameters->GetCount(), static_cast<int>(expected.size()));
        for (size_t k = 0; k < expected.size(); ++k)
            EXPECT_EQ((*parameters)[static_cast<int>(k)], expected[k]) << k;
        EXPECT_EQ(manager->GetDirection(e), up);
    }
    const BKFloatArray* stress = model->GetScalarResult(BKIntPair(1, -1))->GetPartValues(0);
    ASSERT_NE(stress, nullptr);
    // Only the values of part 0 are checked; the blocks carry no expectation here.
    for (int j = 0; j < beams->GetNumNodes(); ++j)
        ASSERT_EQ((*stress)[j], BeamsStress(j)) << j;

    BKPropertyGroupAPI root;
    ASSERT_TRUE(db->GetInterface()->GetProperties(&root));
    const int index = root.FindChildGroup(-1, BK_CT_PART_ATTRIBUTES, 0);
    ASSERT_GE(index, 0);
    // The context is read through BKPropertyGroupAPI, while GetChildGroup returns the base type.
    const auto* group = dynamic_cast<const BKPropertyGroupAPI*>(root.GetChildGroup(index));
    ASSERT_NE(group, nullptr);
    // The context counts parts from 1, so 2 names the part with index 1 in the geometry.
    EXPECT_EQ(group->GetContext(3), 2) << "part 2, the blocks";
    EXPECT_TRUE(group->GetBool(BK_PB_PA_SHRUNKEN_ELEMENTS, false));
}
} // namespace

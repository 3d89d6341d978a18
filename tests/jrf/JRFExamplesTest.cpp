// The example files of examples/: each is what the generator writes today, opens through the
// data manager, and loads every state with the values the generator wrote; the README opens
// one that draws its displacement.
#include "JRFReaderTestSupport.h"

#include "BKOBeamCrossSection.h"
#include "BKOClassType.h"
#include "BKODataElementResults.h"
#include "BKODataInterface.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOPartAttributes.h"
#include "BKOPropertyGroup.h"
#include "ExampleModels.h"

#include <sstream>
#include <string>
#include <vector>

using namespace jrfreader;
using kavexamples::ExampleFile;

namespace
{
// Both parameterised tests run once for each entry of ExampleFiles(), which the instantiation
// below supplies. One compares the committed bytes with a fresh run of the generator. The other
// opens the committed file, loads everything its metadata lists and compares the values with the
// functions the generator's models are made from.
class JRFExamplesTest : public ReaderFixture, public ::testing::WithParamInterface<ExampleFile>
{
};

std::string CommittedPath(const ExampleFile& file)
{
    return std::string(KAV_EXAMPLES_DIR) + "/" + file.name;
}

// Every result the metadata lists, for every state.
struct AllResults
{
    // Sorts the IDs by kind of result, as LoadSpec expects them. The fourth list stays empty, so
    // nothing is asked for there.
    explicit AllResults(const BKDatabaseMetaData& meta)
        : load(Ids(meta.m_apScalarInfo), Ids(meta.m_apVectorInfo), Ids(meta.m_apDisplacementInfo),
               {}, Ids(meta.m_apElementResultInfo))
    {
    }
    static std::vector<int> Ids(const BKDataResultInfoINPArray& infos)
    {
        std::vector<int> ids;
        for (int i = 0; i < infos.GetCount(); ++i)
            ids.push_back(infos.Get(i)->GetID());
        return ids;
    }
    LoadSpec load;
};

// Names keep the order of the metadata, so the comparisons below also fail when results are merely
// listed in another order.
std::vector<std::string> Names(const BKDataResultInfoINPArray& infos)
{
    std::vector<std::string> names;
    for (int i = 0; i < infos.GetCount(); ++i)
        names.push_back(kavtest::U8(infos.Get(i)->GetName()));
    return names;
}

// The displacement result holds moved positions, not offsets: node j must lie exactly at node(j) +
// displacement(state, j), with no tolerance. The ASSERTs leave only this helper, so after a
// failure the calling test carries on with its next check.
void ExpectDisplaced(const BKDataFEMModel& model, int id, const BKDataFEMPart& part,
                     BKVector (*node)(int), BKVector (*displacement)(int, int), int state)
{
    const BKDataDisplacements* result = model.GetDisplacement(id);
    ASSERT_NE(result, nullptr);
    const BKNodes* moved = result->GetPartDisplacements(0)->GetNodes();
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->GetNumNodes(), part.GetNumNodes());
    for (int j = 0; j < moved->GetNumNodes(); ++j)
        ASSERT_EQ((*moved->GetCoordinates())[j], node(j) + displacement(state, j)) << j;
}
} // namespace

TEST_P(JRFExamplesTest, CommittedFileIsWhatTheGeneratorWrites)
{
    // Written once, into the sandbox of the first test that asks (each test has its own).
    static std::string error;
    // A function-local static is initialised once per process, so the generator runs for the first
    // parameter only and later ones reuse the folder. An empty string marks a failed run; error is
    // static too, so every later parameter can still print the reason.
    static const std::string folder = []
    {
        const std::string where = kavtest::SandboxDir();
        return kavexamples::WriteExamples(where, error) ? where : std::string();
    }();
    ASSERT_FALSE(folder.empty()) << error;
    const std::string generated = kavtest::ReadFileBytes(folder + "/" + GetParam().name);
    // Without this check two empty reads would compare equal and the test would pass having
    // compared nothing.
    ASSERT_FALSE(generated.empty());
    // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, which would print the contents of
    // both files on a mismatch.
    EXPECT_TRUE(generated == kavtest::ReadFileBytes(CommittedPath(GetParam())))
        << "examples/ is out of date: run MakeExamples examples";
}

TEST_P(JRFExamplesTest, OpensAndLoadsEveryStateWithTheWrittenValues)
{
    const ExampleFile& file = GetParam();
    BKDatabase* db = Open(CommittedPath(file));
    ASSERT_NE(db, nullptr);
    const BKDatabaseMetaData& meta = *db->GetMetaData();
    const char* details = file.form == kavexamples::FileForm::Text ? "JRF ASCII file"
                          : file.form == kavexamples::FileForm::Binary
                              ? "JRF Binary file"
                              : "JRF Binary file [Compressed]";
    EXPECT_EQ(kavtest::U8(meta.m_sFileDetails), details);
    ASSERT_EQ(meta.m_apFEMGeometryInfo.GetCount(), 1);
    ASSERT_EQ(meta.m_apFEMGeometryInfo.Get(0)->m_apPartInfo.GetCount(), 1);
    // Both models share the hex block's mesh, state count, velocity and displacement; HexFeatures
    // only adds a second scalar, which is checked separately.
    const bool hexBlock =
        file.model == ExampleFile::HexBlock || file.model == ExampleFile::HexFeatures;
    const int states = hexBlock                           ? kavexamples::kHexStates
                       : file.model == ExampleFile::Shell ? kavexamples::kShellStates
                                                          : kavexamples::kBeamStates;
    // The count must match before the state loop below, which asks for the models 1 to states.
    ASSERT_EQ(StateIDs(*db).GetCount(), states);
    switch (file.model)
    {
    case ExampleFile::HexBlock:
    case ExampleFile::HexFeatures:
    {
        const std::vector<std::string> scalars =
            file.model == ExampleFile::HexBlock
                ? std::vector<std::string>{"Temperature"}
                : std::vector<std::string>{"Temperature", "Distance"};
        EXPECT_EQ(Names(meta.m_apScalarInfo), scalars);
        EXPECT_EQ(Names(meta.m_apVectorInfo), std::vector<std::string>{"Velocity"});
        EXPECT_EQ(Names(meta.m_apDisplacementInfo), std::vector<std::string>{"Displacement"});
        break;
    }
    case ExampleFile::Shell:
        EXPECT_EQ(Names(meta.m_apScalarInfo), std::vector<std::string>{"Stress"});
        EXPECT_EQ(Names(meta.m_apElementResultInfo), std::vector<std::string>{"Peak"});
        break;
    case ExampleFile::Beam:
        EXPECT_EQ(Names(meta.m_apDisplacementInfo), std::vector<std::string>{"Bending"});
        break;
    }

    // Has to outlive the AddStates call, which gets a pointer to the spec inside it.
    AllResults all(meta);
    // One call loads every state with every listed result; the loop afterwards only reads the
    // models.
    ASSERT_TRUE(db->AddStates(StateIDs(*db), &all.load.spec, false, nullptr))
        << kavtest::JRFErrorChain(*db);
    // States count from 1, and the same number goes to the generator's functions, so a value
    // stored under the wrong state shows up as a mismatch.
    for (int s = 1; s <= states; ++s)
    {
        SCOPED_TRACE(s);
        const BKDataFEMModel* model = Model(*db, s);
        ASSERT_NE(model, nullptr);
        const BKDataFEMPart* part = model->GetGeometry()->GetPart(0);
        ASSERT_NE(part, nullptr);
        if (hexBlock)
        {
            ASSERT_EQ(part->GetNumNodes(), kavexamples::HexNumNodes());
            ASSERT_EQ(part->GetNumElements(),
                      kavexamples::kHexCells * kavexamples::kHexCells * kavexamples::kHexCells);
            // The first number of the pair is the result's ID. IDs run on across the kinds of
            // result: in the hex files temperature is 1, velocity 2 and displacement 3.
            const BKFloatArray* t = model->GetScalarResult(BKIntPair(1, -1))->GetPartValues(0);
            const BKDataPartVectorResult* v =
                model->GetVectorResult(BKIntPair(2, -1))->GetPartResult(0);
            ASSERT_TRUE(t && v);
            for (int j = 0; j < part->GetNumNodes(); ++j)
            {
                ASSERT_EQ((*t)[j], kavexamples::HexTemperature(s, j)) << j;
                ASSERT_EQ(v->GetVector(j), kavexamples::HexVelocity(s, j)) << j;
            }
            ExpectDisplaced(*model, 3, *part, kavexamples::HexNode, kavexamples::HexDisplacement,
                            s);
            if (file.model == ExampleFile::HexFeatures)
            {
                // HexDistance takes no state, so the same distances are expected in each one.
                const BKFloatArray* d =
                    model->GetScalarResult(BKIntPair(kavexamples::kFeatureDistanceResult, -1))
                        ->GetPartValues(0);
                ASSERT_NE(d, nullptr);
                for (int j = 0; j < part->GetNumNodes(); ++j)
                    ASSERT_EQ((*d)[j], kavexamples::HexDistance(j)) << j;
            }
        }
        else if (file.model == ExampleFile::Shell)
        {
            ASSERT_EQ(part->GetNumElements(), kavexamples::ShellNumElements());
            // Stress has one value per element, so it is indexed by e and not by node.
            const BKFloatArray* stress = model->GetScalarResult(BKIntPair(1, -1))->GetPartValues(0);
            ASSERT_NE(stress, nullptr);
            const BKDataPartElementResult* peaks =
                model->GetElementResultByID(BKIntPair(2, -1))->GetPartResult(0);
            ASSERT_NE(peaks, nullptr);
            for (int e = 0; e < part->GetNumElements(); ++e)
            {
                ASSERT_EQ((*stress)[e], kavexamples::ShellStress(s, e)) << e;
                const BKDataElementResult1D* peak = peaks->Get1DResult(e);
                // Only elements whose index is a multiple of the stride carry a peak: element 0
                // does, element 1 does not if the stride is above 1. For the others the reader
                // must give null rather than a zero value, and the loop moves on before peak is
                // dereferenced.
                if (e % kavexamples::kShellPeakStride != 0)
                {
                    ASSERT_EQ(peak, nullptr) << e;
                    continue;
                }
                ASSERT_NE(peak, nullptr) << e;
                ASSERT_EQ(peak->GetNumValues(), 1);
                // A peak is a single value placed at the centre of its element, so both the value
                // and the position are compared.
                EXPECT_EQ(peak->GetValue(0), kavexamples::ShellPeak(s, e));
                EXPECT_EQ(peak->GetPosition(0), kavexamples::ShellElementCentre(e));
            }
        }
        else
        {
            ASSERT_EQ(part->GetNumElements(), kavexamples::kBeamElements);
            EXPECT_EQ(part->GetElements()->GetElementType(0), BK_ELEMENT_BEAM);
            const BKElementExpansionManager* expansions =
                part->GetElements()->GetElementExpansionManager();
            ASSERT_NE(expansions, nullptr);
            // The cast gives null when the expansion under ID 9 is missing or is another kind of
            // cross section, so the next check covers both cases.
            const auto* pipe =
                dynamic_cast<const BKBeamCrossSectionPipe*>(expansions->GetExpansion(9));
            ASSERT_NE(pipe, nullptr);
            EXPECT_EQ(pipe->m_fOuterDiameter, kavexamples::kPipeOuterDiameter);
            EXPECT_EQ(pipe->m_fThickness, kavexamples::kPipeThickness);
            ExpectDisplaced(*model, 1, *part, kavexamples::BeamNode, kavexamples::BeamDisplacement,
                            s);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, JRFExamplesTest,
                         ::testing::ValuesIn(kavexamples::ExampleFiles()),
                         [](const auto& info)
                         {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the name is cut at its first dot: "block.x" becomes
                             // "block". Names must also be unique, so two examples may not differ
                             // only after the dot.
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

namespace
{
// Separate from the parameterised fixture because this test has no parameter and runs once.
class JRFReadmeExampleTest : public ReaderFixture
{
};
} // namespace

// The README's two set-up commands stand right after its first paragraph, and the example
// the first one opens draws its displacement: the paragraph promises deformed shapes.
TEST_F(JRFReadmeExampleTest, TheSetUpCommandsFollowTheFirstParagraphAndOpenADeformedModel)
{
    std::istringstream readme(kavtest::ReadFileBytes(KAV_EXAMPLES_DIR "/../README.md"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(readme, line);)
        lines.push_back(line);
    // Index of the line being looked at. With the title on 0, a blank on 1, the paragraph on 2 and
    // 3 and a blank on 4, it stops at 4, and the two commands are expected on 5 and 6.
    size_t i = 0;
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 can match only at the start of the line, which makes it a "starts
    // with" test; the later prefix checks use it too.
    ASSERT_EQ(lines[i++].rfind("# ", 0), 0u) << "the title";
    while (i < lines.size() && lines[i].empty())
        ++i;
    ASSERT_LT(i, lines.size());
    while (i < lines.size() && !lines[i].empty())
        ++i;
    // Guards both lines[i + 1] and lines[i + 2].
    ASSERT_LT(i + 2, lines.size()) << "the first paragraph ends the file";
    const std::string run = lines[i + 1];
    const std::string prefix = "    tools/run examples/";
    ASSERT_EQ(run.rfind(prefix, 0), 0u) << run;
    EXPECT_EQ(lines[i + 2].rfind("    tools/test ", 0), 0u) << lines[i + 2];
    // Takes the text after the prefix up to the next space. The prefix is 23 characters, so with
    // "a.x" followed by a space at 26 the length is 3. Without a space find returns npos, and
    // substr stops at the end of the line.
    const std::string name =
        run.substr(prefix.size(), run.find(' ', prefix.size()) - prefix.size());

    BKDatabase* db = Open(std::string(KAV_EXAMPLES_DIR) + "/" + name);
    ASSERT_NE(db, nullptr) << name;
    // Holding a displacement result is not enough: the part settings below must also switch it on.
    EXPECT_GT(db->GetMetaData()->m_apDisplacementInfo.GetCount(), 0) << name;
    BKPropertyGroupAPI root;
    ASSERT_TRUE(db->GetInterface()->GetProperties(&root)) << name;
    const int index = root.FindChildGroup(-1, BK_CT_PART_ATTRIBUTES, 0);
    ASSERT_GE(index, 0) << name << " has no part settings";
    // The default is false, so a file that leaves the property unset fails as well.
    EXPECT_TRUE(root.GetChildGroup(index)->GetBool(BK_PB_PA_DISPLACEMENTS, false))
        << name << " is not drawn displaced";
}

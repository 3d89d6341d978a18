// Beam expansions of element parts: cross-sections, eccentricities and directions.
#include "JRFReaderTestSupport.h"

#include "BKOBeamCrossSection.h"
#include "BKOElementExpansionManager.h"
#include "BKOFEMElements.h"

#include <cfloat>
#include <cmath>

using namespace jrfreader;

namespace
{
// Six nodes one unit apart along x. Test bodies name them by one-based number, so the highest node
// an element line may use here is 6, as in "5 6".
const std::string kNodes = "*NODES 1\n0 0 0\n1 0 0\n2 0 0\n3 0 0\n4 0 0\n5 0 0\n";
// The only part is built from element block 10, so each body passed to Load has to declare its
// elements as "*ELEMENTS 10".
const std::string kGeometry = "*KAVRIOGEOMETRY 1\n%ELEMENTS\n10\n";

class JRFReaderExpansionsTest : public ReaderFixture
{
protected:
    // The expansion manager of the single element part of the file.
    const BKElementExpansionManager* Load(const std::string& body)
    {
        BKDatabase* db = Open(WriteText(kNodes + body + kGeometry, "beams.jrf"));
        if (!db || !db->AddStates(StateIDs(*db), nullptr, false, nullptr))
        {
            // ASSERT macros need a void function, so the failure is added by hand. It also
            // separates a file that did not load from one without a manager, since both return
            // null.
            ADD_FAILURE() << (db ? kavtest::JRFErrorChain(*db) : "");
            return nullptr;
        }
        const BKDataFEMElements* elements = Model(*db, 1)->GetGeometry()->GetPart(0)->GetElements();
        return elements ? elements->GetElementExpansionManager() : nullptr;
    }
};

// One entry per element: the number of its expansion, or -1 for none. Elements may share a number.
std::vector<int> Indices(const BKElementExpansionManager& manager)
{
    std::vector<int> out;
    for (int e = 0; e < manager.GetNumItems(); ++e)
        out.push_back(manager.GetExpansionIndex(e));
    return out;
}
} // namespace

TEST_F(JRFReaderExpansionsTest, OneSectionServesTheWholeGroup)
{
    const BKElementExpansionManager* manager = Load(R"(*CROSSECTIONS 3
%TYPE IORH
1 2 3 4 5 6
%ECCENTRICITIES
0 0 1 0 0 2
%CENTER_YZ
0.5 -0.25
*ELEMENTS 10
%NODES #1
%BEAMS
%CROSSECTIONS #3
1 2
2 3
3 4
)");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Indices(*manager), (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(manager->GetNumExpansions(true), 1);
    // The argument is an element index: this manager holds a single expansion, yet element 2 finds
    // it.
    const auto* section = dynamic_cast<const BKBeamCrossSectionIORH*>(manager->GetExpansion(2));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->m_fHeight, 1);
    EXPECT_EQ(section->m_fThicknessBottom, 6);
    EXPECT_EQ(section->m_fOffsetY, 0.5f);
    EXPECT_EQ(section->m_fOffsetZ, -0.25f);
    // The six eccentricity values are one vector per beam end, (0,0,1) and (0,0,2). The second
    // argument picks the end; past the two ends the answer is the zero vector.
    EXPECT_EQ(manager->GetEccentricity(1, 1), BKVector(0, 0, 2));
    EXPECT_EQ(manager->GetEccentricity(1, 2), BKVector(0, 0, 0));
    EXPECT_EQ(manager->GetEccentricity(1, 3), BKVector(0, 0, 0));
}

TEST_F(JRFReaderExpansionsTest, SectionsPerElementAcrossGroups)
{
    // Group 1: three elements over three sections (the last of type NONE) and an unused
    // fourth; group 2: two elements, an L with too few values and a channel; directions for
    // the first group only.
    const BKElementExpansionManager* manager = Load(R"(*CROSSECTIONS 3
%TYPE PIPE
0.5 0.1
%TYPE CYLINDER
0.75
%TYPE NONE
%TYPE BOX
1 1 0.1 0.1 0.1
*CROSSECTIONS 4
%TYPE L
1 2 3
%TYPE CHANNEL
1 2 0.1 0.2 1.9
*DIRECTIONS 8
0 0 1
0 1 0
1 0 0
0 1 1
*ELEMENTS 10
%NODES #1
%BEAMS
%CROSSECTIONS #3
%DIRECTIONS #8
1 2
2 3
3 4
%BEAMS
%CROSSECTIONS #4
4 5
5 6
)");
    ASSERT_NE(manager, nullptr);
    // Numbers run on across groups and go only to sections in use. The first group takes 0 to 2,
    // the unused BOX takes none, the short L gives -1, and the channel follows with 3.
    EXPECT_EQ(Indices(*manager), (std::vector<int>{0, 1, 2, -1, 3}));
    // With true the NONE entry is counted, with false it is not: 4 against 3.
    EXPECT_EQ(manager->GetNumExpansions(true), 4);
    EXPECT_EQ(manager->GetNumExpansions(false), 3);
    // Element 2 has the valid index 2 and still no section, so an index of 0 or more does not
    // promise a non-null expansion.
    EXPECT_EQ(manager->GetExpansion(2), nullptr);
    const auto* pipe = dynamic_cast<const BKBeamCrossSectionPipe*>(manager->GetExpansion(0));
    ASSERT_NE(pipe, nullptr);
    // The file's first PIPE value is a diameter: 0.5 gives the radius 0.25.
    EXPECT_EQ(pipe->GetRadius(), 0.25f);
    const auto* channel = dynamic_cast<const BKBeamCrossSectionChannel*>(manager->GetExpansion(4));
    ASSERT_NE(channel, nullptr);
    // The orientation is the fifth value, truncated from 1.9 to 1 and not rounded to 2.
    EXPECT_EQ(channel->m_iOrientation, 1);
    EXPECT_EQ(channel->m_fThicknessFlange, 0.2f);
    EXPECT_EQ(manager->GetDirection(1), BKVector(0, 1, 0));
    EXPECT_EQ(manager->GetDirection(2), BKVector(1, 0, 0));
    // Element 3 opens the second group, which names no directions. It gets the zero vector and not
    // the left-over fourth line (0,1,1).
    EXPECT_EQ(manager->GetDirection(3), BKVector(0, 0, 0));
}

TEST_F(JRFReaderExpansionsTest, DirectionsAloneExpandNothing)
{
    const BKElementExpansionManager* manager = Load(R"(*DIRECTIONS 8
0 0 1
0 1 0
*ELEMENTS 10
%NODES #1
%BEAMS
%DIRECTIONS #8
1 2
2 3
)");
    ASSERT_NE(manager, nullptr);
    // Directions are enough to create a manager, even though no element has an expansion.
    EXPECT_EQ(Indices(*manager), (std::vector<int>{-1, -1}));
    EXPECT_EQ(manager->GetExpansion(0), nullptr);
    EXPECT_EQ(manager->GetDirection(1), BKVector(0, 1, 0));
}

TEST_F(JRFReaderExpansionsTest, PlainBeamsGetNoManager)
{
    EXPECT_EQ(Load("*ELEMENTS 10\n%NODES #1\n%BEAMS\n1 2\n"), nullptr);
}

TEST(BeamCrossSection, ParametersInOrderWithOffsetsFirst)
{
    BKFloatArray values;
    for (float v : {0.5f, -1.0f, 2.0f, 3.0f, 0.25f, 0.125f, -0.5f})
        values.SetGrow(values.GetCount(), v);
    // Type code 4 creates an L section, which the static_cast below relies on. The caller owns the
    // returned object.
    std::unique_ptr<BKBeamCrossSection> l(BKCreateBeamCrossSection(4, values));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(static_cast<BKBeamCrossSectionL&>(*l).m_iOrientation, 0);
    l->Scale(2.0f);
    BKStringArray names;
    BKFloatArray out;
    l->GetParameterNames(names, out);
    ASSERT_EQ(names.GetCount(), 7);
    EXPECT_EQ(kavtest::U8(names[0]), "OffsetY");
    EXPECT_EQ(kavtest::U8(names[6]), "Orientation");
    // The first two values are the offsets, and Scale doubles them along with the section's own
    // lengths. The orientation was read from -0.5, truncated to 0.
    const std::vector<float> expected = {1, -2, 4, 6, 0.5f, 0.25f, 0};
    EXPECT_EQ(std::vector<float>(out.GetData(), out.GetData() + out.GetCount()), expected);
    EXPECT_EQ(BKCreateBeamCrossSection(9, values), nullptr);

    // An orientation no int can hold (the files' undefined value, NaN) reads as 0.
    for (float bad : {FLT_MAX, -FLT_MAX, std::nanf("")})
    {
        // Only the orientation, the seventh value, is replaced. Converting any of these floats
        // straight to int would be undefined behaviour in C++.
        values.SetAt(6, bad);
        std::unique_ptr<BKBeamCrossSection> odd(BKCreateBeamCrossSection(4, values));
        ASSERT_NE(odd, nullptr);
        EXPECT_EQ(static_cast<BKBeamCrossSectionL&>(*odd).m_iOrientation, 0);
    }
}

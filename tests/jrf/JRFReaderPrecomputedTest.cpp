// Precomputed cut planes, cut surfaces and iso surfaces of a binary JRF file: the item
// directory of an "*INTERNALSTRING" block names, state by state, the face-set, node and
// "*RESULTS" blocks of the surface parts (and a cut plane's grid). What is read into the
// display objects, when nothing is found, and every refusal with its code and message.
#include "JRFReaderTestSupport.h"

#include "BKOCutPlaneGrid.h"
#include "BKODataResults.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKOFeatureSettings.h"
#include "BKOFrame.h"
#include "BKOIFSGeometry.h"
#include "BKOPart.h"
#include "BKOPartResults.h"
#include "JRFFixtureBlocks.h"

#include <cfloat>
#include <cmath>
#include <limits>

using kavtest::JRFFixtureBuilder;
using kavtest::JRFNodeRefs;

namespace
{
// Follows the part's display nodes without null checks, so it is meant for parts the reader has
// already filled.
const BKVectorArray* Coordinates(const BKPart& part)
{
    return part.GetDisplayNodes()->GetNodes()->GetCoordinates();
}

// The blocks the state lines of the tests name:
//   7   triangle over its own three nodes; results 20 (three scalars), 21 (three vectors),
//       23 (one value: per polygon), 24 (two values)
//   8   square over four nodes with IDs 10, 20, 30, 40, its face set naming them by ID;
//       results 22 (four scalars)
//   9   face set over node block 7 naming node 3, paired with a node block of two nodes
//   11  face set naming node ID 50, which its node block (IDs 10 to 40) lacks
//   12  triangle whose node block holds a NaN coordinate (it cannot be read)
//   30  2 x 2 grid points; results 31 (flags), 32 (scalars), 33 (vectors), 34 (three values)
void AddBlocks(JRFFixtureBuilder& file)
{
    using kavtest::FaceSetBlock;
    using kavtest::NodesBlock;
    using kavtest::ResultsBlock;
    // A state line's first field names both the face set and the node block, which is why the two
    // are written in pairs under one number.
    NodesBlock(file, 7, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    FaceSetBlock(file, 7, 7, {{1, 2, 3}});
    // The arguments after the file are block number, dimension, the block the values map to, and
    // the values. Dimension 3 in block 21 turns nine floats into three vectors.
    ResultsBlock(file, 20, 1, 7, {1, 2, 3});
    ResultsBlock(file, 21, 3, 7, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    ResultsBlock(file, 23, 1, 7, {9});
    // Two values fit neither the triangle's three nodes nor its single polygon, so this block
    // serves the count refusals.
    ResultsBlock(file, 24, 1, 7, {1, 2});
    const std::vector<int32_t> ids = {10, 20, 30, 40};
    NodesBlock(file, 8, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, ids);
    // Starting at ID 40 makes the connectivity differ from plain node order, so a reader that
    // skipped the ID lookup would be noticed.
    FaceSetBlock(file, 8, 8, {{40, 10, 20, 30}}, JRFNodeRefs::IDs);
    ResultsBlock(file, 22, 1, 8, {5, 6, 7, 8});
    NodesBlock(file, 9, {{0, 0, 0}, {1, 0, 0}});
    // Node 3 exists in block 7, which the face set was written for, but not in node block 9 with
    // its two nodes. The state line pairs 9 with 9, and that pairing is what gets refused.
    FaceSetBlock(file, 9, 7, {{1, 2, 3}});
    NodesBlock(file, 11, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, ids);
    FaceSetBlock(file, 11, 11, {{10, 20, 50}}, JRFNodeRefs::IDs);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NodesBlock(file, 12, {{0, 0, 0}, {1, nan, 0}, {0, 1, 0}});
    FaceSetBlock(file, 12, 7, {{1, 2, 3}});
    // The first grid direction runs fastest: (0,0), (1,0), (0,1), (1,1) in x and y.
    NodesBlock(file, 30, {{0, 0, 0.5f}, {1, 0, 0.5f}, {0, 1, 0.5f}, {1, 1, 0.5f}});
    // The values tell truncation from other conversions: 1.9 would round to 2, and -0.5 would
    // become -1 if rounded down.
    ResultsBlock(file, 31, 1, 30, {1.9f, 0.5f, -0.5f, 3});
    ResultsBlock(file, 32, 1, 30, {5, 6, 7, 8});
    ResultsBlock(file, 33, 3, 30, {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0});
    ResultsBlock(file, 34, 1, 30, {1, 2, 3});
}

class JRFReaderPrecomputedTest : public jrfreader::ReaderFixture
{
protected:
    // A file of the blocks above and the directory texts, each in its own internal string
    // block (IDs 1, 2, ... in the order given), opened by the reader.
    void Open(const std::vector<std::string>& directories)
    {
        // The whole file is rebuilt on each call, so a test can call Open repeatedly with other
        // directories.
        JRFFixtureBuilder file;
        AddBlocks(file);
        for (size_t i = 0; i < directories.size(); ++i)
            kavtest::InternalStringBlock(file, static_cast<int>(i) + 1, directories[i]);
        // A new reader starts without the errors of the previous case, which the loops below
        // depend on. The old one is destroyed here, before the file of the same name is written
        // again.
        m_reader = std::make_unique<BKAUInterfaceJRFKavrio6>(nullptr);
        BKStringArray files;
        files.SetGrow(0, BKString(file.Save("precomputed.jrf").c_str()));
        ASSERT_TRUE(m_reader->Open(files, nullptr)) << kavtest::JRFErrorChain(*m_reader);
    }

    // The normal has unit length (0.36 + 0.64 = 1) and lies across the z axis, unlike the normals
    // of the surfaces in the file. The three result ID pairs differ so that a mix-up between
    // fringes, contours and vectors shows.
    BKCutPlaneSettings Plane(int id, bool carpet = false)
    {
        BKCutPlaneSettings settings;
        settings.SetID(id);
        settings.SetNormal(BKVector(0.6f, 0.8f, 0.0f));
        settings.SetVectorResultAsDisplacement(carpet);
        settings.SetMapScalarResultID(BKIntPair(3, 0));
        settings.SetContourLinesResultID(BKIntPair(4, 1));
        settings.SetMapVectorResultID(BKIntPair(5, 2));
        return settings;
    }
    // The settings are taken by value so that a temporary from Plane can be passed while the
    // reader gets a pointer to a named object. The 6 is the index the created parts must carry.
    bool CutPlane(BKCutPlaneSettings settings, int stateID, BKDisplayCutPlane& out)
    {
        return m_reader->GetCutPlane(&m_frame, &settings, stateID, 6, &out, false);
    }

    std::unique_ptr<BKAUInterfaceJRFKavrio6> m_reader;
    // Parts keep a pointer to this frame, so it has to outlive the display objects. Those are
    // locals of the tests and go first.
    BKFrame m_frame;
};
} // namespace

TEST_F(JRFReaderPrecomputedTest, CutPlanePartsAndGridComeFromTheNamedBlocks)
{
    // The first directory of the item wins; state 3 has two lines, the first counts.
    Open({"%CUTPLANE 2 1\n3 0\n",
          "%CUTPLANE 1 3\n1 0\n3 2 7,20,20,21,1 8,22,-1,-1,1 GRID: "
          "30,2,2,31,32,33\n3 0\n",
          "%CUTPLANE 1 1\n3 0\n"});
    // The line for state 3 reads: two parts, each with face set, scalar, contour and vector blocks
    // and a mapping. GRID then gives the node block, the two point counts, and the flag, scalar
    // and vector blocks.
    BKDisplayCutPlane plane;
    ASSERT_TRUE(CutPlane(Plane(1), 3, plane)) << kavtest::JRFErrorChain(*m_reader);
    // Two parts prove the choice of line: the third directory and the repeated state 3 line would
    // both give none.
    ASSERT_EQ(plane.GetNumParts(), 2);

    const BKPart* triangle = plane.GetPart(0);
    EXPECT_EQ(triangle->GetPartType(), BK_PART_TYPE_CUT_PLANE);
    EXPECT_EQ(triangle->GetIndex(), 6);
    // GetFrame answers with the base class pointer, hence the cast before comparing.
    EXPECT_EQ(triangle->GetFrame(), static_cast<BKPartFrame*>(&m_frame));
    EXPECT_EQ(triangle->GetMatrix(), nullptr);
    // The file counts nodes from 1, the connectivity from 0.
    EXPECT_EQ(jrfreader::Ints(triangle->GetPartIFS()->GetConnectivity()),
              (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(kavtest::Components(Coordinates(*triangle)),
              (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    // Flat: every node and polygon normal is the plane's.
    const BKDisplayNodes* nodes = triangle->GetDisplayNodes();
    ASSERT_NE(nodes->GetNodeNormals(), nullptr);
    ASSERT_NE(nodes->GetPolygonNormals(), nullptr);
    for (int i = 0; i < 3; ++i)
    {
        // The triangle lies in z = 0, so normals computed from its polygon would have x and y of
        // 0. The values 0.6 and 0.8 can only come from the settings.
        EXPECT_NEAR(nodes->GetNodeNormals()->Get(i).x, 0.6f, 0.01f);
        EXPECT_NEAR(nodes->GetNodeNormals()->Get(i).y, 0.8f, 0.01f);
    }
    EXPECT_NEAR(nodes->GetPolygonNormals()->Get(0).y, 0.8f, 0.01f);
    const BKPartScalarResult* fringes = triangle->GetScalarResult();
    ASSERT_NE(fringes, nullptr);
    // The result IDs come from the settings; the file supplies only the values.
    EXPECT_EQ(fringes->GetResultIDs(), BKIntPair(3, 0));
    EXPECT_EQ(fringes->GetDataResult()->GetMapping(), 1);
    EXPECT_EQ(jrfreader::Values(fringes->GetDataResult()->GetValues()),
              (std::vector<float>{1, 2, 3}));
    const BKPartContourLines* contours = triangle->GetContourLines();
    ASSERT_NE(contours, nullptr);
    EXPECT_EQ(contours->GetResultIDs(), BKIntPair(4, 1));
    // Fringes and contours name the same block 20 in this line, so equal values are expected under
    // different result IDs.
    EXPECT_EQ(jrfreader::Values(contours->GetDataResult()->GetValues()),
              (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(contours->GetDataResult()->GetRange(1).minimum, 1.0f);
    EXPECT_EQ(contours->GetDataResult()->GetRange(1).maximum, 3.0f);
    ASSERT_EQ(triangle->GetNumVectorResults(), 1);
    const BKPartVectorResult* vectors = triangle->GetVectorResult(0);
    EXPECT_EQ(vectors->GetResultIDs(), BKIntPair(5, 2));
    EXPECT_EQ(kavtest::Components(vectors->GetDataResult()->GetVectors()),
              (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(vectors->GetDataResult()->GetMagnitudeRange().maximum, 1.0f);

    // Node IDs become positions in the node block.
    const BKPart* square = plane.GetPart(1);
    // By position in the ID list 10, 20, 30, 40, the face 40, 10, 20, 30 becomes 3, 0, 1, 2.
    EXPECT_EQ(jrfreader::Ints(square->GetPartIFS()->GetConnectivity()),
              (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(jrfreader::Values(square->GetScalarResult()->GetDataResult()->GetValues()),
              (std::vector<float>{5, 6, 7, 8}));
    // A field of -1 means no such result: the part is served without the object, and no error is
    // recorded.
    EXPECT_EQ(square->GetContourLines(), nullptr);
    EXPECT_EQ(square->GetNumVectorResults(), 0);

    const BKCutPlaneGrid* grid = plane.GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetNumI(), 2);
    EXPECT_EQ(grid->GetNumJ(), 2);
    EXPECT_EQ(kavtest::Components(&grid->GetPoints()),
              (std::vector<float>{0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f, 1, 1, 0.5f}));
    // Flag values truncate toward zero.
    const BKUbyteArray& flags = grid->GetFlags();
    ASSERT_EQ(flags.GetCount(), 4);
    EXPECT_EQ((std::vector<int>{flags[0], flags[1], flags[2], flags[3]}),
              (std::vector<int>{1, 0, 0, 3}));
    EXPECT_EQ(jrfreader::Values(&grid->GetScalars()), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(kavtest::Components(&grid->GetVectors()),
              (std::vector<float>{1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}));
    EXPECT_FALSE(m_reader->HasError());
}

TEST_F(JRFReaderPrecomputedTest, FringesCarryTheLinesMappingWhereTheirCountFits)
{
    // Block 23 has one value for the one polygon (mapping 6), and block 20 has three for the
    // triangle's corners (mapping 7). The third line has no mapping field at all and is read as 1,
    // per node.
    Open({"%CUTPLANE 1 3\n1 1 7,23,-1,-1,6\n2 1 7,20,-1,-1,7\n3 1 7,20,-1,-1\n"});
    // Only the first pair spells out its type; the element type of the list is deduced from it.
    for (const auto& [state, mapping] : {std::pair{1, 6}, {2, 7}, {3, 1}})
    {
        SCOPED_TRACE(state);
        BKDisplayCutPlane plane;
        ASSERT_TRUE(CutPlane(Plane(1), state, plane)) << kavtest::JRFErrorChain(*m_reader);
        ASSERT_EQ(plane.GetNumParts(), 1);
        EXPECT_EQ(plane.GetPart(0)->GetScalarResult()->GetDataResult()->GetMapping(), mapping);
    }
}

TEST_F(JRFReaderPrecomputedTest, CarpetPlaneAndSurfacesTakeTheirNormalsFromThePolygons)
{
    // All three items have ID 1, so the keyword alone tells them apart. The surface lines end
    // after the vector field, without a mapping.
    Open({"%CUTPLANE 1 1\n1 1 7,-1,-1,-1,1\n", "%CUTSURFACE 1 1\n1 1 8,22,-1,-1\n",
          "%ISOSURFACE 1 1\n1 1 8,22,-1,-1\n"});
    // Both surfaces are level, at z = 0 and z = 1, so polygon normals point along z. The absolute
    // value accepts either sign, and so either winding.
    const auto expectUp = [](const BKPart& part)
    {
        const BKNormals* normals = part.GetDisplayNodes()->GetNodeNormals();
        ASSERT_NE(normals, nullptr);
        for (int i = 0; i < part.GetDisplayNodes()->GetNumNodes(); ++i)
        {
            EXPECT_NEAR(normals->Get(i).x, 0.0f, 0.01f);
            EXPECT_NEAR(normals->Get(i).y, 0.0f, 0.01f);
            EXPECT_NEAR(std::abs(normals->Get(i).z), 1.0f, 0.01f);
        }
    };
    // The same settings normal (0.6, 0.8, 0) as in the flat case is passed, but with the carpet
    // flag set the polygons decide.
    BKDisplayCutPlane carpet;
    ASSERT_TRUE(CutPlane(Plane(1, true), 1, carpet)) << kavtest::JRFErrorChain(*m_reader);
    ASSERT_EQ(carpet.GetNumParts(), 1);
    expectUp(*carpet.GetPart(0));

    BKCutSurfaceSettings surface;
    surface.SetID(1);
    surface.SetMapScalarResultID(BKIntPair(3, -1));
    BKMatrix4 shift;
    // A pure shift does not turn the surface, so the check for upright normals still holds with
    // the matrix set.
    shift.Translate(0, 0, 2);
    surface.SetMatrix(shift);
    BKDisplayCutSurface cut;
    ASSERT_TRUE(m_reader->GetCutSurface(&m_frame, &surface, 1, 2, &cut, false))
        << kavtest::JRFErrorChain(*m_reader);
    ASSERT_EQ(cut.GetNumParts(), 1);
    const BKPart* part = cut.GetPart(0);
    EXPECT_EQ(part->GetPartType(), BK_PART_TYPE_CUT_SURFACE);
    EXPECT_EQ(part->GetIndex(), 2);
    expectUp(*part);
    // The reader hands the matrix to the part as it is.
    ASSERT_NE(part->GetMatrix(), nullptr);
    EXPECT_EQ(*part->GetMatrix(), shift);
    EXPECT_EQ(part->GetScalarResult()->GetResultIDs(), BKIntPair(3, -1));
    // The identity places nothing.
    surface.SetMatrix(BKMatrix4());
    // A second display object is used, so the missing matrix cannot be confused with what the
    // first call stored.
    BKDisplayCutSurface unmoved;
    ASSERT_TRUE(m_reader->GetCutSurface(&m_frame, &surface, 1, 2, &unmoved, false));
    EXPECT_EQ(unmoved.GetPart(0)->GetMatrix(), nullptr);

    BKIsoSurfaceSettings iso;
    iso.SetID(1);
    BKDisplayIsoSurface isoSurface;
    ASSERT_TRUE(m_reader->GetIsoSurface(&m_frame, &iso, 1, 0, &isoSurface, false))
        << kavtest::JRFErrorChain(*m_reader);
    ASSERT_EQ(isoSurface.GetNumParts(), 1);
    EXPECT_EQ(isoSurface.GetPart(0)->GetPartType(), BK_PART_TYPE_ISO_SURFACE);
    expectUp(*isoSurface.GetPart(0));
}

TEST_F(JRFReaderPrecomputedTest, WithoutItsDirectoryOrStateNothingIsReadNorRecorded)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> directories;
        int id;
        int state;
    };
    // Each case has one reason to find nothing: no directory, wrong ID, wrong keyword, lower-case
    // keyword, a gap between states 1 and 3, or a second line after a count of 1.
    const Case cases[] = {
        {"no internal strings", {}, 1, 1},
        {"another item", {"%CUTPLANE 2 1\n1 1 7,-1,-1,-1\n"}, 1, 1},
        {"another kind", {"%ISOSURFACE 1 1\n1 1 7,-1,-1,-1\n"}, 1, 1},
        {"case counts", {"%cutplane 1 1\n1 1 7,-1,-1,-1\n"}, 1, 1},
        {"a state not listed", {"%CUTPLANE 1 2\n1 1 7,-1,-1,-1\n3 1 7,-1,-1,-1\n"}, 1, 2},
        {"a line past the count", {"%CUTPLANE 1 1\n1 0\n2 1 7,-1,-1,-1\n"}, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open(c.directories);
        BKDisplayCutPlane plane;
        EXPECT_FALSE(CutPlane(Plane(c.id), c.state, plane));
        EXPECT_EQ(plane.GetNumParts(), 0);
        // This is what separates "nothing precomputed" from a refusal: both answer false, but only
        // a refusal leaves an error.
        EXPECT_FALSE(m_reader->HasError()) << kavtest::JRFErrorChain(*m_reader);
    }
    // A state line without parts is an empty item, served.
    Open({"%CUTPLANE 1 1\n4 0\n"});
    BKDisplayCutPlane empty;
    // True with no parts differs from the cases above, where false means the file has nothing for
    // the state. The state is matched by its number, 4, although it stands on the first line.
    EXPECT_TRUE(CutPlane(Plane(1), 4, empty));
    EXPECT_EQ(empty.GetNumParts(), 0);
    EXPECT_EQ(empty.GetGrid(), nullptr);
}

// Every refusal answers false with its code and message (the frame then computes the item):
// blocks the line names that are missing or cannot be read, and lines, grids and blocks that
// do not fit what they are paired with.
TEST_F(JRFReaderPrecomputedTest, RefusalsNameTheirBlock)
{
    // The values index the keywords array further down, so the two orders must stay the same.
    enum Kind
    {
        CutPlaneItem,
        Surface,
        Iso
    };
    struct Case
    {
        Kind kind;
        const char* line;
        // The error chain, or its beginning when it ends with a cause.
        std::string error;
    };
    // The text stops before the item's ID, so the "1" that starts each appended string is the ID
    // of the cut plane.
    const std::string planeParts =
        "1007: Internal string block 1: the line of state 1 of cutplane ";
    const std::string outOfGrid = " items for a cutplane grid of 2 x 2 points\n";
    // Blocks 5, 25 and 29 do not exist in the file. Each mapping sets its own count: block 24's
    // two values fail against three nodes, block 20's three against one polygon. A trailing comma
    // leaves an empty mapping field, read as 0 and refused, whereas a line without that field is
    // accepted. A GRID section does not count as a part entry. The counts 65536 x 65536 multiply
    // to 2^32, which is 0 in 32 bits, so the refusal cannot rest on a 32-bit product.
    const Case cases[] = {
        {CutPlaneItem, "1 1 5,-1,-1,-1,1", "1210: Could not find IFS or node block for cutplane\n"},
        {Surface, "1 1 5,-1,-1,-1", "1210: Could not find IFS or node block for cut surface\n"},
        {Iso, "1 1 5,-1,-1,-1", "1210: Could not find IFS or node block for iso surface\n"},
        {CutPlaneItem, "1 1 7,25,-1,-1,1",
         "1210: Could not find scalar results block for cutplane\n"},
        {Iso, "1 1 7,-1,25,-1", "1210: Could not find contour results block for iso surface\n"},
        {Surface, "1 1 7,-1,-1,25", "1210: Could not find vector results block for cut surface\n"},
        // Empty fields read as block 0.
        {CutPlaneItem, "1 1 7,,,", "1210: Could not find scalar results block for cutplane\n"},
        {CutPlaneItem, "1 1 12,-1,-1,-1,1", "1105: \n1200: "},
        {CutPlaneItem, "1 2 7,-1,-1,-1,1", planeParts + "1 lists 1 part entries for 2 parts\n"},
        {CutPlaneItem, "1 2 7,-1,-1,-1,1 GRID: 30,2,2,31,-1,-1",
         planeParts + "1 lists 1 part entries for 2 parts\n"},
        {CutPlaneItem, "1 -1", planeParts + "1 lists 0 part entries for -1 parts\n"},
        {CutPlaneItem, "1 1 7,24,-1,-1,1",
         "1007: Results block 24 holds 2 values; mapping 1 over face set block 7 needs 3\n"},
        {CutPlaneItem, "1 1 7,20,-1,-1,6",
         "1007: Results block 20 holds 3 values; mapping 6 over face set block 7 needs 1\n"},
        {Surface, "1 1 7,-1,24,-1",
         "1007: Results block 24 holds 2 values; mapping 1 over face set block 7 needs 3\n"},
        {Iso, "1 1 7,-1,-1,24",
         "1007: Results block 24 holds 2 values; mapping 1 over face set block 7 needs 3\n"},
        {CutPlaneItem, "1 1 7,20,-1,-1,2",
         "1007: Results block 20: mapping code 2 does not fit a surface of cutplane 1 (1 per "
         "node, 6 per polygon, 7 per polygon node)\n"},
        {CutPlaneItem, "1 1 7,20,-1,-1,",
         "1007: Results block 20: mapping code 0 does not fit a surface of cutplane 1 (1 per "
         "node, 6 per polygon, 7 per polygon node)\n"},
        {CutPlaneItem, "1 1 9,-1,-1,-1,1",
         "1007: Face set block 9 refers to node 3 outside the 2 nodes of node block 9\n"},
        {Iso, "1 1 11,-1,-1,-1",
         "1007: Face set block 11 refers to node ID 50, which node block 11 does not hold\n"},
        {CutPlaneItem, "1 0 GRID: 30,0,2,31,-1,-1",
         "1007: Node block 30: a cutplane grid of 0 x 2 points (cutplane 1)\n"},
        {CutPlaneItem, "1 0 GRID: 30,65536,65536,31,-1,-1",
         "1007: Node block 30: a cutplane grid of 65536 x 65536 points (cutplane 1)\n"},
        {CutPlaneItem, "1 0 GRID: 30,2,3,31,-1,-1",
         "1007: Node block 30 holds 4 items for a cutplane grid of 2 x 3 points\n"},
        {CutPlaneItem, "1 0 GRID: 30,2,2,34,-1,-1", "1007: Results block 34 holds 3" + outOfGrid},
        {CutPlaneItem, "1 0 GRID: 30,2,2,31,34,-1", "1007: Results block 34 holds 3" + outOfGrid},
        {CutPlaneItem, "1 0 GRID: 30,2,2,31,-1,34", "1007: Results block 34 holds 3" + outOfGrid},
        {CutPlaneItem, "1 0 GRID: 29,2,2,31,-1,-1",
         "1210: Could not find node and computed blocks for cutplane grid\n"},
        {CutPlaneItem, "1 0 GRID: 30,2,2,25,-1,-1",
         "1210: Could not find node and computed blocks for cutplane grid\n"},
        {CutPlaneItem, "1 0 GRID: 30,2,2,31,25,-1",
         "1210: Could not find scalar results block for cutplane grid\n"},
        {CutPlaneItem, "1 0 GRID: 30,2,2,31,-1,25",
         "1210: Could not find vector results block for cutplane grid\n"},
    };
    const char* const keywords[] = {"%CUTPLANE", "%CUTSURFACE", "%ISOSURFACE"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Each directory holds a single state line, for state 1, and becomes internal string block
        // 1, the number quoted in the messages.
        Open({std::string(keywords[c.kind]) + " 1 1\n" + c.line + "\n"});
        bool served = false;
        switch (c.kind)
        {
        case CutPlaneItem:
        {
            // Each kind has its own display class and getter; the braces let every case declare
            // its own objects inside the switch.
            BKDisplayCutPlane plane;
            served = CutPlane(Plane(1), 1, plane);
            break;
        }
        case Surface:
        {
            // Only the ID is set here. The refusals over results blocks therefore come from what
            // the line names, without the test selecting a result.
            BKCutSurfaceSettings settings;
            settings.SetID(1);
            BKDisplayCutSurface surface;
            served = m_reader->GetCutSurface(&m_frame, &settings, 1, 0, &surface, false);
            break;
        }
        case Iso:
        {
            BKIsoSurfaceSettings settings;
            settings.SetID(1);
            BKDisplayIsoSurface surface;
            served = m_reader->GetIsoSurface(&m_frame, &settings, 1, 0, &surface, false);
            break;
        }
        }
        EXPECT_FALSE(served);
        const std::string chain = kavtest::JRFErrorChain(*m_reader);
        // Only the beginning is compared, because "1105: \n1200: " is followed by a cause that the
        // case does not spell out. A chain shorter than expected, even an empty one, simply
        // compares unequal.
        EXPECT_EQ(chain.substr(0, c.error.size()), c.error) << chain;
    }
}

// A part that fails leaves the parts before it in the display object: the getter answers
// false and the frame computes the item afresh.
TEST_F(JRFReaderPrecomputedTest, PartsBeforeAFailureStayInTheDisplayObject)
{
    // The first entry names the readable block 7, the second the absent block 5, so the failure
    // comes after one part is complete.
    Open({"%CUTPLANE 1 1\n1 2 7,-1,-1,-1,1 5,-1,-1,-1,1\n"});
    BKDisplayCutPlane plane;
    EXPECT_FALSE(CutPlane(Plane(1), 1, plane));
    // A false answer therefore does not mean an empty display object; a caller that goes on to
    // compute the item has to expect leftover parts.
    EXPECT_EQ(plane.GetNumParts(), 1);
    EXPECT_EQ(kavtest::JRFErrorCode(*m_reader), 1210);
}

// The JRFx reader's precomputed items: cut planes (parts and regular grid), cut surfaces,
// iso surfaces and particle traces read from a hand-made archive into the frame's display
// objects, the search by item type, item ID and case, and every failure with its code and
// message.
#include "BKOCutPlaneGrid.h"
#include "BKODataInterfaceJRFx.h"
#include "BKODataResults.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKOError.h"
#include "BKOFeatureSettings.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartResults.h"

#include "TestArchives.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
std::string U8(const BKString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += char(text.GetText()[i]);
    return out;
}

std::string ErrorText(BKDataJRFxInterface& reader)
{
    BKError error;
    reader.GetError(error);
    std::string out = std::to_string(error.GetCode()) + " \"" + U8(error.GetMessage()) + "\"";
    for (const BKError* cause = error.GetCause(); cause; cause = cause->GetCause())
        out += " <- " + std::to_string(cause->GetCode()) + " \"" + U8(cause->GetMessage()) + "\"";
    return out;
}

std::vector<float> Floats(const BKFloatArray* values)
{
    std::vector<float> out;
    for (int i = 0; values && i < values->GetCount(); ++i)
        out.push_back((*values)[i]);
    return out;
}

std::vector<int> Ints(const BKIntArray& values)
{
    std::vector<int> out;
    for (int i = 0; i < values.GetCount(); ++i)
        out.push_back(values[i]);
    return out;
}

// The case-ID translation is filled by whoever knows the cases; the tests fill it directly.
class MappedReader : public BKDataJRFxInterface
{
public:
    MappedReader() : BKDataJRFxInterface(nullptr) {}
    void MapCase(int from, int to)
    {
        m_aiCaseMapKeys.Add(from);
        m_aiCaseMapValues.Add(to);
    }
};

// The reader opened on one database of a fixture, and a frame of a frame set showing a case.
class PrecomputedTest : public ::testing::Test
{
protected:
    bool Open(const std::string& archive, int databaseID)
    {
        BKStringArray names;
        names.SetGrow(
            0,
            BKString((kavtest::ArchivePath(archive) + "|" + std::to_string(databaseID)).c_str()));
        return m_reader.Open(names, nullptr);
    }
    void SetUp() override
    {
        // Every failure below is expected; the echo would only bury real ones.
        m_bReporting = BKIsErrorReporting();
        BKSetErrorReporting(false);
        ASSERT_TRUE(Open("jrfxrd-precomputed.jrfx", 5)) << ErrorText(m_reader);
        ShowCase(7);
        m_frame.SetFrameSet(&m_frameSet);
    }
    void TearDown() override { BKSetErrorReporting(m_bReporting); }
    void ShowCase(int caseID) { m_frameSet.SetID(caseID); }

    bool CutPlane(int id, int stateID, BKDisplayCutPlane& out, bool carpet = false)
    {
        BKCutPlaneSettings settings;
        settings.SetID(id);
        settings.SetNormal(BKVector(0.6f, 0.8f, 0.0f));
        settings.SetVectorResultAsDisplacement(carpet);
        settings.SetMapScalarResultID(BKIntPair(3, 0));
        settings.SetContourLinesResultID(BKIntPair(4, 1));
        settings.SetMapVectorResultID(BKIntPair(5, 2));
        return m_reader.GetCutPlane(&m_frame, &settings, stateID, 6, &out, false);
    }
    bool CutSurface(int id, int stateID, BKDisplayCutSurface& out, const BKMatrix4& matrix)
    {
        BKCutSurfaceSettings settings;
        settings.SetID(id);
        settings.SetMatrix(matrix);
        settings.SetMapScalarResultID(BKIntPair(3, 0));
        return m_reader.GetCutSurface(&m_frame, &settings, stateID, 1, &out, false);
    }
    bool IsoSurface(int id, int stateID, BKDisplayIsoSurface& out)
    {
        BKIsoSurfaceSettings settings;
        settings.SetID(id);
        settings.SetMapScalarResultID(BKIntPair(3, 0));
        return m_reader.GetIsoSurface(&m_frame, &settings, stateID, 2, &out, false);
    }
    bool Trace(int id, int stateID, BKDisplayParticleTrace& out)
    {
        BKParticleTraceSettings settings;
        settings.SetID(id);
        return m_reader.GetParticleTrace(&m_frame, &settings, stateID, &out, false);
    }

    bool m_bReporting = true;
    MappedReader m_reader;
    BKFrameSet m_frameSet;
    BKFrame m_frame;
};

const BKVectorArray& Coordinates(const BKPart& part)
{
    return *part.GetDisplayNodes()->GetNodes()->GetCoordinates();
}

TEST_F(PrecomputedTest, CutPlanePartsAndGridComeFromTheNamedBlocks)
{
    BKDisplayCutPlane plane;
    ASSERT_TRUE(CutPlane(1, 2, plane)) << ErrorText(m_reader);
    // Blocks 1 and 2 both hold cut plane 1 of case 7; the lower ID (with one part) wins.
    ASSERT_EQ(plane.GetNumParts(), 1);
    BKPart* part = plane.GetPart(0);
    EXPECT_EQ(part->GetPartType(), BK_PART_TYPE_CUT_PLANE);
    EXPECT_EQ(part->GetFrame(), static_cast<BKPartFrame*>(&m_frame));
    EXPECT_EQ(Ints(part->GetPartIFS()->GetConnectivity()), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(part->GetPartIFS()->GetNumPolygons(), 2);
    EXPECT_EQ(kavtest::Components(&Coordinates(*part)),
              (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
    // A flat plane: every node and polygon normal is the plane's.
    const BKDisplayNodes* nodes = part->GetDisplayNodes();
    ASSERT_NE(nodes->GetNodeNormals(), nullptr);
    ASSERT_NE(nodes->GetPolygonNormals(), nullptr);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(nodes->GetNodeNormals()->Get(i).x, 0.6f, 0.01f);
        EXPECT_NEAR(nodes->GetNodeNormals()->Get(i).y, 0.8f, 0.01f);
    }
    EXPECT_NEAR(nodes->GetPolygonNormals()->Get(1).y, 0.8f, 0.01f);

    const BKPartScalarResult* fringes = part->GetScalarResult();
    ASSERT_NE(fringes, nullptr);
    EXPECT_EQ(fringes->GetResultIDs(), BKIntPair(3, 0));
    EXPECT_EQ(fringes->GetDataResult()->GetMapping(), 1);
    EXPECT_EQ(Floats(fringes->GetDataResult()->GetValues()), (std::vector<float>{1, 2, 3, 4}));
    const BKPartContourLines* contours = part->GetContourLines();
    ASSERT_NE(contours, nullptr);
    EXPECT_EQ(contours->GetResultIDs(), BKIntPair(4, 1));
    EXPECT_EQ(Floats(contours->GetDataResult()->GetValues()), (std::vector<float>{10, 20, 30, 40}));
    // A cut plane's contour range is computed.
    EXPECT_EQ(contours->GetDataResult()->GetRange(1).minimum, 10.0f);
    EXPECT_EQ(contours->GetDataResult()->GetRange(1).maximum, 40.0f);
    ASSERT_EQ(part->GetNumVectorResults(), 1);
    EXPECT_EQ(part->GetVectorResult(0)->GetResultIDs(), BKIntPair(5, 2));
    EXPECT_EQ(kavtest::Components(part->GetVectorResult(0)->GetDataResult()->GetVectors()),
              (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}));

    const BKCutPlaneGrid* grid = plane.GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetNumI(), 2);
    EXPECT_EQ(grid->GetNumJ(), 2);
    EXPECT_EQ(kavtest::Components(&grid->GetPoints()),
              (std::vector<float>{0, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f, 1, 1, 0.5f}));
    // Computed values 1.9, 0.5, 0, 3 truncate toward zero.
    const BKUbyteArray& flags = grid->GetFlags();
    ASSERT_EQ(flags.GetCount(), 4);
    EXPECT_EQ((std::vector<int>{flags[0], flags[1], flags[2], flags[3]}),
              (std::vector<int>{1, 0, 0, 3}));
    EXPECT_EQ(Floats(&grid->GetScalars()), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(kavtest::Components(&grid->GetVectors()),
              (std::vector<float>{1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}));
}

TEST_F(PrecomputedTest, CarpetPlaneTakesItsNormalsFromThePolygons)
{
    BKDisplayCutPlane plane;
    ASSERT_TRUE(CutPlane(1, 1, plane, true)) << ErrorText(m_reader);
    ASSERT_EQ(plane.GetNumParts(), 1);
    const BKNormals* normals = plane.GetPart(0)->GetDisplayNodes()->GetNodeNormals();
    ASSERT_NE(normals, nullptr);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(normals->Get(i).x, 0.0f, 0.01f);
        EXPECT_NEAR(normals->Get(i).y, 0.0f, 0.01f);
        EXPECT_NEAR(std::abs(normals->Get(i).z), 1.0f, 0.01f);
    }
}

TEST_F(PrecomputedTest, ItemsMatchTheFrameSetsCaseThroughTheTranslation)
{
    // Case 8 has its own cut plane 1: a face set mapped to node IDs, fringes per surface node.
    ShowCase(8);
    BKDisplayCutPlane plane;
    ASSERT_TRUE(CutPlane(1, 4, plane)) << ErrorText(m_reader);
    ASSERT_EQ(plane.GetNumParts(), 1);
    const BKPart* part = plane.GetPart(0);
    EXPECT_EQ(Ints(part->GetPartIFS()->GetConnectivity()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(kavtest::Components(&Coordinates(*part)),
              (std::vector<float>{0, 0, 1, 1, 0, 1, 0, 1, 1}));
    EXPECT_EQ(part->GetScalarResult()->GetDataResult()->GetMapping(), 5);
    EXPECT_EQ(plane.GetGrid(), nullptr);

    // Case 9 lists nothing; translated to 8 it finds case 8's plane, to 7 case 7's.
    ShowCase(9);
    BKDisplayCutPlane none;
    EXPECT_FALSE(CutPlane(1, 4, none));
    EXPECT_EQ(ErrorText(m_reader), "1210 \"\"");
    m_reader.MapCase(9, 8);
    m_reader.MapCase(9, 7);
    EXPECT_EQ(m_reader.MapCaseID(9), 8);
    EXPECT_EQ(m_reader.MapCaseID(8), 8);
    BKDisplayCutPlane mapped;
    ASSERT_TRUE(CutPlane(1, 4, mapped)) << ErrorText(m_reader);
    ASSERT_EQ(mapped.GetNumParts(), 1);
    EXPECT_EQ(mapped.GetPart(0)->GetPartIFS()->GetNumPolygons(), 1);
}

TEST_F(PrecomputedTest, CutSurfaceKeepsItsMatrixAndReadsPerNodeFringes)
{
    BKMatrix4 moved;
    moved.m[12] = 2.0f;
    BKDisplayCutSurface surface;
    ASSERT_TRUE(CutSurface(2, 1, surface, moved)) << ErrorText(m_reader);
    ASSERT_EQ(surface.GetNumParts(), 1);
    const BKPart* part = surface.GetPart(0);
    EXPECT_EQ(part->GetPartType(), BK_PART_TYPE_CUT_SURFACE);
    ASSERT_NE(part->GetMatrix(), nullptr);
    EXPECT_EQ(*part->GetMatrix(), moved);
    // The record says "Element"; a cut surface's fringes are per node all the same.
    const BKDataPartScalarResult* fringes = part->GetScalarResult()->GetDataResult();
    EXPECT_EQ(fringes->GetMapping(), 1);
    EXPECT_EQ(Floats(fringes->GetValues()), (std::vector<float>{7, 8, 9}));
    const BKNormals* normals = part->GetDisplayNodes()->GetPolygonNormals();
    ASSERT_NE(normals, nullptr);
    EXPECT_NEAR(std::abs(normals->Get(0).z), 1.0f, 0.01f);

    BKDisplayCutSurface identity;
    ASSERT_TRUE(CutSurface(2, 1, identity, BKMatrix4())) << ErrorText(m_reader);
    EXPECT_EQ(identity.GetPart(0)->GetMatrix(), nullptr);

    // State 2 has no parts: an empty item is still the file's answer.
    BKDisplayCutSurface empty;
    EXPECT_TRUE(CutSurface(2, 2, empty, BKMatrix4())) << ErrorText(m_reader);
    EXPECT_EQ(empty.GetNumParts(), 0);
}

TEST_F(PrecomputedTest, IsoSurfaceFringesFromAVectorBlockHaveNoValues)
{
    BKDisplayIsoSurface iso;
    ASSERT_TRUE(IsoSurface(3, 5, iso)) << ErrorText(m_reader);
    ASSERT_EQ(iso.GetNumParts(), 1);
    const BKPart* part = iso.GetPart(0);
    EXPECT_EQ(part->GetPartType(), BK_PART_TYPE_ISO_SURFACE);
    ASSERT_NE(part->GetScalarResult(), nullptr);
    EXPECT_EQ(part->GetScalarResult()->GetDataResult()->GetNumValues(), 0);
    const BKDataPartScalarResult* contours = part->GetContourLines()->GetDataResult();
    EXPECT_EQ(Floats(contours->GetValues()), (std::vector<float>{10, 20, 30, 40}));
    // Only a cut plane computes the contour range.
    EXPECT_GT(contours->GetRange(1).minimum, contours->GetRange(1).maximum);
}

TEST_F(PrecomputedTest, ParticleTraceTakesPointsTimesScalarsAndVectors)
{
    BKDisplayParticleTrace trace;
    ASSERT_TRUE(Trace(4, 3, trace)) << ErrorText(m_reader);
    EXPECT_EQ(trace.GetNumPoints(), 10);
    EXPECT_FLOAT_EQ(trace.GetTimeRange().minimum, 0.0f);
    EXPECT_FLOAT_EQ(trace.GetTimeRange().maximum, 0.9f);
    BKFloatRangeIndex scalars;
    ASSERT_TRUE(trace.GetScalarRange(BKIntPair(-1, -1), scalars));
    EXPECT_EQ(scalars.minimum, 100.0f);
    EXPECT_EQ(scalars.maximum, 109.0f);
    BKFloatRangeIndex vectors;
    ASSERT_TRUE(trace.GetVectorRange(BKIntPair(-1, -1), vectors));
    EXPECT_EQ(vectors.maximum, 9.0f);

    // A trace of states 1 and 2 only; state 2 has times but no values.
    BKDisplayParticleTrace second;
    ASSERT_TRUE(Trace(37, 2, second)) << ErrorText(m_reader);
    EXPECT_EQ(second.GetNumPoints(), 10);
    EXPECT_FALSE(second.GetScalarRange(BKIntPair(-1, -1), scalars));
}

TEST_F(PrecomputedTest, EmptyCutPlaneStateGivesAnEmptyItem)
{
    BKDisplayCutPlane plane;
    EXPECT_TRUE(CutPlane(26, 1, plane)) << ErrorText(m_reader);
    EXPECT_EQ(plane.GetNumParts(), 0);
    EXPECT_EQ(plane.GetGrid(), nullptr);
}

struct SurfaceFailure
{
    int kind; // 0 cut plane, 1 cut surface, 2 iso surface
    int itemID;
    int stateID;
    std::string error;
};

TEST_F(PrecomputedTest, SurfaceItemsFailWithTheirCodeAndMessage)
{
    const std::vector<SurfaceFailure> cases = {
        {0, 99, 1, "1210 \"\""},
        {0, 10, 1,
         "1210 \"Could not find IFS block (block ID 99) for cutplane (ID 10) (DB ID 5)\""},
        {0, 11, 1,
         "1210 \"Could not find node block (block ID 99) for cutplane (ID 11) (DB ID 5)\""},
        {0, 12, 1,
         "1210 \"Could not find fringes scalar result values block (block ID 99) for cutplane (ID "
         "12) (DB ID 5)\""},
        {0, 13, 1,
         "1210 \"Could not find contour scalar result values block (block ID 99) for cutplane (ID "
         "13) (DB ID 5)\""},
        {0, 14, 1,
         "1210 \"Could not find vector result values block (block ID 99) for cutplane (ID 14) (DB "
         "ID 5)\""},
        {0, 15, 1,
         "1210 \"Could not find result values block (block ID -1) for cutplane (ID 15) regular "
         "grid. (DB ID 5)\""},
        {0, 16, 1,
         "1210 \"Could not find node block (block ID 99) for cutplane (ID 16) regular grid. (DB ID "
         "5)\""},
        {0, 17, 1,
         "1210 \"Could not find scalar result values block (block ID 99) for cutplane (ID 17) "
         "regular grid. (DB ID 5)\""},
        {0, 18, 1,
         "1210 \"Could not find vector result values block (block ID 99) for cutplane (ID 18) "
         "regular grid. (DB ID 5)\""},
        {0, 19, 1, "1007 \"Cutplane (ID 19) regular grid of 0 by 2 points (DB ID 5)\""},
        {0, 20, 1, "1007 \"Cutplane (ID 20) regular grid of 65536 by 65536 points (DB ID 5)\""},
        {0, 21, 1,
         "1007 \"The node block (block ID 5) of cutplane (ID 21) regular grid holds 3 items, the "
         "grid 4 points (DB ID 5)\""},
        {0, 22, 1,
         "1007 \"The computed result values block (block ID 14) of cutplane (ID 22) regular grid "
         "holds 3 items, the grid 4 points (DB ID 5)\""},
        {0, 23, 1,
         "1200 \"Node block (block ID 1) referenced by IFS block (block ID 3) does not contain "
         "node Idx 4. (DB ID 5)\""},
        {0, 24, 1,
         "1200 \"Node block (block ID 2) referenced by IFS block (block ID 4) does not contain "
         "node ID 40. (DB ID 5)\""},
        {1, 2, 3, "1257 \"Cutsurface (ID 2) not defined for state ID 3 (DB ID 5)\""},
        {1, 40, 1,
         "1210 \"Could not find IFS block (block ID 99) for cut surface (ID 40) (DB ID 5)\""},
        {1, 42, 1,
         "1210 \"Could not find node block (block ID 99) for cut surface (ID 42) (DB ID 5)\""},
        {2, 41, 1,
         "1210 \"Could not find IFS block (block ID 99) for iso surface (ID 41) (DB ID 5)\""},
        {2, 43, 1,
         "1210 \"Could not find vector result values block (block ID 99) for iso surface (ID 43) "
         "(DB ID 5)\""},
        // Item 3 is an iso surface: as a cut surface it is not there.
        {1, 3, 1, "1210 \"\""},
    };
    for (const SurfaceFailure& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " item " + std::to_string(c.itemID));
        bool ok = true;
        int parts = -1;
        if (c.kind == 0)
        {
            BKDisplayCutPlane plane;
            ok = CutPlane(c.itemID, c.stateID, plane);
            parts = plane.GetNumParts();
            EXPECT_EQ(plane.GetGrid(), nullptr);
        }
        else if (c.kind == 1)
        {
            BKDisplayCutSurface surface;
            ok = CutSurface(c.itemID, c.stateID, surface, BKMatrix4());
            parts = surface.GetNumParts();
        }
        else
        {
            BKDisplayIsoSurface iso;
            ok = IsoSurface(c.itemID, c.stateID, iso);
            parts = iso.GetNumParts();
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(parts, 0);
        EXPECT_EQ(ErrorText(m_reader), c.error);
    }
}

TEST_F(PrecomputedTest, FailureAtALaterPartKeepsTheEarlierPartsAndNoGrid)
{
    BKDisplayCutPlane plane;
    EXPECT_FALSE(CutPlane(25, 1, plane));
    EXPECT_EQ(ErrorText(m_reader),
              "1210 \"Could not find IFS block (block ID 99) for cutplane (ID 25) (DB ID 5)\"");
    EXPECT_EQ(plane.GetNumParts(), 1);
    EXPECT_EQ(plane.GetGrid(), nullptr);
}

TEST_F(PrecomputedTest, ParticleTracesFailWithTheirCodeAndMessage)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {30, "1002 \"Failed to set data on particle trace (ID 30) (DB ID 5)\""},
        {31, "1002 \"Failed to set data on particle trace (ID 31) (DB ID 5)\""},
        {32,
         "1210 \"Could not find node block (block ID -1) for particle trace (ID 32) (DB ID 5)\""},
        {33, "1007 \"Particle trace (ID 33) has 9 times for 10 points (DB ID 5)\""},
        {34,
         "1210 \"Could not find trace time result values block (block ID 99) for particle trace "
         "(ID 34) (DB ID 5)\""},
        {35, "1210 \"Could not find trace scalar result values block (block ID 99) for particle "
             "trace (ID 35) (DB ID 5)\""},
        {36, "1210 \"Could not find trace vector result values block (block ID 99) for particle "
             "trace (ID 36) (DB ID 5)\""},
        {37, "1257 \"Particle trace (ID 37) not defined for state ID 3 (DB ID 5)\""},
        {38, "1210 \"\""},
    };
    for (const auto& [id, error] : cases)
    {
        SCOPED_TRACE("trace " + std::to_string(id));
        BKDisplayParticleTrace trace;
        EXPECT_FALSE(Trace(id, 3, trace));
        EXPECT_EQ(trace.GetNumPoints(), 0);
        EXPECT_EQ(ErrorText(m_reader), error);
    }
}

// Each of the four requests answers false with the error.
void ExpectAllFail(BKDataJRFxInterface& reader, BKFrame* frame, const std::string& error)
{
    BKCutPlaneSettings plane;
    BKCutSurfaceSettings surface;
    BKIsoSurfaceSettings iso;
    BKParticleTraceSettings traceSettings;
    plane.SetID(1);
    surface.SetID(2);
    iso.SetID(3);
    traceSettings.SetID(4);
    BKDisplayCutPlane planeOut;
    BKDisplayCutSurface surfaceOut;
    BKDisplayIsoSurface isoOut;
    BKDisplayParticleTrace traceOut;
    EXPECT_FALSE(reader.GetCutPlane(frame, &plane, 1, 0, &planeOut, false));
    EXPECT_EQ(ErrorText(reader), error);
    EXPECT_FALSE(reader.GetCutSurface(frame, &surface, 1, 0, &surfaceOut, false));
    EXPECT_EQ(ErrorText(reader), error);
    EXPECT_FALSE(reader.GetIsoSurface(frame, &iso, 1, 0, &isoOut, false));
    EXPECT_EQ(ErrorText(reader), error);
    EXPECT_FALSE(reader.GetParticleTrace(frame, &traceSettings, 1, &traceOut, false));
    EXPECT_EQ(ErrorText(reader), error);
}

TEST_F(PrecomputedTest, WithoutDatabaseOrItemsNothingIsRead)
{
    BKDataJRFxInterface closed(nullptr);
    ExpectAllFail(closed, &m_frame, "1808 \"\"");
    // Database 6 of the same archive has no precomputed item blocks, so the frame would not
    // even ask.
    EXPECT_TRUE(m_reader.HasPrecomputedItems());
    ASSERT_TRUE(Open("jrfxrd-precomputed.jrfx", 6)) << ErrorText(m_reader);
    EXPECT_FALSE(m_reader.HasPrecomputedItems());
    ExpectAllFail(m_reader, &m_frame, "1210 \"\"");
}

TEST_F(PrecomputedTest, UnreadableBlockStopsTheSearch)
{
    ASSERT_TRUE(Open("jrfxrd-precomputed-broken.jrfx", 5)) << ErrorText(m_reader);
    // Block 1 matches before the search reaches the missing block 2.
    BKDisplayCutPlane first;
    EXPECT_TRUE(CutPlane(1, 1, first)) << ErrorText(m_reader);
    // Block 3 would match, but block 2 before it cannot be read.
    BKDisplayCutPlane third;
    EXPECT_FALSE(CutPlane(2, 1, third));
    BKError error;
    m_reader.GetError(error);
    EXPECT_EQ(error.GetCode(), 1210);
    ASSERT_NE(error.GetCause(), nullptr);
    EXPECT_EQ(U8(error.GetCause()->GetMessage()),
              "Unable to read precomputed item block (block ID 2) (DB ID 5)");
    ASSERT_NE(error.GetCause()->GetCause(), nullptr);
    EXPECT_EQ(error.GetCause()->GetCode(), error.GetCause()->GetCause()->GetCode());
}

TEST(CutPlaneGridTest, SizesMustBePositiveAndFitAnInt)
{
    const struct
    {
        int numI, numJ;
        int64_t count;
    } cases[] = {{2, 3, 6},   {1, 1, 1},          {0, 4, -1},
                 {4, -1, -1}, {46341, 46341, -1}, {46340, 46340, 2147395600}};
    for (const auto& c : cases)
        EXPECT_EQ(BKCutPlaneGrid::PointCount(c.numI, c.numJ), c.count) << c.numI << "x" << c.numJ;

    BKCutPlaneGrid grid(2, 3, true, false);
    ASSERT_TRUE(grid.IsValid());
    EXPECT_EQ(grid.GetNumPoints(), 6);
    EXPECT_EQ(grid.GetScalars().GetCount(), 6);
    EXPECT_EQ(grid.GetVectors().GetCount(), 0);
    EXPECT_TRUE(BKIsUndefinedVector(grid.GetPoints()[5]));
    EXPECT_TRUE(BKIsUndefinedFloat(grid.GetScalars()[5]));
    EXPECT_EQ(grid.GetFlags()[5], 0);
    EXPECT_FALSE(BKCutPlaneGrid(0, 3, true, true).IsValid());
}

TEST(CutPlaneGridTest, DisplayCutPlaneOwnsOneGrid)
{
    BKDisplayCutPlane plane;
    plane.SetGrid(new BKCutPlaneGrid(1, 1, false, false));
    plane.SetGrid(new BKCutPlaneGrid(2, 2, false, true));
    ASSERT_NE(plane.GetGrid(), nullptr);
    EXPECT_EQ(plane.GetGrid()->GetNumPoints(), 4);
    plane.Clear();
    EXPECT_EQ(plane.GetGrid(), nullptr);
}
} // namespace

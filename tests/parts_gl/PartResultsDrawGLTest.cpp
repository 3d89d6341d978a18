// What a part draws of its results and the ways its surface is sped up or hidden: vectors
// (drawer sharing, stride, draw matrix, colours), normals, contour lines, shrunken
// polygons of any size, vertex-buffer sets in batches and the same faces streamed into a
// context drawn once, and the scalar filter of a solid.
#include "PartDrawFixture.h"

#include "BKOContextObject.h"
#include "BKODataResults.h"
#include "BKOElementType.h"
#include "BKOFEMPart.h"
#include "BKOParallel.h"
#include "BKOPartAttributes.h"
#include "BKOPartResults.h"
#include "BKOVectorDrawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace
{
using kavtest::FBPrimitive;
using kavtest::FBVertex;
using partdraw::Count;
using partdraw::DrawPart;
using partdraw::DrawViewSettings;
using partdraw::Held;
using partdraw::Polygon;

// Ten nodes along x, 3 apart, and a triangle over the first three.
std::vector<BKVector> RowPoints()
{
    std::vector<BKVector> points;
    for (int i = 0; i < 10; ++i)
        points.push_back(BKVector(3.0f * i - 15.0f, 0.0f, 0.0f));
    points.push_back(BKVector(-15.0f, 6.0f, 0.0f));
    return points;
}

BKPartVectorResult* MakeVectors(int id, const BKVector& v, int count)
{
    auto* data = new BKDataPartVectorResult;
    data->SetMapping(1);
    EXPECT_TRUE(data->SetNumVectors(count, false));
    for (int i = 0; i < count; ++i)
        data->SetVector(i, v);
    auto* result = new BKPartVectorResult;
    result->SetResultIDs(BKIntPair(id, 0));
    result->SetDataResult(data);
    return result;
}

BKPartVectorSettings LineVectors(const BKRGBColor& color)
{
    BKPartVectorSettings s;
    s.autoScale = false;
    s.showOnlyRefNodes = false;
    s.localCoords = false;
    s.nullVectorThreshold = 0.0f;
    s.color = color;
    return s;
}

class PartResultsDrawGL : public kavtest::FeedbackGL
{
protected:
    // A part on the row with vector results drawn as plain lines.
    static void Headless(DrawPart& p)
    {
        p.Attributes().GetVectorAttributes().SetDrawVectorArrowHeads(false);
    }

    // The context objects of the fixture's frame set (id 5) with one part object, and the
    // view drawing single frames from buffers; null when they cannot be added.
    BKFrameSetCtxObj* UseBuffers()
    {
        auto* objects = new BKFrameSetCtxObj(5);
        if (!m_dc.AddFrameSetCtxObj(objects))
        {
            delete objects;
            return nullptr;
        }
        objects->SetUseVBOs(true);
        m_view.fastSingleFrame = true;
        return objects->SetNumPartCtxObjs(&m_context, 1) ? objects : nullptr;
    }

    DrawViewSettings m_view;
};

TEST_F(PartResultsDrawGL, VectorResultsShareOneDrawerAndKeepTheirOwnSettings)
{
    DrawPart p(RowPoints(), {{{0, 1, 10}}});
    Headless(p);
    Held<BKPartVectorResult> a(MakeVectors(1, BKVector(0, 2, 0), 11));
    Held<BKPartVectorResult> b(MakeVectors(2, BKVector(0, -2, 0), 11));
    p.part->AddVectorResult(a.get());
    p.part->AddVectorResult(b.get());
    p.frameSet.vectorSettings[1] = LineVectors(BKRGBColor(255, 0, 0));
    p.frameSet.vectorSettings[2] = LineVectors(BKRGBColor(0, 255, 0));
    // The second draws every third vector from the second on: 1, 4, 7, 10.
    p.frameSet.vectorSettings[2].skipBy = 2;
    p.frameSet.vectorSettings[2].startOffset = 1;
    const auto lines = kavtest::CaptureFeedback([&] { p.part->DrawVectors(m_dc, nullptr); });
    ASSERT_EQ(11 + 4, Count(lines, FBPrimitive::LINE));
    std::vector<int> second;
    for (const auto& line : lines)
    {
        const bool red = line.v[0].Byte(0) == 255;
        EXPECT_NEAR(red ? 2.0f : -2.0f, line.v[1].p.y - line.v[0].p.y, 1e-3f);
        if (!red)
            second.push_back(static_cast<int>(std::lround((line.v[0].p.x + 15.0f) / 3.0f)));
    }
    EXPECT_EQ((std::vector<int>{1, 4, 7, 0}), second); // node 10 sits at x = -15
    EXPECT_EQ(1, static_cast<int>(m_dc.GetContextObjects().GetCount()));
    EXPECT_NE(nullptr, m_dc.GetContextObject(199, BK_CTX_OBJ_TYPE_VECTOR_DRAWER));
}

// Skip-by and start offset at the ends of their range, as a file may set them: the stride
// and the first index never wrap, so the vectors drawn are those of the thinning, inside the
// array.
TEST_F(PartResultsDrawGL, VectorThinningHoldsForExtremeSkipByAndStartOffset)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const std::vector<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    struct Case
    {
        int skipBy;
        int startOffset;
        std::vector<int> drawn;
    };
    const Case cases[] = {
        {2, 1, {1, 4, 7, 10}},
        // Where a stride or an index stepped past the last one would wrap.
        {kMax - 1, 1, {1}},
        {kMax, 0, {0}},
        {kMax, 10, {10}},
        {kMin, 0, all},
        {-1, 9, {9, 10}},
        {0, kMin, all},
        {0, kMax, {}},
        {kMax, kMax, {}},
    };
    DrawPart p(RowPoints(), {{{0, 1, 10}}});
    Headless(p);
    Held<BKPartVectorResult> a(MakeVectors(1, BKVector(0, 2, 0), 11));
    p.part->AddVectorResult(a.get());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "skip " << c.skipBy << ", start " << c.startOffset);
        p.frameSet.vectorSettings[1] = LineVectors(BKRGBColor(255, 0, 0));
        p.frameSet.vectorSettings[1].skipBy = c.skipBy;
        p.frameSet.vectorSettings[1].startOffset = c.startOffset;
        const auto lines = kavtest::CaptureFeedback([&] { p.part->DrawVectors(m_dc, nullptr); });
        std::vector<int> drawn;
        for (const auto& line : lines)
            if (line.kind == FBPrimitive::LINE)
                drawn.push_back(
                    line.v[0].p.y > 3.0f // node 10 sits above node 0
                        ? 10
                        : static_cast<int>(std::lround((line.v[0].p.x + 15.0f) / 3.0f)));
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST_F(PartResultsDrawGL, VectorsKeepTheirGlobalDirectionUnderTheDrawMatrix)
{
    for (bool local : {false, true})
    {
        DrawPart p(RowPoints(), {{{0, 1, 10}}});
        Headless(p);
        Held<BKPartVectorResult> a(MakeVectors(1, BKVector(2, 0, 0), 11));
        p.part->AddVectorResult(a.get());
        p.frameSet.vectorSettings[1] = LineVectors(BKRGBColor(255, 0, 0));
        p.frameSet.vectorSettings[1].localCoords = local;
        BKMatrix4 turn;
        turn.RotateTransposed(BKVector(0, 0, 1), 3.14159265f / 2.0f);
        p.part->SetMatrix(&turn);
        // Vectors are drawn inside the part's draw, under its matrix.
        p.Attributes().GetVectorAttributes().SetDrawVectors(true);
        p.Draw().SetDrawStyle(5);
        const auto lines =
            kavtest::CaptureFeedback([&] { p.part->Draw(m_dc, m_view, false, true, 0); });
        ASSERT_EQ(11, Count(lines, FBPrimitive::LINE));
        const BKVector d = lines[0].v[1].p - lines[0].v[0].p;
        kavtest::ExpectNear(local ? BKVector(0, 2, 0) : BKVector(2, 0, 0), d, 1e-3f);
    }
}

// A field turning and growing from node to node: every line starts at its node and runs
// along the node's vector.
TEST_F(PartResultsDrawGL, VectorsPointAlongTheField)
{
    DrawPart p(RowPoints(), {{{0, 1, 10}}});
    Headless(p);
    Held<BKPartVectorResult> a(MakeVectors(1, BKVector(0, 0, 0), 11));
    std::vector<BKVector> field;
    for (int i = 0; i < 11; ++i)
    {
        const float length = 1.0f + 0.2f * i;
        field.push_back(
            BKVector(length * std::cos(0.6f * i), length * std::sin(0.6f * i), 0.1f * i));
        a->GetDataResult()->SetVector(i, field.back());
    }
    p.part->AddVectorResult(a.get());
    p.frameSet.vectorSettings[1] = LineVectors(BKRGBColor(255, 0, 0));
    const auto lines = kavtest::CaptureFeedback([&] { p.part->DrawVectors(m_dc, nullptr); });
    ASSERT_EQ(11, Count(lines, FBPrimitive::LINE));
    for (int i = 0; i < 11; ++i)
    {
        SCOPED_TRACE(i);
        const auto& line = lines[static_cast<size_t>(i)];
        kavtest::ExpectNear(RowPoints()[static_cast<size_t>(i)], line.v[0].p, 1e-3f);
        kavtest::ExpectNear(field[static_cast<size_t>(i)], line.v[1].p - line.v[0].p, 1e-3f);
    }
}

TEST_F(PartResultsDrawGL, ScalarColourMode)
{
    DrawPart p(RowPoints(), {{{0, 1, 10}}});
    Headless(p);
    Held<BKPartVectorResult> a(MakeVectors(1, BKVector(0, 2, 0), 11));
    p.part->AddVectorResult(a.get());
    p.frameSet.vectorSettings[1] = LineVectors(BKRGBColor(255, 0, 0));
    p.frameSet.vectorSettings[1].colorMode = 1;
    // Without scalar result: the legend's undefined colour (index 0 is black here), or grey
    // without a legend.
    auto lines = kavtest::CaptureFeedback([&] { p.part->DrawVectors(m_dc, &p.frameSet.legend); });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(0, lines[0].v[0].Byte(0));
    lines = kavtest::CaptureFeedback([&] { p.part->DrawVectors(m_dc, nullptr); });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(150, lines[0].v[0].Byte(0));
    EXPECT_EQ(150, lines[0].v[0].Byte(2));
    // With a node result each vector takes its node's colour.
    std::vector<float> values;
    for (int i = 0; i < 11; ++i)
        values.push_back(0.9f * i);
    p.SetScalar(1, values);
    lines = kavtest::CaptureFeedback([&] { p.part->DrawVectors(m_dc, &p.frameSet.legend); });
    ASSERT_EQ(11u, lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        uint16_t index = 0;
        p.frameSet.legend.MapValuesToColorIndices(&values[i], 1, nullptr, 1, &index);
        EXPECT_EQ(index, lines[i].v[0].Byte(0)) << i;
    }
}

TEST_F(PartResultsDrawGL, VectorsOfElementMappingsSitOnTheirItems)
{
    // One unit cube element; every vector result draws from its items' anchors.
    DrawPart p(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{{0, 3, 2, 1}, 0, 0}});
    Headless(p);
    Held<BKDataFEMElements> elements(
        elemtest::MakeElements({{BK_ELEMENT_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7}}}));
    Held<BKDataFEMPart> data(new BKDataFEMPart);
    data->SetElements(elements.get());
    data->SetNodes(p.display->GetNodes());
    p.part->SetDataPart(data.get());
    struct Case
    {
        int mapping;
        int count;
    } cases[] = {{2, 1}, {4, 6}, {5, 24}, {6, 1}};
    for (const Case& c : cases)
    {
        Held<BKPartVectorResult> v(MakeVectors(1, BKVector(0, 0, 2), c.count));
        v->GetDataResult()->SetMapping(c.mapping);
        while (p.part->GetNumVectorResults() > 0)
            p.part->RemoveVectorResult(0);
        p.part->AddVectorResult(v.get());
        p.frameSet.vectorSettings[1] = LineVectors(BKRGBColor(255, 0, 0));
        const auto lines = kavtest::CaptureFeedback([&] { p.part->DrawVectors(m_dc, nullptr); });
        ASSERT_EQ(c.count, Count(lines, FBPrimitive::LINE)) << c.mapping;
        std::map<std::vector<float>, int> anchors;
        for (const auto& line : lines)
        {
            const BKVector& a = line.v[0].p;
            anchors[{std::round(a.x * 2) / 2, std::round(a.y * 2) / 2, std::round(a.z * 2) / 2}]++;
        }
        if (c.mapping == 2)
        {
            EXPECT_EQ(1, (anchors[{0.5f, 0.5f, 0.5f}]));
        }
        if (c.mapping == 6)
        {
            EXPECT_EQ(1, (anchors[{0.5f, 0.5f, 0.0f}]));
        }
        if (c.mapping == 4)
        {
            // The six face centres, each once.
            EXPECT_EQ(6u, anchors.size());
            for (const auto& [point, n] : anchors)
            {
                EXPECT_EQ(1, n);
                int halves = 0;
                for (float x : point)
                    halves += x == 0.5f ? 1 : 0;
                EXPECT_EQ(2, halves);
            }
        }
        if (c.mapping == 5)
        {
            // The corners, each on three faces.
            EXPECT_EQ(8u, anchors.size());
            for (const auto& entry : anchors)
            {
                EXPECT_EQ(3, entry.second);
            }
        }
    }
}

TEST_F(PartResultsDrawGL, NormalsFromCentroidsOrNodes)
{
    // A triangle in z = 0, its normal +z; the needles are 0.03 of the scene extent long.
    DrawPart p({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}}, {{{0, 1, 2}}});
    m_dc.SetSceneExtent(100.0f);
    for (bool smooth : {false, true})
    {
        p.Draw().SetSmooth(smooth);
        const auto primitives = kavtest::CaptureFeedback([&] { p.part->DrawNormals(m_dc); });
        const int needles = smooth ? 3 : 1;
        ASSERT_EQ(needles, Count(primitives, FBPrimitive::LINE));
        EXPECT_EQ(needles, Count(primitives, FBPrimitive::POINT));
        const auto& line = primitives[0];
        kavtest::ExpectNear(smooth ? BKVector(0, 0, 0) : BKVector(3, 3, 0), line.v[0].p, 1e-3f);
        kavtest::ExpectNear(BKVector(0, 0, 3), line.v[1].p - line.v[0].p, 2e-2f);
    }
}

TEST_F(PartResultsDrawGL, ContourLinesInOneColourOrByValue)
{
    // Values rising along x over the square: contour lines cross it at constant x.
    DrawPart p({{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}},
               {{{0, 1, 2}}, {{0, 2, 3}}});
    p.SetScalar(1, {0.0f, 10.0f, 10.0f, 0.0f});
    Held<BKPartContourLines> lines(new BKPartContourLines);
    lines->SetResultIDs(p.frameSet.scalarIDs);
    lines->SetDataResult(p.scalarData.get());
    p.part->SetContourLines(lines.get());
    p.part->UpdateContourLines();
    ASSERT_GT(lines->GetNodeLinePoints().GetCount(), 0);
    auto& fa = p.Attributes().GetFringeAttributes();
    fa.SetContourSingleColor(BKRGBColor(0, 200, 0));
    for (bool byScalar : {false, true})
    {
        fa.SetContourColorByScalar(byScalar);
        const auto primitives =
            kavtest::CaptureFeedback([&] { p.part->DrawContourLines(m_dc, m_view); });
        ASSERT_EQ(lines->GetNodeLinePoints().GetCount() / 2, Count(primitives, FBPrimitive::LINE));
        std::map<float, int> redByX;
        for (const auto& line : primitives)
        {
            EXPECT_NEAR(line.v[0].p.x, line.v[1].p.x, 1e-3f);
            // The field is (x + 10) / 2; the frame set asks for 17 levels over the legend's
            // 0 to 9, so each line lies where the field is 9 k / 17.
            const float level = (line.v[0].p.x + 10.0f) / 2.0f * 17.0f / 9.0f;
            EXPECT_NEAR(level, std::round(level), 2e-3f) << line.v[0].p.x;
            if (!byScalar)
            {
                EXPECT_EQ(200, line.v[0].Byte(1));
            }
            redByX[line.v[0].p.x] = line.v[0].Byte(0);
        }
        if (!byScalar)
            continue;
        // By value the colour rises with x, level by level.
        int previous = -1;
        std::set<int> distinct;
        for (const auto& [x, red] : redByX)
        {
            EXPECT_GE(red, previous) << x;
            previous = red;
            distinct.insert(red);
        }
        EXPECT_GE(distinct.size(), 5u);
    }
    // Element-node contour mapping takes the element-node set, which this result has not.
    fa.SetContourMappingType(1);
    EXPECT_TRUE(kavtest::CaptureFeedback([&] { p.part->DrawContourLines(m_dc, m_view); }).empty());
}

TEST_F(PartResultsDrawGL, ShrunkenPolygonsOfAnySize)
{
    // A regular polygon of n corners on a circle of radius 20 about (1, 2).
    for (int n : {3, 20, 30, 255})
    {
        std::vector<BKVector> points;
        Polygon polygon;
        for (int k = 0; k < n; ++k)
        {
            const float a = 2.0f * 3.14159265f * k / n;
            points.push_back(BKVector(1.0f + 20.0f * std::cos(a), 2.0f + 20.0f * std::sin(a), 0));
            polygon.nodes.push_back(k);
        }
        DrawPart p(points, {polygon});
        Held<BKDataFEMPart> data(new BKDataFEMPart);
        p.part->SetDataPart(data.get());
        for (float f : {0.0f, 0.25f, 1.0f})
        {
            p.Draw().SetShrinkFactor(f);
            const float rgb[3] = {0, 1, 0};
            bool drawn = false;
            const auto primitives = kavtest::CaptureFeedback(
                [&] { drawn = p.part->DrawShrunkenPolygons(m_dc, rgb, false, true); });
            EXPECT_TRUE(drawn);
            if (f == 1.0f)
                continue; // collapsed to its centroid: nothing of area is left to feed back
            ASSERT_EQ(n - 2, Count(primitives, FBPrimitive::POLYGON)) << n;
            for (const auto& triangle : primitives)
            {
                for (const auto& v : triangle.v)
                {
                    const float r = (v.p - BKVector(1, 2, 0)).GetLength();
                    EXPECT_NEAR(20.0f * (1.0f - f), r, 2e-2f) << n << " " << f;
                    EXPECT_EQ(255, v.Byte(1));
                }
            }
        }
    }
}

TEST_F(PartResultsDrawGL, ShrunkenPolygonsRefuseElementSurfaceNodeFringes)
{
    DrawPart p({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}}, {{{0, 1, 2}}});
    const float rgb[3] = {0, 1, 0};
    // Without data part the pass does not run.
    EXPECT_FALSE(p.part->DrawShrunkenPolygons(m_dc, rgb, false, false));
    Held<BKDataFEMPart> data(new BKDataFEMPart);
    p.part->SetDataPart(data.get());
    p.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
    p.SetScalar(5, {1, 2, 3});
    EXPECT_FALSE(p.part->DrawShrunkenPolygons(m_dc, rgb, false, false));
    // In its single colour it draws.
    EXPECT_TRUE(p.part->DrawShrunkenPolygons(m_dc, rgb, false, true));
}

// A strip of n triangles.
std::vector<Polygon> Strip(int n)
{
    std::vector<Polygon> polygons;
    for (int k = 0; k < n; ++k)
        polygons.push_back({{k, k + 1, k + 2}});
    return polygons;
}

std::vector<BKVector> StripPoints(int n)
{
    std::vector<BKVector> points;
    for (int k = 0; k < n + 2; ++k)
        points.push_back(BKVector(0.001f * k, float(k % 2), 0));
    return points;
}

TEST_F(PartResultsDrawGL, VertexBufferSetsInBatches)
{
    BKFrameSetCtxObj* objects = UseBuffers();
    ASSERT_NE(nullptr, objects);
    BKPartCtxObj& object = *objects->GetPartCtxObj(0);
    if (!BKGetVBOExtensions(&m_context))
    {
        // Without buffer objects the part draws in immediate mode, and says so for good.
        DrawPart p(StripPoints(3), Strip(3));
        const auto primitives =
            kavtest::CaptureFeedback([&] { p.part->DrawPolygons(m_dc, m_view, 0); });
        EXPECT_EQ(BKPartCtxObj::STATE_NO_SUPPORT, object.GetState());
        EXPECT_EQ(3, Count(primitives, FBPrimitive::POLYGON));
        return;
    }

    DrawPart p(StripPoints(50000), Strip(50000));
    p.part->DrawPolygons(m_dc, m_view, 0);
    EXPECT_EQ(BKPartCtxObj::STATE_FILLED, object.GetState());
    ASSERT_EQ(3, object.GetNumVBOSets());
    const int expected[3] = {20000, 20000, 10000};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expected[i], object.GetVBOSet(i)->GetNumPrimitivesToDraw());
    }

    // Shrunk to 30000 triangles and refilled: the third set goes.
    DrawPart q(StripPoints(30000), Strip(30000));
    object.SetState(BKPartCtxObj::STATE_REFILL);
    q.part->DrawPolygons(m_dc, m_view, 0);
    ASSERT_EQ(2, object.GetNumVBOSets());
    EXPECT_EQ(10000, object.GetVBOSet(1)->GetNumPrimitivesToDraw());

    // Triangles and quads together are drawn without buffers from then on.
    DrawPart mixed(StripPoints(4), {{{0, 1, 2}}, {{1, 2, 3, 4}}});
    object.SetState(BKPartCtxObj::STATE_REFILL);
    const auto primitives =
        kavtest::CaptureFeedback([&] { mixed.part->DrawPolygons(m_dc, m_view, 0); });
    EXPECT_EQ(BKPartCtxObj::STATE_UNSUPPORTED_PRIMITIVES, object.GetState());
    EXPECT_EQ(3, Count(primitives, FBPrimitive::POLYGON));
    objects->ReleaseAll(&m_context);
}

TEST_F(PartResultsDrawGL, AContextDrawnOnceStreamsTheFacesBuffersWouldHold)
{
    BKFrameSetCtxObj* objects = UseBuffers();
    ASSERT_NE(nullptr, objects);
    BKPartCtxObj& object = *objects->GetPartCtxObj(0);
    const bool buffers = BKGetVBOExtensions(&m_context) != nullptr;
    struct Case
    {
        int triangles;
        std::vector<int> hidden;
        // Textured fringes (texture coordinates in the arrays), else the plain surface.
        bool fringes;
    } cases[] = {
        {9000, {}, false},
        {8193, {4095, 4096, 8192}, false},
        {4096, {0}, true},
        {5000, {4100}, true},
    };
    // One thread fills and draws each run in turn; more let a worker fill the next run
    // while the last one is drawn.
    for (const int threads : {1, 4})
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.triangles);
        SCOPED_TRACE(threads);
        BKSetParallelThreads(threads);
        DrawPart p(StripPoints(c.triangles), Strip(c.triangles));
        for (int h : c.hidden)
            p.part->GetPolygonFlags()[h] = BK_POLYGON_FLAG_INVISIBLE;
        p.part->SetPolygonFlagUsed(BK_POLYGON_FLAG_INVISIBLE, !c.hidden.empty());
        if (c.fringes)
        {
            p.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
            p.frameSet.legend.textured = true;
            std::vector<float> values;
            for (int k = 0; k < c.triangles + 2; ++k)
                values.push_back(0.5f + static_cast<float>(k % 7));
            p.SetScalar(1, values);
        }
        // The plain surface is compared with its normals, the fringes with their texture
        // coordinates.
        auto capture = [&]
        {
            if (c.fringes)
                return kavtest::CaptureFeedback([&]
                                                { p.part->Draw(m_dc, m_view, false, true, 0); });
            return kavtest::CaptureNormals([&] { p.part->DrawPolygons(m_dc, m_view, 0); });
        };
        m_context.SetDrawnOnce(false);
        object.SetState(BKPartCtxObj::STATE_REFILL);
        const auto buffered = capture();
        EXPECT_EQ(buffers ? BKPartCtxObj::STATE_FILLED : BKPartCtxObj::STATE_NO_SUPPORT,
                  object.GetState());
        object.ReleaseAll(&m_context);
        object.SetState(BKPartCtxObj::STATE_REFILL);

        m_context.SetDrawnOnce(true);
        const auto streamed = capture();
        m_context.SetDrawnOnce(false);
        // Nothing is kept: the next frame of a context that lives on fills its buffers.
        EXPECT_EQ(buffers ? BKPartCtxObj::STATE_REFILL : BKPartCtxObj::STATE_NO_SUPPORT,
                  object.GetState());
        EXPECT_EQ(0, object.GetNumVBOSets());
        // Every visible triangle once, in face-set order: triangle k starts at x = 0.001 k.
        std::vector<int> expected, drawn;
        for (int k = 0; k < c.triangles; ++k)
        {
            if (std::find(c.hidden.begin(), c.hidden.end(), k) == c.hidden.end())
                expected.push_back(k);
        }
        for (const FBPrimitive& primitive : streamed)
        {
            float x = primitive.v.empty() ? -1.0f : primitive.v[0].p.x;
            for (const auto& v : primitive.v)
                x = std::min(x, v.p.x);
            drawn.push_back(static_cast<int>(std::lround(x / 0.001f)));
        }
        EXPECT_EQ(expected, drawn);
        // The very vertices the buffers give: the first primitive that differs, if any.
        auto same = [](const FBPrimitive& a, const FBPrimitive& b)
        {
            if (a.kind != b.kind || a.v.size() != b.v.size())
                return false;
            for (size_t k = 0; k < a.v.size(); ++k)
            {
                const FBVertex& u = a.v[k];
                const FBVertex& w = b.v[k];
                if (u.p.x != w.p.x || u.p.y != w.p.y || u.p.z != w.p.z || u.s != w.s ||
                    u.t != w.t || !std::equal(u.rgba, u.rgba + 4, w.rgba))
                    return false;
            }
            return true;
        };
        ASSERT_EQ(buffered.size(), streamed.size());
        const auto differs =
            std::mismatch(buffered.begin(), buffered.end(), streamed.begin(), same);
        EXPECT_EQ(buffered.size(), static_cast<size_t>(differs.first - buffered.begin()));
    }
    BKSetParallelThreads(0);
    objects->ReleaseAll(&m_context);
}

// Two hexahedra side by side sharing the face x = 1, their faces as polygons.
struct TwoHexes
{
    TwoHexes() : p(Points(), {})
    {
        elements.Reset(
            elemtest::MakeElements({{BK_ELEMENT_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7}},
                                    {BK_ELEMENT_HEXAHEDRON, {1, 8, 9, 2, 5, 10, 11, 6}}}));
        EXPECT_TRUE(elements->ComputeNeighbourInformation());
        Held<BKPartIFS> ifs(new BKPartIFS);
        EXPECT_TRUE(elements->CreateIFS(ifs.get(), nullptr, 0, 0, nullptr, false, false));
        p.part->SetPartIFS(ifs.get());
        p.ifs.Reset(ifs.get());
        data.Reset(new BKDataFEMPart);
        data->SetElements(elements.get());
        data->SetNodes(p.display->GetNodes());
        p.part->SetDataPart(data.get());
        EXPECT_TRUE(p.ifs->ComputeNormals(p.display.get(), false, nullptr, 0.5f));
        p.SetScalar(2, {1.0f, 5.0f});
    }
    static std::vector<BKVector> Points()
    {
        return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1},
                {1, 1, 1}, {0, 1, 1}, {2, 0, 0}, {2, 1, 0}, {2, 0, 1}, {2, 1, 1}};
    }
    // The polygons the fringe drawing shows, per element.
    std::vector<int> Visible(uint8_t mask) const
    {
        std::vector<int> out(2, 0);
        const BKUbyteArray& flags = p.part->GetPolygonFlags();
        for (int i = 0; i < p.part->GetNumPolygons(); ++i)
        {
            if (!(flags[i] & mask) || !p.part->GetPolygonFlagsUsed())
                ++out[p.part->GetPolygonElement(i)];
        }
        return out;
    }

    DrawPart p;
    Held<BKDataFEMElements> elements;
    Held<BKDataFEMPart> data;
};

TEST_F(PartResultsDrawGL, ScalarFilterOfASolid)
{
    struct Case
    {
        const char* name;
        bool filter;
        bool inverted;
        bool fringes;
        BKFloatRange range;
        std::vector<int> visible;
    } cases[] = {
        {"both remain: their shared faces go", true, false, true, {0, 10}, {5, 5}},
        {"one filtered: the other keeps its face to it", true, false, true, {0, 2}, {6, 0}},
        {"inverted: exactly the other one", true, true, true, {0, 2}, {0, 6}},
        {"at the range end counts as inside", true, false, true, {1, 4.99999f}, {5, 5}},
        {"fringes off: shared faces go", true, false, false, {0, 2}, {5, 5}},
        {"filter off", false, false, true, {0, 2}, {6, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TwoHexes solid;
        ASSERT_EQ(12, solid.p.part->GetNumPolygons());
        solid.p.Attributes().GetFringeAttributes().SetDrawFringeColors(c.fringes);
        solid.p.frameSet.scalarFilter = {c.filter, c.inverted, c.range, false};
        EXPECT_TRUE(solid.p.part->UpdateFringeVisibility());
        EXPECT_EQ(c.visible, solid.Visible(c.fringes ? 15 : 13));
    }
}

TEST_F(PartResultsDrawGL, ScalarFilterOfAPartWithoutResult)
{
    for (bool fringes : {false, true})
    {
        DrawPart p({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}}, {{{0, 1, 2}}});
        p.Attributes().GetFringeAttributes().SetDrawFringeColors(fringes);
        p.frameSet.scalarFilter = {true, false, {0, 1}, true};
        EXPECT_TRUE(p.part->UpdateFringeVisibility());
        // The whole part vanishes only while fringes are on.
        EXPECT_EQ(fringes ? 1 : 0, p.part->GetPolygonFlags()[0]);
        const auto primitives =
            kavtest::CaptureFeedback([&] { p.part->Draw(m_dc, m_view, false, true, 0); });
        EXPECT_EQ(fringes ? 0 : 1, Count(primitives, FBPrimitive::POLYGON));
    }
}
} // namespace

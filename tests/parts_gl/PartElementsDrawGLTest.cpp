// Element-wise drawing of display parts through GL feedback: shrunken hexahedra and which
// elements they include, their fringe colours by element and by node, three-node beams'
// eccentricities in both element drawings, beams drawn as lines where their section covers
// less than a pixel, beams beside the view kept by their section's size, and the beam colours
// of each mapping.
#include "PartDrawFixture.h"

#include "BKOBeamCrossSection.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOSelection.h"
#include "GLPixels.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace
{
using kavtest::FBPrimitive;
using kavtest::FBVertex;
using parttest::Held;

constexpr float kTolerance = 2e-3f;

// A FEM part on elements, its face set extracted from them (outer faces, with the state of
// elements that gave none), unlit and flat in the frame set's attribute record 0.
struct ElementsPart
{
    ElementsPart(const std::vector<BKVector>& points, const std::vector<elemtest::Element>& list)
        : display(parttest::MakeDisplayNodes(points, false)), ifs(new BKPartIFS),
          data(new BKDataFEMPart), part(std::make_unique<BKPart>(BK_PART_TYPE_FEM))
    {
        data->SetElements(elemtest::MakeElements(list));
        data->SetNodes(display->GetNodes());
        EXPECT_TRUE(Elements().CreateIFS(ifs.get(), nullptr, 0, 0, nullptr, true, false));
        ifs->ComputeFixedPolygonSize();
        part->SetIndex(0);
        part->SetFrame(&frameSet);
        part->SetDisplayNodes(display.get());
        part->SetPartIFS(ifs.get());
        part->SetDataPart(data.get());
        part->UpdateBoundingBoxes(true, true, true);
        BKPartDrawAttributes& d = Draw();
        d.SetLighting(false);
        d.SetSmooth(false);
        const float red[3] = {1.0f, 0.0f, 0.0f};
        frameSet.Attributes().GetMaterialAttributes().SetColor(red);
    }

    BKDataFEMElements& Elements() const { return *data->GetElements(); }
    BKPartDrawAttributes& Draw() { return frameSet.Attributes().GetDrawAttributes(); }
    void SetScalar(int mapping, const std::vector<float>& values)
    {
        scalarData.Reset(parttest::MakeScalarData(mapping, values));
        scalar.Reset(parttest::MakeScalarResult(frameSet.scalarIDs, scalarData.get()));
        part->SetScalarResult(scalar.get());
        part->UpdateFringeColors(true);
        frameSet.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
        frameSet.Attributes().GetFringeAttributes().SetFringesType(BK_FRINGE_TYPE_RESULT);
    }
    // A manager of k eccentricities per element holding the section, used by the elements.
    BKElementExpansionManager& Expand(BKBeamCrossSection* section, const std::vector<int>& users,
                                      const BKVector& direction, int k = 3)
    {
        auto* manager = new BKElementExpansionManager(k);
        EXPECT_TRUE(manager->SetNumItems(Elements().GetNumElements(), true));
        const int index = manager->AddExpansion(section);
        for (int e : users)
        {
            manager->SetExpansionIndex(e, index);
            manager->SetDirection(e, direction);
        }
        Elements().SetElementExpansionManager(manager);
        return *manager;
    }

    partdraw::DrawFrameSet frameSet;
    Held<BKDisplayNodes> display;
    Held<BKPartIFS> ifs;
    Held<BKDataFEMPart> data;
    Held<BKDataPartScalarResult> scalarData;
    Held<BKPartScalarResult> scalar;
    std::unique_ptr<BKPart> part;
};

// An n x n x n block of hexahedra of side `side` centred on the origin.
struct HexBlock
{
    explicit HexBlock(int n, float side)
    {
        const int m = n + 1;
        for (int k = 0; k < m; ++k)
            for (int j = 0; j < m; ++j)
                for (int i = 0; i < m; ++i)
                    points.push_back(BKVector(i * side, j * side, k * side) -
                                     BKVector(1, 1, 1) * (n * side / 2));
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                {
                    const int a = i + m * (j + m * k);
                    elements.push_back({BK_ELEMENT_HEXAHEDRON,
                                        {a, a + 1, a + 1 + m, a + m, a + m * m, a + 1 + m * m,
                                         a + 1 + m + m * m, a + m + m * m}});
                }
    }
    // The corners of element e moved by f toward its centroid.
    std::vector<BKVector> Shrunk(size_t e, float f) const
    {
        BKVector centroid;
        for (int node : elements[e].nodes)
            centroid += points[static_cast<size_t>(node)] / 8.0f;
        std::vector<BKVector> out;
        for (int node : elements[e].nodes)
        {
            const BKVector& p = points[static_cast<size_t>(node)];
            out.push_back(p + (centroid - p) * f);
        }
        return out;
    }
    std::vector<BKVector> points;
    std::vector<elemtest::Element> elements;
};

// Two hexahedra of side 8 side by side along x, sharing the face x = 0.
HexBlock TwoHexahedra()
{
    HexBlock block(2, 8);
    block.elements.resize(2);
    block.elements[1] = block.elements[0];
    for (int& node : block.elements[1].nodes)
        ++node;
    return block;
}

// Whether the vertex is one of element e's shrunken corners.
bool CornerOf(const HexBlock& block, size_t e, float f, const BKVector& v)
{
    const auto corners = block.Shrunk(e, f);
    return std::any_of(corners.begin(), corners.end(),
                       [&](const BKVector& c) { return v.GetDistance(c) < kTolerance; });
}

// The first element all of whose shrunken corners include every vertex of the polygon, -1
// for none.
int ElementOf(const HexBlock& block, float f, const FBPrimitive& polygon)
{
    for (size_t e = 0; e < block.elements.size(); ++e)
    {
        if (std::all_of(polygon.v.begin(), polygon.v.end(),
                        [&](const FBVertex& v) { return CornerOf(block, e, f, v.p); }))
            return static_cast<int>(e);
    }
    return -1;
}

class PartElementsDrawGL : public kavtest::FeedbackGL
{
protected:
    std::vector<FBPrimitive> Shrunken(ElementsPart& p, bool asLines = false)
    {
        const float rgb[3] = {0, 1, 0};
        bool drawn = false;
        auto primitives = kavtest::CaptureTurned(
            [&] { drawn = p.part->DrawShrunkenElements(m_dc, rgb, asLines, false); }, false);
        EXPECT_TRUE(drawn);
        return primitives;
    }
    // The view of the fixture (one unit a pixel) also in the draw context, which the expanded
    // drawing asks for its frustum and pixel size: the eye at (0, 0, 65), near 1, far 129.
    void OrthographicView()
    {
        ASSERT_TRUE(m_dc.SetViewport(0, 0, kavtest::kFeedbackSize, kavtest::kFeedbackSize, 1));
        const float h = kavtest::kFeedbackSize / 2.0f;
        const float d = kavtest::kFeedbackDepth;
        ASSERT_TRUE(m_dc.SetProjection(1, 1 + 2 * d, false, BKFloatRect(-h, -h, h, h), 1));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -(1 + d));
        m_dc.UpdateModelviewMatrix();
    }
    // Perspective from the origin down -z: at distance 100 the 64 pixels span -10 to 10.
    void PerspectiveView()
    {
        ASSERT_TRUE(m_dc.SetViewport(0, 0, kavtest::kFeedbackSize, kavtest::kFeedbackSize, 1));
        ASSERT_TRUE(m_dc.SetProjection(1, 200, true, BKFloatRect(-0.1f, -0.1f, 0.1f, 0.1f), 1));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        m_dc.UpdateModelviewMatrix();
    }
    std::vector<FBPrimitive> Expanded(ElementsPart& p, const BKPartColorLegend* legend = nullptr)
    {
        const BKElementExpansionManager* manager = p.Elements().GetElementExpansionManager();
        return kavtest::CaptureFeedback(
            [&] { p.part->DrawExpandedElements(m_dc, *manager, m_view, legend); });
    }

    partdraw::DrawViewSettings m_view;
};

int Count(const std::vector<FBPrimitive>& primitives, FBPrimitive::Kind kind)
{
    return static_cast<int>(std::count_if(primitives.begin(), primitives.end(),
                                          [&](const FBPrimitive& p) { return p.kind == kind; }));
}

TEST_F(PartElementsDrawGL, ShrunkenHexahedraMoveTowardTheirCentroids)
{
    // Two hexahedra: with factor 0.3 every corner lies 30 % of the way
    // to its element's centroid; with 0 both are drawn whole, element by element, so the
    // face they share comes twice.
    const HexBlock block = TwoHexahedra();
    for (float f : {0.3f, 0.0f})
    {
        ElementsPart p(block.points, block.elements);
        p.Draw().SetShrinkFactor(f);
        p.Draw().SetShrunkenIncludeAll(true);
        const auto primitives = Shrunken(p);
        ASSERT_FALSE(primitives.empty());
        std::set<int> elements;
        float shared = 0;
        for (const FBPrimitive& polygon : primitives)
        {
            ASSERT_EQ(FBPrimitive::POLYGON, polygon.kind);
            const int e = ElementOf(block, f, polygon);
            ASSERT_GE(e, 0) << f;
            const bool onShared =
                std::all_of(polygon.v.begin(), polygon.v.end(),
                            [](const FBVertex& v) { return std::fabs(v.p.x) < kTolerance; });
            // The second element's faces at x = 0 when not shrunk are its own too.
            elements.insert(onShared && f == 0 ? -1 : e);
            if (onShared)
                shared += kavtest::WindingVector(polygon).GetLength() / 2;
        }
        elements.erase(-1);
        EXPECT_EQ(elements, (std::set<int>{0, 1})) << f;
        // The face x = 0 of side 8 twice when nothing is shrunk, none of it when shrunk.
        EXPECT_NEAR(f == 0 ? 128 : 0, shared, 0.05f) << f;
    }
}

TEST_F(PartElementsDrawGL, InnerElementsOnlyWithIncludeAll)
{
    // The centre of a 3 x 3 x 3 block gives no outer face: drawn only with include-all on.
    const HexBlock block(3, 6);
    for (bool all : {false, true})
    {
        ElementsPart p(block.points, block.elements);
        ASSERT_EQ(1, p.ifs->GetElementState(13) & 1);
        p.Draw().SetShrinkFactor(0.3f);
        p.Draw().SetShrunkenIncludeAll(all);
        std::set<int> drawn;
        for (const FBPrimitive& polygon : Shrunken(p))
            drawn.insert(ElementOf(block, 0.3f, polygon));
        EXPECT_EQ(all ? 27u : 26u, drawn.size());
        EXPECT_EQ(all, drawn.count(13) == 1);
        EXPECT_EQ(0u, drawn.count(-1));
    }
}

TEST_F(PartElementsDrawGL, ShrunkenFringesPerElementAndPerNode)
{
    // The fixture's legend maps a value v to index 3 + v, drawn as red 3 + v.
    const HexBlock block = TwoHexahedra();
    {
        ElementsPart p(block.points, block.elements);
        p.Draw().SetShrunkenIncludeAll(true);
        p.SetScalar(2, {2, 6});
        for (const FBPrimitive& polygon : Shrunken(p))
        {
            const int e = ElementOf(block, 0.3f, polygon);
            for (const FBVertex& v : polygon.v)
                EXPECT_EQ(e == 0 ? 5 : 9, v.Byte(0));
        }
    }
    {
        // Node i valued i % 7: each corner in its own node's colour.
        ElementsPart p(block.points, block.elements);
        p.Draw().SetShrunkenIncludeAll(true);
        std::vector<float> values;
        for (size_t i = 0; i < block.points.size(); ++i)
            values.push_back(static_cast<float>(i % 7));
        p.SetScalar(1, values);
        std::set<int> colours;
        for (const FBPrimitive& polygon : Shrunken(p))
        {
            const int e = ElementOf(block, 0.3f, polygon);
            const auto corners = block.Shrunk(static_cast<size_t>(e), 0.3f);
            for (const FBVertex& v : polygon.v)
            {
                const auto at = std::find_if(corners.begin(), corners.end(),
                                             [&](const BKVector& c)
                                             { return v.p.GetDistance(c) < kTolerance; });
                ASSERT_NE(at, corners.end());
                const int node = block.elements[static_cast<size_t>(e)]
                                     .nodes[static_cast<size_t>(at - corners.begin())];
                EXPECT_EQ(3 + node % 7, v.Byte(0));
                colours.insert(v.Byte(0));
            }
        }
        EXPECT_GT(colours.size(), 2u);
    }
}

// Two Quad_9 elements of side 24 side by side, x from -24 to 0 and 0 to 24, with face-node
// values 3 and 7 (indices 6 and 10, drawn red 6 and 10): each is filled with its colour, the
// triangles through its centre (on no face) included, on the surface and shrunken.
TEST_F(PartElementsDrawGL, Quad9FaceNodeFringesFillTheWholeElement)
{
    const float local[9][2] = {{-1, -1}, {1, -1}, {1, 1},  {-1, 1}, {0, -1},
                               {1, 0},   {0, 1},  {-1, 0}, {0, 0}};
    std::vector<BKVector> points;
    std::vector<elemtest::Element> elements;
    for (int e = 0; e < 2; ++e)
    {
        elemtest::Element element{BK_ELEMENT_QUAD_9, {}};
        for (const auto& xy : local)
        {
            element.nodes.push_back(static_cast<int>(points.size()));
            points.push_back(BKVector(24.0f * e - 12.0f + 12.0f * xy[0], 12.0f * xy[1], 0));
        }
        elements.push_back(element);
    }
    ElementsPart p(points, elements);
    ASSERT_TRUE(p.Elements().ComputeNeighbourInformation());
    std::vector<float> values(8, 3.0f);
    values.resize(16, 7.0f);
    p.SetScalar(5, values);
    p.Draw().SetShrinkFactor(0.25f);
    partdraw::DrawViewSettings view;
    const auto render = [&](bool shrunken)
    {
        glClearColor(0, 0, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const float rgb[3] = {0, 1, 0};
        if (shrunken)
            EXPECT_TRUE(p.part->DrawShrunkenElements(m_dc, rgb, false, false));
        else
            p.part->Draw(m_dc, view, false, true, 0);
        glFinish();
        return kavtest::ReadRGBPixels(kavtest::kFeedbackSize, kavtest::kFeedbackSize);
    };
    for (const bool shrunken : {false, true})
    {
        SCOPED_TRACE(shrunken ? "shrunken" : "surface");
        const auto pixels = render(shrunken);
        const auto at = [&](float x, float y)
        {
            const int px = static_cast<int>(x + kavtest::kFeedbackSize / 2.0f);
            const int py = static_cast<int>(y + kavtest::kFeedbackSize / 2.0f);
            return pixels[static_cast<size_t>(py * kavtest::kFeedbackSize + px)];
        };
        for (int e = 0; e < 2; ++e)
        {
            const kavtest::RGB colour{static_cast<uint8_t>(e == 0 ? 6 : 10), 0, 0};
            const float cx = 24.0f * e - 12.0f;
            // The centre, inside the diamond of the triangles through it, and a corner
            // triangle (within the shrunken element too).
            for (const auto& [dx, dy] : {std::pair{0.5f, 0.5f},
                                         {4.5f, 2.5f},
                                         {-3.5f, -4.5f},
                                         {7.5f, 7.5f},
                                         {-7.5f, -6.5f}})
                EXPECT_EQ(colour, at(cx + dx, dy)) << "element " << e << " at " << dx << " " << dy;
        }
        EXPECT_EQ((kavtest::RGB{0, 0, 51}), at(0.5f, 20.5f));
    }
}

// The pipe of a segment: every vertex within its walls, between its end faces, and both
// ends reached.
void ExpectPipe(const std::vector<FBPrimitive>& primitives, const BKVector& a, const BKVector& b,
                float outer, float inner, const char* what)
{
    ASSERT_FALSE(primitives.empty()) << what;
    const BKVector axis = b - a;
    bool start = false, end = false;
    for (const FBPrimitive& p : primitives)
    {
        for (const FBVertex& v : p.v)
        {
            const float t = (v.p - a).Dot(axis) / axis.GetLengthSq();
            const float r = std::sqrt(a.GetDistanceSqToLine(b, v.p));
            EXPECT_GE(t, -kTolerance) << what;
            EXPECT_LE(t, 1 + kTolerance) << what;
            EXPECT_LE(r, outer + kTolerance) << what;
            EXPECT_GE(r, inner - kTolerance) << what;
            start = start || std::fabs(t) < kTolerance;
            end = end || std::fabs(t - 1) < kTolerance;
        }
    }
    EXPECT_TRUE(start && end) << what;
}

TEST_F(PartElementsDrawGL, ThreeNodeBeamTakesTheEccentricitiesOfEachSegment)
{
    // Nodes (-12, 0, 0), (0, 0, 0), (12, 0, 0) with eccentricities (0, 4, 0), (0, 0, 4) and
    // (0, -4, 0); a pipe of outer radius 2 and wall 0.5.
    ElementsPart p({{-12, 0, 0}, {0, 0, 0}, {12, 0, 0}}, {{BK_ELEMENT_BEAM_3, {0, 1, 2}}});
    ASSERT_EQ(2, p.part->GetNumPolygons());
    BKElementExpansionManager& manager =
        p.Expand(new BKBeamCrossSectionPipe, {0}, BKVector(0, 0, 1));
    auto* pipe = static_cast<BKBeamCrossSectionPipe*>(manager.GetExpansionAt(0));
    pipe->m_fOuterDiameter = 4;
    pipe->m_fThickness = 0.5f;
    const BKVector eccentricities[3] = {{0, 4, 0}, {0, 0, 4}, {0, -4, 0}};
    for (int j = 0; j < 3; ++j)
        manager.SetEccentricity(0, j, eccentricities[j]);
    const BKVector e0(-12, 4, 0), e1(0, 0, 4), e2(12, -4, 0);

    // Solids only: the orthographic view has no distance at which a section vanishes.
    OrthographicView();
    manager.m_bSimplifyDistant = false;
    const auto expanded = Expanded(p);
    ASSERT_EQ(0, Count(expanded, FBPrimitive::LINE));
    const size_t half = expanded.size() / 2;
    ExpectPipe({expanded.begin(), expanded.begin() + half}, e0, e1, 2, 1.5f, "first segment");
    ExpectPipe({expanded.begin() + half, expanded.end()}, e1, e2, 2, 1.5f, "second segment");

    // Shrunken by 0.5 toward the centre node, through all three nodes in one drawing.
    p.Draw().SetShrinkFactor(0.5f);
    p.Draw().SetShrunkenIncludeAll(true);
    const float rgb[3] = {0, 1, 0};
    const auto shrunken =
        kavtest::CaptureFeedback([&] { p.part->DrawShrunkenElements(m_dc, rgb, false, false); });
    const size_t middle = shrunken.size() / 2;
    const BKVector s0(-6, 4, 0), s2(6, -4, 0);
    ExpectPipe({shrunken.begin(), shrunken.begin() + middle}, s0, e1, 2, 1.5f, "shrunken first");
    ExpectPipe({shrunken.begin() + middle, shrunken.end()}, e1, s2, 2, 1.5f, "shrunken second");
}

TEST_F(PartElementsDrawGL, SubPixelSectionIsALineAndSolidWhenCloser)
{
    // A pixel spans 20 / 64 units at the distance 100, so a pipe of diameter 0.1 covers one
    // up to the distance 32.
    PerspectiveView();
    struct Case
    {
        float z;
        bool simplify;
        bool line;
    };
    const Case cases[] = {{-100, true, true}, {-20, true, false}, {-100, false, false}};
    for (const Case& c : cases)
    {
        ElementsPart p({{-1, 0, c.z}, {1, 0, c.z}}, {{BK_ELEMENT_BEAM, {0, 1}}});
        BKElementExpansionManager& manager =
            p.Expand(new BKBeamCrossSectionPipe, {0}, BKVector(0, 1, 0));
        static_cast<BKBeamCrossSectionPipe*>(manager.GetExpansionAt(0))->m_fOuterDiameter = 0.1f;
        manager.m_bSimplifyDistant = c.simplify;
        const auto primitives = Expanded(p);
        EXPECT_EQ(c.line ? 1 : 0, Count(primitives, FBPrimitive::LINE)) << c.z;
        EXPECT_EQ(c.line, Count(primitives, FBPrimitive::POLYGON) == 0) << c.z;
    }
}

TEST_F(PartElementsDrawGL, BeamBesideTheViewIsKeptByItsSectionSize)
{
    // At the distance 100 the view spans -10 to 10. An IORH of height 10 standing along y with
    // its line at y = 12, outside, reaches down to y = 7, inside; the frustum widened by the
    // section's size keeps it.
    PerspectiveView();
    ElementsPart p({{-5, 12, -100}, {5, 12, -100}}, {{BK_ELEMENT_BEAM, {0, 1}}});
    BKFloatArray values;
    for (float v : {0.0f, 0.0f, 10.0f, 6.0f, 1.0f, 0.5f, 8.0f, 2.0f})
        values.SetGrow(values.GetCount(), v);
    p.Expand(BKCreateBeamCrossSection(0, values), {0}, BKVector(0, 1, 0));
    EXPECT_GT(Count(Expanded(p), FBPrimitive::POLYGON), 0);
}

TEST_F(PartElementsDrawGL, BeamColoursByMapping)
{
    // Two beams in a row, a cylinder section of radius 2; the legend maps v to red 3 + v.
    // Node values colour each end, element values each beam, polygon values leave the beams
    // in the part colour.
    OrthographicView();
    struct Case
    {
        int mapping;
        std::vector<float> values;
        // Red of the ends of beam 0 and beam 1.
        int colours[2][2];
    };
    const Case cases[] = {{1, {1, 2, 4}, {{4, 5}, {5, 7}}},
                          {2, {2, 6}, {{5, 5}, {9, 9}}},
                          {6, {2, 6}, {{255, 255}, {255, 255}}}};
    for (const Case& c : cases)
    {
        ElementsPart p({{-20, 0, 0}, {0, 0, 0}, {20, 0, 0}},
                       {{BK_ELEMENT_BEAM, {0, 1}}, {BK_ELEMENT_BEAM, {1, 2}}});
        auto* cylinder = new BKBeamCrossSectionCylinder;
        cylinder->m_fOuterDiameter = 4;
        p.Expand(cylinder, {0, 1}, BKVector(0, 0, 1)).m_bSimplifyDistant = false;
        p.SetScalar(c.mapping, c.values);
        const auto primitives = Expanded(p, &p.frameSet.legend);
        ASSERT_FALSE(primitives.empty()) << c.mapping;
        // Beam 0's solid comes first, beam 1's after it, each as many polygons.
        for (size_t i = 0; i < primitives.size(); ++i)
        {
            const int beam = i < primitives.size() / 2 ? 0 : 1;
            for (const FBVertex& v : primitives[i].v)
            {
                const bool second = v.p.x > (beam == 0 ? -10 : 10);
                EXPECT_EQ(c.colours[beam][second ? 1 : 0], v.Byte(0))
                    << c.mapping << " at " << v.p.x;
            }
        }
    }
}
} // namespace

namespace
{
// A shell beside two beams in one face set: the quad (polygon 0), beam 1 (polygon 1) with a
// pipe section of diameter 4 along x from 0 to 20, beam 2 (polygon 2) from 20 to 28 without
// one.
struct MixedPart : ElementsPart
{
    MixedPart()
        : ElementsPart({{-28, -6, 0},
                        {-8, -6, 0},
                        {-8, 6, 0},
                        {-28, 6, 0},
                        {0, 0, 0},
                        {20, 0, 0},
                        {28, 0, 0}},
                       {{BK_ELEMENT_QUAD, {0, 1, 2, 3}},
                        {BK_ELEMENT_BEAM, {4, 5}},
                        {BK_ELEMENT_BEAM, {5, 6}}})
    {
        auto* pipe = new BKBeamCrossSectionPipe;
        pipe->m_fOuterDiameter = 4;
        pipe->m_fThickness = 1;
        Expand(pipe, {1}, BKVector(0, 0, 1)).m_bSimplifyDistant = false;
        manager = Elements().GetElementExpansionManager();
        Draw().SetExpandElements(true);
        Draw().SetDrawStyle(0);
    }
    BKElementExpansionManager* manager = nullptr;
};

// What a pass drew: polygons of the shell (left of x = -4), polygons of the beam's solid
// (between x = -3 and 23, within the pipe's radius of its axis) and lines.
struct Drawn
{
    int shellPolygons = 0;
    int solidPolygons = 0;
    int lines = 0;
    int strayPolygons = 0;
};

Drawn Classify(const std::vector<FBPrimitive>& primitives)
{
    Drawn d;
    for (const FBPrimitive& p : primitives)
    {
        if (p.kind == FBPrimitive::LINE)
        {
            ++d.lines;
            continue;
        }
        if (p.kind != FBPrimitive::POLYGON)
            continue;
        const bool shell =
            std::all_of(p.v.begin(), p.v.end(), [](const FBVertex& v) { return v.p.x < -4; });
        const bool solid = std::all_of(
            p.v.begin(), p.v.end(),
            [](const FBVertex& v) { return v.p.x > -3 && v.p.x < 23 && std::abs(v.p.y) < 2.1f; });
        d.shellPolygons += shell;
        d.solidPolygons += solid;
        d.strayPolygons += !shell && !solid;
    }
    return d;
}
} // namespace

// Beams that share a face set with shells are drawn as their cross-section solids in part
// colour, with fringes and in the listed (transparency) pass alike, and highlighted as
// their solid; a beam without a section stays a line, and one whose section is switched off
// is drawn neither way.
TEST_F(PartElementsDrawGL, BeamsAmongShellsAreTheirSolidsOnEveryRoad)
{
    OrthographicView();
    enum Road
    {
        kPartColour,
        kFringes,
        kListed,
        kListedFringes,
        kHighlight,
    };
    struct Case
    {
        const char* what;
        Road road;
        bool sectionOn;
    };
    const Case cases[] = {
        {"part colour", kPartColour, true},
        {"fringes", kFringes, true},
        {"listed", kListed, true},
        {"listed with fringes", kListedFringes, true},
        {"highlighted beam", kHighlight, true},
        {"section switched off", kPartColour, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MixedPart p;
        ASSERT_EQ(p.part->GetNumPolygons(), 3);
        p.manager->GetExpansionAt(0)->m_bEnabled = c.sectionOn;
        if (c.road == kFringes || c.road == kListedFringes)
            p.SetScalar(1, {1, 2, 3, 4, 5, 6, 7});
        BKIntArray all;
        for (int i = 0; i < 3; ++i)
            all.Add(i);
        const auto primitives = kavtest::CaptureFeedback(
            [&]
            {
                switch (c.road)
                {
                case kPartColour:
                    p.part->DrawSingleColor(m_dc, m_view, false, 0, nullptr);
                    break;
                case kFringes:
                    p.part->DrawFringes(m_dc, m_view, false, nullptr);
                    break;
                case kListed:
                    p.part->DrawSingleColor(m_dc, m_view, false, 0, &all);
                    break;
                case kListedFringes:
                    p.part->DrawFringes(m_dc, m_view, false, &all);
                    break;
                case kHighlight:
                {
                    BKIntArray beam, none;
                    beam.Add(1);
                    none.Add(-1);
                    ASSERT_EQ(p.part->AddHighlightItems(BK_PICK_ITEM_ELEMENT, beam, none), 1);
                    p.part->DrawHighlightElements(m_dc, beam);
                    break;
                }
                }
            });
        const Drawn d = Classify(primitives);
        EXPECT_EQ(d.strayPolygons, 0);
        if (c.road == kHighlight)
        {
            EXPECT_EQ(d.shellPolygons, 0);
            EXPECT_GT(d.solidPolygons, 8) << "the highlighted beam as its pipe";
            EXPECT_EQ(d.lines, 0);
            continue;
        }
        EXPECT_EQ(d.shellPolygons, 2) << "the quad, fed back as two triangles";
        EXPECT_EQ(d.solidPolygons > 8, c.sectionOn) << "the pipe's faces";
        EXPECT_EQ(d.lines, 1) << "only the beam without a section";
    }
}

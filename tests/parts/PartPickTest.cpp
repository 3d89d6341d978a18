// Picking display parts with a ray, the pick of expanded beams, and the positions, values
// and label points of picked items.
#include "PartFixture.h"

#include "BKOElementExpansionManager.h"
#include "BKOSelection.h"

#include <cfloat>

using namespace parttest;
using elemtest::Element;

namespace
{
// The direction is passed on as given, without being normalized. With the default tolerance of 0 a
// ray has to meet the geometry itself, so tests of near misses must pass a tolerance explicitly.
BKPickRay Ray(const BKVector& origin, const BKVector& direction, float tolerance = 0.0f)
{
    BKPickRay ray;
    ray.m_vOrigin = origin;
    ray.m_vDirection = direction;
    ray.m_fTolerance = tolerance;
    return ray;
}

const BKVector kDown(0, 0, -1);

// Corners of a unit cube standing on z0. Indices 0 to 3 run round the bottom and 4 to 7 round the
// top in the same order, so node k + 4 lies straight above node k. The tests below rely on this:
// node 6 is (1, 1, z0 + 1), and indices of 4 and up mean the top face.
std::vector<BKVector> HexCorners(float z0 = 0.0f)
{
    return {{0, 0, z0},     {1, 0, z0},     {1, 1, z0},     {0, 1, z0},
            {0, 0, z0 + 1}, {1, 0, z0 + 1}, {1, 1, z0 + 1}, {0, 1, z0 + 1}};
}

// Display part of hexahedra over the points, drawn as their outer faces.
struct HexPart
{
    // The inner fixture starts with an empty polygon list, as the faces are derived from the
    // elements here. The checks are EXPECT and not ASSERT because a fatal assertion returns from
    // its function, which a constructor does not allow.
    HexPart(const std::vector<BKVector>& points, const std::vector<Element>& elements,
            int partType = BK_PART_TYPE_FEM)
        : f(points, {}, elements, true, partType)
    {
        // Neighbour information comes before the face set is created, so that a face shared by two
        // elements can be told from an outer one.
        EXPECT_TRUE(f.Elements()->ComputeNeighbourInformation());
        Held<BKPartIFS> ifs(new BKPartIFS);
        EXPECT_TRUE(f.Elements()->CreateIFS(ifs.get(), nullptr, 0, 0, nullptr, true, false));
        // The new face set goes to the part and to the fixture's own holder, so that f.ifs keeps
        // naming the set that is drawn after the local holder is gone.
        f.part->SetPartIFS(ifs.get());
        f.ifs.Reset(ifs.get());
        // The part was built without polygons, so its boxes have to be computed again for the new
        // faces; picking tests the box first.
        f.part->UpdateBoundingBoxes(true, true, false);
    }
    PartFixture f;
};
} // namespace

TEST(PartPickTest, InvisibleOrBarePartsPickNothing)
{
    PartFixture f(SquarePoints(), {{{0, 1, 2}}, {{0, 2, 3}}});
    BKPickResult result;
    BKPickItem stale;
    // An item left over from an earlier pick. The count of 0 below shows that a pick which finds
    // nothing also empties the result it was given.
    result.Add(stale);
    f.frameSet.Attributes().GetDrawAttributes().SetVisible(false);
    EXPECT_FALSE(f.part->Pick(Ray({0.5f, 0.2f, 5}, kDown), result));
    EXPECT_EQ(result.GetNumItems(), 0);
    f.frameSet.Attributes().GetDrawAttributes().SetVisible(true);
    // The same ray hits once the part is visible, so the miss above came from the visibility and
    // not from the geometry. It also fills the result again for the next check.
    EXPECT_TRUE(f.part->Pick(Ray({0.5f, 0.2f, 5}, kDown), result));
    f.part->SetPartIFS(nullptr);
    EXPECT_FALSE(f.part->Pick(Ray({0.5f, 0.2f, 5}, kDown), result));
    EXPECT_EQ(result.GetNumItems(), 0);
}

TEST(PartPickTest, FilteredPolygonsAreNotPickedHighlightedOnesAre)
{
    PartFixture f(SquarePoints(), {{{0, 1, 2}}, {{0, 2, 3}}});
    BKPart& part = *f.part;
    struct Case
    {
        uint8_t flag;
        bool picked;
    };
    for (const Case& c :
         {Case{0, true}, Case{BK_POLYGON_FLAG_HIGHLIGHTED, true},
          Case{BK_POLYGON_FLAG_FILTERED, false}, Case{BK_POLYGON_FLAG_FRINGE_FILTERED, false},
          Case{BK_POLYGON_FLAG_INVISIBLE, false}})
    {
        // Flags of the previous case are cleared first; otherwise a filtered polygon 0 would still
        // be hidden in the next case.
        part.ResetPolygonFlags();
        part.GetPolygonFlags()[0] = c.flag;
        // The flag byte alone is not the whole state: the part also records which flags are in
        // use, and the test sets both together.
        part.SetPolygonFlagUsed(c.flag, true);
        BKPickResult result;
        // Through polygon 0 only.
        const bool hit = part.Pick(Ray({0.8f, 0.2f, 5}, kDown), result);
        // The point (0.8, 0.2) lies below the diagonal from node 0 to node 2, outside polygon 1.
        // When polygon 0 is left out there is nothing behind it to hit, so the pick as a whole
        // fails.
        EXPECT_EQ(hit, c.picked) << int(c.flag);
        if (hit)
        {
            EXPECT_EQ(result.GetFirstItem()->m_iPolygon, 0);
        }
    }
}

TEST(PartPickTest, TheBoxTestAllowsForTheTolerance)
{
    PartFixture f(SquarePoints(), {{{0, 1, 2}}, {{0, 2, 3}}});
    // A segment polygon at the square's edge catches rays within the tolerance.
    Held<BKPartIFS> edge(MakeIFS({{{1, 2}}}));
    f.part->SetPartIFS(edge.get());
    // The box shrinks to the segment from (1, 0) to (1, 1). Without this update the test would run
    // against the box of the two triangles that were replaced.
    f.part->UpdateBoundingBoxes(true, true, false);
    BKPickResult result;
    // 0.05 beside the box; the tolerance grows 0.1 per unit of distance (5 here).
    EXPECT_TRUE(f.part->Pick(Ray({1.05f, 0.5f, 5}, kDown, 0.1f), result));
    // At distance 5 a tolerance of 0.1 allows 0.5, far more than the gap of 0.05. With no
    // tolerance the same ray misses, so the hit above is owed to the tolerance alone.
    EXPECT_FALSE(f.part->Pick(Ray({1.05f, 0.5f, 5}, kDown, 0.0f), result));

    // A part whose box is a single point skips the box test.
    PartFixture point({{2, 2, 2}}, {{{0}}});
    // The point lies 2 below the ray's origin, so the allowance is 0.2 against a gap of 0.05.
    EXPECT_TRUE(point.part->Pick(Ray({2.05f, 2, 4}, kDown, 0.1f), result));
}

TEST(PartPickTest, TransformedPartsReportWorldHitPoints)
{
    PartFixture f(SquarePoints(), {{{0, 1, 2}}, {{0, 2, 3}}}, {}, true);
    // A quarter turn about z, then a shift up by 3.
    BKMatrix4 m;
    // The order matters for the expected numbers: (1, 0, 0) is turned to (0, 1, 0) first and then
    // raised to (0, 1, 3).
    m.RotateTransposed(0, 0, 1, 1.5707964f);
    m.PreTranslate(0, 0, 3);
    f.part->SetMatrix(&m);
    BKVector corner(1, 0, 0);
    corner.TransformPoint(m);
    // Checks the sense of the rotation before the pick depends on it. Had it turned the other way,
    // the ray below would miss for a reason unrelated to picking.
    ASSERT_TRUE(corner.IsEqual(BKVector(0, 1, 3)));

    BKPickResult result;
    // World (-0.2, 0.8) is part (0.8, 0.2): polygon 0.
    ASSERT_TRUE(f.part->Pick(Ray({-0.2f, 0.8f, 10}, kDown), result));
    const BKPickItem& item = *result.GetFirstItem();
    EXPECT_EQ(item.m_iPolygon, 0);
    // The hit point is reported in world space, after the draw matrix, and not as the part's own
    // (0.8, 0.2, 0).
    EXPECT_TRUE(item.m_v3DCoordinate.IsEqual(BKVector(-0.2f, 0.8f, 3)));
    // From z = 10 down to the raised plane at z = 3.
    EXPECT_NEAR(item.m_fDistance, 7.0f, 1e-4f);
    // Node 1 at (1, 0) is the corner nearest to the part point (0.8, 0.2). The pair holds the node
    // index and its ID, which is 1000 plus the index here.
    EXPECT_EQ(item.m_node, BKIntPair(1, 1001));
    EXPECT_EQ(item.m_part, BKIntPair(0, -1));
    EXPECT_EQ(item.m_iGeometryID, 3);
    EXPECT_EQ(item.m_iFEMModelID, 2);
    // Without transformations the same ray misses.
    f.frameSet.Attributes().GetDrawAttributes().SetTransformations(false);
    // Untransformed, the square covers x from 0 to 1, and the ray runs down at x = -0.2.
    EXPECT_FALSE(f.part->Pick(Ray({-0.2f, 0.8f, 10}, kDown), result));
}

TEST(PartPickTest, HexahedronPicksNameElementNodeFaceAndFaceNode)
{
    HexPart hex(HexCorners(), {{BK_ELEMENT_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7}}});
    BKPart& part = *hex.f.part;
    BKPickResult result;
    // The ray enters through the top face at (0.9, 0.8, 1), whose nearest corner is node 6 at (1,
    // 1, 1).
    ASSERT_TRUE(part.Pick(Ray({0.9f, 0.8f, 5}, kDown), result));
    const BKPickItem& item = *result.GetFirstItem();
    EXPECT_EQ(item.m_ucPartType, BK_PART_TYPE_FEM);
    EXPECT_EQ(item.m_element, BKIntPair(0, -1));
    EXPECT_EQ(item.m_node, BKIntPair(6, 1006));
    // This is a position in the element's node list, not a node index. Both are 6 because the
    // element lists its nodes as 0 to 7 in order.
    EXPECT_EQ(item.m_ucElementNode, 6);
    // 255 stands for no face. The check is fatal because the value is used as a face number just
    // below.
    ASSERT_NE(item.m_ucElementFace, 255);
    BKIntArray faceNodes;
    ASSERT_TRUE(hex.f.Elements()->GetElementSurface(0, item.m_ucElementFace, faceNodes));
    for (int k = 0; k < faceNodes.GetCount(); ++k)
        EXPECT_GE(faceNodes[k], 4) << "a node of the top face";
    ASSERT_LT(item.m_ucElementFaceNode, faceNodes.GetCount());
    // The face node is a position within the node list of the picked face, so it has to be looked
    // up there to get back to node 6.
    EXPECT_EQ(faceNodes[item.m_ucElementFaceNode], 6);

    // A derived part names the element but no element node, face or face node.
    HexPart cut(HexCorners(), {{BK_ELEMENT_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7}}},
                BK_PART_TYPE_CUT_PLANE);
    // The pick refills the same result, so the reference item taken from it above must not be read
    // after this call.
    ASSERT_TRUE(cut.f.part->Pick(Ray({0.9f, 0.8f, 5}, kDown), result));
    const BKPickItem& derived = *result.GetFirstItem();
    EXPECT_EQ(derived.m_ucPartType, BK_PART_TYPE_CUT_PLANE);
    EXPECT_EQ(derived.m_element.first, 0);
    EXPECT_EQ(derived.m_ucElementNode, 255);
    EXPECT_EQ(derived.m_ucElementFace, 255);
}

TEST(PartPickTest, ExpandedBeamsArePickedAsTubes)
{
    // Beams 0 (nodes 0-1) and 1 (nodes 2-3), side by side along x.
    PartFixture f({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{{0, 1}, 0}, {{2, 3}, 1}},
                  {{BK_ELEMENT_BEAM, {0, 1}}, {BK_ELEMENT_BEAM, {2, 3}}}, true);
    f.Elements()->SetElementExpansionManager(new BKElementExpansionManager);
    // Keyed by element: beam 0 gets a radius of 0.3 and beam 1 gets no entry.
    f.frameSet.radii = {{0, 0.3f}};
    f.frameSet.Attributes().GetDrawAttributes().SetExpandElements(true);
    BKPart& part = *f.part;
    BKPickResult result;
    // 0.2 beside beam 0: inside its tube, far outside the bare line.
    ASSERT_TRUE(part.Pick(Ray({0.8f, 0.2f, 5}, kDown), result));
    const BKPickItem& item = *result.GetFirstItem();
    EXPECT_EQ(item.m_iPolygon, 0);
    EXPECT_EQ(item.m_element, BKIntPair(0, -1));
    // The hit at x = 0.8 is closer to the beam's end at x = 1, which is node 1 and also position 1
    // in the element.
    EXPECT_EQ(item.m_node, BKIntPair(1, 1001));
    EXPECT_EQ(item.m_ucElementNode, 1);

    // Beam 1 has no expansion; a highlighted beam 0 is left out of the tube pick.
    EXPECT_FALSE(part.Pick(Ray({0.8f, 1.2f, 5}, kDown), result));
    part.GetPolygonFlags()[0] = BK_POLYGON_FLAG_HIGHLIGHTED;
    part.SetPolygonFlagUsed(BK_POLYGON_FLAG_HIGHLIGHTED, true);
    // This differs from the pick of plain polygons, where a highlighted polygon can still be hit.
    EXPECT_FALSE(part.Pick(Ray({0.8f, 0.2f, 5}, kDown), result));
    // Without expansion the beams are bare lines.
    part.ResetPolygonFlags();
    // The flags were reset first, so the miss that follows comes from the expansion being off and
    // not from the highlighting.
    f.frameSet.Attributes().GetDrawAttributes().SetExpandElements(false);
    EXPECT_FALSE(part.Pick(Ray({0.8f, 0.2f, 5}, kDown), result));
}

TEST(PartItemTest, PositionsTakeOffsetsForNodesAndTheDrawMatrix)
{
    PartFixture f(SquarePoints(), {{{0, 1, 2}, 0}, {{0, 2, 3}, 1}},
                  {{BK_ELEMENT_TRIANGLE, {0, 1, 2}}, {BK_ELEMENT_TRIANGLE, {0, 2, 3}}});
    BKPart& part = *f.part;
    BKMatrix4 shift;
    shift.PreTranslate(10, 0, 0);
    part.SetMatrix(&shift);
    const BKVector offset(0, 0, 1);
    // One component of FLT_MAX is enough to make the whole offset undefined, although y and z hold
    // usable numbers.
    const BKVector undefined(FLT_MAX, 0, 0);
    struct Case
    {
        const char* name;
        int type;
        int item;
        uint8_t subItem;
        const BKVector* offset;
        BKVector expected;
    };
    // Every expected point includes the draw matrix's shift of 10 in x. Node 2 at (1, 1, 0) plus
    // the offset (0, 0, 1) gives (11, 1, 1). Polygon 0 and element 1 give the mean of their
    // corners and ignore the offset: for nodes 0, 2 and 3 that is (1/3, 2/3, 0) before the shift.
    // Element node 2 of element 1 is node 3. A part without an offset gives the middle of its box;
    // with one, the offset itself is the point in part space.
    const std::vector<Case> cases = {
        {"node", BK_PICK_ITEM_NODE, 2, 255, &offset, {11, 1, 1}},
        {"node, undefined offset", BK_PICK_ITEM_NODE, 2, 255, &undefined, {11, 1, 0}},
        {"polygon", BK_PICK_ITEM_POLYGON, 0, 255, &offset, {10 + 2 / 3.0f, 1 / 3.0f, 0}},
        {"element", BK_PICK_ITEM_ELEMENT, 1, 255, &offset, {10 + 1 / 3.0f, 2 / 3.0f, 0}},
        {"element node", BK_PICK_ITEM_ELEMENT_NODE, 1, 2, nullptr, {10, 1, 0}},
        {"part", BK_PICK_ITEM_PART, -1, 255, nullptr, {10.5f, 0.5f, 0}},
        {"part at offset", BK_PICK_ITEM_PART, -1, 255, &offset, {10, 0, 1}},
    };
    for (const Case& c : cases)
    {
        BKVector position;
        ASSERT_TRUE(part.GetItemPosition(c.type, BKPartItem(BKPartKey(), c.item, c.subItem),
                                         c.offset, position))
            << c.name;
        EXPECT_TRUE(position.IsEqual(c.expected)) << c.name;
    }
    BKVector position;
    // Node 9 is beyond the four nodes of the square, so the request fails.
    EXPECT_FALSE(part.GetItemPosition(BK_PICK_ITEM_NODE, BKPartItem(BKPartKey(), 9, 255), nullptr,
                                      position));
    // Polygon edges have no position here even though polygon 0 exists: the item type alone
    // decides.
    EXPECT_FALSE(part.GetItemPosition(BK_PICK_ITEM_POLYGON_EDGE, BKPartItem(BKPartKey(), 0, 255),
                                      nullptr, position));
    // A damaged face set whose polygon names a node that does not exist.
    Held<BKPartIFS> damaged(MakeIFS({{{0, 9, 2}}}));
    part.SetPartIFS(damaged.get());
    // The polygon index is valid, but node 9 in its connectivity is not. The position has to fail
    // as a whole instead of averaging the two good corners.
    EXPECT_FALSE(part.GetItemPosition(BK_PICK_ITEM_POLYGON, BKPartItem(BKPartKey(), 0, 255),
                                      nullptr, position));
    // Puts the intact face set back, so that the checks below do not run on the damaged one.
    part.SetPartIFS(f.ifs.get());

    // Local positions exist for the part item only.
    EXPECT_FALSE(part.GetItemLocalPosition(BK_PICK_ITEM_NODE, BKPartItem(BKPartKey(), 1, 255),
                                           BKVector(0, 0, 0), position));
    // On failure the output is overwritten with the undefined mark, so a caller does not keep a
    // position from an earlier call.
    EXPECT_EQ(position.x, FLT_MAX);
    // The reverse of the draw matrix: the shift of 10 is taken off x, and 12 becomes 2.
    ASSERT_TRUE(
        part.GetItemLocalPosition(BK_PICK_ITEM_PART, BKPartItem(), BKVector(12, 3, 4), position));
    EXPECT_TRUE(position.IsEqual(BKVector(2, 3, 4)));
}

TEST(PartItemTest, ScalarValuesAndTheirText)
{
    PartFixture f(SquarePoints(), {{{0, 1, 2}, 0}, {{0, 2, 3}, 1}},
                  {{BK_ELEMENT_TRIANGLE, {0, 1, 2}}, {BK_ELEMENT_TRIANGLE, {0, 2, 3}}});
    // Type 1 holds one value per node. The FLT_MAX at node 3 marks it as undefined.
    f.SetScalar(1, {1.0f, 2.0f, 6.0f, FLT_MAX});
    BKPart& part = *f.part;
    const BKString format(u"%.2f");
    struct Case
    {
        int type;
        int item;
        uint8_t subItem;
        const char16_t* text;
    };
    // Element 0 shows the mean of its node values, (1 + 2 + 6) / 3 = 3, and is marked as
    // interpolated. Its element node 2 is node 2 and shows that node's 6 without the mark.
    // Polygons get no scalar text even where their nodes have values.
    for (const Case& c :
         {Case{BK_PICK_ITEM_NODE, 1, 255, u"\nScl: 2.00"},
          Case{BK_PICK_ITEM_ELEMENT, 0, 255, u"\nScl: 3.00 (interpolated)"},
          Case{BK_PICK_ITEM_ELEMENT_NODE, 0, 2, u"\nScl: 6.00"},
          // Undefined: node 3, and element 1 through it.
          Case{BK_PICK_ITEM_NODE, 3, 255, u""}, Case{BK_PICK_ITEM_ELEMENT, 1, 255, u""},
          Case{BK_PICK_ITEM_POLYGON, 0, 255, u""}})
    {
        // The text starts out non-empty to show that the value is appended, and that it stays
        // untouched when there is nothing to add.
        BKString text(u"N");
        part.AppendScalarValueText(c.type, BKPartItem(BKPartKey(), c.item, c.subItem), format,
                                   text);
        EXPECT_EQ(text, BKString(u"N") + BKString(c.text)) << c.type << " " << c.item;
    }
}

TEST(PartItemTest, NodeAndElementTexts)
{
    PartFixture f(SquarePoints(), {{{0, 1, 2}, 0}}, {{BK_ELEMENT_TRIANGLE, {0, 1, 2}}}, true);
    f.part->SetIndex(4);
    BKIntArray property;
    // One entry, as the part has a single element.
    property.Add(42);
    ASSERT_TRUE(f.Elements()->AddElementPropertyArray(property));
    BKString text;
    // Text types mean different things for nodes and elements from case to case. For part index 4
    // and element index 0, element type 2 gives 5:#1, both counted from one. Type 4 reads the
    // first property array and type 5 would need a second one, hence N/A, as for the unknown node
    // type 9. Element type 3 is the mean of the corners (0, 0), (1, 0) and (1, 1).
    const struct
    {
        bool node;
        int textType;
        const char16_t* expected;
    } cases[] = {
        {true, 1, u"2"},   {true, 2, u"1002"}, {true, 3, u"1 1 0"},
        {true, 9, u"N/A"}, {false, 1, u"0"},   {false, 2, u"5:#1"},
        {false, 4, u"42"}, {false, 5, u"N/A"}, {false, 3, u"0.666667 0.333333 0"},
    };
    for (const auto& c : cases)
    {
        // The same text object serves all cases, so each call has to replace what the previous one
        // wrote.
        if (c.node)
            f.part->GetNodeText(2, c.textType, text);
        else
            f.part->GetElementText(0, 255, c.textType, text);
        EXPECT_EQ(text, BKString(c.expected)) << c.node << " " << c.textType;
    }
    // A face the element type does not have.
    EXPECT_FALSE(f.part->GetElementText(0, 9, 3, text));
    // A failed request still writes the placeholder, so the text left by the last case is gone.
    EXPECT_EQ(text, BKString(u"N/A"));
}

TEST(PartItemTest, LabelPointsLieOnVisibleFaces)
{
    // Two hexahedra stacked in z; their shared face is inside the drawn model.
    std::vector<BKVector> points = HexCorners();
    // The upper cube's bottom corners repeat nodes 4 to 7, so just those at z = 2 are appended, as
    // nodes 8 to 11. Sharing the node indices is what makes the face between the two elements
    // recognizable as inner.
    for (const BKVector& p : HexCorners(1.0f))
        if (p.z > 1.5f)
            points.push_back(p);
    HexPart hex(points, {{BK_ELEMENT_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7}},
                         {BK_ELEMENT_HEXAHEDRON, {4, 5, 6, 7, 8, 9, 10, 11}}});
    BKPart& part = *hex.f.part;
    BKVector point;
    // Seen from above, the lower element's nearest face is the shared one, which is left
    // out; the nearest of the side faces wins.
    ASSERT_TRUE(part.GetElementLabelPoint(0, BKVector(0.5f, 3, 5), point, false));
    // Squared distances from (0.5, 3, 5) to the face centres are 22.25 for the shared face at z =
    // 1, 24.25 for the side at y = 1 and 26.75 for the sides at x = 0 and x = 1. The shared one
    // would win if it were not left out.
    EXPECT_TRUE(point.IsEqual(BKVector(0.5f, 1, 0.5f)));
    ASSERT_TRUE(part.GetElementLabelPoint(1, BKVector(0.5f, 0.5f, 5), point, false));
    // The upper element's top face is drawn, so its centre straight below the viewpoint is taken.
    EXPECT_TRUE(point.IsEqual(BKVector(0.5f, 0.5f, 2)));

    // An element node label a quarter of the way to the nearest visible face with it.
    ASSERT_TRUE(part.GetElementNodeLabelPoint(1, 6, BKVector(0.5f, 0.5f, 5), point));
    // Node 10 at (1, 1, 2), the top face centre (0.5, 0.5, 2).
    EXPECT_TRUE(point.IsEqual(BKVector(0.875f, 0.875f, 2)));
}

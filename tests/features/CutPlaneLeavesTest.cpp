// The cut of a big part through its element leaves against the cut of every element: the
// same surface for planes across, through node layers and beside the part, for any number
// of threads; cuts that follow the nodes after they change in place or are replaced; and
// the merge tolerance of a node set whose cached box is stale.
#include "BKODataResults.h"
#include "BKOElementLeafIndex.h"
#include "BKOFeatureSettings.h"
#include "BKOParallel.h"
#include "BKOSurfaceIntersector.h"
#include "FeatureMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using featuretest::Area;
using featuretest::Points;
using featuretest::Ref;

namespace
{

// 20 x 16 x 10 unit cells, more than a part needs for its cuts to go through leaves.
constexpr int kNX = 20, kNY = 16, kNZ = 10;

BKCutPlaneSettings Plane(const BKVector& point, const BKVector& normal)
{
    BKCutPlaneSettings plane;
    plane.SetPosition(point);
    plane.SetNormal(normal);
    return plane;
}

BKNodes* NewNodes(const std::vector<BKVector>& points)
{
    auto* coordinates = new BKVectorArray;
    EXPECT_TRUE(coordinates->AddGrow(points.data(), static_cast<int>(points.size())));
    auto* nodes = new BKNodes;
    nodes->SetCoordinates(coordinates);
    return nodes;
}

std::vector<BKVector> Moved(std::vector<BKVector> points, const BKVector& offset)
{
    for (BKVector& p : points)
        p += offset;
    return points;
}

// What a cut carries: values A in a mapping, the node positions as vectors, the linear
// field per node as values B.
struct Carried
{
    BKFloatArray values;
    int mapping = 1;
    BKVectorArray vectors;
    BKFloatArray contour;
};

Carried Carry(const elemtest::HexBlock& block, int mapping)
{
    Carried c;
    c.mapping = mapping;
    const int numElements = static_cast<int>(block.elements.size());
    const int count = mapping == 1   ? static_cast<int>(block.nodes.size())
                      : mapping == 2 ? numElements
                                     : 8 * numElements;
    EXPECT_TRUE(c.values.Alloc(count, -1, true));
    for (int i = 0; i < count; ++i)
        c.values[i] = mapping == 1 ? featuretest::LinearField(block.nodes[static_cast<size_t>(i)])
                                   : 0.25f * static_cast<float>(i);
    EXPECT_TRUE(c.vectors.AddGrow(block.nodes.data(), static_cast<int>(block.nodes.size())));
    c.contour = featuretest::NodeValues(block.nodes, featuretest::LinearField);
    return c;
}

// The part's cut, made three times: of a node set other than the part's own, the first cut
// goes through every element and the second makes the leaf boxes on the way; the part's own
// nodes get them at the first; the last cut goes through them. check, when given, sees each
// cut.
bool CutThroughLeaves(const BKDataFEMPart& part, const BKNodes& nodes,
                      const BKCutPlaneSettings& plane, const Carried& c, BKIntersectionSurface& out,
                      const std::function<void(const BKIntersectionSurface&)>& check = {})
{
    for (int cut = 0; cut < 3; ++cut)
    {
        if (!part.CreateCutPlaneSurface(out, plane, c.mapping, nodes, nullptr, &c.values,
                                        &c.vectors, 1, &c.contour))
            return false;
        if (check)
        {
            SCOPED_TRACE(testing::Message() << "cut " << cut);
            check(out);
        }
    }
    return true;
}

// Every element asked, over the box of the coordinates.
bool CutEveryElement(const BKDataFEMPart& part, const BKNodes& nodes,
                     const BKCutPlaneSettings& plane, const Carried& c, BKIntersectionSurface& out)
{
    const BKBoundingBox box = nodes.GetCoordinateBox();
    const BKPlaneIntersector intersector(plane, &c.values, c.mapping, &c.vectors, &c.contour, 1,
                                         nodes.GetCoordinates(), &box);
    return part.ComputeIntersectionSurface(out, intersector, nullptr, 0, 0);
}

void ExpectSameArray(const BKFloatArray* a, const BKFloatArray* b, const char* what)
{
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (!a)
        return;
    ASSERT_EQ(a->GetCount(), b->GetCount()) << what;
    for (int i = 0; i < a->GetCount(); ++i)
        ASSERT_EQ((*a)[i], (*b)[i]) << what << " " << i;
}

// Bit for bit: points, polygons with their elements, values A and B, vectors.
void ExpectSameSurface(const BKIntersectionSurface& a, const BKIntersectionSurface& b)
{
    ASSERT_TRUE(a.m_pIFS && b.m_pIFS && a.m_pNodes && b.m_pNodes);
    const BKVectorArray& pa = Points(a);
    const BKVectorArray& pb = Points(b);
    ASSERT_EQ(pa.GetCount(), pb.GetCount());
    for (int i = 0; i < pa.GetCount(); ++i)
        ASSERT_EQ(pa[i], pb[i]) << "point " << i;
    ASSERT_EQ(a.m_pIFS->GetNumPolygons(), b.m_pIFS->GetNumPolygons());
    for (int p = 0; p < a.m_pIFS->GetNumPolygons(); ++p)
    {
        ASSERT_EQ(a.m_pIFS->GetElementIndex(p), b.m_pIFS->GetElementIndex(p)) << "polygon " << p;
        const int n = a.m_pIFS->GetPolygonNumNodes(p);
        ASSERT_EQ(n, b.m_pIFS->GetPolygonNumNodes(p)) << "polygon " << p;
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(a.m_pIFS->GetPolygonNodes(p)[k], b.m_pIFS->GetPolygonNodes(p)[k]) << p;
    }
    ASSERT_TRUE(a.m_pScalar && b.m_pScalar && a.m_pContour && b.m_pContour && a.m_pVectors &&
                b.m_pVectors);
    EXPECT_EQ(a.m_pScalar->GetMapping(), b.m_pScalar->GetMapping());
    ExpectSameArray(a.m_pScalar->GetValues(), b.m_pScalar->GetValues(), "values A");
    ExpectSameArray(a.m_pContour->GetValues(), b.m_pContour->GetValues(), "values B");
    const BKVectorArray& va = *a.m_pVectors->GetVectors();
    const BKVectorArray& vb = *b.m_pVectors->GetVectors();
    ASSERT_EQ(va.GetCount(), vb.GetCount());
    for (int i = 0; i < va.GetCount(); ++i)
        ASSERT_EQ(va[i], vb[i]) << "vector " << i;
}

} // namespace

TEST(CutPlaneLeaves, TheCutIsTheCutOfEveryElement)
{
    const struct
    {
        const char* name;
        float jitter;
        BKVector point, normal;
        int mapping;
        double area; // 0: not checked
    } cases[] = {
        {"slanted", 0.2f, {10, 8, 5}, {1, 2, 3}, 1, 0.0},
        {"slanted, values per element", 0.2f, {7.3f, 8, 5}, {-2, 1, 0.5f}, 2, 0.0},
        {"slanted, values per element node", 0.2f, {10, 3.1f, 5}, {0.3f, 1, -1}, 3, 0.0},
        {"through a node layer", 0.0f, {0, 0, 5}, {0, 0, 1}, 1, kNX * kNY},
        {"through a node layer across", 0.0f, {7, 0, 0}, {1, 0, 0}, 1, kNY * kNZ},
        {"through a node line", 0.0f, {10, 8, 5}, {1, 1, 0}, 1, std::sqrt(2.0) * 16 * kNZ},
        {"along the boundary", 0.0f, {0, 0, 0}, {0, 0, 1}, 1, kNX * kNY},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const elemtest::HexBlock block = elemtest::MakeHexBlock(kNX, kNY, kNZ, c.jitter, 7);
        Ref<BKDataFEMPart> part(elemtest::MakePart(block.elements, block.nodes));
        const BKNodes& nodes = *part->GetNodes();
        const Carried carried = Carry(block, c.mapping);
        const BKCutPlaneSettings plane = Plane(c.point, c.normal);
        BKIntersectionSurface every;
        ASSERT_TRUE(CutEveryElement(*part, nodes, plane, carried, every));
        if (c.area > 0.0)
        {
            EXPECT_NEAR(Area(every), c.area, 1e-3);
        }
        for (int threads : {1, 0})
        {
            BKSetParallelThreads(threads);
            BKIntersectionSurface leaves;
            ASSERT_TRUE(CutThroughLeaves(*part, nodes, plane, carried, leaves,
                                         [&](const BKIntersectionSurface& surface)
                                         { ExpectSameSurface(surface, every); }));
        }
        BKSetParallelThreads(0);
        EXPECT_EQ(part->GetLeafCache()->GetNumNodeSets(), 1);
    }

    // Beside the part: nothing either way.
    const elemtest::HexBlock block = elemtest::MakeHexBlock(kNX, kNY, kNZ, 0.2f, 7);
    Ref<BKDataFEMPart> part(elemtest::MakePart(block.elements, block.nodes));
    const Carried carried = Carry(block, 1);
    BKIntersectionSurface none;
    EXPECT_FALSE(
        CutThroughLeaves(*part, *part->GetNodes(), Plane({0, 0, 10.5f}, {0, 0, 1}), carried, none));
    EXPECT_FALSE(
        CutEveryElement(*part, *part->GetNodes(), Plane({0, 0, 10.5f}, {0, 0, 1}), carried, none));
}

// A cut, a change of the nodes, and the next cut: the plane z = 5.5 through the block moved
// by 0.3 and then by 0.6 meets other elements, whose leaves the boxes of the first nodes
// would skip. The section stays the full cross-section.
TEST(CutPlaneLeaves, TheNextCutFollowsChangedNodes)
{
    const elemtest::HexBlock block = elemtest::MakeHexBlock(kNX, kNY, kNZ, 0.2f, 11);
    Ref<BKDataFEMPart> part(elemtest::MakePart(block.elements, block.nodes));
    const Carried carried = Carry(block, 1);
    const BKCutPlaneSettings plane = Plane({0, 0, 5.5f}, {0, 0, 1});
    const BKVector lift(0, 0, 0.3f);

    auto* vectors = new BKVectorArray;
    ASSERT_TRUE(vectors->Alloc(static_cast<int>(block.nodes.size()), -1, true));
    for (int i = 0; i < vectors->GetCount(); ++i)
        (*vectors)[i] = lift;
    Ref<BKDataPartVectorResult> displacement;
    displacement.ptr->SetVectorArray(vectors);

    const struct
    {
        const char* name;
        // Changes the first nodes, displaced by the lift, or gives others.
        std::function<BKNodes*(BKNodes& first, BKDataPartDisplacements& displaced)> change;
    } cases[] = {
        {"displacement scale rewritten in place",
         [&](BKNodes& first, BKDataPartDisplacements& displaced)
         {
             displaced.ComputeDisplacedNodes(2.0f, part->GetNodes(), nullptr);
             return &first;
         }},
        {"coordinates replaced",
         [&](BKNodes& first, BKDataPartDisplacements&)
         {
             const std::vector<BKVector> moved = Moved(block.nodes, lift * 2.0f);
             auto* coordinates = new BKVectorArray;
             EXPECT_TRUE(coordinates->AddGrow(moved.data(), static_cast<int>(moved.size())));
             first.SetCoordinates(coordinates);
             return &first;
         }},
        {"another node set", [&](BKNodes&, BKDataPartDisplacements&)
         { return NewNodes(Moved(block.nodes, lift * 2.0f)); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<BKNodes> first(NewNodes(block.nodes));
        Ref<BKDataPartDisplacements> displaced;
        displaced.ptr->SetNodes(first.ptr);
        displaced.ptr->ComputeDisplacedNodes(1.0f, part->GetNodes(), displacement.ptr);
        BKIntersectionSurface before;
        ASSERT_TRUE(CutThroughLeaves(*part, *first.ptr, plane, carried, before));
        EXPECT_NEAR(Area(before), kNX * kNY, 1e-3);

        Ref<BKNodes> next(c.change(*first.ptr, *displaced.ptr));
        BKIntersectionSurface after, every;
        ASSERT_TRUE(CutThroughLeaves(*part, *next.ptr, plane, carried, after));
        ASSERT_TRUE(CutEveryElement(*part, *next.ptr, plane, carried, every));
        EXPECT_NEAR(Area(after), kNX * kNY, 1e-3);
        ExpectSameSurface(after, every);
        // The carried positions are those before the move, 0.6 below the plane.
        for (int i = 0; i < after.m_pVectors->GetVectors()->GetCount(); ++i)
            ASSERT_NEAR((*after.m_pVectors->GetVectors())[i].z, 4.9f, 1e-5f) << i;
    }
}

// Cuts of alternating node sets each follow their own nodes; the cache keeps the boxes of
// the last few sets only.
TEST(CutPlaneLeaves, NodeSetsTakeTurns)
{
    const elemtest::HexBlock block = elemtest::MakeHexBlock(kNX, kNY, kNZ, 0.2f, 5);
    Ref<BKDataFEMPart> part(elemtest::MakePart(block.elements, block.nodes));
    const Carried carried = Carry(block, 1);
    const BKCutPlaneSettings plane = Plane({10, 8, 5}, {1, 2, 3});
    std::vector<std::unique_ptr<Ref<BKNodes>>> sets;
    for (int s = 0; s <= BKElementLeafCache::kMaxNodeSets; ++s)
        sets.push_back(std::make_unique<Ref<BKNodes>>(
            NewNodes(Moved(block.nodes, BKVector(0.0f, 0.0f, 0.45f * static_cast<float>(s))))));
    for (int round = 0; round < 2; ++round)
    {
        for (size_t s = 0; s < sets.size(); ++s)
        {
            SCOPED_TRACE(testing::Message() << "round " << round << ", set " << s);
            const BKNodes& nodes = *sets[s]->ptr;
            BKIntersectionSurface leaves, every;
            ASSERT_TRUE(CutThroughLeaves(*part, nodes, plane, carried, leaves));
            ASSERT_TRUE(CutEveryElement(*part, nodes, plane, carried, every));
            ExpectSameSurface(leaves, every);
            EXPECT_LE(part->GetLeafCache()->GetNumNodeSets(), BKElementLeafCache::kMaxNodeSets);
        }
    }
    // New elements drop what was kept.
    part->SetElements(elemtest::MakeElements(block.elements));
    EXPECT_EQ(part->GetLeafCache()->GetNumNodeSets(), 0);
}

// Boxes cost more than a cut of every element: a node set cut once, as each frame of an
// animation with its own displaced nodes, gets none; one cut again while remembered does,
// and the part's own nodes, cut again whenever a plane moves, get them at once.
TEST(CutPlaneLeaves, TheOwnNodesAndASetCutAgainGetBoxes)
{
    const elemtest::HexBlock block = elemtest::MakeHexBlock(kNX, kNY, kNZ, 0.2f, 3);
    Ref<BKDataFEMPart> part(elemtest::MakePart(block.elements, block.nodes));
    const Carried carried = Carry(block, 1);
    const BKCutPlaneSettings plane = Plane({10, 8, 5}, {1, 2, 3});
    auto cutOnce = [&](const BKNodes& nodes)
    {
        BKIntersectionSurface out;
        return part->CreateCutPlaneSurface(out, plane, carried.mapping, nodes, nullptr,
                                           &carried.values, &carried.vectors, 1, &carried.contour);
    };
    std::vector<std::unique_ptr<Ref<BKNodes>>> frames;
    for (int f = 0; f <= BKElementLeafCache::kRememberedNodeSets; ++f)
    {
        frames.push_back(std::make_unique<Ref<BKNodes>>(
            NewNodes(Moved(block.nodes, BKVector(0.0f, 0.0f, 0.01f * static_cast<float>(f))))));
        ASSERT_TRUE(cutOnce(*frames.back()->ptr));
    }
    EXPECT_EQ(part->GetLeafCache()->GetNumNodeSets(), 0);
    // The first frame is forgotten by now, the last one is not.
    ASSERT_TRUE(cutOnce(*frames.front()->ptr));
    EXPECT_EQ(part->GetLeafCache()->GetNumNodeSets(), 0);
    ASSERT_TRUE(cutOnce(*frames.back()->ptr));
    EXPECT_EQ(part->GetLeafCache()->GetNumNodeSets(), 1);
    // The part's own nodes at their first cut.
    ASSERT_TRUE(cutOnce(*part->GetNodes()));
    EXPECT_EQ(part->GetLeafCache()->GetNumNodeSets(), 2);
}

// The merge takes its tolerance from the node set's box. A set whose box was never computed
// (or went stale) is cut as one with its box: a plane passing a node closer than the
// tolerance merges the points on the node's edges into one.
TEST(CutPlaneLeaves, AStaleNodeBoxGivesTheTolerance)
{
    const featuretest::Mesh mesh = featuretest::Hexahedra(4);
    Ref<BKDataFEMPart> part(featuretest::MakePart(mesh));
    BKVector normal(1, 2, 3);
    normal.Normalize();
    const BKCutPlaneSettings plane = Plane(BKVector(0.5f, 0.5f, 0.5f) + normal * 1e-6f, normal);
    const BKFloatArray field = featuretest::NodeValues(mesh.nodes, featuretest::LinearField);
    Ref<BKNodes> stale(NewNodes(mesh.nodes));
    ASSERT_TRUE(stale.ptr->IsBoundingBoxStale());
    Ref<BKNodes> current(NewNodes(mesh.nodes));
    current.ptr->ComputeBoundingBox();
    BKIntersectionSurface fromStale, fromCurrent;
    ASSERT_TRUE(part->CreateCutPlaneSurface(fromStale, plane, 1, *stale.ptr, nullptr, &field,
                                            nullptr, 99, nullptr));
    ASSERT_TRUE(part->CreateCutPlaneSurface(fromCurrent, plane, 1, *current.ptr, nullptr, &field,
                                            nullptr, 99, nullptr));
    int nearNode = 0;
    for (int i = 0; i < Points(fromCurrent).GetCount(); ++i)
        nearNode += Points(fromCurrent)[i].GetDistanceSq(BKVector(0.5f, 0.5f, 0.5f)) < 1e-10f;
    EXPECT_EQ(nearNode, 1);
    EXPECT_EQ(Points(fromStale).GetCount(), Points(fromCurrent).GetCount());
    EXPECT_NEAR(Area(fromStale), Area(fromCurrent), 1e-6);
}

// A leaf's elements are tested by their boxes in marks across the leaf's box. Whatever the
// leaf's place and size, an element's marks hold its box, and the plane's test of the marks
// keeps every element a plane passes through a corner of or between corners of: an element
// it drops would leave a hole in the cut. Farther from the plane than the rounding of their
// coordinates, elements are dropped.
// Boxes of leaves and groups for the box tests: a unit box, and boxes far from the origin,
// tiny and huge, whose coordinates round by as much as their sides or more.
const struct TestBox
{
    const char* name;
    BKVector origin;
    float size;
    // Whether the rounding of its coordinates is far below its side.
    bool Resolved() const
    {
        return size > 1e-3f * (std::fabs(origin.x) + std::fabs(origin.y) + std::fabs(origin.z) + 1);
    }
} kTestBoxes[] = {
    {"unit box", {0, 0, 0}, 1.0f},
    {"far from the origin", {1e5f, -3e4f, 2e5f}, 0.01f},
    {"tiny", {-0.5f, 0.25f, 1.0f}, 1e-6f},
    {"huge", {-1e20f, 0, 1e20f}, 1e18f},
};

// Numbers in [0, 1) from a seed, the same on every machine.
struct TestRandom
{
    uint32_t seed;
    float operator()()
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    }
};

TEST(CutPlaneLeaves, ElementMarksKeepEveryElementThePlaneMeets)
{
    TestRandom random{12345};
    for (const TestBox& leaf : kTestBoxes)
    {
        SCOPED_TRACE(leaf.name);
        int dropped = 0;
        for (int trial = 0; trial < 2000; ++trial)
        {
            // A leaf box, an element box inside it, a corner of the element on the plane.
            const float extent[3] = {leaf.size * (0.2f + random()), leaf.size * (0.2f + random()),
                                     leaf.size * (trial % 7 == 0 ? 0.0f : 0.2f + random())};
            const float from[3] = {leaf.origin.x, leaf.origin.y, leaf.origin.z};
            const float to[3] = {from[0] + extent[0], from[1] + extent[1], from[2] + extent[2]};
            float lo[3], hi[3];
            for (int i = 0; i < 3; ++i)
            {
                const float a = from[i] + extent[i] * random(), b = from[i] + extent[i] * random();
                lo[i] = std::max(from[i], std::min(a, b));
                hi[i] = std::min(to[i], std::max(a, b));
            }
            const BKBoundingBox box(from[0], from[1], from[2], to[0], to[1], to[2]);
            const BKElementBox marks = BKElementBox::Marks(box).Of(lo, hi);
            const float boxLo[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
            const float boxHi[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
            for (int i = 0; i < 3; ++i)
            {
                const double step = (double(boxHi[i]) - boxLo[i]) / BKElementBox::kSteps;
                ASSERT_LE(boxLo[i] + marks.lo[i] * step, lo[i] + 1e-7 * std::fabs(lo[i]));
                ASSERT_GE(boxLo[i] + marks.hi[i] * step, hi[i] - 1e-7 * std::fabs(hi[i]));
            }
            BKCutPlaneTest plane;
            plane.normal = BKVector(random() - 0.5f, random() - 0.5f, random() - 0.5f);
            plane.normal.Normalize();
            const BKVector corner(trial % 2 ? lo[0] : hi[0], trial % 3 ? lo[1] : hi[1],
                                  trial % 5 ? lo[2] : hi[2]);
            plane.d = plane.normal.Dot(corner);
            BKCutPlaneTest::Scaled scaled;
            ASSERT_TRUE(plane.ScaleTo(box, BKElementBox::kSteps, scaled));
            ASSERT_TRUE(scaled.MayCut(marks.lo, marks.hi)) << "trial " << trial;
            // The same plane moved beyond the leaf's box and the rounding of its coordinates.
            plane.d += 3.6f * leaf.size +
                       1e-5f * (std::fabs(corner.x) + std::fabs(corner.y) + std::fabs(corner.z));
            ASSERT_TRUE(plane.ScaleTo(box, BKElementBox::kSteps, scaled));
            dropped += !scaled.MayCut(marks.lo, marks.hi);
        }
        EXPECT_EQ(dropped, 2000);
    }

    // A leaf box that is not finite gets no test of its elements.
    BKCutPlaneTest plane;
    plane.normal = BKVector(0, 0, 1);
    BKCutPlaneTest::Scaled scaled;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(plane.ScaleTo(BKBoundingBox(0, 0, -kInfinity, 1, 1, 1), 255, scaled));
}

// The float test of the leaves inside a group's box rejects only what the double test rejects,
// keeps every leaf the plane passes through, and drops leaves beyond the plane.
TEST(CutPlaneLeaves, TheQuickLeafTestRejectsOnlyWhatMayCutRejects)
{
    TestRandom random{777};
    for (const TestBox& group : kTestBoxes)
    {
        SCOPED_TRACE(group.name);
        const float from[3] = {group.origin.x, group.origin.y, group.origin.z};
        const float to[3] = {from[0] + group.size, from[1] + group.size, from[2] + group.size};
        const BKBoundingBox outer(from[0], from[1], from[2], to[0], to[1], to[2]);
        int rejected = 0, beyond = 0;
        for (int trial = 0; trial < 4000; ++trial)
        {
            // A leaf inside the group (flat now and then), a plane through one of its corners
            // or anywhere across the group.
            float lo[3], hi[3];
            for (int i = 0; i < 3; ++i)
            {
                const float a = from[i] + group.size * random();
                const float b = trial % 9 == i ? a : from[i] + group.size * random();
                lo[i] = std::max(from[i], std::min(a, b));
                hi[i] = std::min(to[i], std::max(a, b));
            }
            const BKBoundingBox leaf(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
            BKCutPlaneTest plane;
            plane.normal = BKVector(random() - 0.5f, random() - 0.5f, random() - 0.5f);
            plane.normal.Normalize();
            const bool throughCorner = trial % 2 == 0;
            const BKVector point =
                throughCorner ? BKVector(trial % 4 ? lo[0] : hi[0], trial % 3 ? lo[1] : hi[1],
                                         trial % 5 ? lo[2] : hi[2])
                              : BKVector(from[0] + group.size * random(),
                                         from[1] + group.size * random(),
                                         from[2] + group.size * random());
            plane.d = plane.normal.Dot(point);
            BKCutPlaneTest::Quick quick;
            ASSERT_TRUE(plane.QuickWithin(outer, quick));
            const bool kept = plane.MayCut(leaf);
            if (throughCorner)
                ASSERT_TRUE(quick.MayCut(leaf)) << "trial " << trial;
            if (!quick.MayCut(leaf))
            {
                ASSERT_FALSE(kept) << "trial " << trial;
                ++rejected;
            }
            // Beyond the group and the rounding of its coordinates.
            plane.d = plane.normal.Dot(point) + 2.0f * group.size +
                      1e-4f * (std::fabs(point.x) + std::fabs(point.y) + std::fabs(point.z));
            ASSERT_TRUE(plane.QuickWithin(outer, quick));
            beyond += !quick.MayCut(leaf);
        }
        // The planes across the group miss many of its leaves (unless the rounding of the
        // coordinates is as large as the group), and none beyond keeps one.
        EXPECT_GE(rejected, group.Resolved() ? 400 : 0);
        EXPECT_EQ(beyond, 4000);
    }

    // No first test for a group box that is not finite or too far out for float sums.
    BKCutPlaneTest plane;
    plane.normal = BKVector(0, 0, 1);
    BKCutPlaneTest::Quick quick;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(plane.QuickWithin(BKBoundingBox(0, 0, -kInfinity, 1, 1, 1), quick));
    EXPECT_FALSE(plane.QuickWithin(BKBoundingBox(0, 0, 0, 1, 1, 3e30f), quick));
    BKBoundingBox empty;
    empty.SetUndefined();
    EXPECT_FALSE(plane.QuickWithin(empty, quick));
}

/*
 * Resamples results from a two-hexahedron part onto free points and checks what arrives there.
 * Each test builds its own part, wraps source values in a result with a mapping number, turns
 * target points into a coordinate array, calls ResampleResults and reads the target result back by
 * point index. Expected values come from linear fields that can be evaluated at any point, from
 * small hand-worked tables, or from a baseline run repeated under other conditions. FLT_MAX stands
 * for "no value" in both sources and targets, so it is compared as a value in its own right.
 */
#include "BKODataResults.h"
#include "BKOFEMPart.h"
#include "ElementFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <random>
#include <vector>

using elemtest::MakeNodes;
using elemtest::MakePart;
using elemtest::Ref;

namespace
{

// Linear on purpose: the mean over a hexahedron's eight corners equals the value at its centre.
// For the unit cube at the origin the corners run from 1 to 10, and both the mean and the centre
// value are 5.5.
float Field(const BKVector& p)
{
    return 1.0f + 2.0f * p.x + 3.0f * p.y + 4.0f * p.z;
}

// Each component depends on the coordinates differently, so swapped or mixed components show up.
// All three are linear, so the centre rule of Field holds here too.
BKVector VectorField(const BKVector& p)
{
    return BKVector(p.x - p.y, 2.0f * p.z, 0.5f * p.x + 1.0f);
}

// Returns a new object as a raw pointer; the tests put it straight into a Ref. In these tests
// mapping 1 goes with one value per node, 2 with one per element and 3 with one per element node.
BKDataPartScalarResult* MakeScalar(int mapping, const std::vector<float>& values)
{
    auto* result = new BKDataPartScalarResult;
    result->SetMapping(mapping);
    result->SetValueArray(resulttest::MakeValues(values));
    return result;
}

BKVectorArray MakePoints(const std::vector<BKVector>& points)
{
    BKVectorArray array;
    EXPECT_TRUE(array.AddGrow(points.data(), static_cast<int>(points.size())));
    return array;
}

// Two unit hexahedra side by side along x, and a node field sampled from Field.
struct Source
{
    // Values are pushed in the order of block.nodes, so nodeValues[i] belongs to node i, as
    // mapping 1 needs.
    Source()
        : block(elemtest::MakeHexBlock(2, 1, 1, 0.0f, 1)),
          part(MakePart(block.elements, block.nodes))
    {
        std::vector<float> values;
        for (const BKVector& p : block.nodes)
            values.push_back(Field(p));
        nodeValues = values;
    }

    BKDataPartScalarResult* NodeResult() const { return MakeScalar(1, nodeValues); }

    // Must stay declared before part: members are initialised in declaration order, and part is
    // built from this block's elements and nodes.
    elemtest::HexBlock block;
    Ref<BKDataFEMPart> part;
    std::vector<float> nodeValues;
};

// The bounds of the field over the nodes of the unit hexahedron at x0.
void FieldRange(float x0, float& low, float& high)
{
    low = FLT_MAX;
    high = -FLT_MAX;
    for (int k = 0; k < 8; ++k)
    {
        // The bits of k pick the corner: bit 0 steps x, bit 1 y, bit 2 z. For x0 = 0 the bounds
        // become 1 and 10, for x0 = 1 they become 3 and 12.
        const float v = Field({x0 + (k & 1), float((k >> 1) & 1), float(k >> 2)});
        low = std::min(low, v);
        high = std::max(high, v);
    }
}

// Equal up to float rounding of the moved points; undefined exactly where the other is.
void ExpectSameValues(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // Keeps the loop from indexing past the shorter vector. A failure here leaves only this
    // helper; the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < actual.size(); ++k)
    {
        // A defined expectation also rejects an undefined actual value, because FLT_MAX is far
        // outside the tolerance.
        if (expected[k] == FLT_MAX)
            EXPECT_EQ(actual[k], FLT_MAX) << k;
        else
            EXPECT_NEAR(actual[k], expected[k], 1e-4f) << k;
    }
}

} // namespace

// One call resamples scalar, contour and vector sources together. The targets form four
// consecutive runs (nodes, centres, outside, random), and the first... indices recorded while
// filling the list mark where each run starts. With N nodes the centres are N and N + 1, the
// outside points N + 2 and N + 3, and the random ones follow.
TEST(ResamplingTest, NodeValuesAtNodesCentresAndInside)
{
    Source source;
    std::vector<BKVector> targets = source.block.nodes;
    const size_t firstCentre = targets.size();
    targets.push_back({0.5f, 0.5f, 0.5f});
    targets.push_back({1.5f, 0.5f, 0.5f});
    const size_t firstOutside = targets.size();
    targets.push_back({5, 5, 5});
    targets.push_back({-1, 0.5f, 0.5f});
    const size_t firstRandom = targets.size();
    std::mt19937 rng(41);
    // The margins of 0.01 keep each random point off the block's outer faces, so it must land in
    // one of the two elements.
    std::uniform_real_distribution<float> x(0.01f, 1.99f), yz(0.01f, 0.99f);
    for (int k = 0; k < 200; ++k)
        targets.emplace_back(x(rng), yz(rng), yz(rng));
    const BKVectorArray coordinates = MakePoints(targets);

    std::vector<BKVector> vectors;
    for (const BKVector& p : source.block.nodes)
        vectors.push_back(VectorField(p));
    Ref<BKDataPartVectorResult> vectorSource(new BKDataPartVectorResult);
    ASSERT_TRUE(vectorSource->CopyVectors(MakePoints(vectors)));
    // A field unlike the scalar one, so a mix-up between the two scalar pairs would be noticed.
    std::vector<float> contour;
    for (const BKVector& p : source.block.nodes)
        contour.push_back(-p.z);
    Ref<BKDataPartScalarResult> scalarSource(source.NodeResult());
    Ref<BKDataPartScalarResult> contourSource(MakeScalar(1, contour));

    Ref<BKDataPartScalarResult> scalar(new BKDataPartScalarResult);
    Ref<BKDataPartScalarResult> lines(new BKDataPartScalarResult);
    Ref<BKDataPartVectorResult> vectorTarget(new BKDataPartVectorResult);
    // After the coordinates and an optional matrix come three source and target pairs, then an
    // optional replacement node set. Null for the matrix and the node set means the points are
    // used as given, against the part's own nodes.
    ASSERT_TRUE(source.part->ResampleResults(coordinates, nullptr, scalarSource.get(), scalar.get(),
                                             contourSource.get(), lines.get(), vectorSource.get(),
                                             vectorTarget.get(), nullptr));
    const int n = static_cast<int>(targets.size());
    // The targets started out empty, so these counts show that the call sized them. They also
    // guard the indexed reads below.
    ASSERT_EQ(scalar->GetNumValues(), n);
    ASSERT_EQ(lines->GetNumValues(), n);
    ASSERT_EQ(vectorTarget->GetVectors()->GetCount(), n);

    // On a node: that node's values exactly.
    for (size_t k = 0; k < firstCentre; ++k)
    {
        // Exact comparison is deliberate: a node's value has to come through unchanged, not as a
        // mean that merely rounds close to it.
        EXPECT_EQ(scalar->GetValue(int(k)), Field(targets[k])) << k;
        EXPECT_EQ(lines->GetValue(int(k)), -targets[k].z) << k;
        EXPECT_EQ(vectorTarget->GetVector(int(k)), VectorField(targets[k])) << k;
    }
    // At a centre all nodes weigh alike: the mean, which for a linear field is its value there.
    for (size_t k = firstCentre; k < firstOutside; ++k)
    {
        EXPECT_NEAR(scalar->GetValue(int(k)), Field(targets[k]), 1e-5f);
        EXPECT_NEAR(lines->GetValue(int(k)), -0.5f, 1e-6f);
        const BKVector v = vectorTarget->GetVector(int(k));
        const BKVector expected = VectorField(targets[k]);
        EXPECT_NEAR(v.x, expected.x, 1e-5f);
        EXPECT_NEAR(v.y, expected.y, 1e-5f);
        EXPECT_NEAR(v.z, expected.z, 1e-5f);
    }
    for (size_t k = firstOutside; k < firstRandom; ++k)
    {
        EXPECT_EQ(scalar->GetValue(int(k)), FLT_MAX);
        EXPECT_TRUE(BKIsUndefinedVector(vectorTarget->GetVector(int(k))));
    }
    // Inside, a weighted mean stays within the element's node values.
    for (size_t k = firstRandom; k < targets.size(); ++k)
    {
        float low, high;
        // x decides which hexahedron holds the point, and with it the bounds: 1 to 10 for the
        // first, 3 to 12 for the second.
        FieldRange(targets[k].x < 1.0f ? 0.0f : 1.0f, low, high);
        const float v = scalar->GetValue(int(k));
        EXPECT_GE(v, low - 1e-5f) << k;
        EXPECT_LE(v, high + 1e-5f) << k;
    }
}

TEST(ResamplingTest, ElementAndElementNodeMappings)
{
    Source source;
    // Element-node values 100 e + k at connectivity position 8 e + k.
    std::vector<float> elementNode;
    // For e = 1 and k = 6 this stores 106 at position 14, so a value read back reveals both the
    // element and the local node it came from.
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < 8; ++k)
            elementNode.push_back(100.0f * e + k);
    // Each row resamples one point from one source. Rows expecting FLT_MAX cover sources that
    // cannot supply a value for that point or mapping.
    struct Case
    {
        int mapping;
        std::vector<float> values;
        BKVector point;
        float expected;
    } cases[] = {
        {2, {10, 20}, {0.3f, 0.5f, 0.5f}, 10},
        {2, {10, 20}, {1.7f, 0.2f, 0.9f}, 20},
        {2, {10}, {1.7f, 0.2f, 0.9f}, FLT_MAX},      // no value for element 1
        {3, elementNode, {2, 1, 1}, 106},            // node 6 of element 1
        {3, elementNode, {1, 0, 0}, 1},              // shared node: element 0 is found first
        {3, elementNode, {0.5f, 0.5f, 0.5f}, 3.5f},  // element 0's centre: the mean
        {3, {1, 2, 3}, {0.5f, 0.5f, 0.5f}, FLT_MAX}, // too few values
        {6, {1, 2, 3, 4, 5, 6}, {0.5f, 0.5f, 0.5f}, FLT_MAX},
        {99, {1, 2}, {0.5f, 0.5f, 0.5f}, FLT_MAX},
    };
    for (const Case& c : cases)
    {
        Ref<BKDataPartScalarResult> from(MakeScalar(c.mapping, c.values));
        Ref<BKDataPartScalarResult> to(new BKDataPartScalarResult);
        const BKVectorArray coordinates = MakePoints({c.point});
        // The call is expected to succeed even for the rows that yield nothing; only the target
        // value shows that no data was found.
        ASSERT_TRUE(source.part->ResampleResults(coordinates, nullptr, from.get(), to.get(),
                                                 nullptr, nullptr, nullptr, nullptr, nullptr));
        // Works for the undefined rows too: FLT_MAX against itself differs by 0, while an ordinary
        // value would be far off.
        EXPECT_NEAR(to->GetValue(0), c.expected, 1e-5f) << "mapping " << c.mapping;
    }
}

TEST(ResamplingTest, UndefinedAndMissingSourceValuesStayOutOfTheSums)
{
    Source source;
    // Node 2 (at x = 2) belongs to element 1 only.
    std::vector<float> values = source.nodeValues;
    // One undefined node is enough to make the centre of element 1 undefined; the other seven are
    // not averaged without it. Element 0 does not use this node and keeps its mean of 5.5.
    values[2] = FLT_MAX;
    // Five values cannot cover the eight nodes of a hexahedron, so with this source both centres
    // are expected to be undefined.
    std::vector<float> shortValues(source.nodeValues.begin(), source.nodeValues.begin() + 5);
    const BKVectorArray coordinates =
        MakePoints({{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}, {2, 0, 0}});
    // Iterates over pointers so that the address comparison below can tell which source is in use.
    for (const std::vector<float>* v : {&values, &shortValues})
    {
        Ref<BKDataPartScalarResult> from(MakeScalar(1, *v));
        Ref<BKDataPartScalarResult> to(new BKDataPartScalarResult);
        ASSERT_TRUE(source.part->ResampleResults(coordinates, nullptr, from.get(), to.get(),
                                                 nullptr, nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(to->GetValue(1), FLT_MAX);
        EXPECT_EQ(to->GetValue(2), FLT_MAX);
        if (v == &values)
            EXPECT_NEAR(to->GetValue(0), Field({0.5f, 0.5f, 0.5f}), 1e-5f);
        else
            EXPECT_EQ(to->GetValue(0), FLT_MAX);
        // The value range saw no undefined value.
        EXPECT_LT(to->GetRange(1).maximum, 1e30f);
    }
}

TEST(ResamplingTest, TargetsKeepOrResizeTheirValues)
{
    Source source;
    Ref<BKDataPartScalarResult> from(source.NodeResult());
    // One point inside and one far outside, so each call shows both a written slot and one the
    // search never reaches.
    const BKVectorArray coordinates = MakePoints({{0.5f, 0.5f, 0.5f}, {9, 9, 9}});

    // Already sized to the target count: nodes outside keep their values.
    Ref<BKDataPartScalarResult> kept(MakeScalar(1, {7, 7}));
    ASSERT_TRUE(source.part->ResampleResults(coordinates, nullptr, from.get(), kept.get(), nullptr,
                                             nullptr, nullptr, nullptr, nullptr));
    EXPECT_NEAR(kept->GetValue(0), Field({0.5f, 0.5f, 0.5f}), 1e-5f);
    // The 7 survives only because the target already held two values, matching the two points.
    EXPECT_EQ(kept->GetValue(1), 7.0f);

    // Another count: resized, all undefined first.
    Ref<BKDataPartScalarResult> resized(MakeScalar(1, {7, 7, 7, 7, 7}));
    Ref<BKDataPartVectorResult> vectors(new BKDataPartVectorResult);
    ASSERT_TRUE(vectors->SetNumVectors(9, false));
    ASSERT_TRUE(source.part->ResampleResults(coordinates, nullptr, from.get(), resized.get(),
                                             nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(resized->GetNumValues(), 2);
    // Undefined rather than the earlier 7: going from five values to two discards the old
    // contents.
    EXPECT_EQ(resized->GetValue(1), FLT_MAX);

    // A target without its source is left alone.
    ASSERT_TRUE(source.part->ResampleResults(coordinates, nullptr, nullptr, resized.get(), nullptr,
                                             nullptr, nullptr, vectors.get(), nullptr));
    EXPECT_EQ(resized->GetNumValues(), 2);
    EXPECT_EQ(vectors->GetVectors()->GetCount(), 9);

    // A part without elements resamples nothing.
    Ref<BKDataFEMPart> empty(new BKDataFEMPart);
    // Nodes alone are not enough. The call reports failure here, unlike a point outside the
    // elements, which only leaves its own slot without a new value.
    empty->SetNodes(MakeNodes(source.block.nodes));
    EXPECT_FALSE(empty->ResampleResults(coordinates, nullptr, from.get(), kept.get(), nullptr,
                                        nullptr, nullptr, nullptr, nullptr));
}

TEST(ResamplingTest, MatrixTreeAndOtherNodeSetsAgree)
{
    Source source;
    Ref<BKDataPartScalarResult> from(source.NodeResult());
    std::mt19937 rng(43);
    // Reaches 0.2 beyond the block on each side, so the targets mix points inside and outside.
    std::uniform_real_distribution<float> x(-0.2f, 2.2f), yz(-0.2f, 1.2f);
    std::vector<BKVector> targets;
    for (int k = 0; k < 300; ++k)
        targets.emplace_back(x(rng), yz(rng), yz(rng));
    const BKVectorArray coordinates = MakePoints(targets);
    const int n = static_cast<int>(targets.size());

    // Makes a fresh target for each run, so no values kept from an earlier run can hide a miss. It
    // reads back n values, so points must hold as many entries as targets. EXPECT is used because
    // ASSERT cannot appear in a function that returns a value.
    auto run = [&](const BKVectorArray& points, const BKMatrix4* matrix, const BKNodes* nodes)
    {
        std::vector<float> out;
        Ref<BKDataPartScalarResult> to(new BKDataPartScalarResult);
        EXPECT_TRUE(source.part->ResampleResults(points, matrix, from.get(), to.get(), nullptr,
                                                 nullptr, nullptr, nullptr, nodes));
        for (int k = 0; k < n; ++k)
            out.push_back(to->GetValue(k));
        return out;
    };
    const std::vector<float> linear = run(coordinates, nullptr, nullptr);
    // Together with the next check this proves that the baseline holds both defined and undefined
    // values; otherwise the comparisons below could agree trivially.
    EXPECT_GT(std::count(linear.begin(), linear.end(), FLT_MAX), 0);
    EXPECT_LT(std::count(linear.begin(), linear.end(), FLT_MAX), n);

    // Targets given 10 lower and a matrix that lifts them.
    BKVectorArray lowered = coordinates;
    lowered.Translate(0, 0, -10);
    BKMatrix4 up;
    up.Translate(0, 0, 10);
    ExpectSameValues(run(lowered, &up, nullptr), linear);

    // Through the part's search tree, current or not.
    ASSERT_TRUE(source.part->CreateSearchTree(false));
    // The coordinates are the same as in the baseline, so the tree has to lead to identical
    // values, without any tolerance.
    EXPECT_EQ(run(coordinates, nullptr, nullptr), linear);
    ExpectSameValues(run(lowered, &up, nullptr), linear);
    // Assigns the same node set again. The geometry is unchanged, so results must match whether or
    // not the tree is still used.
    source.part->SetNodes(source.part->GetNodes());
    EXPECT_EQ(run(coordinates, nullptr, nullptr), linear);

    // The part's nodes moved by 10 along x as a separate node set: the targets moved alike
    // find the same elements and weights.
    std::vector<BKVector> moved = source.block.nodes;
    for (BKVector& p : moved)
        p.x += 10;
    Ref<BKNodes> displaced(MakeNodes(moved));
    BKVectorArray shifted = coordinates;
    // The targets now span roughly x = 9.8 to 12.2, while the part's own nodes still lie between 0
    // and 2. Searching those instead of the displaced set would find nothing.
    shifted.Translate(10, 0, 0);
    ExpectSameValues(run(shifted, nullptr, displaced.get()), linear);
}

TEST(ResamplingTest, StaleTreeOfAShrunkElementSetIsNotUsed)
{
    Source source;
    // Must come before the elements are replaced, so that the tree describes both hexahedra.
    ASSERT_TRUE(source.part->CreateSearchTree(false));
    // Only element 0 is left; the tree still has a leaf for element 1.
    source.part->SetElements(elemtest::MakeElements({source.block.elements[0]}));
    // Holds a value for element 0 only, so an element index of 1 taken from the old tree would
    // have no entry here.
    Ref<BKDataPartScalarResult> from(MakeScalar(2, {10}));
    Ref<BKDataPartScalarResult> to(new BKDataPartScalarResult);
    const BKVectorArray coordinates = MakePoints({{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}});
    ASSERT_TRUE(source.part->ResampleResults(coordinates, nullptr, from.get(), to.get(), nullptr,
                                             nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(to->GetValue(0), 10.0f);
    // This point lay in the removed element, so it now counts as outside and stays undefined.
    EXPECT_EQ(to->GetValue(1), FLT_MAX);
}

/*
 * Checks how the results of a part store their values, derive ranges and node averages from them,
 * and blend two results into a third. A scalar result carries a mapping number that decides which
 * node or element a value belongs to, so the tests set it before they compute averages or look
 * values up by element. Ranges hold both ends and the index of each; undefined values must stay
 * out of them. Vector results follow the same scheme with vector lengths, and displacement results
 * use vectors to move the nodes of a part. Small helpers turn arrays into std::vector and compare
 * whole ranges, so expected numbers can be written inline.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "BKODataResults.h"
#include "BKOParallel.h"
#include "ResultTestMeshes.h"

using namespace resulttest;

namespace
{

// Stands for an undefined value in the arrays below. The scalar range also skips 3e38, which is
// smaller than this, so undefined is not a test for equality with FLT_MAX.
constexpr float U = FLT_MAX;

void ExpectRange(const BKFloatRangeIndex& r, float lo, float hi, int loIndex, int hiIndex)
{
    EXPECT_FLOAT_EQ(r.minimum, lo);
    EXPECT_FLOAT_EQ(r.maximum, hi);
    EXPECT_EQ(r.minimumIndex, loIndex);
    EXPECT_EQ(r.maximumIndex, hiIndex);
}

// An undefined range is inverted: its minimum, 1e30, lies above its maximum, -1e30, so the first
// ordinary value can replace both ends. The indices of -1 say that no value supplied an end.
void ExpectUndefinedRange(const BKFloatRangeIndex& r)
{
    ExpectRange(r, 1e30f, -1e30f, -1, -1);
}

// A null array and an array without values both come back as an empty vector, so tests that care
// about the difference compare the pointers instead.
std::vector<float> Values(const BKFloatArray* a)
{
    if (!a)
        return {};
    return std::vector<float>(a->GetData(), a->GetData() + a->GetCount());
}

} // namespace

// With the mapping still 99, the value array already exists but is empty, and it is handed out
// only when asked for under the current mapping; other mapping numbers give null. Reading index 0
// of the empty array must give the undefined value.
TEST(PartScalarResult, NewResultIsEmptyAndUnmapped)
{
    Ref<BKDataPartScalarResult> r;
    EXPECT_EQ(r->GetNumValues(), 0);
    EXPECT_EQ(r->GetMapping(), 99);
    ExpectUndefinedRange(r->GetRange(99));
    ExpectUndefinedRange(r->GetNodeAverageRange());
    EXPECT_EQ(r->GetValueArray(99), r->GetValues());
    EXPECT_NE(r->GetValues(), nullptr);
    EXPECT_EQ(r->GetValueArray(1), nullptr);
    EXPECT_EQ(r->GetValueArray(2), nullptr);
    EXPECT_EQ(r->GetValue(0), U);
}

TEST(PartScalarResult, ComputeRangeSkipsUndefinedValues)
{
    // Indices count all values, undefined ones included: {U, 3, U, -1} has its minimum -1 at index
    // 3 and its maximum 3 at index 1. In {5, 2, 2, 9, 9} the ends 2 and 9 each occur twice, and
    // indices 1 and 3 are the earlier ones.
    struct Case
    {
        const char* name;
        std::vector<float> values;
        float lo, hi;
        int loIndex, hiIndex;
    };
    const Case cases[] = {
        {"all undefined", {U, 3e38f, U}, 1e30f, -1e30f, -1, -1},
        {"first of equal extremes wins", {5, 2, 2, 9, 9}, 2, 9, 1, 3},
        {"undefined between defined", {U, 3, U, -1}, -1, 3, 3, 1},
        {"single value", {7}, 7, 7, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<BKDataPartScalarResult> r;
        r->SetValueArray(MakeValues(c.values));
        r->SetMapping(2);
        r->ComputeRange();
        ExpectRange(r->GetRange(2), c.lo, c.hi, c.loIndex, c.hiIndex);
    }
}

TEST(PartScalarResult, BigArraysGetTheRangeOfOneScanInOrder)
{
    // Arrays of 300,000 values are scanned in pieces on several threads; the ends and their
    // first indices must be those of one scan in order, whatever piece they lie in.
    constexpr int kCount = 300000;
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, float>> set; // on a background of 5
        float lo, hi;
        int loIndex, hiIndex;
    };
    const Case cases[] = {
        {"ties in later pieces keep the first index",
         {{70000, -2}, {250000, -2}, {1000, 8}, {299999, 8}}, -2, 8, 70000, 1000},
        {"ends in the last piece", {{299998, -1}, {299999, 9}}, -1, 9, 299998, 299999},
        {"background only", {}, 5, 5, 0, 0},
    };
    // One thread and four must give identical results. In the first case -2 stands at 70000 and
    // 250000, and 8 at 1000 and 299999, so joining the pieces must prefer the lower index when the
    // ends are equal.
    for (const int threads : {1, 4})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(threads);
            BKSetParallelThreads(threads);
            std::vector<float> values(kCount, 5.0f);
            for (const auto& [index, value] : c.set)
                values[index] = value;
            Ref<BKDataPartScalarResult> r;
            r->SetValueArray(MakeValues(values));
            r->SetMapping(2);
            r->ComputeRange();
            ExpectRange(r->GetRange(2), c.lo, c.hi, c.loIndex, c.hiIndex);
        }
    // Pieces of undefined values and NaN move no end.
    std::vector<float> values(kCount, U);
    // The only defined value has to supply both ends, although a NaN comes before it at index 5.
    // The thread number is still the 4 from the last pass of the loop.
    values[200001] = 3;
    values[5] = std::nanf("");
    Ref<BKDataPartScalarResult> r;
    r->SetValueArray(MakeValues(values));
    r->SetMapping(2);
    r->ComputeRange();
    ExpectRange(r->GetRange(2), 3, 3, 200001, 200001);
    // Replaces the 4 left by the loop, so that it does not stay in force for tests that run later
    // in the same process.
    BKSetParallelThreads(0);
}

// The lock has to be set before ComputeRange. Without it the values 1 and 2 would give a range of
// 1 to 2; with it the range keeps its undefined start state.
TEST(PartScalarResult, LockedRangeIsKept)
{
    Ref<BKDataPartScalarResult> r;
    r->SetValueArray(MakeValues({1, 2}));
    r->SetRangeLocked(true);
    r->ComputeRange();
    ExpectUndefinedRange(r->GetRange(99));
}

TEST(PartScalarResult, SetValueWritesOnlyInsideAndWidensByDefinedValues)
{
    Ref<BKDataPartScalarResult> r;
    ASSERT_TRUE(r->SetNumResults(3, true));
    EXPECT_EQ(Values(r->GetValues()), (std::vector<float>{U, U, U}));

    // Index 3 is one past the end and -1 is before the start. Neither write may reach the array,
    // and neither may widen the range, although 5 is a defined value.
    r->SetValue(3, 5.0f);
    r->SetValue(-1, 5.0f);
    EXPECT_EQ(Values(r->GetValues()), (std::vector<float>{U, U, U}));
    ExpectUndefinedRange(r->GetRange(99));

    r->SetValue(1, 4.0f);
    r->SetValue(2, U);
    EXPECT_EQ(Values(r->GetValues()), (std::vector<float>{U, 4, U}));
    // SetValue widens the ends to 4 but records no index, so both stay -1 until ComputeRange scans
    // the array. Writing U at index 2 leaves the range alone.
    ExpectRange(r->GetRange(99), 4, 4, -1, -1);

    // Cleared first, so that an error left by an earlier step cannot be taken for one raised by
    // sizing to zero, which counts as success.
    BKClearAllocErrorFlag();
    EXPECT_TRUE(r->SetNumResults(0, true));
    EXPECT_EQ(r->GetNumValues(), 0);
    EXPECT_FALSE(BKCheckAllocErrorFlag(true));
}

TEST(PartScalarResult, SetValueArrayOwnershipRules)
{
    Ref<BKDataPartScalarResult> r;
    // The raw pointer is handed over to the result, and the test reads it afterwards only because
    // the result still holds it. Setting the same array again must not destroy it. Setting null
    // keeps the array object but empties it, so pointers to it stay valid while the number of
    // values drops to 0.
    BKFloatArray* held = MakeValues({1, 2});
    r->SetValueArray(held);
    r->SetValueArray(held);
    EXPECT_EQ(r->GetValues(), held);
    r->SetValueArray(nullptr);
    EXPECT_EQ(r->GetValues(), held);
    EXPECT_EQ(r->GetNumValues(), 0);
}

TEST(PartScalarResult, SetAllValuesCoversValuesAndNodeAverages)
{
    Ref<BKDataFEMPart> part(MakePart(kQuadStrip));
    Ref<BKDataPartScalarResult> r;
    r->SetValueArray(MakeValues({1, 3}));
    r->SetMapping(2);
    // Creates the node averages first, so that there are six of them besides the two element
    // values. SetAllValues must overwrite both arrays and collapse the range to 0, or averages and
    // range would still describe the old values 1 and 3.
    ASSERT_TRUE(r->ComputeNodeAverage(*part));
    r->SetAllValues(0.0f);
    EXPECT_EQ(Values(r->GetValues()), (std::vector<float>{0, 0}));
    EXPECT_EQ(Values(r->GetNodeAverages()), (std::vector<float>(6, 0.0f)));
    EXPECT_EQ(r->GetRange(2).minimum, 0.0f);
    EXPECT_EQ(r->GetRange(2).maximum, 0.0f);
}

TEST(PartScalarResult, NodeAndElementNodeValues)
{
    Ref<BKDataFEMPart> part(MakePart(kQuadStrip));
    const BKDataFEMElements& elements = *part->GetElements();

    Ref<BKDataPartScalarResult> perElement;
    perElement->SetValueArray(MakeValues({1, 3}));
    perElement->SetMapping(2);
    bool averaged = false;
    // A value per element reaches a node only through the averages. Before they are computed the
    // answer is undefined, yet the flag already reports an averaged value, because it follows from
    // the mapping.
    EXPECT_EQ(perElement->GetNodeValue(1, &averaged), U);
    EXPECT_TRUE(averaged);
    ASSERT_TRUE(perElement->ComputeNodeAverage(*part));
    // Node 1 belongs to both quads, so its average is (1 + 3) / 2 = 2. Index 6 is one past the
    // last of the six nodes.
    EXPECT_EQ(perElement->GetNodeValue(1, nullptr), 2.0f);
    EXPECT_EQ(perElement->GetNodeValue(6, nullptr), U);
    // Local node 2 of element 1 is node 5.
    EXPECT_EQ(perElement->GetElementNodeValue(1, 2, elements, &averaged), 3.0f);
    EXPECT_TRUE(averaged);

    Ref<BKDataPartScalarResult> perNode;
    perNode->SetValueArray(MakeValues({10, 11, 12, 13, 14, 15}));
    perNode->SetMapping(1);
    // With a value per node the array is read directly, so the flag must change from the true left
    // by the earlier call to false.
    EXPECT_EQ(perNode->GetNodeValue(5, &averaged), 15.0f);
    EXPECT_FALSE(averaged);
    EXPECT_EQ(perNode->GetNodeValue(-1, nullptr), U);
    EXPECT_EQ(perNode->GetElementNodeValue(1, 2, elements, nullptr), 15.0f);
    // Beyond the element's connectivity.
    EXPECT_EQ(perNode->GetElementNodeValue(1, 200, elements, nullptr), U);
    EXPECT_EQ(perNode->GetElementNodeValue(2, 0, elements, nullptr), U);

    Ref<BKDataPartScalarResult> perElementNode;
    perElementNode->SetValueArray(MakeValues({1, 2, 3, 4, 5, 6}));
    perElementNode->SetMapping(3);
    // Values per element node lie one element after another. Element 1 starts after the four
    // values of element 0, so its local node 1 is at 4 + 1 = 5, which holds 6. Local node 2 would
    // be at index 6, past the six values given.
    EXPECT_EQ(perElementNode->GetElementNodeValue(1, 1, elements, &averaged), 6.0f);
    EXPECT_FALSE(averaged);
    EXPECT_EQ(perElementNode->GetElementNodeValue(1, 2, elements, nullptr), U);
}

TEST(PartScalarResult, ElementValueByMapping)
{
    Ref<BKDataFEMPart> part(MakePart(kQuadStrip));
    BKDataFEMElements& elements = *part->GetElements();
    // The face cases below depend on this step: without neighbour information there are no face
    // numbers, and the lookup by face gives an undefined value.
    ASSERT_TRUE(elements.ComputeNeighbourInformation());

    struct Case
    {
        const char* name;
        int mapping;
        std::vector<float> values;
        int element;
        float expected;
    };
    // For values per element node, element 1 averages the second group of four: (5 + 6 + 7 + 8) /
    // 4 = 6.5. The face node case gives (5 + 6 + 7 + 9) / 4 = 6.75. One undefined or absent
    // contributor makes the whole mean undefined; it is not left out of the mean.
    const Case cases[] = {
        {"per element", 2, {1, 3}, 1, 3},
        // Element 1 has nodes 1 2 5 4: (2 + 3 + 6 + 5) / 4.
        {"per node", 1, {1, 2, 3, 4, 5, 6}, 1, 4},
        {"per node, one value undefined", 1, {1, 2, U, 4, 5, 6}, 1, U},
        {"per node, too few values", 1, {1, 2, 3, 4}, 1, U},
        {"per element node", 3, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 6.5f},
        {"per element node, too few values", 3, {1, 2, 3, 4, 5, 6}, 1, U},
        {"per element face", 4, {1, 3}, 1, 3},
        {"per element face node", 5, {1, 2, 3, 4, 5, 6, 7, 9}, 1, 6.75f},
        {"per polygon", 6, {1, 3}, 0, U},
        {"per polygon node", 7, {1, 3}, 0, U},
        {"not set", 99, {1, 3}, 0, U},
        {"element outside", 2, {1, 3}, 2, U},
        {"no values", 1, {}, 0, U},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<BKDataPartScalarResult> r;
        r->SetValueArray(MakeValues(c.values));
        r->SetMapping(c.mapping);
        bool computed = false;
        EXPECT_FLOAT_EQ(r->GetElementValue(c.element, elements, &computed), c.expected);
        // The flag depends on the mapping alone, not on success. An element outside the set gives
        // U with false under mapping 2, while a result without a mapping gives U with true.
        EXPECT_EQ(computed, c.mapping != 2);
    }
}

TEST(PartScalarResult, ElementFaceValueNeedsFaceNumbers)
{
    Ref<BKDataFEMPart> part(MakePart(kQuadStrip));
    Ref<BKDataPartScalarResult> r;
    r->SetValueArray(MakeValues({1, 3}));
    r->SetMapping(4);
    // The part is fresh and ComputeNeighbourInformation was not called, so element 0 has no face
    // number to look up, although the array holds a value for it.
    EXPECT_EQ(r->GetElementValue(0, *part->GetElements(), nullptr), U);
}

TEST(PartScalarResult, CopyTakesValuesAveragesAndRangesButNotTheMapping)
{
    Ref<BKDataFEMPart> part(MakePart(kQuadStrip));
    Ref<BKDataPartScalarResult> from;
    from->SetValueArray(MakeValues({1, 3}));
    from->SetMapping(2);
    ASSERT_TRUE(from->ComputeNodeAverage(*part));
    from->ComputeRange();

    Ref<BKDataPartScalarResult> to;
    ASSERT_TRUE(to->Copy(*from));
    // The copy keeps its own mapping, 99, so its range is read under 99 although the source
    // computed it under 2. A caller that needs the mapping has to set it separately.
    EXPECT_EQ(to->GetMapping(), 99);
    EXPECT_EQ(Values(to->GetValues()), (std::vector<float>{1, 3}));
    EXPECT_EQ(Values(to->GetNodeAverages()), Values(from->GetNodeAverages()));
    // The averages must be a separate array with equal contents, so that later changes to one
    // result do not show in the other.
    EXPECT_NE(to->GetNodeAverages(), from->GetNodeAverages());
    ExpectRange(to->GetRange(99), 1, 3, 0, 1);
    // The averages are {1, 2, 3, 1, 2, 3}, so the first minimum is at node 0 and the first maximum
    // at node 2.
    ExpectRange(to->GetNodeAverageRange(), 1, 3, 0, 2);
}

TEST(PartScalarResult, InterpolationPairsValuesAndNodeAverages)
{
    Ref<BKDataFEMPart> part(MakePart(kQuadStrip));
    Ref<BKDataPartScalarResult> a;
    a->SetValueArray(MakeValues({0, 10, U}));
    a->SetMapping(2);
    Ref<BKDataPartScalarResult> b;
    b->SetValueArray(MakeValues({4, 20, 5}));
    b->SetMapping(2);

    struct Case
    {
        float t;
        std::vector<float> expected;
    };
    // Each value is a + t * (b - a): at t = 0.25 the pair 10 and 20 gives 12.5. The third pair
    // stays undefined even at t = 1, where b alone would supply 5, because a has no value there.
    const Case cases[] = {{0.0f, {0, 10, U}}, {1.0f, {4, 20, U}}, {0.25f, {1, 12.5f, U}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t);
        Ref<BKDataPartScalarResult> r;
        ASSERT_TRUE(r->CreateInterpolatedResult(*a, *b, c.t));
        EXPECT_EQ(r->GetMapping(), 2);
        EXPECT_EQ(Values(r->GetValues()), c.expected);
        EXPECT_EQ(r->GetNodeAverages(), nullptr);
    }

    // With node averages on both sides the averages are interpolated too.
    a->SetValueArray(MakeValues({0, 10}));
    b->SetValueArray(MakeValues({2, 30}));
    // Averages of a are {0, 5, 10} along each row of nodes and those of b are {2, 16, 30}, so
    // halfway between them lie {1, 10.5, 20}. Both sides need averages, as the loop above had none
    // and got null.
    ASSERT_TRUE(a->ComputeNodeAverage(*part));
    ASSERT_TRUE(b->ComputeNodeAverage(*part));
    Ref<BKDataPartScalarResult> r;
    ASSERT_TRUE(r->CreateInterpolatedResult(*a, *b, 0.5f));
    EXPECT_EQ(Values(r->GetValues()), (std::vector<float>{1, 20}));
    EXPECT_EQ(Values(r->GetNodeAverages()), (std::vector<float>{1, 10.5f, 20, 1, 10.5f, 20}));
    ExpectRange(r->GetNodeAverageRange(), 1, 20, 0, 2);

    // A b that cannot pair every value of a changes nothing.
    b->SetValueArray(MakeValues({2}));
    // b has one value for the two of a. The call must find this out before it writes, since r has
    // to keep its earlier values.
    EXPECT_FALSE(r->CreateInterpolatedResult(*a, *b, 0.5f));
    EXPECT_EQ(Values(r->GetValues()), (std::vector<float>{1, 20}));
}

TEST(PartVectorResult, NewResultHasNoVectors)
{
    Ref<BKDataPartVectorResult> r;
    EXPECT_EQ(r->GetVectors(), nullptr);
    EXPECT_EQ(r->GetMapping(), 1);
    EXPECT_TRUE(BKIsUndefinedVector(r->GetVector(0)));
    // Writing into a result without an array is ignored; it does not create one. Unlike a scalar
    // result, a new vector result starts with mapping 1.
    r->SetVector(0, BKVector(1, 2, 3));
    EXPECT_EQ(r->GetVectors(), nullptr);
}

TEST(PartVectorResult, SizingAndRealloc)
{
    Ref<BKDataPartVectorResult> r;
    ASSERT_TRUE(r->SetNumVectors(4, false));
    for (int i = 0; i < 4; ++i)
        r->SetVector(i, BKVector(float(i), 0, 0));
    // A negative size is refused and the four vectors stay. Growing to 10 keeps them in place and
    // makes 4 to 9 undefined, and reading index 10 gives an undefined vector as well.
    EXPECT_FALSE(r->Realloc(-1, true));
    EXPECT_EQ(r->GetVectors()->GetCount(), 4);

    ASSERT_TRUE(r->Realloc(10, true));
    ASSERT_EQ(r->GetVectors()->GetCount(), 10);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r->GetVector(i), BKVector(float(i), 0, 0));
    for (int i = 4; i < 10; ++i)
        EXPECT_TRUE(BKIsUndefinedVector(r->GetVector(i))) << i;
    EXPECT_TRUE(BKIsUndefinedVector(r->GetVector(10)));

    // Sizing to zero drops the array itself, so GetVectors gives null. Realloc must then be able
    // to start again from no array.
    ASSERT_TRUE(r->SetNumVectors(0, true));
    EXPECT_EQ(r->GetVectors(), nullptr);
    ASSERT_TRUE(r->Realloc(2, true));
    EXPECT_TRUE(BKIsUndefinedVector(r->GetVector(1)));
}

TEST(PartVectorResult, MagnitudeRangeSkipsUndefinedVectors)
{
    Ref<BKDataPartVectorResult> r;
    ASSERT_TRUE(r->SetNumVectors(4, false));
    r->SetVector(0, BKVector(3, 4, 0));
    // One undefined component makes the whole vector undefined. The others have lengths 5, 1 and
    // 7, the last from sqrt(4 + 9 + 36), so the ends lie at indices 2 and 3.
    r->SetVector(1, BKVector(0, U, 0));
    r->SetVector(2, BKVector(0, 0, -1));
    r->SetVector(3, BKVector(2, 3, 6));
    r->ComputeRange();
    ExpectRange(r->GetMagnitudeRange(), 1, 7, 2, 3);

    // The single vector left is undefined, so ComputeRange has to reset the range instead of
    // keeping 1 to 7 from the call before.
    r->SetNumVectors(1, true);
    r->ComputeRange();
    ExpectUndefinedRange(r->GetMagnitudeRange());
}

TEST(PartVectorResult, BigArraysGetTheMagnitudeRangeOfOneScanInOrder)
{
    Ref<BKDataPartVectorResult> r;
    ASSERT_TRUE(r->SetNumVectors(300000, true));
    // Both ends occur twice among otherwise undefined vectors: length 2 at 140000 and 290000,
    // length 5 at 100 and 299999. The lower index must win for each.
    r->SetVector(140000, BKVector(0, 0, 2));
    r->SetVector(290000, BKVector(0, -2, 0));
    r->SetVector(100, BKVector(0, 3, 4));
    r->SetVector(299999, BKVector(5, 0, 0));
    r->ComputeRange();
    ExpectRange(r->GetMagnitudeRange(), 2, 5, 140000, 100);
}

TEST(PartVectorResult, InterpolationKeepsTheMapping)
{
    Ref<BKDataPartVectorResult> a;
    ASSERT_TRUE(a->SetNumVectors(2, false));
    a->SetVector(0, BKVector(0, 0, 0));
    a->SetVector(1, BKVector(1, U, 0));
    a->SetMapping(2);
    Ref<BKDataPartVectorResult> b;
    ASSERT_TRUE(b->SetNumVectors(2, false));
    b->SetVector(0, BKVector(2, 4, 0));
    b->SetVector(1, BKVector(1, 1, 1));
    b->SetMapping(2);

    Ref<BKDataPartVectorResult> r;
    ASSERT_TRUE(r->CreateInterpolatedResult(*a, *b, 0.5f));
    EXPECT_EQ(r->GetMapping(), 2);
    EXPECT_EQ(r->GetVector(0), BKVector(1, 2, 0));
    EXPECT_TRUE(BKIsUndefinedVector(r->GetVector(1)));
    // The interpolation computes the range itself; no ComputeRange is called on r. The only
    // defined vector is (1, 2, 0), with length sqrt(5).
    EXPECT_FLOAT_EQ(r->GetMagnitudeRange().maximum, std::sqrt(5.0f));

    Ref<BKDataPartVectorResult> empty;
    // A first result without vectors is not an error. It empties r and passes on its own mapping,
    // 1, in place of the 2 that r held and b has.
    ASSERT_TRUE(r->CreateInterpolatedResult(*empty, *b, 0.5f));
    EXPECT_EQ(r->GetVectors(), nullptr);
    EXPECT_EQ(r->GetMapping(), 1);
}

namespace
{

// Displaced nodes of a 3-node part at (0,0,0), (1,0,0), (2,0,0) moved by (0, 1, 0),
// (0, 0, 2) and (3, 0, 0).
struct DisplacementFixture
{
    DisplacementFixture()
    {
        vectors->SetNumVectors(3, false);
        vectors->SetVector(0, BKVector(0, 1, 0));
        vectors->SetVector(1, BKVector(0, 0, 2));
        vectors->SetVector(2, BKVector(3, 0, 0));
        displaced->SetNumNodes(3);
        // The result shares this node set instead of copying it, so tests can read the moved
        // positions through displaced.
        result->SetNodes(displaced.get());
    }
    Ref<BKNodes> partNodes{MakeNodes(3)};
    Ref<BKNodes> displaced;
    Ref<BKDataPartVectorResult> vectors;
    Ref<BKDataPartDisplacements> result;
};

} // namespace

TEST(PartDisplacements, DisplacedNodesAndRescaling)
{
    DisplacementFixture f;
    f.result->ComputeDisplacedNodes(1.0f, f.partNodes.get(), f.vectors.get());
    // The reference stays bound to the same array, so the later checks through p see what each
    // further call writes.
    const BKVectorArray& p = *f.displaced->GetCoordinates();
    EXPECT_EQ(p[0], BKVector(0, 1, 0));
    EXPECT_EQ(p[1], BKVector(1, 0, 2));
    EXPECT_EQ(p[2], BKVector(5, 0, 0));
    f.result->ComputeRange(f.partNodes.get());
    // The range is that of the displacement lengths 1, 2 and 3, taken between the part's nodes and
    // the displaced ones, not that of the positions.
    ExpectRange(f.result->GetRange(), 1, 3, 0, 2);

    // Rescaling from scale 1 to 2 doubles every displacement.
    f.result->ComputeDisplacedNodes(2.0f, f.partNodes.get(), nullptr);
    EXPECT_EQ(f.result->GetScaleFactor(), 2.0f);
    EXPECT_EQ(p[0], BKVector(0, 2, 0));
    EXPECT_EQ(p[1], BKVector(1, 0, 4));
    EXPECT_EQ(p[2], BKVector(8, 0, 0));

    // From a scale of 0 nothing can be rescaled.
    f.result->SetScaleFactor(0.0f);
    // The ratio 3 / 0 does not exist, so the call must leave both the positions and the scale
    // factor as they are.
    f.result->ComputeDisplacedNodes(3.0f, f.partNodes.get(), nullptr);
    EXPECT_EQ(f.result->GetScaleFactor(), 0.0f);
    EXPECT_EQ(p[2], BKVector(8, 0, 0));
}

TEST(PartDisplacements, MissingOrUndefinedDisplacementGivesUndefinedPosition)
{
    DisplacementFixture f;
    f.vectors->SetVector(1, BKVector(0, U, 0));
    // Drops the third vector, so node 2 has no displacement at all, while node 1 has one with an
    // undefined component. Both must end undefined, not at their original positions.
    f.vectors->Realloc(2, false);
    f.result->ComputeDisplacedNodes(1.0f, f.partNodes.get(), f.vectors.get());
    const BKVectorArray& p = *f.displaced->GetCoordinates();
    EXPECT_EQ(p[0], BKVector(0, 1, 0));
    EXPECT_TRUE(BKIsUndefinedVector(p[1]));
    EXPECT_TRUE(BKIsUndefinedVector(p[2]));
}

TEST(PartDisplacements, RangeOfEmptyOrMissingNodes)
{
    Ref<BKDataPartDisplacements> r;
    EXPECT_EQ(BKDataPartDisplacements::GetNodes(nullptr), nullptr);
    Ref<BKNodes> partNodes(MakeNodes(2));
    r->ComputeRange(partNodes.get());
    // No node set gives the undefined range, whereas an empty one gives 0 to 0 with indices of -1.
    // Callers can tell the two cases apart by this.
    ExpectUndefinedRange(r->GetRange());

    Ref<BKNodes> empty;
    r->SetNodes(empty.get());
    // One reference is held by the test and one by the result, so the nodes outlive whichever lets
    // go first.
    EXPECT_EQ(BKRefCountClass::GetRefCount(empty.get()), 2);
    r->ComputeRange(partNodes.get());
    ExpectRange(r->GetRange(), 0, 0, -1, -1);
}

TEST(PartVisibilityResult, NullArrayEmptiesTheFlags)
{
    Ref<BKDataPartVisibilityResult> r;
    auto* flags = new BKUbyteArray;
    ASSERT_TRUE(flags->Alloc(3, -1, true));
    r->SetVisibilityArray(flags);
    r->SetVisibilityArray(nullptr);
    // As with scalar values, null empties the array that is held and does not replace it, so the
    // pointer stays valid for the checks.
    EXPECT_EQ(r->GetVisibilityArray(), flags);
    EXPECT_EQ(flags->GetCount(), 0);
}

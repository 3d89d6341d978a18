#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "BKODataResults.h"
#include "BKOIFSGeometry.h"
#include "ResultTestMeshes.h"

using namespace resulttest;

namespace
{

constexpr float U = FLT_MAX;

std::vector<float> NodeAverages(const BKDataPartScalarResult& r)
{
    const BKFloatArray* a = r.GetNodeAverages();
    if (!a)
        return {};
    return std::vector<float>(a->GetData(), a->GetData() + a->GetCount());
}

struct AverageCase
{
    const char* name;
    const Mesh* mesh;
    int mapping;
    std::vector<float> values;
    // Worked out by hand from the mesh pictures in ResultTestMeshes.h.
    std::vector<float> expected;
};

const AverageCase kAverageCases[] = {
    // Shared nodes 1 and 4 see both elements: (1 + 3) / 2.
    {"PerElementQuads", &kQuadStrip, 2, {1, 3}, {1, 2, 3, 1, 2, 3}},
    {"PerElementHexes", &kHexPair, 2, {1, 3}, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}},
    // Undefined element values are left out; nodes only they touch end undefined.
    {"UndefinedElement", &kQuadStrip, 2, {U, 3}, {U, 3, 3, U, 3, 3}},
    // Element 0 carries 1..4 at its local nodes, element 1 carries 5..8.
    // node 1: (2 + 5) / 2, node 4: (3 + 8) / 2.
    {"PerElementNodeQuads", &kQuadStrip, 3, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 3.5f, 6, 4, 5.5f, 7}},
    // Hex 0 carries its local node number k, hex 1 carries 10 + k.
    // node 1: (1 + 10) / 2, node 4: (2 + 13) / 2, node 7: (5 + 14) / 2, node 10: (6 + 17) / 2.
    {"PerElementNodeHexes",
     &kHexPair,
     3,
     {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17},
     {0, 5.5f, 11, 3, 7.5f, 12, 4, 9.5f, 15, 7, 11.5f, 16}},
    // Element 1 has values for local nodes 0 and 1 only: node 5 is reached by no value.
    {"ShortPerElementNode", &kQuadStrip, 3, {1, 2, 3, 4, 5, 6}, {1, 3.5f, 6, 4, 3, U}},
    {"UndefinedElementNode", &kQuadStrip, 3, {1, U, 3, 4, 5, 6, 7, 8}, {1, 5, 6, 4, 5.5f, 7}},
    // A quadrilateral has one face through all four nodes.
    {"PerFaceQuads", &kQuadStrip, 4, {1, 3}, {1, 2, 3, 1, 2, 3}},
    // Face node order of a quadrilateral is its node order.
    {"PerFaceNodeQuads", &kQuadStrip, 5, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 3.5f, 6, 4, 5.5f, 7}},
    {"NotSet", &kQuadStrip, 99, {1, 3}, {U, U, U, U, U, U}},
};

class NodeAverageCases : public testing::TestWithParam<AverageCase>
{
};

} // namespace

TEST_P(NodeAverageCases, MatchesHandComputedAverages)
{
    const AverageCase& c = GetParam();
    Ref<BKDataFEMPart> part(MakePart(*c.mesh));
    Ref<BKDataPartScalarResult> result;
    result->SetValueArray(MakeValues(c.values));
    result->SetMapping(c.mapping);

    ASSERT_TRUE(result->ComputeNodeAverage(*part));
    const std::vector<float> got = NodeAverages(*result);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_FLOAT_EQ(got[i], c.expected[i]) << "node " << i;
    EXPECT_EQ(result->GetValueArray(1), result->GetNodeAverages());
}

INSTANTIATE_TEST_SUITE_P(Mappings, NodeAverageCases, testing::ValuesIn(kAverageCases),
                         [](const testing::TestParamInfo<AverageCase>& info)
                         { return info.param.name; });

TEST(NodeAverage, PerFaceHexesAverageEveryFaceAtTheNode)
{
    // Hex face k carries k (hex 0) or 10 + k (hex 1). Node 0 lies on faces 0, 2 and 5 of hex
    // 0: (0 + 2 + 5) / 3. Node 1 lies on faces 0, 2, 3 of hex 0 and 0, 2, 5 of hex 1:
    // (0 + 2 + 3 + 10 + 12 + 15) / 6 = 7.
    Ref<BKDataFEMPart> part(MakePart(kHexPair));
    Ref<BKDataPartScalarResult> result;
    result->SetValueArray(MakeValues({0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15}));
    result->SetMapping(4);
    ASSERT_TRUE(result->ComputeNodeAverage(*part));
    const std::vector<float> got = NodeAverages(*result);
    ASSERT_EQ(got.size(), 12u);
    EXPECT_FLOAT_EQ(got[0], 7.0f / 3.0f);
    EXPECT_FLOAT_EQ(got[1], 7.0f);
}

TEST(NodeAverage, RangeSkipsUndefinedNodes)
{
    Ref<BKDataFEMPart> part(MakePart(kQuadStrip));
    Ref<BKDataPartScalarResult> result;
    result->SetValueArray(MakeValues({U, -4}));
    result->SetMapping(2);
    ASSERT_TRUE(result->ComputeNodeAverage(*part));
    result->ComputeRange();
    const BKFloatRangeIndex r = result->GetNodeAverageRange();
    EXPECT_EQ(r.minimum, -4.0f);
    EXPECT_EQ(r.maximum, -4.0f);
    EXPECT_EQ(r.minimumIndex, 1);
    EXPECT_EQ(r.maximumIndex, 1);
}

TEST(NodeAverage, PartsWithoutWhatTheMappingNeedsGetNoAverages)
{
    struct Case
    {
        const char* name;
        int mapping;
        bool withElements;
    };
    const Case cases[] = {
        {"per node", 1, true},
        {"per polygon without face set", 6, true},
        {"per polygon node without face set", 7, true},
        {"per element without elements", 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<BKDataFEMPart> part;
        part->SetNodes(MakeNodes(6));
        if (c.withElements)
            part->SetElements(MakeElements(kQuadStrip));
        Ref<BKDataPartScalarResult> result;
        result->SetValueArray(MakeValues({1, 2, 3, 4, 5, 6}));
        result->SetMapping(c.mapping);
        EXPECT_TRUE(result->ComputeNodeAverage(*part));
        EXPECT_EQ(result->GetNodeAverages(), nullptr);
        if (c.mapping == 1)
        {
            EXPECT_EQ(result->GetValueArray(1), result->GetValues());
        }
    }
}

TEST(NodeAverage, BadIndicesAreSkipped)
{
    // Element 1 points at node 9, which the part does not have, and element 0 starts
    // outside the connectivity: neither may be read or written.
    Ref<BKDataFEMPart> part(MakePart({6, BK_ELEMENT_QUAD, {{0, 1, 4, 3}, {1, 2, 9, 4}}}));
    part->GetElements()->SetElementStart(0, 100);
    Ref<BKDataPartScalarResult> result;
    result->SetValueArray(MakeValues({1, 3}));
    result->SetMapping(2);
    ASSERT_TRUE(result->ComputeNodeAverage(*part));
    const std::vector<float> got = NodeAverages(*result);
    EXPECT_EQ(got, (std::vector<float>{U, 3, 3, U, 3, U}));
}

TEST(NodeAverage, PolygonMappings)
{
    // Two triangles (0 1 2) and (1 3 2) sharing nodes 1 and 2.
    Ref<BKDataFEMPart> part;
    part->SetNodes(MakeNodes(4));
    auto* ifs = new BKPartIFS;
    part->SetIFS(ifs);
    ASSERT_TRUE(ifs->Allocate(2, 6, false, 0, false, false, false));
    const int a[] = {0, 1, 2};
    const int b[] = {1, 3, 2};
    ASSERT_TRUE(ifs->GetIFS()->AddPolygon(a, 3, -1));
    ASSERT_TRUE(ifs->GetIFS()->AddPolygon(b, 3, -1));

    Ref<BKDataPartScalarResult> perPolygon;
    perPolygon->SetValueArray(MakeValues({2, 4}));
    perPolygon->SetMapping(6);
    ASSERT_TRUE(perPolygon->ComputeNodeAverage(*part));
    EXPECT_EQ(NodeAverages(*perPolygon), (std::vector<float>{2, 3, 3, 4}));

    // References: 0 1 2 | 1 3 2. Node 1: (2 + 10) / 2, node 2: (3 + 12) / 2.
    Ref<BKDataPartScalarResult> perPolygonNode;
    perPolygonNode->SetValueArray(MakeValues({1, 2, 3, 10, 11, 12}));
    perPolygonNode->SetMapping(7);
    ASSERT_TRUE(perPolygonNode->ComputeNodeAverage(*part));
    EXPECT_EQ(NodeAverages(*perPolygonNode), (std::vector<float>{1, 6, 7.5f, 11}));
}

TEST(NodeAverage, VectorsAverageComponentwise)
{
    Ref<BKDataFEMPart> part(MakePart(kQuadStrip));
    Ref<BKDataPartVectorResult> result;
    ASSERT_TRUE(result->SetNumVectors(2, false));
    result->SetVector(0, BKVector(1, 0, 2));
    result->SetVector(1, BKVector(3, 4, 2));
    result->SetMapping(2);
    ASSERT_TRUE(result->ComputeNodeAverage(*part));
    const BKVectorArray* avg = result->GetNodeAverages();
    ASSERT_NE(avg, nullptr);
    ASSERT_EQ(avg->GetCount(), 6);
    EXPECT_EQ((*avg)[0], BKVector(1, 0, 2));
    EXPECT_EQ((*avg)[1], BKVector(2, 2, 2));
    EXPECT_EQ((*avg)[2], BKVector(3, 4, 2));

    // A vector with one undefined component counts as undefined.
    result->SetVector(0, BKVector(1, U, 2));
    ASSERT_TRUE(result->ComputeNodeAverage(*part));
    avg = result->GetNodeAverages();
    EXPECT_TRUE(BKIsUndefinedVector((*avg)[0]));
    EXPECT_EQ((*avg)[1], BKVector(3, 4, 2));

    // Without vectors the averages stay as they are.
    ASSERT_TRUE(result->SetNumVectors(0, false));
    ASSERT_TRUE(result->ComputeNodeAverage(*part));
    EXPECT_EQ(result->GetNodeAverages(), avg);
}

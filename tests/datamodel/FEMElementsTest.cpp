#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "BKOArray.h"
#include "BKOElementExpansionManager.h"
#include "BKOElementType.h"
#include "BKOError.h"
#include "BKOFEMElements.h"
#include "TestSupport.h"

namespace
{

// Three elements of mixed types: a triangle, a quad and a hexahedron over 12 nodes.
class MixedElements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_elements.Allocate(3, 15, true, true, false, 0, true));
        const int types[3] = {BK_ELEMENT_TRIANGLE, BK_ELEMENT_QUAD, BK_ELEMENT_HEXAHEDRON};
        const int nodes[15] = {0, 1, 2, 1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11};
        int start = 0;
        for (int i = 0; i < 3; ++i)
        {
            m_elements.SetElementStart(i, start);
            m_elements.SetElementTypeAt(i, types[i]);
            m_elements.SetElementNodes(i, nodes + start);
            (*m_elements.m_paiElementIDs)[i] = 10 * (i + 1);
            start += BKElementTypeTable[types[i]].m_iNumNodes;
        }
        m_elements.SetNumElements(3);
    }

    BKDataFEMElements m_elements;
};

TEST(FEMElements, NewObjectIsEmptyWithoutType)
{
    BKDataFEMElements elements;
    EXPECT_EQ(elements.GetNumElements(), 0);
    EXPECT_EQ(elements.GetElementType(0), BK_ELEMENT_NULL);
    EXPECT_EQ(elements.GetNumFaces(-1), 0);
    EXPECT_EQ(elements.GetNumElementNodes(-1), 0);
    EXPECT_TRUE(elements.HasElementType(BK_ELEMENT_NULL));
    elements.SetElementType(BK_ELEMENT_QUAD);
    EXPECT_FALSE(elements.HasElementType(BK_ELEMENT_NULL));
    EXPECT_EQ(elements.GetElementIndexFromID(1), -1);
    EXPECT_EQ(elements.GetElementFaceStart(0), -1);

    EXPECT_TRUE(elements.Allocate(0, 10, true, true, true, 3, true));
    EXPECT_EQ(elements.m_piElementTypes, nullptr);
    EXPECT_EQ(elements.m_paiElementIDs, nullptr);
    EXPECT_EQ(elements.GetNumElementNodes(-1), 0);
    elements.SetNumElements(0);
    EXPECT_EQ(elements.GetNumElements(), 0);
}

TEST_F(MixedElements, CountsFollowTheTypeOfEachElement)
{
    EXPECT_EQ(m_elements.GetNumElementNodes(-1), 15);
    EXPECT_EQ(m_elements.GetNumElementNodes(2), 8);
    EXPECT_EQ(m_elements.GetNumFaces(-1), 1 + 1 + 6);
    EXPECT_EQ(m_elements.GetNumSurfaceIndices(-1), 3 + 4 + 24);
    EXPECT_EQ(m_elements.GetNumFaceNodes(-1), 3 + 4 + 24);
    EXPECT_TRUE(m_elements.HasElementType(BK_ELEMENT_QUAD));
    EXPECT_FALSE(m_elements.HasElementType(BK_ELEMENT_NULL));
    EXPECT_EQ(m_elements.GetElementNodes(1)[3], 4);
    EXPECT_EQ(m_elements.GetElementIndexFromID(30), 2);
    EXPECT_EQ(m_elements.GetElementIndexFromID(31), -1);
}

// Face node offsets, the surface start array and the element surfaces all describe one
// concatenated list of face nodes; build that list here and compare.
TEST_F(MixedElements, FaceNodeOffsetsMatchTheConcatenatedSurfaces)
{
    BKIntArray starts;
    ASSERT_TRUE(m_elements.ComputeElementSurfaceNodeStartArray(starts));
    EXPECT_EQ(starts.GetCount(), m_elements.GetNumSurfaceIndices(-1));
    std::vector<int> all;
    int j = 0;
    for (int i = 0; i < 3; ++i)
    {
        for (int f = 0; f < m_elements.GetNumFaces(i); ++f, ++j)
        {
            EXPECT_EQ(m_elements.GetFaceNodeOffset(i, f), static_cast<int>(all.size()));
            EXPECT_EQ(starts[j], static_cast<int>(all.size()));
            BKIntArray surface;
            ASSERT_TRUE(m_elements.GetElementSurface(i, f, surface));
            all.insert(all.end(), surface.GetData(), surface.GetData() + surface.GetCount());
        }
    }
    EXPECT_EQ(all.size(), 3u + 4u + 24u);
    // Hexahedron face 0 is local 0 3 2 1 of element 2's nodes 4..11.
    BKIntArray surface;
    ASSERT_TRUE(m_elements.GetElementSurface(2, 0, surface));
    EXPECT_TRUE(surface.IsEqual(BKIntArray(4, 7, 6, 5)));

    BKIntArray untouched(1, 2);
    EXPECT_FALSE(m_elements.GetElementSurface(2, 255, untouched));
    EXPECT_TRUE(untouched.IsEqual(BKIntArray(1, 2)));
}

TEST_F(MixedElements, SetNumElementsResizesOnlyPerElementArrays)
{
    m_elements.SetNumElements(2);
    EXPECT_EQ(m_elements.GetNumElements(), 2);
    EXPECT_EQ(m_elements.GetElementType(1), BK_ELEMENT_QUAD);
    EXPECT_EQ(m_elements.GetNumElementNodes(-1), 15);

    m_elements.SetNumElements(5);
    EXPECT_EQ(m_elements.GetNumElements(), 5);
    EXPECT_EQ(m_elements.GetElementType(0), BK_ELEMENT_TRIANGLE);
    EXPECT_EQ(m_elements.GetElementType(1), BK_ELEMENT_QUAD);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(m_elements.GetElementType(i), BK_ELEMENT_NULL);
    EXPECT_EQ(m_elements.m_paiElementIDs->GetCapacity(), 5);
    EXPECT_EQ(m_elements.GetNumElementNodes(-1), 15);
    EXPECT_EQ(m_elements.GetElementNodes(1)[0], 1);

    m_elements.SetNumElements(0);
    EXPECT_EQ(m_elements.GetNumElements(), 0);
    EXPECT_EQ(m_elements.m_piElementTypes, nullptr);
    EXPECT_EQ(m_elements.GetElementType(0), BK_ELEMENT_NULL);
}

TEST(FEMElements, SetNumElementsUpToTheAllocatedCapacity)
{
    BKDataFEMElements elements;
    ASSERT_TRUE(elements.Allocate(4, 0, true, false, false, 0, false));
    EXPECT_EQ(elements.GetNumElements(), 0);
    int32_t* types = elements.m_piElementTypes;
    elements.SetNumElements(4);
    EXPECT_EQ(elements.GetNumElements(), 4);
    EXPECT_EQ(elements.m_piElementTypes, types);
}

TEST_F(MixedElements, PropertyArraysNeedTheElementCountAndAFreeSlot)
{
    EXPECT_FALSE(m_elements.AddElementPropertyArray(BKIntArray(1, 2)));
    EXPECT_EQ(m_elements.GetNumElementPropertyArrays(), 0);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(m_elements.AddElementPropertyArray(BKIntArray(k, k + 1, k + 2)));
    EXPECT_EQ(m_elements.GetNumElementPropertyArrays(), 3);
    EXPECT_EQ(m_elements.GetElementProperty(2, 1), 3);
    EXPECT_FALSE(m_elements.AddElementPropertyArray(BKIntArray(7, 8, 9)));
    EXPECT_EQ(m_elements.GetElementProperty(2, 0), 2);
}

TEST_F(MixedElements, CloneIsDeepAndLeavesTheExpansionManagerBehind)
{
    ASSERT_TRUE(m_elements.AddElementPropertyArray(BKIntArray(5, 6, 7)));
    m_elements.SetElementExpansionManager(new BKElementExpansionManager());
    BKDataFEMElements* copy = m_elements.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetElementExpansionManager(), nullptr);
    EXPECT_NE(m_elements.GetElementExpansionManager(), nullptr);
    EXPECT_EQ(copy->GetNumElements(), 3);
    EXPECT_EQ(copy->GetElementType(2), BK_ELEMENT_HEXAHEDRON);
    EXPECT_EQ(copy->GetElementIndexFromID(20), 1);
    EXPECT_EQ(copy->GetElementProperty(0, 2), 7);
    EXPECT_TRUE(copy->m_aiConnectivity.IsEqual(m_elements.m_aiConnectivity));

    m_elements.SetElementTypeAt(0, BK_ELEMENT_QUAD);
    m_elements.GetElementNodes(0)[0] = 99;
    EXPECT_EQ(copy->GetElementType(0), BK_ELEMENT_TRIANGLE);
    EXPECT_EQ(copy->GetElementNodes(0)[0], 0);
    // The copy grows within its start capacity without reading past its types.
    copy->SetNumElements(copy->m_aiElementStart.GetCapacity());
    delete copy;

    m_elements.FreeArrays();
    EXPECT_EQ(m_elements.GetNumElements(), 0);
    EXPECT_NE(m_elements.GetElementExpansionManager(), nullptr);
}

TEST(FEMElements, GetElementIndexFromIDFindsTheFirstOfEqualIDs)
{
    BKDataFEMElements elements;
    ASSERT_TRUE(elements.Allocate(3, 3, false, true, false, 0, true));
    elements.SetElementType(BK_ELEMENT_POINT);
    const int ids[3] = {4, 8, 8};
    for (int i = 0; i < 3; ++i)
        (*elements.m_paiElementIDs)[i] = ids[i];
    EXPECT_EQ(elements.GetElementIndexFromID(8), 1);
    EXPECT_EQ(elements.GetFaceNodeOffset(2, 0), 0);
    EXPECT_EQ(elements.GetNumFaces(-1), 0);
    EXPECT_EQ(elements.GetNumSurfaceIndices(-1), 3);
}

TEST(FEMElements, FaceNodesAreTheEntriesOfTheFacesLists)
{
    // The values of results per element surface node one element carries: a quadratic shell
    // has fewer than its surface polygons take, a beam none.
    const struct
    {
        int type, faceNodes;
    } cases[] = {{BK_ELEMENT_TRIANGLE_6, 6},
                 {BK_ELEMENT_QUAD_8, 8},
                 {BK_ELEMENT_QUAD_9, 8},
                 {BK_ELEMENT_HEXAHEDRON_20, 48},
                 {BK_ELEMENT_BEAM, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        BKDataFEMElements elements;
        ASSERT_TRUE(elements.Allocate(2, 2 * BKElementTypeTable[c.type].m_iNumNodes, false, false,
                                      false, 0, true));
        elements.SetElementType(c.type);
        EXPECT_EQ(elements.GetNumFaceNodes(1), c.faceNodes);
        EXPECT_EQ(elements.GetNumFaceNodes(-1), 2 * c.faceNodes);
        EXPECT_EQ(elements.GetFaceNodeOffset(1, 0), c.faceNodes);
    }
}

// Connectivity from a file: a triangle and a quad over 5 nodes, then one fault per case.
TEST(ElementConnectivityValidation, RefusesBrokenConnectivity)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> types; // empty: all elements have singleType
        int singleType;
        std::vector<int32_t> starts;
        std::vector<int32_t> connectivity;
        int64_t numNodes;
        const char* messagePart; // null: valid
    };
    const std::vector<int32_t> good = {0, 1, 2, 1, 2, 3, 4};
    const Case cases[] = {
        {"valid mixed", {2, 4}, 0, {0, 3}, good, 5, nullptr},
        {"valid single type", {}, 2, {0, 3}, {0, 1, 2, 2, 3, 4}, 5, nullptr},
        {"empty", {}, 21, {}, {}, 0, nullptr},
        {"unknown type has no nodes", {20, 2}, 0, {0, 0}, {0, 1, 2}, 3, nullptr},
        {"negative type", {2, -1}, 0, {0, 3}, good, 5, "element 1 "},
        {"end record as type", {2, 21}, 0, {0, 3}, good, 5, "element 1 "},
        {"type past the table", {22, 4}, 0, {0, 3}, good, 5, "element 0 "},
        {"single type past the table", {}, 1000, {0, 3}, good, 5, "element 0 "},
        {"start past the end", {2, 4}, 0, {0, 30}, good, 5, "element 1 "},
        {"negative start", {2, 4}, 0, {-3, 0}, good, 5, "element 0 "},
        {"overlapping starts", {2, 4}, 0, {0, 2}, good, 5, "element 1 "},
        {"start near INT_MAX", {2, 4}, 0, {0, INT_MAX - 1}, good, 5, "element 1 "},
        {"nodes end past the array", {2, 4}, 0, {0, 3}, {0, 1, 2, 1, 2, 3}, 5, "element 1 "},
        {"unused trailing entries", {2, 2}, 0, {0, 3}, good, 5, "6 of the 7"},
        {"node index equals the count", {2, 4}, 0, {0, 3}, {0, 1, 2, 1, 2, 3, 5}, 5, "element 1 "},
        {"negative node index", {2, 4}, 0, {0, 3}, {0, -1, 2, 1, 2, 3, 4}, 5, "element 0 "},
        {"no nodes at all", {2, 4}, 0, {0, 3}, good, 0, "element 0 "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BKErrorBase error;
        const bool ok = BKValidateElementConnectivity(
            c.types.empty() ? nullptr : c.types.data(), c.singleType, c.starts.data(),
            static_cast<int64_t>(c.starts.size()), c.connectivity.data(),
            static_cast<int64_t>(c.connectivity.size()), c.numNodes, &error);
        EXPECT_EQ(ok, c.messagePart == nullptr);
        if (c.messagePart)
        {
            BKError record;
            ASSERT_TRUE(error.GetError(record));
            EXPECT_EQ(record.GetCode(), 1007);
            const std::string message = kavtest::U8(record.GetMessage());
            EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
        }
        else
            EXPECT_FALSE(error.HasError());
    }
    // Negative counts and missing arrays are refused without touching memory.
    EXPECT_FALSE(BKValidateElementConnectivity(nullptr, 2, nullptr, -1, nullptr, 0, 5, nullptr));
    EXPECT_FALSE(BKValidateElementConnectivity(nullptr, 2, nullptr, 1, nullptr, 3, 5, nullptr));
    const int32_t start = 0;
    EXPECT_FALSE(BKValidateElementConnectivity(nullptr, 2, &start, 1, nullptr, -3, 5, nullptr));
}

TEST_F(MixedElements, ValidationOfAFilledElementSet)
{
    EXPECT_TRUE(BKValidateElementConnectivity(m_elements, 12, nullptr));
    BKErrorBase error;
    EXPECT_FALSE(BKValidateElementConnectivity(m_elements, 11, &error));
    EXPECT_EQ(error.GetErrorCode(), 1007);
    m_elements.SetElementTypeAt(0, 99);
    EXPECT_FALSE(BKValidateElementConnectivity(m_elements, 12, nullptr));
}

} // namespace

// Element sets and node sets for the geometry, point-location and tree tests: one element
// of any type on its reference nodes, mixed sets from explicit lists, and jittered blocks
// of hexahedra.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "BKOArray.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKONodes.h"
#include "ResultTestMeshes.h"

namespace elemtest
{

using resulttest::Ref;

struct Element
{
    int type;
    std::vector<int> nodes;
};

inline BKDataFEMElements* MakeElements(const std::vector<Element>& list)
{
    int connectivity = 0;
    for (const Element& e : list)
        connectivity += static_cast<int>(e.nodes.size());
    auto* set = new BKDataFEMElements;
    EXPECT_TRUE(
        set->Allocate(static_cast<int>(list.size()), connectivity, true, false, false, 0, true));
    int start = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        const int e = static_cast<int>(i);
        set->SetElementTypeAt(e, list[i].type);
        set->SetElementStart(e, start);
        if (!list[i].nodes.empty())
            set->SetElementNodes(e, list[i].nodes.data());
        start += static_cast<int>(list[i].nodes.size());
    }
    return set;
}

inline BKNodes* MakeNodes(const std::vector<BKVector>& points)
{
    auto* nodes = new BKNodes;
    EXPECT_TRUE(nodes->SetNumNodes(static_cast<int>(points.size())));
    for (size_t i = 0; i < points.size(); ++i)
        nodes->GetCoordinates()->SetAt(static_cast<int>(i), points[i]);
    nodes->ComputeBoundingBox();
    return nodes;
}

// Corner positions of the convex reference shapes whose face lists put the element on the
// negative side of every face plane; further nodes of a type (mid-side and centre nodes)
// are placed at the corners' mean, inside the element.
inline std::vector<BKVector> ReferenceCorners(int type)
{
    switch (type)
    {
    case BK_ELEMENT_TETRAHEDRON:
    case BK_ELEMENT_TETRAHEDRON_10:
        return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    case BK_ELEMENT_HEXAHEDRON:
    case BK_ELEMENT_HEXAHEDRON_20:
    case BK_ELEMENT_BRICK:
    case BK_ELEMENT_THICK_SHELL:
        return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    case BK_ELEMENT_PENTAHEDRON:
    case BK_ELEMENT_PENTAHEDRON_15:
        return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    case BK_ELEMENT_PYRAMID:
    case BK_ELEMENT_PYRAMID_13:
        return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}};
    case BK_ELEMENT_QUAD:
    case BK_ELEMENT_QUAD_8:
    case BK_ELEMENT_QUAD_9:
    case BK_ELEMENT_SHELL:
    case BK_ELEMENT_RIGID_SHELL:
        return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    case BK_ELEMENT_TRIANGLE:
    case BK_ELEMENT_TRIANGLE_6:
        return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    case BK_ELEMENT_BEAM:
    case BK_ELEMENT_BEAM_3:
        return {{0, 0, 0}, {1, 0, 0}};
    case BK_ELEMENT_POINT:
        return {{0, 0, 0}};
    default:
        return {};
    }
}

inline BKVector Mean(const std::vector<BKVector>& points)
{
    double x = 0, y = 0, z = 0;
    for (const BKVector& p : points)
    {
        x += p.x;
        y += p.y;
        z += p.z;
    }
    const double n = static_cast<double>(points.size());
    return BKVector(static_cast<float>(x / n), static_cast<float>(y / n),
                    static_cast<float>(z / n));
}

// All nodes of one element of the type on its reference corners, moved by a scale and an
// offset.
inline std::vector<BKVector> ReferenceNodes(int type, float scale = 1.0f,
                                            BKVector offset = BKVector())
{
    std::vector<BKVector> corners = ReferenceCorners(type);
    const int numNodes = BKElementTypeTable[type].m_iNumNodes;
    std::vector<BKVector> nodes;
    const BKVector centre = corners.empty() ? BKVector() : Mean(corners);
    for (int k = 0; k < numNodes; ++k)
    {
        const BKVector p = k < static_cast<int>(corners.size()) ? corners[k] : centre;
        nodes.push_back(p * scale + offset);
    }
    return nodes;
}

inline std::vector<int> Sequence(int n, int first = 0)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(first + i);
    return v;
}

// A block of nx x ny x nz unit hexahedra, element (i, j, k) at index i + nx (j + ny k),
// with the inner nodes moved by up to jitter on each axis (outer nodes stay on the block's
// faces).
struct HexBlock
{
    std::vector<BKVector> nodes;
    std::vector<Element> elements;
};

inline HexBlock MakeHexBlock(int nx, int ny, int nz, float jitter, unsigned seed)
{
    HexBlock block;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> shift(-jitter, jitter);
    const int mx = nx + 1, my = ny + 1, mz = nz + 1;
    for (int k = 0; k < mz; ++k)
        for (int j = 0; j < my; ++j)
            for (int i = 0; i < mx; ++i)
            {
                BKVector p(static_cast<float>(i), static_cast<float>(j), static_cast<float>(k));
                if (i > 0 && i < nx)
                    p.x += shift(rng);
                if (j > 0 && j < ny)
                    p.y += shift(rng);
                if (k > 0 && k < nz)
                    p.z += shift(rng);
                block.nodes.push_back(p);
            }
    auto node = [mx, my](int i, int j, int k) { return i + mx * (j + my * k); };
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                block.elements.push_back(
                    {BK_ELEMENT_HEXAHEDRON,
                     {node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k),
                      node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                      node(i, j + 1, k + 1)}});
    return block;
}

inline BKDataFEMPart* MakePart(const std::vector<Element>& elements,
                               const std::vector<BKVector>& nodes)
{
    auto* part = new BKDataFEMPart;
    part->SetElements(MakeElements(elements));
    part->SetNodes(MakeNodes(nodes));
    return part;
}

} // namespace elemtest

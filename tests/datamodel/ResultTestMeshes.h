// Small meshes for the result tests: a strip of two quadrilaterals and a pair of
// hexahedra, each sharing one edge or face.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "BKOArray.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKONodes.h"
#include "BKOObject.h"

namespace resulttest
{

// Holds one reference for the test's lifetime.
template <class T> struct Ref
{
    explicit Ref(T* p = new T) : ptr(p) { BKRefCountClass::AddRef(ptr); }
    ~Ref() { BKRefCountClass::Release(ptr); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    T* get() const { return ptr; }
    T* ptr;
};

struct Mesh
{
    int numNodes;
    int type;
    std::vector<std::vector<int>> elements;
};

// 3--4--5
// |  |  |   elements (0 1 4 3) and (1 2 5 4), sharing nodes 1 and 4
// 0--1--2
inline const Mesh kQuadStrip = {6, BK_ELEMENT_QUAD, {{0, 1, 4, 3}, {1, 2, 5, 4}}};

// Bottom layer as the quad strip (nodes 0..5), top layer 6..11 above it; the hexahedra
// share the face 1 4 10 7.
inline const Mesh kHexPair = {
    12, BK_ELEMENT_HEXAHEDRON, {{0, 1, 4, 3, 6, 7, 10, 9}, {1, 2, 5, 4, 7, 8, 11, 10}}};

inline BKDataFEMElements* MakeElements(const Mesh& mesh)
{
    int connectivity = 0;
    for (const auto& e : mesh.elements)
        connectivity += static_cast<int>(e.size());
    auto* set = new BKDataFEMElements;
    EXPECT_TRUE(set->Allocate(static_cast<int>(mesh.elements.size()), connectivity, false, false,
                              false, 0, true));
    set->SetElementType(mesh.type);
    int start = 0;
    for (size_t i = 0; i < mesh.elements.size(); ++i)
    {
        set->SetElementStart(static_cast<int>(i), start);
        set->SetElementNodes(static_cast<int>(i), mesh.elements[i].data());
        start += static_cast<int>(mesh.elements[i].size());
    }
    return set;
}

// Node i lies at (i, 0, 0); the tests only need the count.
inline BKNodes* MakeNodes(int n)
{
    auto* nodes = new BKNodes;
    EXPECT_TRUE(nodes->SetNumNodes(n));
    for (int i = 0; i < n; ++i)
        nodes->GetCoordinates()->SetAt(i, static_cast<float>(i), 0.0f, 0.0f);
    return nodes;
}

inline BKDataFEMPart* MakePart(const Mesh& mesh)
{
    auto* part = new BKDataFEMPart;
    part->SetElements(MakeElements(mesh));
    part->SetNodes(MakeNodes(mesh.numNodes));
    return part;
}

inline BKFloatArray* MakeValues(const std::vector<float>& values)
{
    auto* array = new BKFloatArray;
    EXPECT_TRUE(array->Alloc(static_cast<int>(values.size()), -1, true));
    for (size_t i = 0; i < values.size(); ++i)
        array->SetAt(static_cast<int>(i), values[i]);
    return array;
}

} // namespace resulttest

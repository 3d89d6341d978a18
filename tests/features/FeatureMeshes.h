// The unit cube meshed in the ways the surface oracles compare: n^3 hexahedra (linear or
// with mid-side nodes), each cell split into six tetrahedra around its main diagonal, and
// a lower layer of pentahedra under an upper layer of pyramids; the area of the polygons
// of a face set; a linear field.
#pragma once

#include "../datamodel/ElementFixtures.h"

#include "BKODataResults.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOIntersectionSurface.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace featuretest
{

using elemtest::Element;
using elemtest::Ref;

struct Mesh
{
    std::string name;
    std::vector<BKVector> nodes;
    std::vector<Element> elements;
};

inline int GridNode(int n, int i, int j, int k)
{
    return i + (n + 1) * (j + (n + 1) * k);
}

inline std::vector<BKVector> GridNodes(int n)
{
    std::vector<BKVector> nodes;
    const float h = 1.0f / static_cast<float>(n);
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                nodes.emplace_back(i * h, j * h, k * h);
    return nodes;
}

// The eight corners of cell (i, j, k) in hexahedron order.
inline std::vector<int> CellCorners(int n, int i, int j, int k)
{
    return {GridNode(n, i, j, k),
            GridNode(n, i + 1, j, k),
            GridNode(n, i + 1, j + 1, k),
            GridNode(n, i, j + 1, k),
            GridNode(n, i, j, k + 1),
            GridNode(n, i + 1, j, k + 1),
            GridNode(n, i + 1, j + 1, k + 1),
            GridNode(n, i, j + 1, k + 1)};
}

inline Mesh Hexahedra(int n)
{
    Mesh mesh{"hexahedra", GridNodes(n), {}};
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                mesh.elements.push_back({BK_ELEMENT_HEXAHEDRON, CellCorners(n, i, j, k)});
    return mesh;
}

// Every cell as six tetrahedra around its diagonal 0-6, each positively oriented;
// neighbouring cells split their shared faces alike, so the mesh is conforming.
inline Mesh Tetrahedra(int n)
{
    static const int kPaths[6][2] = {{1, 2}, {5, 1}, {4, 5}, {7, 4}, {3, 7}, {2, 3}};
    Mesh mesh{"tetrahedra", GridNodes(n), {}};
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                const std::vector<int> c = CellCorners(n, i, j, k);
                for (const auto& path : kPaths)
                    mesh.elements.push_back(
                        {BK_ELEMENT_TETRAHEDRON, {c[0], c[path[0]], c[path[1]], c[6]}});
            }
    return mesh;
}

// Hexahedra with a mid-side node on every edge (new nodes per element; only the corners
// are cut).
inline Mesh Hexahedra20(int n)
{
    Mesh mesh{"hexahedra 20", GridNodes(n), {}};
    for (const Element& cell : Hexahedra(n).elements)
    {
        std::vector<int> nodes = cell.nodes;
        // Mid-side nodes 8..19 in the order of the quadratic faces: the bottom ring, the
        // top ring, then the four vertical edges.
        static const int kMid[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const auto& m : kMid)
        {
            nodes.push_back(static_cast<int>(mesh.nodes.size()));
            mesh.nodes.push_back((mesh.nodes[static_cast<size_t>(cell.nodes[m[0]])] +
                                  mesh.nodes[static_cast<size_t>(cell.nodes[m[1]])]) *
                                 0.5f);
        }
        mesh.elements.push_back({BK_ELEMENT_HEXAHEDRON_20, nodes});
    }
    return mesh;
}

// The lower half as two pentahedra (the square split along its diagonal), the upper half
// as three pyramids with their apex at (1, 1, 1) over the faces x = 0, y = 0 and z = 0.5.
inline Mesh PentahedraAndPyramids()
{
    Mesh mesh{"pentahedra and pyramids", {}, {}};
    for (float z : {0.0f, 0.5f, 1.0f})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f})
                mesh.nodes.emplace_back(x, y, z);
    auto at = [](int i, int j, int k) { return i + 2 * (j + 2 * k); };
    mesh.elements.push_back(
        {BK_ELEMENT_PENTAHEDRON,
         {at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 0, 1), at(1, 0, 1), at(1, 1, 1)}});
    mesh.elements.push_back(
        {BK_ELEMENT_PENTAHEDRON,
         {at(0, 0, 0), at(1, 1, 0), at(0, 1, 0), at(0, 0, 1), at(1, 1, 1), at(0, 1, 1)}});
    const int apex = at(1, 1, 2);
    mesh.elements.push_back(
        {BK_ELEMENT_PYRAMID, {at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1), apex}});
    mesh.elements.push_back(
        {BK_ELEMENT_PYRAMID, {at(0, 0, 1), at(0, 1, 1), at(0, 1, 2), at(0, 0, 2), apex}});
    mesh.elements.push_back(
        {BK_ELEMENT_PYRAMID, {at(0, 0, 1), at(0, 0, 2), at(1, 0, 2), at(1, 0, 1), apex}});
    return mesh;
}

inline BKDataFEMPart* MakePart(const Mesh& mesh)
{
    return elemtest::MakePart(mesh.elements, mesh.nodes);
}

inline float LinearField(const BKVector& p)
{
    return 1.0f + 2.0f * p.x - 3.0f * p.y + 0.5f * p.z;
}

inline BKFloatArray NodeValues(const std::vector<BKVector>& nodes,
                               const std::function<float(const BKVector&)>& field)
{
    BKFloatArray values;
    EXPECT_TRUE(values.Alloc(static_cast<int>(nodes.size()), -1, true));
    for (size_t i = 0; i < nodes.size(); ++i)
        values[static_cast<int>(i)] = field(nodes[i]);
    return values;
}

inline const BKVectorArray& Points(const BKIntersectionSurface& surface)
{
    return *surface.m_pNodes->GetCoordinates();
}

// The summed area of the polygons (each a fan around its first corner, in double).
inline double Area(const BKIntersectionSurface& surface)
{
    const BKPartIFS& ifs = *surface.m_pIFS;
    const BKVectorArray& points = Points(surface);
    double area = 0.0;
    for (int p = 0; p < ifs.GetNumPolygons(); ++p)
    {
        const int* corners = ifs.GetPolygonNodes(p);
        const int n = ifs.GetPolygonNumNodes(p);
        double nx = 0, ny = 0, nz = 0;
        for (int k = 1; k + 1 < n; ++k)
        {
            const BKVector& a = points[corners[0]];
            const BKVector& b = points[corners[k]];
            const BKVector& c = points[corners[k + 1]];
            const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
            const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
            nx += uy * vz - uz * vy;
            ny += uz * vx - ux * vz;
            nz += ux * vy - uy * vx;
        }
        area += 0.5 * std::sqrt(nx * nx + ny * ny + nz * nz);
    }
    return area;
}

} // namespace featuretest

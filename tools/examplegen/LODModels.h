// Level-of-detail companions for the tests and benchmarks: LOD sub-parts of a data part made
// through the data model (no reader fills them), with a subset of a surface's polygons or a
// coarser triangulation of a plate.
#pragma once

#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"

#include <functional>
#include <numeric>
#include <vector>

namespace kavexamples
{
// Polygons of a face set as lists of node indices.
using LODPolygons = std::vector<std::vector<int>>;

// The polygons of the surface that keep names.
inline LODPolygons SurfacePolygons(const BKPartIFS& surface, const std::function<bool(int)>& keep)
{
    const BKIFS& ifs = *surface.GetIFS();
    LODPolygons polygons;
    for (int p = 0; p < ifs.GetNumPolygons(); ++p)
        if (keep(p))
            polygons.emplace_back(ifs.GetPolygonNodes(p),
                                  ifs.GetPolygonNodes(p) + ifs.GetPolygonSize(p));
    return polygons;
}

// The triangles of a plate of WritePlateJRF with squares of step x step cells, over
// its nodes (index i + (nx + 1) j): a quarter of its triangles for step 2.
inline LODPolygons CoarsePlateTriangles(int nx, int ny, int step)
{
    LODPolygons polygons;
    for (int j = 0; j + step <= ny; j += step)
        for (int i = 0; i + step <= nx; i += step)
        {
            const int a = i + (nx + 1) * j;
            const int b = a + step;
            const int c = b + step * (nx + 1);
            const int d = a + step * (nx + 1);
            polygons.push_back({a, b, c});
            polygons.push_back({a, c, d});
        }
    return polygons;
}

// Appends to the data part a LOD sub-part over the part's nodes with the polygons (null: a
// sub-part without face set), switching at the distance.
inline bool AddLODPart(BKDataFEMPart& part, const LODPolygons* polygons, float distance)
{
    auto* lod = new BKDataFEMPartLOD;
    lod->SetNodes(part.GetNodes());
    lod->SetSwitchDistance(distance);
    if (!part.GetLODParts().SetAtGrow(part.GetNumLODParts(), lod))
    {
        delete lod;
        return false;
    }
    if (!polygons)
        return true;
    int corners = 0;
    for (const std::vector<int>& polygon : *polygons)
        corners += static_cast<int>(polygon.size());
    auto* ifs = new BKPartIFS;
    BKRefCountClass::AddRef(ifs);
    bool ok =
        ifs->Allocate(static_cast<int>(polygons->size()), corners, false, 0, false, false, false);
    // Polygon sizes are bytes: local corner numbers 0 to 254 serve every polygon.
    std::vector<int> local(255);
    std::iota(local.begin(), local.end(), 0);
    for (size_t k = 0; ok && k < polygons->size(); ++k)
    {
        const std::vector<int>& polygon = (*polygons)[k];
        ok = polygon.size() <= local.size() &&
             ifs->AddPolygonIndexed(polygon.data(), local.data(),
                                    static_cast<uint8_t>(polygon.size()), -1, 255);
    }
    ok = ok && ifs->GetIFS()->ComputeFixedPolygonSize();
    if (ok)
        lod->SetIFS(ifs);
    BKRefCountClass::Release(ifs);
    return ok;
}
} // namespace kavexamples

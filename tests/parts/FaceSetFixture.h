// Small face sets for the part face-set tests: display nodes over given points and a part
// face set of given polygons, optionally tied to elements and element faces.
#pragma once

#include "BKOArray.h"
#include "BKODisplayNodes.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kavtest
{
struct FacePolygon
{
    std::vector<int> nodes;
    // -1: the face set keeps no element indices (then no polygon may name one).
    int element = -1;
    // 255: no element face.
    int face = 255;
};

struct FaceSetFixture
{
    FaceSetFixture(const std::vector<BKVector>& points, const std::vector<FacePolygon>& polygons,
                   bool withNodeIDs = false)
    {
        auto* nodes = new BKNodes(withNodeIDs);
        nodes->SetNumNodes(static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i)
        {
            (*nodes->GetCoordinates())[static_cast<int>(i)] = points[i];
            if (withNodeIDs)
                (*nodes->GetNodeIDs())[static_cast<int>(i)] = 1000 + static_cast<int>(i);
        }
        display.SetNodes(nodes);
        int total = 0;
        bool withElements = false;
        bool withFaces = false;
        for (const FacePolygon& p : polygons)
        {
            total += static_cast<int>(p.nodes.size());
            withElements = withElements || p.element >= 0;
            withFaces = withFaces || p.face != 255;
        }
        EXPECT_TRUE(ifs.Allocate(static_cast<int>(polygons.size()), total, withElements, 0,
                                 withFaces, false, false));
        for (const FacePolygon& p : polygons)
        {
            std::vector<int> local(p.nodes.size());
            for (size_t k = 0; k < local.size(); ++k)
                local[k] = static_cast<int>(k);
            EXPECT_TRUE(ifs.AddPolygonIndexed(p.nodes.data(), local.data(),
                                              static_cast<uint8_t>(p.nodes.size()), p.element,
                                              static_cast<uint8_t>(p.face)));
        }
        ifs.ComputeFixedPolygonSize();
    }

    // Packed polygon normals for the edge classification; the threshold does not matter.
    const BKNormals* PolygonNormals()
    {
        EXPECT_TRUE(ifs.ComputeNormals(&display, false, nullptr, 3.0e38f));
        return display.GetPolygonNormals();
    }

    // The edge types, empty when there are none.
    std::vector<int> EdgeTypes() const
    {
        const uint8_t* types = ifs.GetEdgeTypes();
        if (!types)
            return {};
        return std::vector<int>(types, types + ifs.GetNumPolygonNodes());
    }

    BKDisplayNodes display;
    BKPartIFS ifs;
};

// The eight corners of the unit cube, corner k at (k & 1, k >> 1 & 1, k >> 2 & 1), and its
// six faces counter-clockwise seen from outside.
inline std::vector<BKVector> CubeCorners()
{
    std::vector<BKVector> corners;
    for (int k = 0; k < 8; ++k)
        corners.push_back(BKVector(float(k & 1), float((k >> 1) & 1), float((k >> 2) & 1)));
    return corners;
}

inline std::vector<FacePolygon> CubeFaces()
{
    return {{{0, 2, 3, 1}}, {{4, 5, 7, 6}}, {{0, 1, 5, 4}},
            {{2, 6, 7, 3}}, {{0, 4, 6, 2}}, {{1, 3, 7, 5}}};
}
} // namespace kavtest

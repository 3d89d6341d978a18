// Inline part of BKOPartDrawSupport.h: the edge walk, kept in the header so that the
// colour callback of each pass is inlined into the loop.
#pragma once

#include "BKOIFSGeometry.h"

#include <GL/gl.h>

inline void BKGLVertex(const BKVector& v)
{
    glVertex3f(v.x, v.y, v.z);
}

template <class VertexColor> int BKEdgeWalk::Walk(VertexColor&& vertexColor) const
{
    if (!ifs || !edgeTypes || !coordinates)
        return 0;
    const int numPolygons = ifs->GetNumPolygons();
    const int* connectivity = ifs->GetConnectivityArray().GetData();
    const int numPositions = ifs->GetNumPolygonNodes();
    int drawn = 0;
    bool open = false;
    auto vertex = [&](int position)
    {
        const int node = connectivity[position];
        vertexColor(position, node);
        BKGLVertex(coordinates[node]);
    };
    auto valid = [&](int position)
    {
        return position >= 0 && position < numPositions && connectivity[position] >= 0 &&
               connectivity[position] < numCoordinates;
    };
    auto segment = [&](int a, int b)
    {
        if (!valid(a) || !valid(b))
            return;
        if (oneAtATime)
            glBegin(GL_LINES);
        else if (!open)
        {
            glBegin(GL_LINES);
            open = true;
        }
        vertex(a);
        vertex(b);
        if (oneAtATime)
            glEnd();
        ++drawn;
    };
    for (int p = 0; p < numPolygons; ++p)
    {
        const int n = ifs->GetPolygonSize(p);
        if (n < minSize || n < 1 || Skipped(p))
            continue;
        const int start = ifs->GetPolygonStart(p);
        if (n == 1)
        {
            // Point elements show in every line pass: their own edge type is always 0.
            if (!valid(start))
                continue;
            if (open)
            {
                glEnd();
                open = false;
            }
            glBegin(GL_POINTS);
            vertex(start);
            glEnd();
            ++drawn;
            continue;
        }
        if (n == 2)
        {
            // Its closing edge is the segment itself: drawn once.
            if (segmentsAlways || ((edgeTypes[start] | edgeTypes[start + 1]) & edgeBit))
                segment(start, start + 1);
            continue;
        }
        for (int k = 0; k < n - 1; ++k)
        {
            if (edgeTypes[start + k] & edgeBit)
                segment(start + k, start + k + 1);
        }
        if (edgeTypes[start + n - 1] & edgeBit)
            segment(start + n - 1, start);
    }
    if (open)
        glEnd();
    return drawn;
}

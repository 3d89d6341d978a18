#include "BKOPartFaceLoops.h"

#include "BKOArray.h"
#include "BKOColorLegendInterface.h"
#include "BKODrawContext.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"

#include <GL/gl.h>

namespace
{
// The input with the normal arrays that do not cover the face set or nodes dropped, and
// whether every connectivity entry names a coordinate (then no corner needs a check). A loop
// over part of the face set checks its corners instead of the whole connectivity.
struct Prepared
{
    BKFaceLoopInput in;
    const int* connectivity = nullptr;
    int numPositions = 0;
    const BKVector* coords = nullptr;
    int numCoords = 0;
    bool allValid = false;
    bool texture = false;

    explicit Prepared(const BKFaceLoopInput& input, bool wholeFaceSet = true) : in(input)
    {
        if (!in.ifs || !in.coordinates)
            return;
        connectivity = in.ifs->GetConnectivityArray().GetData();
        numPositions = in.ifs->GetNumPolygonNodes();
        coords = in.coordinates->GetData();
        numCoords = in.coordinates->GetCount();
        if (in.nodeNormals && in.nodeNormals->GetNumNormals() < numCoords)
            in.nodeNormals = nullptr;
        if (in.polygonNormals && in.polygonNormals->GetNumNormals() < in.ifs->GetNumPolygons())
            in.polygonNormals = nullptr;
        // The projection reads the polygon normal (and the node normal) of every corner.
        texture = in.texturing && in.polygonNormals;
        if (!wholeFaceSet)
            return;
        int maxNode = -1;
        bool negative = false;
        for (int i = 0; i < numPositions; ++i)
        {
            const int node = connectivity[i];
            maxNode = node > maxNode ? node : maxNode;
            negative = negative || node < 0;
        }
        allValid = !negative && maxNode < numCoords;
    }
    bool Ready() const { return connectivity && coords; }

    bool Valid(int start, int n) const
    {
        if (start < 0 || start + n > numPositions)
            return false;
        if (allValid)
            return true;
        for (int k = 0; k < n; ++k)
        {
            const int node = connectivity[start + k];
            if (node < 0 || node >= numCoords)
                return false;
        }
        return true;
    }

    void Corner(int p, int position, const BKFringeColoring* coloring) const
    {
        const int node = connectivity[position];
        if (in.smooth)
            BKSetGLNodeNormal(in.nodeNormals, node, in.polygonNormals, p, in.byteNormals);
        if (coloring)
            coloring->EmitVertex(position, node);
        if (texture)
            in.texturing->EmitTextureCoordinate(*in.coordinates, node, *in.polygonNormals, p,
                                                in.nodeNormals, node);
        const BKVector& v = coords[node];
        glVertex3f(v.x, v.y, v.z);
    }

    void Face(int p, int start, int n, const BKFringeColoring* coloring) const
    {
        if (coloring)
            coloring->EmitPolygon(p);
        if (!in.smooth && in.polygonNormals)
            BKSetGLNormal(*in.polygonNormals, p, in.byteNormals);
        for (int k = 0; k < n; ++k)
            Corner(p, start + k, coloring);
    }
};

template <class Body> void ForEachPolygon(const BKIFS& ifs, const BKIntArray* list, Body&& body)
{
    if (list)
    {
        const int n = ifs.GetNumPolygons();
        for (int i = 0; i < list->GetCount(); ++i)
        {
            const int p = (*list)[i];
            if (p >= 0 && p < n)
                body(p);
        }
        return;
    }
    for (int p = 0, n = ifs.GetNumPolygons(); p < n; ++p)
        body(p);
}

// The single-node or two-node polygons of the size in one block.
int DrawSmallPolygons(const BKFaceLoopInput& input, const BKFringeColoring* coloring,
                      const BKIntArray* list, uint8_t mask, int size)
{
    const Prepared prep(input);
    if (!prep.Ready())
        return 0;
    int drawn = 0;
    bool open = false;
    ForEachPolygon(*input.ifs, list,
                   [&](int p)
                   {
                       if (input.ifs->GetPolygonSize(p) != size || input.Skipped(p, mask) ||
                           (size == 2 && input.lineFilter && input.lineFilter->IsDrawnOtherwise(p)))
                           return;
                       const int start = input.ifs->GetPolygonStart(p);
                       if (!prep.Valid(start, size))
                           return;
                       if (!open)
                       {
                           glBegin(size == 1 ? GL_POINTS : GL_LINES);
                           open = true;
                       }
                       if (coloring)
                           coloring->EmitPolygon(p);
                       for (int k = 0; k < size; ++k)
                       {
                           const int node = prep.connectivity[start + k];
                           if (coloring)
                               coloring->EmitVertex(start + k, node);
                           BKGLVertex(prep.coords[node]);
                       }
                       ++drawn;
                   });
    if (open)
        glEnd();
    return drawn;
}
} // namespace

bool BKFaceLoopInput::Valid(int p) const
{
    if (!ifs || !coordinates)
        return false;
    const int start = ifs->GetPolygonStart(p);
    const int n = ifs->GetPolygonSize(p);
    if (start < 0 || start + n > ifs->GetNumPolygonNodes())
        return false;
    const int* nodes = ifs->GetConnectivityArray().GetData() + start;
    for (int k = 0; k < n; ++k)
    {
        if (nodes[k] < 0 || nodes[k] >= coordinates->GetCount())
            return false;
    }
    return true;
}

// Faces drawn between two flushes of the GL pipeline.
constexpr int kFacesPerFlush = 8192;

BKFaceLoopResult BKDrawFaces(const BKFaceLoopInput& input, const BKFringeColoring* coloring,
                             const BKIntArray* list, bool polygonEach)
{
    BKFaceLoopResult result;
    const Prepared prep(input);
    if (!prep.Ready())
        return result;
    BKPrimitiveRun run;
    ForEachPolygon(*input.ifs, list,
                   [&](int p)
                   {
                       const int n = input.ifs->GetPolygonSize(p);
                       if (n <= 0 || input.Skipped(p, input.flagMask))
                           return;
                       if (n < 3)
                       {
                           result.points = result.points || n == 1;
                           result.lines = result.lines || n == 2;
                           return;
                       }
                       const int start = input.ifs->GetPolygonStart(p);
                       if (!prep.Valid(start, n))
                           return;
                       if (polygonEach)
                           run.BeginMode(GL_POLYGON);
                       else
                           run.Begin(n);
                       prep.Face(p, start, n, coloring);
                       // A software renderer holds every primitive of a frame until a
                       // flush: flushing now and then bounds that memory on big faces sets.
                       if (++result.faces % kFacesPerFlush == 0)
                       {
                           run.End();
                           glFlush();
                       }
                   });
    run.End();
    return result;
}

int BKDrawPointPolygons(const BKFaceLoopInput& in, const BKFringeColoring* coloring,
                        const BKIntArray* list, uint8_t mask)
{
    return DrawSmallPolygons(in, coloring, list, mask, 1);
}

int BKDrawLinePolygons(const BKFaceLoopInput& in, const BKFringeColoring* coloring,
                       const BKIntArray* list, uint8_t mask)
{
    return DrawSmallPolygons(in, coloring, list, mask, 2);
}

bool BKDrawUniformFaces(const BKFaceLoopInput& input, const BKFringeColoring* coloring)
{
    if (!input.ifs)
        return false;
    const int size = input.ifs->GetFixedPolygonSize();
    if (size != 3 && size != 4)
        return false;
    const Prepared prep(input);
    if (!prep.Ready())
        return true;
    const int numPolygons = input.ifs->GetNumPolygons();
    // Fixed layout: polygon p starts at size * p.
    const int usable =
        prep.numPositions / size < numPolygons ? prep.numPositions / size : numPolygons;
    glBegin(size == 3 ? GL_TRIANGLES : GL_QUADS);
    // With per-polygon start arrays the starts are read, not computed.
    const bool packed = !input.ifs->GetPolygonStartArray();
    const bool tests = input.flags || prep.texture || coloring || !prep.allValid || !packed;
    if (!tests && !input.smooth && prep.in.polygonNormals)
    {
        // The fast loop: flat normals, no flags, no colours.
        const BKNormals& normals = *prep.in.polygonNormals;
        const int* c = prep.connectivity;
        for (int p = 0; p < usable; ++p, c += size)
        {
            BKSetGLNormal(normals, p, input.byteNormals);
            for (int k = 0; k < size; ++k)
                BKGLVertex(prep.coords[c[k]]);
        }
    }
    else if (!tests)
    {
        const int* c = prep.connectivity;
        for (int p = 0; p < usable; ++p, c += size)
        {
            for (int k = 0; k < size; ++k)
            {
                if (input.smooth)
                    BKSetGLNodeNormal(prep.in.nodeNormals, c[k], prep.in.polygonNormals, p,
                                      input.byteNormals);
                BKGLVertex(prep.coords[c[k]]);
            }
        }
    }
    else
    {
        for (int p = 0; p < numPolygons; ++p)
        {
            const int start = input.ifs->GetPolygonStart(p);
            if (input.Skipped(p, input.flagMask) || input.ifs->GetPolygonSize(p) != size ||
                !prep.Valid(start, size))
                continue;
            prep.Face(p, start, size, coloring);
        }
    }
    glEnd();
    return true;
}

bool BKFillFaceArrays(const BKFaceLoopInput& input, int first, int last, uint8_t skipMask,
                      float* vertices, int vertexStride, float* normals, int normalStride,
                      const BKFringeColoring* coloring, float* texCoords, int texCoordStride,
                      int& count)
{
    count = 0;
    if (!input.ifs || !vertices || !normals)
        return false;
    const int size = input.ifs->GetFixedPolygonSize();
    if (size != 3 && size != 4)
        return false;
    const Prepared prep(input, false);
    if (!prep.Ready() || !prep.in.nodeNormals || !prep.in.polygonNormals)
        return false;
    if (texCoords && (!coloring || !coloring->legend))
        return false;
    const int numPolygons = input.ifs->GetNumPolygons();
    if (first < 0)
        first = 0;
    if (last >= numPolygons)
        last = numPolygons - 1;
    const BKNormals& nodeNormals = *prep.in.nodeNormals;
    const BKNormals& polygonNormals = *prep.in.polygonNormals;
    // The legend's texture coordinates of the indices met, so that each corner costs a
    // table read instead of two virtual calls; an entry holds the last index of its slot.
    struct TexCoord
    {
        int32_t index = -1;
        float s = 0.0f;
        float t = 0.0f;
    };
    TexCoord cache[256];
    for (int p = first; p <= last; ++p)
    {
        const int start = input.ifs->GetPolygonStart(p);
        if (input.Skipped(p, skipMask) || input.ifs->GetPolygonSize(p) != size ||
            !prep.Valid(start, size))
            continue;
        const BKVector polygonNormal = polygonNormals.Get(p);
        for (int k = 0; k < size; ++k)
        {
            const int node = prep.connectivity[start + k];
            const BKVector& v = prep.coords[node];
            vertices[0] = v.x;
            vertices[1] = v.y;
            vertices[2] = v.z;
            vertices += 3 + vertexStride;
            const BKVector n = input.smooth && !nodeNormals.IsUndefined(node)
                                   ? nodeNormals.Get(node)
                                   : polygonNormal;
            normals[0] = n.x;
            normals[1] = n.y;
            normals[2] = n.z;
            normals += 3 + normalStride;
            if (texCoords)
            {
                uint16_t index = 0;
                if (coloring->PerPolygon())
                    index = coloring->Index(p);
                else if (coloring->layout == 2)
                    index = coloring->Index(node);
                else if (coloring->layout == 3)
                    index = coloring->Index(start + k);
                TexCoord& entry = cache[index & 255];
                if (entry.index != index)
                {
                    entry.index = index;
                    coloring->legend->GetTextureCoordinateByIndex(index, entry.s, entry.t);
                }
                texCoords[0] = entry.s;
                texCoords[1] = entry.t;
                texCoords += 2 + texCoordStride;
            }
        }
        ++count;
    }
    return true;
}

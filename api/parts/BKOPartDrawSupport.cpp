#include "BKOPartDrawSupport.h"

#include "BKOColorLegendInterface.h"
#include "BKONodes.h"

#include <GL/gl.h>

namespace
{
BKPartDrawObserver* g_pPartDrawObserver = nullptr;

constexpr float kByteToFloat = 1.0f / 127.0f;
} // namespace

void BKSetPartDrawObserver(BKPartDrawObserver* observer)
{
    g_pPartDrawObserver = observer;
}

BKPartDrawObserver* BKGetPartDrawObserver()
{
    return g_pPartDrawObserver;
}

void BKSetGLNormal(const BKNormals& normals, int i, bool byteNormals)
{
    const int8_t* b = normals.GetData() + 3 * static_cast<int64_t>(i);
    if (byteNormals)
        glNormal3bv(reinterpret_cast<const GLbyte*>(b));
    else
        glNormal3f(b[0] * kByteToFloat, b[1] * kByteToFloat, b[2] * kByteToFloat);
}

void BKSetGLNodeNormal(const BKNormals* nodeNormals, int node, const BKNormals* polygonNormals,
                       int polygon, bool byteNormals)
{
    if (nodeNormals && node >= 0 && node < nodeNormals->GetNumNormals() &&
        !nodeNormals->IsUndefined(node))
        BKSetGLNormal(*nodeNormals, node, byteNormals);
    else if (polygonNormals && polygon >= 0 && polygon < polygonNormals->GetNumNormals())
        BKSetGLNormal(*polygonNormals, polygon, byteNormals);
}

unsigned int BKFacePrimitive(int corners)
{
    if (corners == 3)
        return GL_TRIANGLES;
    if (corners == 4)
        return GL_QUADS;
    return GL_POLYGON;
}

void BKPrimitiveRun::Begin(int corners)
{
    BeginMode(BKFacePrimitive(corners));
}

void BKPrimitiveRun::BeginMode(unsigned int mode)
{
    if (mode == m_eOpen && mode != GL_POLYGON)
        return;
    End();
    glBegin(mode);
    m_eOpen = mode;
}

void BKPrimitiveRun::End()
{
    if (m_eOpen == 0xFFFFFFFFu)
        return;
    glEnd();
    m_eOpen = 0xFFFFFFFFu;
}

void BKEmitColorIndex(const BKColorLegendInterface& legend, bool textured, uint16_t index,
                      uint8_t alpha)
{
    if (textured)
    {
        float s, t;
        legend.GetTextureCoordinateByIndex(index, s, t);
        glTexCoord2f(s, t);
    }
    else
        legend.SetGLColorByIndex(index, alpha);
}

void BKFringeColoring::Emit(uint16_t index) const
{
    if (legend)
        BKEmitColorIndex(*legend, textured, index, alpha);
}

void BKShrinkPolygon(const BKVector* coordinates, const int* nodes, int count, float factor,
                     BKVector* out)
{
    if (count <= 0)
        return;
    BKVector c(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < count; ++k)
        c = c + coordinates[nodes[k]];
    c = c * (1.0f / static_cast<float>(count));
    for (int k = 0; k < count; ++k)
    {
        const BKVector& q = coordinates[nodes[k]];
        out[k] = q + (c - q) * factor;
    }
}

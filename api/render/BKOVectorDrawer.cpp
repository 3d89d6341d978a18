/*
 * Draws vectors as arrows in one of two ways: as a lit 3D glyph drawn once per vector under its
 * own matrix, or as unlit lines, heads and points collected in a vertex array and drawn in runs.
 * Settings come first, then BeginDrawing, a SetVectorColor and DrawVector per vector, and
 * EndDrawing. The batch context is non-null between Begin and End; it locks the arrow settings and
 * makes DrawVector work. TransformVector is a separate step for the caller, as DrawVector takes
 * its vector as it is. The glyph has unit length along z and is rebuilt at BeginDrawing when the
 * wanted shape differs from the built one.
 */
#include "BKOVectorDrawer.h"

#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKOIFSGeometry.h"
#include "BKOMaterial.h"
#include "BKONodes.h"
#include "BKOOGLExtensions.h"
#include "BKORenderContextWin.h"
#include "BKOShapes.h"
#include "BKOTessellation.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
constexpr int kGlyphSegments = 20;
constexpr float kPi = 3.1415927f;

// The run arrays of line vectors: vertices of lines, of triangles and of points. One vector
// adds at most its segment and two heads outlined (each outline corner twice), two heads of
// triangles, or one point.
constexpr int kRunLineVertices = 16384;
constexpr int kRunTriangleVertices = 16384;
constexpr int kRunPointVertices = 4096;
// Two for the segment, then two heads with two vertices per outline corner. HasRunRoom reserves
// this worst case, so AddRunVertex needs no check of its own.
constexpr int kMaxLinesPerVector = 2 + 2 * 2 * BK_ARROW_HEAD_MAX_VERTICES;
constexpr int kMaxTrianglesPerVector = 2 * BK_ARROW_HEAD_MAX_VERTICES;
// One allocation holds three areas: lines from 0, triangles from 16384 and points from 32768,
// 36864 vertices in all.
constexpr int kRunFirstTriangle = kRunLineVertices;
constexpr int kRunFirstPoint = kRunFirstTriangle + kRunTriangleVertices;
constexpr int kRunVertices = kRunFirstPoint + kRunPointVertices;

bool IsGlyphStyle(int style)
{
    return (style >= 0 && style <= 3) || (style >= 101 && style <= 105);
}

// Whether the glyph of the shape is closed, so that only its front faces can be seen from
// outside: its pieces follow one another along the axis, and where a head's base disc ends
// an open shaft the disc is at least as wide as the shaft. The flat end discs of style 105
// stand out of its shaft, and their backs show.
bool IsClosedGlyph(const BKArrowShape& shape)
{
    // The head length is a fraction of the unit glyph. Heads that need more than the whole length
    // would give the shaft a negative length and turn it inside out: style 103 with h = 0.2 uses
    // 0.8 and is closed, with h = 0.3 it would use 1.2 and is not.
    const float h = shape.headLength;
    const bool discsCover = shape.headRadius >= shape.shaftRadius;
    switch (shape.style)
    {
    case 0:
    case 104:
        return true;
    case 1:
        return discsCover && h <= 1.0f;
    // No disc is involved here: the flared tube starts with the shaft's own radius.
    case 2:
        return h <= 1.0f;
    case 3:
    case 101:
        return discsCover && 2.0f * h <= 1.0f;
    case 102:
        return 2.0f * h <= 1.0f;
    case 103:
        return discsCover && 4.0f * h <= 1.0f;
    default:
        return false;
    }
}

// Appends a piece to the glyph's face set and node set, renumbered behind the nodes there.
bool Join(const BKIFS& piece, const BKNodes& pieceNodes, BKIFS& ifs, BKNodes& nodes)
{
    BKVectorArray* coordinates = nodes.GetCoordinates();
    // Taken before the append, since the piece's node 0 lands at this position.
    const int offset = coordinates->GetCount();
    // The faces are appended after the coordinates have gone in, so a failure there leaves no face
    // pointing at absent nodes.
    const bool joined =
        coordinates->AddGrow(*pieceNodes.GetCoordinates()) && ifs.Append(piece, offset);
    nodes.MarkStale();
    return joined;
}
} // namespace

// ---------------------------------------------------------------------------------------
// The arrow glyph

bool BKArrowShape::Build(int n, bool caps, BKIFS& ifs, BKDisplayNodes& displayNodes) const
{
    // Styles 0 to 3 run from z = 0 to 1, so the arrow starts at its point; 101 to 105 run from
    // -0.5 to 0.5 and are centred on it. Either way the length is 1, which lets DrawVector use the
    // vector's length as the scale.
    if (!IsGlyphStyle(style))
        return false;
    BKNodes* nodes = new (std::nothrow) BKNodes;
    if (!nodes || !nodes->GetCoordinates())
    {
        delete nodes;
        return BKReportAllocError("BKArrowShape::Build()", __FILE__, __LINE__);
    }
    // From here on the display nodes hold the node set, and the failure paths below do not delete
    // it.
    displayNodes.SetNodes(nodes);
    const float h = headLength;
    const float r = shaftRadius;
    const float R = headRadius;
    auto z = [](float at) { return BKVector(0.0f, 0.0f, at); };
    // A tube from z0 (radius a) to z1 (radius b), outward, one section.
    auto tube = [&](float z0, float z1, float a, float b, bool cap0, bool cap1)
    {
        // Each piece needs an empty node set, because the tessellation numbers its nodes from 0;
        // Join renumbers them.
        BKIFS piece;
        BKNodes pieceNodes;
        return BKTessellateCylinderBetween(z(z0), z(z1), a, b, n, true, cap0, cap1, piece,
                                           pieceNodes, 1) &&
               Join(piece, pieceNodes, ifs, *nodes);
    };
    // A head cone of radius R from its base at z0 to its apex at z1.
    auto cone = [&](float z0, float z1)
    {
        BKIFS piece;
        BKNodes pieceNodes;
        return BKTessellateConeBetween(z(z0), z(z1), R, n, true, caps, true, piece, pieceNodes) &&
               Join(piece, pieceNodes, ifs, *nodes);
    };
    auto disk = [&](float at, bool faceDown)
    {
        BKIFS piece;
        BKNodes pieceNodes;
        if (!BKTessellateCircle(R, n, faceDown, &piece, pieceNodes))
            return false;
        // The circle is made in z = 0 and must be moved before Join copies its coordinates.
        pieceNodes.GetCoordinates()->Translate(0.0f, 0.0f, at);
        pieceNodes.MarkStale();
        return Join(piece, pieceNodes, ifs, *nodes);
    };
    bool built = false;
    switch (style)
    {
    case 0:
        built = tube(0.0f, 1.0f, r, r, caps, caps);
        break;
    case 1:
        // The shaft's upper end stays open because the cone's base disc covers it.
        built = tube(0.0f, 1.0f - h, r, r, caps, false) && cone(1.0f - h, 1.0f);
        break;
    case 2:
        built = tube(0.0f, 1.0f - h, r, r, caps, false) && tube(1.0f - h, 1.0f, r, R, false, caps);
        break;
    case 3:
        built = tube(0.0f, 1.0f - 2.0f * h, r, r, caps, false) && cone(1.0f - 2.0f * h, 1.0f - h) &&
                cone(1.0f - h, 1.0f);
        break;
    case 101:
    case 102:
    {
        // Half the shaft's length: h = 0.2 gives o = 0.3, a shaft from -0.3 to 0.3 and heads over
        // the remaining 0.2 at each end.
        const float o = (1.0f - 2.0f * h) / 2.0f;
        built = tube(-o, o, r, r, false, false);
        if (style == 101)
            built = built && cone(-o, -0.5f) && cone(o, 0.5f);
        else
            built = built && tube(-o, -0.5f, r, R, false, caps) && tube(o, 0.5f, r, R, false, caps);
        break;
    }
    case 103:
    {
        // Two heads at each end: h = 0.2 gives o = 0.1, inner heads from 0.1 to 0.3 and outer ones
        // from 0.3 to 0.5, mirrored below.
        const float o = (1.0f - 4.0f * h) / 2.0f;
        built = tube(-o, o, r, r, false, false) && cone(-o, -o - h) && cone(-o - h, -0.5f) &&
                cone(o, o + h) && cone(o + h, 0.5f);
        break;
    }
    case 104:
        built = tube(-0.5f, 0.5f, r, r, caps, caps);
        break;
    default: // 105
        // The lower disk faces -z and the upper one +z, both away from the shaft.
        built = tube(-0.5f, 0.5f, r, r, false, false) && disk(-0.5f, true) && disk(0.5f, false);
        break;
    }
    // SetGlyphGeometry later asks for exactly one normal per node, which this call has to supply.
    return built && ifs.ComputeNormals(&displayNodes, false, nullptr, kPi);
}

// ---------------------------------------------------------------------------------------
// Configuration

BKVectorDrawer::BKVectorDrawer(int id, const BKString& name)
    : BKContextObject(id, name), m_bUse3DArrows(true), m_iLineWidth(1), m_iArrowStyle(1),
      m_fArrowSize(1.0f), m_bLengthFilter(false), m_fFilterMin2(0.0f), m_fFilterMax2(0.0f),
      m_bLengthClamp(false), m_fClampMin(0.0f), m_fClampMax(0.0f), m_fClampMin2(0.0f),
      m_fClampMax2(0.0f), m_fScaleFactor(1.0f), m_bOffsetNonZero(false), m_fMinLength2(1e-30f),
      m_bShortAsPoints(false), m_iPointSize(1), m_iDrawMode(0), m_pBatchContext(nullptr),
      m_bSavedTwoSidedLighting(false), m_bSavedNormalize(false), m_bDrawRangeElements(false),
      m_vertexBuffer(true), m_normalBuffer(true), m_indexBuffer(false), m_iNumDrawn(0),
      m_iNumShort(0), m_aColor{255, 255, 255, 255}, m_bCulling(false), m_bSavedCullFace(false),
      m_iSavedCullFaceMode(GL_BACK), m_iRunLines(0), m_iRunTriangles(0), m_iRunPoints(0)
{
    // An unset shape makes the first 3D BeginDrawing build the glyph.
    m_builtShape.SetUnset();
}

void BKVectorDrawer::SetUse3DArrows(bool use)
{
    // DrawVector and EndDrawing branch on this flag, so a change inside a batch would end it by
    // the wrong path and leave state unrestored.
    if (!m_pBatchContext)
        m_bUse3DArrows = use;
}

void BKVectorDrawer::SetArrowSettings(int lineWidth, int arrowStyle, float arrowSize)
{
    if (m_pBatchContext)
        return;
    m_iLineWidth = lineWidth;
    // Kept unchecked because the line drawing also knows style 4, for which SetArrowGeometry falls
    // back to style 0.
    m_iArrowStyle = arrowStyle;
    m_fArrowSize = arrowSize;
}

void BKVectorDrawer::SetArrowGeometry(float shaftRadius, int style, float headRadius,
                                      float headLength)
{
    if (m_pBatchContext)
        return;
    m_arrowShape.shaftRadius = shaftRadius < 0.0f ? 0.0f : shaftRadius;
    m_arrowShape.style = IsGlyphStyle(style) ? style : 0;
    m_arrowShape.headRadius = headRadius < 0.0f ? 0.0f : headRadius;
    m_arrowShape.headLength = headLength < 0.0f ? 0.0f : headLength;
}

void BKVectorDrawer::ComputeArrowGeometry()
{
    if (m_pBatchContext)
        return;
    // Radii are fractions of the arrow length. Width 1 gives 0.02, width 2 gives 0.0325, and from
    // width 5 on the result stays at 0.07.
    float shaft = 0.02f + static_cast<float>(m_iLineWidth - 1) * 0.25f * 0.05f;
    shaft = shaft < 0.02f ? 0.02f : (shaft > 0.07f ? 0.07f : shaft);
    // Size 1 gives a head of radius 0.07 and length 0.2. A small size with a wide line can make
    // the head narrower than the shaft, as 0.035 against 0.07 for size 0.5 and width 5;
    // IsClosedGlyph then rules out culling.
    SetArrowGeometry(shaft, m_iArrowStyle, 0.07f * m_fArrowSize, 0.2f * m_fArrowSize);
}

bool BKVectorDrawer::SetLengthFilterRange(float min, float max)
{
    // Written as a negated test so that a NaN bound is refused as well; the old range then stays.
    // Setting a range does not switch the filter on.
    if (!(min >= 0.0f && min <= max))
        return false;
    m_fFilterMin2 = min * min;
    m_fFilterMax2 = max * max;
    return true;
}

bool BKVectorDrawer::SetLengthClampRange(float min, float max)
{
    if (!(min >= 0.0f && min <= max))
        return false;
    // The squares serve the range test without a square root, the plain bounds the rescaling in
    // TransformVector.
    m_fClampMin = min;
    m_fClampMax = max;
    m_fClampMin2 = min * min;
    m_fClampMax2 = max * max;
    return true;
}

bool BKVectorDrawer::SetScaleFactor(float factor)
{
    if (!(factor >= 0.0f))
        return false;
    m_fScaleFactor = factor;
    return true;
}

void BKVectorDrawer::SetOffsetVector(const BKVector& offset)
{
    m_offset = offset;
    m_bOffsetNonZero = !offset.IsZero(true);
}

void BKVectorDrawer::SetMinimumLength(float length)
{
    // A negative or NaN length becomes 0.
    if (!(length >= 0.0f))
        length = 0.0f;
    m_fMinLength2 = length * length;
}

void BKVectorDrawer::SetShortVectorPoints(bool asPoints, int pointSize)
{
    m_bShortAsPoints = asPoints;
    // The size reaches the context at the next BeginDrawing, not in a batch already open.
    m_iPointSize = pointSize <= 0 ? 1 : pointSize;
}

// ---------------------------------------------------------------------------------------
// Drawing

bool BKVectorDrawer::TransformVector(const BKVector& in, BKVector& out) const
{
    // The order is offset, filter, clamp, scale: filter and clamp see the length after the offset
    // but before the scale factor. On false the output may already have been changed.
    float length2 = in.GetLengthSq();
    // An undefined component (or a NaN) makes the squared length fail this test.
    if (!(length2 < 2.99e38f))
        return false;
    out = in;
    if (m_bOffsetNonZero)
    {
        out += m_offset;
        length2 = out.GetLengthSq();
    }
    if (m_bLengthFilter && (length2 < m_fFilterMin2 || length2 > m_fFilterMax2))
        return false;
    const float scale = m_fScaleFactor;
    float drawn2;
    if (!m_bLengthClamp || (length2 >= m_fClampMin2 && length2 <= m_fClampMax2))
    {
        out *= scale;
        drawn2 = scale * length2 * scale;
    }
    else if (length2 == 0.0f)
    {
        // A zero vector has no direction to stretch to the lower bound, and the branch below would
        // divide by zero.
        out.Set(0.0f, 0.0f, 0.0f);
        drawn2 = 0.0f;
    }
    else
    {
        const float bound = length2 < m_fClampMin2 ? m_fClampMin : m_fClampMax;
        // Sets the length to bound times scale. With a clamp range of 1 to 2, scale 3 and length
        // 4, the factor is 2 * 3 / 4 = 1.5 and the drawn length 6, so drawn2 is 36.
        out *= bound * scale / std::sqrt(length2);
        drawn2 = scale * bound * bound * scale;
    }
    // With points switched on, vectors below the minimum pass too, since DrawVector marks them
    // with a point.
    return drawn2 >= m_fMinLength2 || m_bShortAsPoints;
}

bool BKVectorDrawer::BeginDrawing(BKDrawContext& dc, int requestedMode)
{
    BKRenderContext* rc = dc.GetRenderContext();
    // A false return leaves no new batch open, and a batch already running goes on undisturbed.
    if (m_pBatchContext || !rc)
        return false;
    m_iNumDrawn = 0;
    m_iNumShort = 0;
    dc.SetPointSize(m_iPointSize);
    if (!m_bUse3DArrows)
    {
        // The run keeps colours as bytes, as the frame buffer does.
        float current[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Vectors drawn before the first SetVectorColor take GL's current colour; a component of
        // 0.5 becomes 128.
        glGetFloatv(GL_CURRENT_COLOR, current);
        for (int k = 0; k < 4; ++k)
            m_aColor[k] = static_cast<uint8_t>(std::clamp(current[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        // The array is kept for later batches, so it is allocated once.
        if (!m_pRun)
        {
            m_pRun.reset(new (std::nothrow) RunVertex[kRunVertices]);
            if (!m_pRun)
                return BKReportAllocError("BKVectorDrawer::BeginDrawing()", __FILE__, __LINE__);
        }
        m_iRunLines = m_iRunTriangles = m_iRunPoints = 0;
        dc.SetLineWidth(m_iLineWidth);
        // Set last, because a non-null context is what marks the batch as open.
        m_pBatchContext = rc;
        return true;
    }
    if (m_arrowShape != m_builtShape && !RebuildGlyph())
        return false;
    int mode = requestedMode;
    // Any other value leaves the choice to the context: buffer objects if it has them, else vertex
    // arrays.
    if (mode < BK_VD_MODE_IMMEDIATE || mode > BK_VD_MODE_BUFFER_OBJECTS)
        mode = BKGetVBOExtensions(rc) ? BK_VD_MODE_BUFFER_OBJECTS : BK_VD_MODE_VERTEX_ARRAYS;
    if (mode == BK_VD_MODE_BUFFER_OBJECTS)
    {
        if (UploadGlyphToVBOs(rc) && m_normalBuffer.Bind(rc))
        {
            // GL ties a pointer to the buffer bound at the time of the call, so each bind must
            // precede its pointer. The null is an offset of 0 into that buffer.
            glNormalPointer(GL_FLOAT, 0, nullptr);
            m_vertexBuffer.Bind(rc);
            glVertexPointer(3, GL_FLOAT, 0, nullptr);
            glEnableClientState(GL_NORMAL_ARRAY);
            glEnableClientState(GL_VERTEX_ARRAY);
            // Stays bound for the whole batch; DrawGlyph passes offsets into it instead of an
            // index address.
            m_indexBuffer.Bind(rc);
        }
        else
            mode = BK_VD_MODE_VERTEX_ARRAYS;
    }
    // Tested afresh rather than as an else, so that a failed upload arrives here.
    if (mode == BK_VD_MODE_VERTEX_ARRAYS)
    {
        // GL keeps these addresses, so the glyph arrays must not be reallocated before EndDrawing.
        glNormalPointer(GL_FLOAT, 0, m_glyphNormals.GetData());
        glVertexPointer(3, GL_FLOAT, 0, m_glyphVertices.GetData());
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    m_iDrawMode = mode;
    m_bDrawRangeElements = BKOGLExtensions::HasGL12(rc->GetExtensions());
    m_bSavedTwoSidedLighting = dc.IsTwoSidedLightingOn();
    m_bSavedNormalize = dc.IsNormalizeOn();
    dc.SetTwoSidedLighting(false);
    // The per-vector matrix scales normals by the vector's length; without renormalising, lighting
    // would vary with it.
    dc.SetNormalize(true);
    dc.SetSmoothShading(true);
    // Judges the built shape, so it has to follow RebuildGlyph.
    BeginCulling();
    m_pBatchContext = rc;
    return true;
}

// Back faces of a closed glyph are hidden behind its front faces as long as depth is tested
// and written, nothing blends and polygons are filled: culling them leaves the picture as it
// is and spares the rasteriser half the glyph.
void BKVectorDrawer::BeginCulling()
{
    m_bCulling = false;
    // Any early return leaves m_bCulling false, and EndCulling then touches no GL state.
    if (!IsClosedGlyph(m_builtShape) || !glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_BLEND))
        return;
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    GLint polygonModes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    if (!depthMask || polygonModes[0] != GL_FILL || polygonModes[1] != GL_FILL)
        return;
    // The caller's culling state is saved before it is overwritten, for EndCulling to put back.
    m_bSavedCullFace = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    GLint mode = GL_BACK;
    glGetIntegerv(GL_CULL_FACE_MODE, &mode);
    m_iSavedCullFaceMode = mode;
    // The pieces are built facing outward, and the matrix of a vector is a rotation with a
    // positive scale, which keeps the winding.
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    m_bCulling = true;
}

void BKVectorDrawer::EndCulling()
{
    if (!m_bCulling)
        return;
    m_bCulling = false;
    glCullFace(static_cast<GLenum>(m_iSavedCullFaceMode));
    if (!m_bSavedCullFace)
        glDisable(GL_CULL_FACE);
}

void BKVectorDrawer::SetVectorColor(const BKRGBColor& color, uint8_t alpha)
{
    // Both ways of drawing are served: the bytes go into run vertices, the GL colour applies to
    // glyphs and their short-vector points.
    m_aColor[0] = color.r;
    m_aColor[1] = color.g;
    m_aColor[2] = color.b;
    m_aColor[3] = alpha;
    glColor4ub(color.r, color.g, color.b, alpha);
}

void BKVectorDrawer::DrawVector(BKDrawContext& dc, const BKVector& point, const BKVector& vector)
{
    if (!m_pBatchContext)
        return;
    const float length2 = vector.GetLengthSq();
    // A length equal to the minimum counts as short, and so does a NaN, because the comparison is
    // negated.
    const bool isShort = !(length2 > m_fMinLength2);
    if (!m_bUse3DArrows)
    {
        // Room is made before the vector is added, so its segment and heads stay in one run.
        if (!HasRunRoom())
            DrawRun(dc);
        if (!isShort)
            CollectLineVector(point, vector);
        else if (m_bShortAsPoints)
            AddRunVertex(m_iRunPoints, kRunFirstPoint, point);
        m_iNumShort += isShort ? 1 : 0;
        return;
    }
    if (isShort)
    {
        if (m_bShortAsPoints)
        {
            // Points are drawn unlit; the next glyph switches lighting on again below.
            dc.SetLighting(false);
            glBegin(GL_POINTS);
            glVertex3f(point.x, point.y, point.z);
            glEnd();
        }
        ++m_iNumShort;
        return;
    }
    const float length = std::sqrt(length2);
    if (!(length > 0.0f))
        return;
    // The quaternion below is (z cross d, 1 + z dot d). For d = +x it is (0, 1, 0, 1), a quarter
    // turn about y; its length need not be 1, as the matrix function divides it out.
    const BKVector d = vector / length;
    // The half-way quaternion of +z and d; straight down it degenerates, so a half turn
    // about y takes its place.
    BKQuaternion q(-d.y, d.x, 0.0f, 1.0f + d.z);
    // For d = -z all four components would be 0, which the matrix function turns into no rotation,
    // and the arrow would point up.
    if (d.z < 0.0f && std::fabs(d.x) < 1e-10f && std::fabs(d.y) < 1e-10f)
        q = BKQuaternion(0.0f, 1.0f, 0.0f, 0.0f);
    BKMatrix4 matrix;
    BKQuaternionMatrixScaled(q, length, point, matrix);
    glPushMatrix();
    glMultMatrixf(matrix.m);
    dc.SetLighting(true);
    DrawGlyph();
    ++m_iNumDrawn;
    glPopMatrix();
}

void BKVectorDrawer::DrawGlyph() const
{
    const int count = m_glyphIndices.GetCount();
    if (count == 0)
        return;
    const uint16_t* indices = m_glyphIndices.GetData();
    switch (m_iDrawMode)
    {
    case BK_VD_MODE_IMMEDIATE:
    {
        const BKVector* vertices = m_glyphVertices.GetData();
        const BKVector* normals = m_glyphNormals.GetData();
        glBegin(GL_TRIANGLES);
        for (int k = 0; k < count; ++k)
        {
            // The normal goes first, because glVertex takes the current normal with it.
            glNormal3fv(&normals[indices[k]].x);
            glVertex3fv(&vertices[indices[k]].x);
        }
        glEnd();
        break;
    }
    case BK_VD_MODE_VERTEX_ARRAYS:
        if (m_bDrawRangeElements)
            m_pBatchContext->GetExtensions()->glDrawRangeElements(
                GL_TRIANGLES, 0, static_cast<unsigned int>(m_glyphVertices.GetCount() - 1), count,
                GL_UNSIGNED_SHORT, indices);
        else
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);
        break;
    default:
        // With the index buffer bound, null means its first byte.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        break;
    }
}

bool BKVectorDrawer::HasRunRoom() const
{
    return m_iRunLines + kMaxLinesPerVector <= kRunLineVertices &&
           m_iRunTriangles + kMaxTrianglesPerVector <= kRunTriangleVertices &&
           m_iRunPoints < kRunPointVertices;
}

void BKVectorDrawer::AddRunVertex(int& count, int first, const BKVector& p)
{
    // The caller passes the counter and start of one area; the counter is advanced here.
    RunVertex& v = m_pRun[static_cast<size_t>(first + count++)];
    std::memcpy(v.color, m_aColor, sizeof(v.color));
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
}

void BKVectorDrawer::AddArrowHead(const BKVector& tail, const BKVector& tip)
{
    BKVector corners[BK_ARROW_HEAD_MAX_VERTICES];
    BKArrowHeadKind kind;
    const int n = BKGetArrowHead(tail, tip, m_fArrowSize, m_iArrowStyle, corners, kind);
    for (int k = 0; k < n; ++k)
    {
        if (kind == BKArrowHeadKind::TRIANGLES)
            AddRunVertex(m_iRunTriangles, kRunFirstTriangle, corners[k]);
        else if (kind == BKArrowHeadKind::LINES)
            AddRunVertex(m_iRunLines, 0, corners[k]);
        else
        {
            // An outline of three corners as three lines.
            AddRunVertex(m_iRunLines, 0, corners[k]);
            // Joins each corner to the next and the third back to the first: k = 0, 1, 2 pair with
            // 1, 2, 0, and k = 5 pairs with 3.
            AddRunVertex(m_iRunLines, 0, corners[k % 3 == 2 ? k - 2 : k + 1]);
        }
    }
}

// The segment and its heads as the line drawing makes them, into the run arrays.
void BKVectorDrawer::CollectLineVector(const BKVector& p, const BKVector& v)
{
    const int style = m_iArrowStyle;
    if (style >= 0 && style <= 4)
    {
        const BKVector tip = p + v;
        AddRunVertex(m_iRunLines, 0, p);
        AddRunVertex(m_iRunLines, 0, tip);
        if (style != 0)
            AddArrowHead(p, tip);
    }
    else if (style >= 101 && style <= 105)
    {
        // These styles are centred on the point: p = 0 and v = (2, 0, 0) give a segment from x =
        // -1 to 1.
        const BKVector half = v * 0.5f;
        const BKVector tail = p - half;
        const BKVector tip = p + half;
        AddRunVertex(m_iRunLines, 0, tail);
        AddRunVertex(m_iRunLines, 0, tip);
        if (style != 104)
        {
            // The second call swaps the ends, which puts a head at the tail as well.
            AddArrowHead(tail, tip);
            AddArrowHead(tip, tail);
        }
    }
    else
        return;
    ++m_iNumDrawn;
}

// The collected lines, heads and points, unlit, each vertex in its vector's colour.
void BKVectorDrawer::DrawRun(BKDrawContext& dc)
{
    if (m_iRunLines == 0 && m_iRunTriangles == 0 && m_iRunPoints == 0)
        return;
    dc.SetLighting(false);
    const RunVertex* run = m_pRun.get();
    // Colour and position are interleaved, so the stride is a whole RunVertex.
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RunVertex), run->color);
    glVertexPointer(3, GL_FLOAT, sizeof(RunVertex), run->position);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Lines, triangles and points are drawn in that order, not in the order the vectors came.
    if (m_iRunLines > 0)
        glDrawArrays(GL_LINES, 0, m_iRunLines);
    if (m_iRunTriangles > 0)
        glDrawArrays(GL_TRIANGLES, kRunFirstTriangle, m_iRunTriangles);
    if (m_iRunPoints > 0)
        glDrawArrays(GL_POINTS, kRunFirstPoint, m_iRunPoints);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // Empties the areas, so that collecting can go on in the same batch.
    m_iRunLines = m_iRunTriangles = m_iRunPoints = 0;
}

void BKVectorDrawer::EndDrawing(BKDrawContext& dc)
{
    // Copied because the member is cleared before UnbindAll needs the context.
    BKRenderContext* rc = m_pBatchContext;
    if (!rc)
        return;
    if (!m_bUse3DArrows)
    {
        // Draws what was collected since the last full run.
        DrawRun(dc);
        m_pBatchContext = nullptr;
        return;
    }
    m_pBatchContext = nullptr;
    EndCulling();
    if (m_iDrawMode == BK_VD_MODE_VERTEX_ARRAYS || m_iDrawMode == BK_VD_MODE_BUFFER_OBJECTS)
    {
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    // Later array pointers would otherwise be taken as offsets into a buffer.
    if (m_iDrawMode == BK_VD_MODE_BUFFER_OBJECTS)
        m_vertexBuffer.UnbindAll(rc);
    dc.SetTwoSidedLighting(m_bSavedTwoSidedLighting);
    dc.SetNormalize(m_bSavedNormalize);
}

// ---------------------------------------------------------------------------------------
// Glyph management

bool BKVectorDrawer::RebuildGlyph()
{
    BKIFS ifs;
    BKDisplayNodes displayNodes;
    if (!m_arrowShape.Build(kGlyphSegments, true, ifs, displayNodes))
    {
        // Also unsets the built shape, so the next BeginDrawing tries again.
        ClearGlyphGeometry();
        return false;
    }
    if (!SetGlyphGeometry(ifs, displayNodes))
        return false;
    // Must follow SetGlyphGeometry, which starts by unsetting the built shape.
    m_builtShape = m_arrowShape;
    return true;
}

void BKVectorDrawer::ClearGlyphGeometry()
{
    m_glyphVertices.Free();
    m_glyphNormals.Free();
    m_glyphIndices.Free();
    m_builtShape.SetUnset();
}

bool BKVectorDrawer::SetGlyphGeometry(const BKIFS& ifs, const BKDisplayNodes& displayNodes)
{
    ClearGlyphGeometry();
    const BKNormals* normals = displayNodes.GetNodeNormals();
    if (!normals)
        return false;
    const int numPolygons = ifs.GetNumPolygons();
    // An empty face set is valid: the arrays stay empty and DrawGlyph draws nothing.
    if (numPolygons <= 0)
        return true;
    const int numNodes = displayNodes.GetNumNodes();
    // Indices are stored in 16 bits, so at most 65534 nodes are accepted.
    if (numNodes >= 65535 || normals->GetNumNormals() != numNodes)
        return false;
    // Counted in 64 bits so that the sum cannot overflow before it is compared with INT32_MAX.
    int64_t numIndices = 0;
    for (int i = 0; i < numPolygons; ++i)
    {
        const int size = ifs.GetPolygonSize(i);
        if (size != 3 && size != 4)
            continue;
        const int* corners = ifs.GetPolygonNodes(i);
        for (int k = 0; k < size; ++k)
        {
            // All corners of triangles and quadrilaterals are checked in this pass, so the copying
            // pass below can narrow them to 16 bits unchecked.
            if (corners[k] < 0 || corners[k] >= numNodes)
                return false;
        }
        numIndices += size == 3 ? 3 : 6;
    }
    if (numIndices > INT32_MAX || !m_glyphVertices.Alloc(numNodes, -1, true) ||
        !m_glyphNormals.Alloc(numNodes, -1, true) ||
        !m_glyphIndices.Alloc(static_cast<int>(numIndices), -1, true))
    {
        ClearGlyphGeometry();
        return BKReportAllocError("BKVectorDrawer::SetGlyphGeometry()", __FILE__, __LINE__);
    }
    const BKVector* coordinates = displayNodes.GetCoordinates();
    for (int i = 0; i < numNodes; ++i)
    {
        m_glyphVertices[i] = coordinates[i];
        m_glyphNormals[i] = normals->Get(i);
    }
    uint16_t* out = m_glyphIndices.GetData();
    for (int i = 0; i < numPolygons; ++i)
    {
        const int size = ifs.GetPolygonSize(i);
        const int* c = ifs.GetPolygonNodes(i);
        // Must accept the same sizes as the counting pass, or the writes would not match the
        // allocation. A quadrilateral 0 1 2 3 becomes 0 1 2 and 2 3 0, both in its own winding.
        if (size == 3 || size == 4)
        {
            *out++ = static_cast<uint16_t>(c[0]);
            *out++ = static_cast<uint16_t>(c[1]);
            *out++ = static_cast<uint16_t>(c[2]);
        }
        if (size == 4)
        {
            *out++ = static_cast<uint16_t>(c[2]);
            *out++ = static_cast<uint16_t>(c[3]);
            *out++ = static_cast<uint16_t>(c[0]);
        }
    }
    return true;
}

bool BKVectorDrawer::UploadGlyphToVBOs(BKRenderContext* rc)
{
    const int numVertices = m_glyphVertices.GetCount();
    // One count serves both arrays, so vertices and normals must match in number; at least one
    // triangle is needed.
    if (!BKGetVBOExtensions(rc) || numVertices == 0 || m_glyphNormals.GetCount() != numVertices ||
        m_glyphIndices.GetCount() < 3)
        return false;
    const int vertexBytes = numVertices * static_cast<int>(sizeof(BKVector));
    const int indexBytes = m_glyphIndices.GetCount() * static_cast<int>(sizeof(uint16_t));
    const bool vertices =
        m_vertexBuffer.SetData(rc, vertexBytes, m_glyphVertices.GetData(), GL_DYNAMIC_DRAW_ARB);
    const bool normals =
        m_normalBuffer.SetData(rc, vertexBytes, m_glyphNormals.GetData(), GL_DYNAMIC_DRAW_ARB);
    const bool indices =
        m_indexBuffer.SetData(rc, indexBytes, m_glyphIndices.GetData(), GL_DYNAMIC_DRAW_ARB);
    // False if one upload failed; BeginDrawing then uses vertex arrays.
    return vertices && normals && indices;
}

bool BKVectorDrawer::ReleaseVBOs(BKRenderContext* rc)
{
    if (!BKGetVBOExtensions(rc))
        return false;
    // The results are kept apart so that a failed deletion does not keep the others from being
    // tried.
    const bool vertices = m_vertexBuffer.Delete(rc);
    const bool normals = m_normalBuffer.Delete(rc);
    const bool indices = m_indexBuffer.Delete(rc);
    return vertices && normals && indices;
}

// ---------------------------------------------------------------------------------------

void BKQuaternionMatrixScaled(const BKQuaternion& q, float scale, const BKVector& translation,
                              BKMatrix4& out)
{
    const float sum = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Dividing by the squared length lets the quaternion have any length but zero; a zero one
    // gives s = 0 and thus a pure scaling.
    const float s = sum > 0.0f ? 2.0f / sum : 0.0f;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float* m = out.m;
    // Stored by columns, as glMultMatrixf reads it: each group of four is the image of one axis,
    // times the scale.
    m[0] = (1.0f - s * (yy + zz)) * scale;
    m[1] = s * (xy + wz) * scale;
    m[2] = s * (xz - wy) * scale;
    m[3] = 0.0f;
    m[4] = s * (xy - wz) * scale;
    m[5] = (1.0f - s * (xx + zz)) * scale;
    m[6] = s * (yz + wx) * scale;
    m[7] = 0.0f;
    // The image of +z, the glyph's axis. For q = (0, 1, 0, 1), s is 1 and the column is (scale, 0,
    // 0).
    m[8] = s * (xz + wy) * scale;
    m[9] = s * (yz - wx) * scale;
    m[10] = (1.0f - s * (xx + yy)) * scale;
    m[11] = 0.0f;
    // The translation is not scaled, so the glyph's origin lands exactly on the given point.
    m[12] = translation.x;
    m[13] = translation.y;
    m[14] = translation.z;
    m[15] = 1.0f;
}

void BKApplyVectorSettingsToDrawer(int drawMode, int lineWidth, int vectorType, float arrowSize,
                                   bool withHeads, BKDrawContext& dc, BKVectorDrawer& drawer)
{
    const bool arrows3D = drawMode == 1;
    drawer.SetUse3DArrows(arrows3D);
    // Without heads style 0 is set, a plain shaft or segment. The drawer ignores these settings
    // while a batch is open, so this belongs before BeginDrawing.
    drawer.SetArrowSettings(lineWidth, withHeads ? vectorType : 0, arrowSize);
    if (arrows3D)
    {
        // Reads the width, style and size just set, so it must come after them.
        drawer.ComputeArrowGeometry();
        // Lets the colour from SetVectorColor act as the glyph's ambient and diffuse material.
        dc.SetColorMaterialMode(GL_AMBIENT_AND_DIFFUSE);
        dc.SetColorMaterial(true);
        dc.SetLighting(true);
        BKApplyMaterial(BKMaterial());
    }
    else
    {
        dc.SetColorMaterial(false);
        dc.SetLighting(false);
    }
}

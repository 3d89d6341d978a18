// Tubes and ribbons of particle traces, and the arrow texture of the GLSL cylinders.
#include "BKOParticleTraceGeometry.h"

#include "BKODrawContext.h"
#include "BKOMaterial.h"
#include "BKOOGLExtensions.h"
#include "BKOPartServices.h"
#include "BKOParticleTraceSettings.h"
#include "BKOPlane.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
// Bends sharper than this stretch a tube's ring no further.
constexpr float kMaxMitreAngle = 1.0471976f;
// A start vertex further than this from the reference (radians) lies on its other side.
constexpr float kStartSideTolerance = 0.1f;
constexpr float kTwoPi = 6.2831853f;

// Works on its own copy, so const vectors and temporaries can be passed. Whether Normalize()
// succeeded is not reported; code that must react to a zero vector calls Normalize() itself, as
// ComputeTubeSection() does for its plane normal.
BKVector Normalized(BKVector v)
{
    v.Normalize();
    return v;
}

// Maps 0..255 to 0..1 with full opacity, so the grey 220 becomes about 0.863.
BKColorRGBAFloat FromBytes(const BKRGBColor& c)
{
    return BKColorRGBAFloat(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
}
} // namespace

BKDisplayParticleTraceGeometry::BKDisplayParticleTraceGeometry()
    : m_iVerticesPerSection(0), m_iQuadsPerSegment(0), m_pTextureCoordinates(nullptr),
      m_iDrawStyle(1), m_fRadius(FLT_MAX)
{
}

BKDisplayParticleTraceGeometry::~BKDisplayParticleTraceGeometry()
{
    Clear();
}

// Draw style, radius and the per-section counts keep their values. The pointer is nulled after the
// delete because both Create() and the destructor come through here, so one mesh may be cleared
// twice.
void BKDisplayParticleTraceGeometry::Clear()
{
    m_vertices.Free();
    m_normals.Free();
    m_lastIndices.Free();
    m_firstVertices.Free();
    m_quadIndices.Free();
    delete m_pTextureCoordinates;
    m_pTextureCoordinates = nullptr;
}

bool BKDisplayParticleTraceGeometry::Create(const BKParticleTraceAttributes& attributes,
                                            float radius, const BKVectorArray& points,
                                            const BKVectorArray* referenceVectors,
                                            const BKPartColorLegend* legend,
                                            const BKUshortArray* colorIndices,
                                            const BKVector* initialReference)
{
    static const char* const kWhere = "BKDisplayParticleTraceGeometry::Create()";
    Clear();
    m_iDrawStyle = attributes.m_iDrawStyle;
    m_fRadius = radius;
    const int n = points.GetCount();
    // Style and radius are already stored here, so even an empty mesh reports what it was built
    // for.
    if (n < 2)
        return true;
    const bool ribbon = m_iDrawStyle == 3;
    m_iVerticesPerSection = ribbon ? RIBBON_VERTICES : TUBE_VERTICES;
    // A tube has one quad per ring side, 12 per segment. The 8 ribbon vertices form 4 pairs, one
    // pair per side, hence 4 quads.
    m_iQuadsPerSegment = ribbon ? RIBBON_QUADS : TUBE_VERTICES;
    const int perSection = m_iVerticesPerSection;
    const float width = radius * attributes.m_fRibbonRelativeWidth;
    const float thickness = radius * attributes.m_fRibbonRelativeThickness;
    // Counted in 64 bits so that the comparison with INT_MAX sees the true size: 200 million tube
    // points would need 2.4 billion vertices, which an int cannot hold. Three tube points need 36
    // vertices and 2 * 12 * 4 = 96 indices.
    const int64_t vertexCount = int64_t(n) * perSection;
    const int64_t indexCount = int64_t(n - 1) * m_iQuadsPerSegment * 4;
    // A colour index array shorter than the points gives an uncoloured mesh instead of a read past
    // its end.
    const bool textured = colorIndices && legend && colorIndices->GetCount() >= n;
    if (vertexCount * (textured ? 2 : 1) > INT_MAX || indexCount > INT_MAX)
        return BKReportAllocError(kWhere, "BKOParticleTrace", __LINE__);
    // These sizes are upper bounds, reached when every point gets a section; the unused tails are
    // cut off after the loop. If one allocation fails, Clear() releases those that succeeded.
    if (!m_vertices.Alloc(int(vertexCount), -1, true) ||
        !m_normals.Alloc(int(vertexCount), -1, true) ||
        !m_quadIndices.Alloc(int(indexCount), -1, false) || !m_lastIndices.Alloc(n, -1, true) ||
        !m_firstVertices.Alloc(n, -1, true) ||
        (textured && (!(m_pTextureCoordinates = new (std::nothrow) BKFloatArray) ||
                      !m_pTextureCoordinates->Alloc(int(vertexCount * 2), -1, true))))
    {
        Clear();
        return BKReportAllocError(kWhere, "BKOParticleTrace", __LINE__);
    }
    m_vertices.SetAll(BK_UNDEFINED_VECTOR);
    m_normals.SetAll(BK_UNDEFINED_VECTOR);
    // The reference is carried from point to point and only turned as far as each new direction
    // demands, which keeps neighbouring sections aligned and the quads between them untwisted.
    BKVector r = initialReference ? *initialReference : BK_UNIT_X;
    BKVector previous;
    int v = 0;
    int sections = 0;
    int* indices = m_quadIndices.GetData();
    int written = 0;
    for (int i = 0; i < n; ++i)
    {
        BKVector d;
        if (i == 0)
            d = previous = points[1] - points[0];
        else if (i < n - 1)
            d = points[i + 1] - points[i];
        else
            d = previous;
        // Stored before the direction test, so a point without a section records where the next
        // section will start. After the last section that is one past the end of the vertices,
        // which DrawCaps() has to clamp.
        m_firstVertices[i] = v;
        // A skipped point leaves the previous direction alone. For points A, B, B, C the first B
        // has a zero direction and gets nothing, while the second gets the ring mitred between A-B
        // and B-C.
        if (!d.IsZero(true))
        {
            if (referenceVectors && i < referenceVectors->GetCount() &&
                !BKIsUndefinedVector((*referenceVectors)[i]))
            {
                // A supplied vector replaces the carried one and goes on serving later points
                // whose entry is undefined. It is not projected here: tubes project it themselves,
                // ribbons take it as their width axis unchanged.
                r = (*referenceVectors)[i];
            }
            else
            {
                const BKVector mean = Normalized(d + previous);
                // If the projection fails, some vector perpendicular to the mean direction becomes
                // the new reference.
                if (!r.ProjectPerpendicular(mean))
                    mean.GetPerpendicular(r);
            }
            r.Normalize();
            if (ribbon)
                ComputeRibbonSection(points[i], r, previous, d, &m_vertices[v], &m_normals[v],
                                     width, thickness);
            else
                ComputeTubeSection(points[i], r, previous, d, TUBE_VERTICES, &m_vertices[v],
                                   &m_normals[v], true, radius);
            if (textured)
            {
                float s = 0.0f;
                float t = 0.0f;
                legend->GetTextureCoordinateByIndex((*colorIndices)[i], s, t);
                float* coordinates = m_pTextureCoordinates->GetData() + 2 * v;
                // All vertices of a section share one texture coordinate, so the colour changes
                // along the trace but not around it.
                for (int k = 0; k < perSection; ++k)
                {
                    coordinates[2 * k] = s;
                    coordinates[2 * k + 1] = t;
                }
            }
            if (sections > 0)
            {
                // Sections are packed without gaps, so this is the last section written even if
                // points in between were skipped.
                const int o = v - perSection;
                if (ribbon)
                {
                    for (int k = 0; k < RIBBON_QUADS; ++k)
                    {
                        // Each side owns its vertices 2k and 2k + 1. For the second section (v =
                        // 8, o = 0) side 1 gives the quad 10, 2, 3, 11.
                        const int quad[4] = {v + 2 * k, o + 2 * k, o + 2 * k + 1, v + 2 * k + 1};
                        for (int corner : quad)
                            indices[written++] = corner;
                    }
                }
                else
                {
                    for (int j = 0; j < TUBE_VERTICES; ++j)
                    {
                        // The modulo closes the ring: for the second section (v = 12, o = 0) the
                        // last quad is 23, 11, 0, 12.
                        const int next = (j + 1) % TUBE_VERTICES;
                        const int quad[4] = {v + j, o + j, o + next, v + next};
                        for (int corner : quad)
                            indices[written++] = corner;
                    }
                }
            }
            previous = d;
            v += perSection;
            ++sections;
        }
        // Position of the last index needed to draw up to this point, -1 while there are no quads.
        // A tube without skipped points stores -1, 47, 95 and so on; a skipped point repeats the
        // value before it, so drawing up to it adds nothing.
        m_lastIndices[i] = written - 1;
    }
    m_quadIndices.SetCount(written);
    // No point had a direction, so the vertex arrays are emptied, which makes Draw() skip both
    // quads and caps.
    if (sections == 0)
    {
        m_vertices.Free();
        m_normals.Free();
        return true;
    }
    // The arrays must end exactly with the last section, because DrawCaps() finds that section
    // from the vertex count.
    if (!m_vertices.Resize(v, -1, true) || !m_normals.Resize(v, -1, true) ||
        (m_pTextureCoordinates && !m_pTextureCoordinates->Resize(2 * v, -1, true)))
        return BKReportAllocError(kWhere, "BKOParticleTrace", __LINE__);
    return true;
}

// The ring lies in the plane that halves the bend, with normal q. Its axes are w, the axis about
// which the trace bends, and u, in the plane of the bend. Only u is stretched, so that the
// straight pieces on both sides keep the tube's radius.
bool BKDisplayParticleTraceGeometry::ComputeTubeSection(const BKVector& centre, BKVector reference,
                                                        const BKVector& previous,
                                                        const BKVector& next, int count,
                                                        BKVector* vertices, BKVector* normals,
                                                        bool projectReference, float radius)
{
    BKVector q = previous + next;
    // A trace that turns straight back has directions that cancel, which leaves no bisecting
    // normal to use.
    if (!q.Normalize())
        q = BK_UNIT_Z;
    if (projectReference)
    {
        if (reference.IsParallel(q))
            reference = q == BK_UNIT_X ? BK_UNIT_Y : BK_UNIT_X;
        BKPlane plane;
        plane.SetFromPointNormal(centre, q);
        BKVector inPlane;
        if (plane.ProjectVector(reference, inPlane))
            reference = inPlane;
    }
    BKVector w = previous.Cross(next);
    // On a straight stretch the cross product vanishes and the reference serves as axis; the bend
    // is then 0 and the ring a plain circle.
    if (w.IsZero(true))
        w = reference;
    w.Normalize();
    const BKVector u = w.Cross(q);
    // The stretch grows without limit as the bend nears 180 degrees. Capped at 60 degrees it is at
    // most 1 / cos(30 deg) = 1.155, so a 90 degree bend gets 1.155 instead of 1.414.
    const float bend = std::fmin(previous.GetAngle(next), kMaxMitreAngle);
    const float stretched = radius / std::cos(bend * 0.5f);
    const float e = reference.GetAngle(u);
    const BKVector first = u * (stretched * std::cos(e)) + w * (radius * std::sin(e));
    // The angle e has no sign, so the vertex is tried at +e; if it lands away from the reference,
    // -e is right. With the reference at -30 degrees, +30 misses by 60 degrees and the sign flips.
    // Stretching alone turns the vertex by up to 0.072 radians at the largest mitre, so the
    // tolerance must stay above that if the mitre limit is raised.
    const float start = first.GetAngle(reference) > kStartSideTolerance ? -e : e;
    for (int k = 0; k < count; ++k)
    {
        const float g = start + static_cast<float>(k) * kTwoPi / static_cast<float>(count);
        const float c = std::cos(g);
        const float s = std::sin(g);
        vertices[k] = centre + u * (stretched * c) + w * (radius * s);
        // The radii are swapped against the line above because the normal of an ellipse is not
        // radial; it leans towards the shorter axis.
        normals[k] = Normalized(u * (radius * c) + w * (stretched * s));
    }
    return true;
}

// The reference must have unit length and stand across the trace, as it becomes the width axis
// directly. Unlike the tube, the section is not stretched in bends.
bool BKDisplayParticleTraceGeometry::ComputeRibbonSection(
    const BKVector& centre, const BKVector& reference, const BKVector& previous,
    const BKVector& next, BKVector* vertices, BKVector* normals, float width, float thickness)
{
    const BKVector q = Normalized(previous + next);
    const BKVector n = Normalized(reference.Cross(q));
    const BKVector h = reference * (width * 0.5f);
    const BKVector k = n * (thickness * 0.5f);
    // Every corner appears twice, once for each side it belongs to, so each copy can carry that
    // side's flat normal. Vertices 1 and 2 coincide, but i / 2 gives them n and -reference.
    const BKVector corners[8] = {centre + h + k, centre - h + k, centre - h + k, centre - h - k,
                                 centre - h - k, centre + h - k, centre + h - k, centre + h + k};
    const BKVector sides[4] = {n, -reference, -n, reference};
    for (int i = 0; i < 8; ++i)
    {
        vertices[i] = corners[i];
        normals[i] = sides[i / 2];
    }
    return true;
}

void BKDisplayParticleTraceGeometry::Draw(BKDrawContext& drawContext, int first, int last,
                                          const BKRGBColor& plainColor, bool colorByLegend,
                                          const BKPartColorLegend* legend, int fringeTexture) const
{
    // A mesh of an earlier computation may be shorter than the trace drawn.
    if (last >= m_lastIndices.GetCount())
        last = m_lastIndices.GetCount() - 1;
    if (first < 0)
        first = 0;
    // A segment needs two points. This also catches a mesh without points, where the clamp has set
    // last to -1.
    if (last - first < 1)
        return;
    drawContext.SetLighting(true);
    drawContext.SetSmoothShading(true);
    drawContext.SetColorMaterial(false);
    const bool textured = m_pTextureCoordinates && colorByLegend && legend;
    if (textured)
    {
        const bool tubes = m_iDrawStyle == 1;
        // The texture is multiplied by the lit material, so a light neutral grey lets the legend
        // colours through. The specular part is kept separate and added after texturing, otherwise
        // the highlights would take on the legend colour.
        const BKColorRGBAFloat base = FromBytes(BKRGBColor(220, 220, 220));
        const BKColorRGBAFloat specular =
            FromBytes(tubes ? BKRGBColor(150, 150, 150) : BKRGBColor(100, 100, 100));
        BKApplyMaterial(BKMaterial(base, base, specular, tubes ? 20 : 10));
        drawContext.SetFringeTexture(true, fringeTexture);
        drawContext.SetTextureModulate(true);
        drawContext.SetSeparateSpecularColor(true);
    }
    else
    {
        const BKColorRGBAFloat base = FromBytes(plainColor);
        BKApplyMaterial(BKMaterial(base, base, FromBytes(BKRGBColor(150, 150, 150)), 20));
        drawContext.SetTexture2D(false);
    }
    if (m_vertices.GetCount() > 0 && m_normals.GetCount() > 0)
    {
        // The quads leading to the first point are left out. With a tube, first = 2 and last = 4,
        // the stored values 95 and 191 give start 96 and count 96, two segments of 48 indices.
        const int start = m_lastIndices[first] + 1;
        const int count = m_lastIndices[last] - start + 1;
        if (count > 0)
        {
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_NORMAL_ARRAY);
            glVertexPointer(3, GL_FLOAT, 0, m_vertices.GetData());
            glNormalPointer(GL_FLOAT, 0, m_normals.GetData());
            if (textured)
            {
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, 0, m_pTextureCoordinates->GetData());
            }
            glDrawElements(GL_QUADS, count, GL_UNSIGNED_INT, m_quadIndices.GetData() + start);
            if (textured)
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
            glDisableClientState(GL_VERTEX_ARRAY);
        }
        DrawCaps(first, last);
    }
    if (textured)
        drawContext.SetFringeTexture(false, -1);
    drawContext.SetColorMaterial(false);
    drawContext.SetLighting(false);
    drawContext.SetSeparateSpecularColor(false);
}

void BKDisplayParticleTraceGeometry::DrawCaps(int first, int last) const
{
    const int n = m_iVerticesPerSection;
    const int vertices = m_vertices.GetCount();
    // Two sections are the minimum, since each cap takes its normal from the step between its own
    // section and the neighbouring one.
    if (n < 1 || vertices < 2 * n || first < 0 || last >= m_firstVertices.GetCount())
        return;
    const float* texture = m_pTextureCoordinates ? m_pTextureCoordinates->GetData() : nullptr;
    auto vertex = [&](int k)
    {
        if (texture)
            glTexCoord2fv(texture + 2 * k);
        glVertex3fv(&m_vertices[k].x);
    };
    // A point without a section caps at the section nearest to it.
    int s = m_firstVertices[first];
    // The starting section must have a successor. With 5 tube sections, 60 vertices, s is at most
    // 36, and s + n = 48 is the last section.
    if (s > vertices - 2 * n)
        s = vertices - 2 * n;
    const BKVector back = Normalized(m_vertices[s] - m_vertices[s + n]);
    glBegin(GL_TRIANGLE_FAN);
    glNormal3fv(&back.x);
    // Runs backwards, so that this cap winds the opposite way from the end cap, as the two face
    // opposite directions.
    for (int k = n - 1; k >= 0; --k)
        vertex(s + k);
    glEnd();
    int e = m_firstVertices[last];
    if (e > vertices - n)
        e = vertices - n;
    // The end section must have a predecessor for the normal, so it is at least the second one.
    if (e < n)
        e = n;
    const BKVector forward = Normalized(m_vertices[e] - m_vertices[e - n]);
    glBegin(GL_TRIANGLE_FAN);
    glNormal3fv(&forward.x);
    for (int k = 0; k < n; ++k)
        vertex(e + k);
    glEnd();
}

BKParticleTraceTextureContext::BKParticleTraceTextureContext(int id, const BKString& name)
    : BKContextObject(id, name), m_uiTexture(0)
{
}

void BKParticleTraceTextureContext::ReleaseResources(BKRenderContext* rc)
{
    (void)rc;
    if (m_uiTexture != 0)
        glDeleteTextures(1, &m_uiTexture);
    // Zero makes the next BindArrowTexture() build the texture anew.
    m_uiTexture = 0;
}

void BKParticleTraceTextureContext::Attach(BKRenderContext* rc)
{
    (void)rc;
}

void BKParticleTraceTextureContext::BuildArrowImage(
    uint8_t image[ARROW_TEXTURE_SIZE * ARROW_TEXTURE_SIZE])
{
    // The size is spelled out because an array parameter is a pointer, and sizeof would give the
    // pointer's size.
    std::memset(image, 0, ARROW_TEXTURE_SIZE * ARROW_TEXTURE_SIZE);
    // The head (layer 0) and five fading layers around it, each one row further out at the
    // tip and at the base and written only where nothing is yet.
    constexpr int kTip = 52;
    constexpr int kBase = 11;
    constexpr int kCentre = 31;
    for (int layer = 0; layer <= 5; ++layer)
    {
        // The layers fade through 208, 160, 112, 64 and 16. None is 0, which the test for an empty
        // texel below relies on.
        const uint8_t value = layer == 0 ? 255 : static_cast<uint8_t>(256 - 48 * layer);
        const int tip = kTip + layer;
        const int lowColumn = layer == 0 ? 0 : 9 - layer;
        const int highColumn = layer == 0 ? ARROW_TEXTURE_SIZE - 1 : 54 + layer;
        for (int r = tip; r >= kBase - layer; --r)
        {
            // The arrow widens by one texel on each side every two rows. The head has one texel in
            // row 52 and columns 11 to 51 in row 11; the outermost layer covers rows 6 to 57 and
            // columns 6 to 56, inside the image.
            const int k = (tip - r) / 2;
            for (int c = kCentre - k; c <= kCentre + k; ++c)
            {
                uint8_t& texel = image[r * ARROW_TEXTURE_SIZE + c];
                if (c >= lowColumn && c <= highColumn && texel == 0)
                    texel = value;
            }
        }
    }
}

bool BKParticleTraceTextureContext::BindArrowTexture(BKRenderContext* rc)
{
    const BKOGLExtensions* ext = rc ? rc->GetExtensions() : nullptr;
    if (!BKOGLExtensions::HasGL20(ext))
        return false;
    ext->glActiveTexture(GL_TEXTURE1);
    if (m_uiTexture != 0)
    {
        glBindTexture(GL_TEXTURE_2D, m_uiTexture);
    }
    else
    {
        uint8_t image[ARROW_TEXTURE_SIZE * ARROW_TEXTURE_SIZE];
        BuildArrowImage(image);
        glGenTextures(1, &m_uiTexture);
        glBindTexture(GL_TEXTURE_2D, m_uiTexture);
        // The rows are tightly packed single bytes. The default alignment of 4 is put back after
        // the upload, since this is state of the whole context.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The default minifying filter expects mipmaps; with only level 0 uploaded the texture
        // would be incomplete and not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamped across the arrow, repeated along the direction it points in, so one image can
        // serve a row of arrows.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, ARROW_TEXTURE_SIZE, ARROW_TEXTURE_SIZE, 0,
                     GL_LUMINANCE, GL_UNSIGNED_BYTE, image);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    ext->glActiveTexture(GL_TEXTURE0);
    return true;
}

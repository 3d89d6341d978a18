/*
 * Draws lines, rectangles, arrow heads, plot markers and round solids with immediate-mode OpenGL
 * and GLU in the current context. Solids are built along +z from the origin; the variants between
 * two points first push a matrix that lays +z on the segment, and pop it afterwards. Spheres of
 * constant screen size get their radius from the draw context's eye, view direction and zoom. Most
 * shapes use whatever colour, lighting and matrix are current, and since they open their own
 * glBegin blocks they must not be called inside one.
 */
#include "BKOShapes.h"

#include "BKOBitmapFont.h"
#include "BKOColorLegendInterface.h"
#include "BKODrawContext.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <optional>

namespace
{
constexpr float kPi = 3.1415927f;

void Vertex(const BKVector& v)
{
    glVertex3f(v.x, v.y, v.z);
}

// Emits vertices only; the caller's glBegin mode decides whether they become a filled triangle or
// a closed outline.
void Triangle(const BKVector& a, const BKVector& b, const BKVector& c)
{
    Vertex(a);
    Vertex(b);
    Vertex(c);
}

// A GLU quadric with the normals and orientation, deleted with the holder.
class Quadric
{
public:
    // gluNewQuadric returns null when memory runs out. The pointer is then kept as null and the
    // drawing methods do nothing.
    Quadric(GLenum normals, GLenum orientation) : m_pQuadric(gluNewQuadric())
    {
        if (m_pQuadric)
        {
            gluQuadricNormals(m_pQuadric, normals);
            gluQuadricOrientation(m_pQuadric, orientation);
        }
    }
    ~Quadric()
    {
        if (m_pQuadric)
            gluDeleteQuadric(m_pQuadric);
    }
    // Two holders of one quadric would delete it twice, so copying is ruled out.
    Quadric(const Quadric&) = delete;
    Quadric& operator=(const Quadric&) = delete;

    GLUquadric* Get() const { return m_pQuadric; }
    // Const because the holder's pointer stays the same; the setting lives in the GLU object and
    // lasts for the draws that follow.
    void SetOrientation(GLenum orientation) const
    {
        if (m_pQuadric)
            gluQuadricOrientation(m_pQuadric, orientation);
    }
    // Draws a single ring of slices; an inner radius of 0 gives a full disk.
    void Disk(float inner, float outer, int slices) const
    {
        if (m_pQuadric)
            gluDisk(m_pQuadric, inner, outer, slices, 1);
    }
    void Sphere(float radius, int slices) const
    {
        if (m_pQuadric)
            gluSphere(m_pQuadric, radius, slices, slices);
    }

private:
    GLUquadric* m_pQuadric;
};

void Translate(const BKVector& v)
{
    glTranslatef(v.x, v.y, v.z);
}

// The side of a cone (equal radii: a cylinder) along +z: n + 1 positions around, the last
// equal to the first, each the top vertex then the base vertex. slope tilts the normals.
void DrawConeSide(float baseRadius, float topRadius, float length, float slope, int n, bool smooth,
                  const BKColorLegendInterface* legend, uint16_t baseColor, uint16_t topColor)
{
    // Needs n of at least 1; the public callers check it. For n = 4 the step is 90 degrees, and 5
    // positions give 10 vertices and 4 quads.
    const float step = 2.0f * kPi / static_cast<float>(n);
    // Sine and cosine of half a step, used below to get the angle t - step / 2 from the
    // subtraction formulas without further trigonometric calls.
    const float s0 = std::sin(step / 2.0f);
    const float c0 = std::cos(step / 2.0f);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= n; ++i)
    {
        // Angles start at +y and turn towards -x, counterclockwise seen from +z. With the top
        // vertex before the base vertex this makes the outer side the front face.
        const float t = static_cast<float>(i) * step;
        const float s = std::sin(t);
        const float c = std::cos(t);
        // Per facet the normal of the facet ending here: the angle half a step back.
        BKVector normal =
            smooth ? BKVector(-s, c, slope) : BKVector(-(s * c0 - c * s0), c * c0 + s * s0, slope);
        // The slope makes the vector longer than 1, and lighting needs unit length. In the facet
        // case with n = 4, the facet ending at 90 degrees gets the normal at 45; flat shading
        // lights a strip's quad from its last vertex, so the closing pair has to carry it.
        normal.Normalize();
        glNormal3f(normal.x, normal.y, normal.z);
        // Colours are set per vertex, so smooth shading blends from one end to the other. The base
        // colour is the last one applied when the strip ends.
        BKApplyColorIndex(legend, topColor);
        glVertex3f(-s * topRadius, c * topRadius, length);
        BKApplyColorIndex(legend, baseColor);
        glVertex3f(-s * baseRadius, c * baseRadius, 0.0f);
    }
    glEnd();
}

// Caps of a solid along +z: a sphere or a disk (facing -z at the base, +z at the top).
// colourCaps: the disks take the colour of their end.
void DrawCaps(float baseRadius, float topRadius, float length, int n, bool smooth,
              const BKColorLegendInterface* legend, bool colourCaps, uint16_t baseColor,
              uint16_t topColor, int baseCap, int topCap)
{
    // Made just for disks, since BKDrawSphere creates its own quadric. Both uses below sit in
    // branches that imply this condition, so the optional is filled there.
    std::optional<Quadric> quadric;
    if (baseCap == BK_SHAPE_CAP_DISK || topCap == BK_SHAPE_CAP_DISK)
        quadric.emplace(GLU_FLAT, GLU_OUTSIDE);
    // A sphere cap is a whole sphere centred on the end, its inner half lying within the solid. It
    // sets no colour and shows the current one.
    if (baseCap == BK_SHAPE_CAP_SPHERE)
        BKDrawSphere(baseRadius, n, n, smooth);
    else if (baseCap == BK_SHAPE_CAP_DISK)
    {
        if (colourCaps)
            BKApplyColorIndex(legend, baseColor);
        // Turns the disk's normal to -z, away from the solid's body.
        quadric->SetOrientation(GLU_INSIDE);
        quadric->Disk(0.0f, baseRadius, n);
    }
    if (topCap != BK_SHAPE_CAP_SPHERE && topCap != BK_SHAPE_CAP_DISK)
        return;
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, length);
    if (topCap == BK_SHAPE_CAP_SPHERE)
        BKDrawSphere(topRadius, n, n, smooth);
    else
    {
        if (colourCaps)
            BKApplyColorIndex(legend, topColor);
        quadric->SetOrientation(GLU_OUTSIDE);
        quadric->Disk(0.0f, topRadius, n);
    }
    glPopMatrix();
}

// Pushes the matrix that turns +z onto start -> end at start; returns the length.
float PushPlacement(const BKVector& start, const BKVector& end)
{
    // The matrix stays pushed, so each caller has to pop it once after drawing.
    const BKVector v = end - start;
    const float length = v.GetLength();
    BKVector u = v;
    u.Normalize();
    // The angle is in degrees, as glRotatef wants it, and is converted to radians for Rotate
    // below.
    const float t = BK_UNIT_Z.GetAngle(u, true);
    BKVector axis = BK_UNIT_Z.Cross(u);
    // The cross product vanishes when the segment runs along +z or -z. Any axis across z will do
    // then: for an end at (0, 0, -5) from the origin, t is 180 and the turn about x flips the
    // solid over.
    if (axis.IsZero())
        axis = BK_UNIT_X;
    else
        axis.Normalize();
    // Follows where the x axis lands after the tilt, to derive a roll about the solid's own axis.
    // The roll moves the facets around but leaves the direction alone.
    BKVector x = BK_UNIT_X;
    x.Rotate(axis, t * kPi / 180.0f);
    const float phi = BK_UNIT_X.GetAngle(x, true);
    const float psi = x.y < 0.0f ? 360.0f - phi : phi;
    glPushMatrix();
    // GL applies the last call to the vertices first: roll about z, then tilt onto the segment,
    // then move to start.
    Translate(start);
    glRotatef(t, axis.x, axis.y, axis.z);
    glRotatef(psi, 0.0f, 0.0f, 1.0f);
    return length;
}
} // namespace

// Computes the head without drawing it. The result is the number of vertices filled in, and 0
// means nothing to draw; kind tells how to group them.
int BKGetArrowHead(const BKVector& start, const BKVector& end, float size, int style,
                   BKVector (&vertices)[BK_ARROW_HEAD_MAX_VERTICES], BKArrowHeadKind& kind)
{
    kind = BKArrowHeadKind::TRIANGLES;
    const BKVector delta = end - start;
    const float d = delta.GetLength();
    // Written as a negated comparison so that a NaN length is turned away along with a too short
    // one.
    if (!(d >= 1e-5f))
        return 0;
    const BKVector u = delta / d;
    BKVector p;
    u.GetPerpendicular(p);
    if (!(p.GetLength() >= 1e-5f))
        return 0;
    p.Normalize();
    // u, p and q are unit vectors at right angles, so the head can be built from two crossing
    // planes through the shaft.
    const BKVector q = p.Cross(u);
    // The head grows with the arrow: a length of 10 and size 1 give a head 2 long and 0.5 to each
    // side.
    const float headLength = 0.2f * d * size;
    const float halfWidth = 0.05f * d * size;
    const BKVector base = end - u * headLength;
    const BKVector P = p * halfWidth;
    const BKVector Q = q * halfWidth;
    int n = 0;
    // Appends without a bounds check. The double head is the largest case with four triangles, so
    // the array must hold at least 12 vertices.
    auto triangle = [&](const BKVector& a, const BKVector& b, const BKVector& c)
    {
        vertices[n++] = a;
        vertices[n++] = b;
        vertices[n++] = c;
    };
    switch (style)
    {
    case 1:
    case 101:
    case 999:
        // Two flat triangles crossing at right angles along the shaft, so that one of them shows
        // when the other is seen edge-on.
        triangle(end, base + Q, base - Q);
        triangle(end, base + P, base - P);
        break;
    case 2:
    case 102:
        // The same head reversed: the point sits back on the shaft and the wide side lies at end.
        triangle(base, end + Q, end - Q);
        triangle(base, end + P, end - P);
        break;
    case 3:
    case 103:
    {
        // A second head directly behind the first. For length 10 and size 1 the tips lie at 10 and
        // 8 from start, and the second head's wide side at 6.
        const BKVector base2 = end - u * (2.0f * headLength);
        triangle(end, base + Q, base - Q);
        triangle(end, base + P, base - P);
        triangle(base, base2 + Q, base2 - Q);
        triangle(base, base2 + P, base2 - P);
        break;
    }
    case 4:
        // Same vertices as the plain head, but each group of three is to be drawn as an outline.
        kind = BKArrowHeadKind::LOOPS;
        triangle(end, base + Q, base - Q);
        triangle(end, base + P, base - P);
        break;
    case 105:
        kind = BKArrowHeadKind::LINES;
        // A bar across the end instead of a head; for length 10 and size 1 it reaches 1 to each
        // side.
        vertices[n++] = end + Q * 2.0f;
        vertices[n++] = end - Q * 2.0f;
        break;
    // Other styles leave n at 0, so the arrow gets no head.
    default:
        break;
    }
    return n;
}

void BKDrawArrowHead(const BKVector& start, const BKVector& end, float size, int style)
{
    BKVector vertices[BK_ARROW_HEAD_MAX_VERTICES];
    BKArrowHeadKind kind;
    const int n = BKGetArrowHead(start, end, size, style, vertices, kind);
    if (n == 0)
        return;
    if (kind == BKArrowHeadKind::LOOPS)
    {
        // Each outline needs its own glBegin, because a line loop closes over all vertices in the
        // block.
        for (int k = 0; k < n; k += 3)
        {
            glBegin(GL_LINE_LOOP);
            Triangle(vertices[k], vertices[k + 1], vertices[k + 2]);
            glEnd();
        }
        return;
    }
    glBegin(kind == BKArrowHeadKind::LINES ? GL_LINES : GL_TRIANGLES);
    for (int k = 0; k < n; ++k)
        Vertex(vertices[k]);
    glEnd();
}

void BKDrawLineSegment(const BKVector& a, const BKVector& b)
{
    glBegin(GL_LINES);
    Vertex(a);
    Vertex(b);
    glEnd();
}

void BKDrawRectangleOutline2D(float x0, float y0, float x1, float y1)
{
    glBegin(GL_LINE_LOOP);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

void BKDrawRectOutline(const BKFloatRect& rect)
{
    BKDrawRectangleOutline2D(rect.x0, rect.y0, rect.x1, rect.y1);
}

// Centred on the origin in the z = 0 plane. The corners run counterclockwise seen from +z,
// matching the normal that the filled form sets; the outline leaves the current normal alone.
void BKDrawRectangle(float width, float height, bool filled)
{
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    if (filled)
    {
        glNormal3f(0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
    }
    else
        glBegin(GL_LINE_LOOP);
    glVertex3f(-w, -h, 0.0f);
    glVertex3f(w, -h, 0.0f);
    glVertex3f(w, h, 0.0f);
    glVertex3f(-w, h, 0.0f);
    glEnd();
}

void BKDrawRectangleAt(const BKVector& point, float width, float height, bool filled)
{
    glPushMatrix();
    Translate(point);
    BKDrawRectangle(width, height, filled);
    glPopMatrix();
}

// Types 100 to 125 give A to Z, 126 gives AA, 152 gives BA and 801 gives ZZ, the last of the
// two-letter codes. Outside that range out is an empty string and the result is false.
bool BKPlotMarker::GetLetterCode(int type, char out[3])
{
    out[0] = out[1] = out[2] = '\0';
    if (type < 100 || type > 801)
        return false;
    const int c = type - 100;
    if (c <= 25)
        out[0] = static_cast<char>('A' + c);
    else
    {
        // The - 1 is there because the first 26 codes have one letter: for type 126, c is 26, and
        // 26 / 26 - 1 = 0 gives A.
        out[0] = static_cast<char>('A' + (c / 26 - 1) % 26);
        out[1] = static_cast<char>('A' + c % 26);
    }
    return true;
}

// Sets the marker's colour as the current GL colour and leaves it set.
void BKPlotMarker::Draw(float x, float y, BKBitmapFont* font) const
{
    glColor3ub(m_color.r, m_color.g, m_color.b);
    // Integer halving makes the marker 2r + 1 wide: sizes 6 and 7 both give r = 3, so at x = 10 it
    // spans 7 to 14 around the centre 10.5.
    const int r = m_iSize / 2;
    const float fr = static_cast<float>(r);
    const float cx = x + 0.5f;
    const float cy = y + 0.5f;
    const float R = fr + 0.5f;
    // Offset of the diagonal corners, about R times the cosine of 45 degrees, which puts all eight
    // corners at distance R from the centre.
    const float k = 0.7071f * R;
    const float left = x - fr;
    const float right = x + fr + 1.0f;
    const float bottom = y - fr;
    const float top = y + fr + 1.0f;
    auto line = [](float ax, float ay, float bx, float by)
    {
        glVertex2f(ax, ay);
        glVertex2f(bx, by);
    };
    auto octagonRim = [&]
    {
        glVertex2f(cx, cy - R);
        glVertex2f(cx - k, cy - k);
        glVertex2f(cx - R, cy);
        glVertex2f(cx - k, cy + k);
        glVertex2f(cx, cy + R);
        glVertex2f(cx + k, cy + k);
        glVertex2f(cx + R, cy);
        glVertex2f(cx + k, cy - k);
    };
    switch (m_iType)
    {
    case 1:
        glRecti(static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right),
                static_cast<int>(top));
        break;
    case 2:
        glBegin(GL_TRIANGLES);
        glVertex2f(cx - R, bottom);
        glVertex2f(cx, top);
        glVertex2f(cx + R, bottom);
        glEnd();
        break;
    case 3:
    case 5:
        glBegin(GL_LINES);
        line(left, bottom, right, top);
        line(left, top, right, bottom);
        // Type 5 is the cross of type 3 with a vertical stroke added.
        if (m_iType == 5)
            line(x, top, x, bottom);
        glEnd();
        break;
    case 4:
        // The strip order bottom, left, right, top makes two triangles that share the horizontal
        // middle edge, which fills a diamond.
        glBegin(GL_TRIANGLE_STRIP);
        glVertex2f(cx, bottom);
        glVertex2f(cx - R, y);
        glVertex2f(cx + R, y);
        glVertex2f(cx, top);
        glEnd();
        break;
    case 6:
    case 7:
        glBegin(GL_LINES);
        line(left, y, right, y);
        // Type 6 is the horizontal stroke alone; type 7 adds the vertical one to make a plus.
        if (m_iType == 7)
            line(x, top, x, bottom);
        glEnd();
        break;
    case 8:
        glBegin(GL_TRIANGLE_FAN);
        glVertex2f(cx, cy);
        octagonRim();
        // A fan does not close itself, so the first rim point is repeated. The line loop of type
        // 10 needs no such repeat.
        glVertex2f(cx, cy - R);
        glEnd();
        break;
    case 9:
        glBegin(GL_LINE_LOOP);
        glVertex2f(left, bottom);
        glVertex2f(left, top);
        glVertex2f(right, top);
        glVertex2f(right, bottom);
        glEnd();
        break;
    case 10:
        glBegin(GL_LINE_LOOP);
        octagonRim();
        glEnd();
        break;
    default:
    {
        // Letter codes are centred on the position, the halves in whole pixels.
        char letters[3];
        // Without a font, or for a type that is neither a shape above nor a letter code, nothing
        // is drawn.
        if (!font || !GetLetterCode(m_iType, letters))
            break;
        const BKString text(letters);
        const BKIntPair size = font->GetTextSize(text);
        font->DrawTextAt(x - static_cast<float>(size.first / 2),
                         y - static_cast<float>(size.second / 2), text);
        break;
    }
    }
}

// smooth selects normals per vertex instead of per facet. A quadric is created and deleted on each
// call.
void BKDrawSphere(float radius, int slices, int stacks, bool smooth)
{
    const Quadric quadric(smooth ? GLU_SMOOTH : GLU_FLAT, GLU_OUTSIDE);
    if (quadric.Get())
        gluSphere(quadric.Get(), radius, slices, stacks);
}

void BKDrawSphereAt(const BKVector& point, float radius, int slices, int stacks, bool smooth)
{
    glPushMatrix();
    Translate(point);
    BKDrawSphere(radius, slices, stacks, smooth);
    glPopMatrix();
}

void BKDrawPartialDisk(float innerRadius, float outerRadius, int slices, int loops,
                       float startAngle, float sweepAngle, bool filled)
{
    // The quadric generates no normals, so the filled form sets a single +z normal itself.
    const Quadric quadric(GLU_NONE, GLU_OUTSIDE);
    if (!quadric.Get())
        return;
    if (filled)
    {
        gluQuadricDrawStyle(quadric.Get(), GLU_FILL);
        glNormal3f(0.0f, 0.0f, 1.0f);
    }
    else
        gluQuadricDrawStyle(quadric.Get(), GLU_SILHOUETTE);
    // The caller's angles are in radians and GLU wants degrees. GLU counts them from +y towards
    // +x.
    gluPartialDisk(quadric.Get(), innerRadius, outerRadius, slices, loops, startAngle * 180.0 / kPi,
                   sweepAngle * 180.0 / kPi);
}

// Size that keeps an object equally large on screen: depth along the view direction times factor
// over zoom. A depth of 50, factor 0.02 and zoom 2 give 0.5. With a scene matrix, point itself is
// changed to scene coordinates, which the caller can go on using.
float BKComputeConstantScreenScale(const BKDrawContext& dc, BKVector& point, float factor)
{
    BKVector eye;
    dc.GetEyePosition(&eye);
    BKVector direction;
    dc.GetViewDirection(direction);
    if (dc.HasSceneMatrix())
    {
        const BKMatrix4& scene = *dc.GetSceneMatrix();
        eye.TransformPoint(scene);
        point.TransformPoint(scene);
        direction.TransformVector(scene);
        // The matrix may scale, and a direction that is not of unit length would scale the depth
        // computed below.
        direction.Normalize();
    }
    // An unset or zero zoom gives no size rather than an infinite one.
    const float zoom = dc.GetZoomFactor();
    if (!(zoom > 1e-30f) || BKIsUndefinedFloat(zoom))
        return 0.0f;
    return (point - eye).Dot(direction) * factor / zoom;
}

// Overwrites the viewport's depth by drawing a rectangle with colour writes off. The depth
// function is read first and put back at the end; lighting, depth test and depth mask are set
// without being read first.
void BKClearViewportDepth(BKDrawContext& dc)
{
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    dc.SetLighting(false);
    dc.SetColorMask(false);
    // GL writes no depth while the depth test is off, so the test is turned on and GL_ALWAYS lets
    // each fragment through.
    dc.SetDepthTest(true);
    dc.SetDepthMask(true);
    dc.SetDepthFunc(GL_ALWAYS);
    if (dc.BeginOverlayNormalized())
    {
        // Drops the current transform, so the 2 by 2 rectangle spans -1 to 1 in both directions of
        // the overlay.
        glLoadIdentity();
        BKDrawRectangleAt(BKVector(0.0f, 0.0f, -0.99f), 2.0f, 2.0f, true);
        dc.EndOverlay();
    }
    dc.SetColorMask(true);
    dc.SetDepthFunc(static_cast<unsigned int>(depthFunc));
}

// Returns the radius used, after it has been limited to half the scene extent, so that a distant
// point does not get a sphere larger than the scene.
float BKDrawSphereConstantSize(const BKDrawContext& dc, const BKVector& point, float factor,
                               int segments, bool smooth)
{
    // A copy, because the scale function moves its point into scene coordinates; the drawing call
    // below expects exactly that form.
    BKVector at = point;
    float radius = BKComputeConstantScreenScale(dc, at, factor);
    const float limit = dc.GetSceneExtent() / 2.0f;
    if (radius > limit)
        radius = limit;
    BKDrawSphereInScene(dc, at, radius, segments, smooth);
    return radius;
}

void BKDrawSphereInScene(const BKDrawContext& dc, const BKVector& scenePoint, float radius,
                         int segments, bool smooth)
{
    glPushMatrix();
    if (dc.HasSceneMatrix())
    {
        // Multiplying by the inverse cancels a scene matrix already in the current transform, so
        // the point is not transformed twice and the radius is not scaled. A matrix that cannot be
        // inverted leaves the transform as it is.
        BKMatrix4 inverse;
        if (dc.GetSceneMatrix()->GetInverse(inverse))
            glMultMatrixf(inverse.m);
    }
    Translate(scenePoint);
    BKDrawSphere(radius, segments, segments, smooth);
    glPopMatrix();
}

void BKDrawCylinderZ(float radius, float length, int segments, bool smooth,
                     const BKColorLegendInterface* legend, uint16_t baseColor, uint16_t topColor,
                     int baseCap, int topCap)
{
    // The side divides a full turn by the number of segments, so 0 has to be stopped here.
    if (segments < 1)
        return;
    DrawConeSide(radius, radius, length, 0.0f, segments, smooth, legend, baseColor, topColor);
    DrawCaps(radius, radius, length, segments, smooth, legend, true, baseColor, topColor, baseCap,
             topCap);
}

void BKDrawConeZ(float baseRadius, float topRadius, float length, int segments, bool smooth,
                 const BKColorLegendInterface* legend, uint16_t baseColor, uint16_t topColor,
                 int baseCap, int topCap)
{
    if (segments < 1)
        return;
    // The z part of the side's normal. Radii 2 and 1 over a length of 4 give 0.25, tilting the
    // normal towards the narrow end; a length of 0 is kept out of the division.
    const float slope = length != 0.0f ? (baseRadius - topRadius) / length : 0.0f;
    DrawConeSide(baseRadius, topRadius, length, slope, segments, smooth, legend, baseColor,
                 topColor);
    // The cone's disks show the colour last set.
    DrawCaps(baseRadius, topRadius, length, segments, smooth, legend, false, baseColor, topColor,
             baseCap, topCap);
}

void BKDrawCylinderBetween(const BKVector& start, const BKVector& end, float radius, bool smooth,
                           int segments, const BKColorLegendInterface* legend, uint16_t startColor,
                           uint16_t endColor, int startCap, int endCap)
{
    // Start becomes the base at z = 0 and end the top. Here smooth comes before segments, while
    // BKDrawCylinderZ and BKDrawConeBetween take them the other way round; bool and int convert
    // silently, so a swapped call still compiles.
    const float length = PushPlacement(start, end);
    BKDrawCylinderZ(radius, length, segments, smooth, legend, startColor, endColor, startCap,
                    endCap);
    glPopMatrix();
}

void BKDrawConeBetween(const BKVector& start, const BKVector& end, float baseRadius,
                       float topRadius, int segments, bool smooth,
                       const BKColorLegendInterface* legend, uint16_t startColor, uint16_t endColor,
                       int startCap, int endCap)
{
    // BKDrawConeZ may return early for a segment count below 1; the push and pop are both out
    // here, so the matrix stack stays balanced.
    const float length = PushPlacement(start, end);
    BKDrawConeZ(baseRadius, topRadius, length, segments, smooth, legend, startColor, endColor,
                startCap, endCap);
    glPopMatrix();
}

void BKDrawPipeBetween(const BKVector& start, const BKVector& end, float outerRadius,
                       float wallThickness, bool smooth, int segments,
                       const BKColorLegendInterface* legend, uint16_t startColor, uint16_t endColor,
                       int startCap, int endCap)
{
    // Tested before the matrix is pushed, so this return needs no pop.
    if (segments < 1)
        return;
    // An outer radius of 5 with a wall of 1 gives an inner radius of 4.
    const float innerRadius = outerRadius - wallThickness;
    const float length = PushPlacement(start, end);
    // Both sides go without caps, because the cylinder's full disks would close the bore.
    BKDrawCylinderZ(outerRadius, length, segments, smooth, legend, startColor, endColor,
                    BK_SHAPE_CAP_NONE, BK_SHAPE_CAP_NONE);
    BKDrawCylinderZ(innerRadius, length, segments, smooth, legend, startColor, endColor,
                    BK_SHAPE_CAP_NONE, BK_SHAPE_CAP_NONE);
    if (startCap == BK_SHAPE_CAP_DISK || startCap == BK_SHAPE_CAP_SPHERE ||
        endCap == BK_SHAPE_CAP_DISK || endCap == BK_SHAPE_CAP_SPHERE)
    {
        const Quadric quadric(GLU_FLAT, GLU_OUTSIDE);
        // A disk cap is the ring between the two radii, while a sphere cap has the full outer
        // radius and covers the opening. Unlike the cone's, both kinds take the colour of their
        // end.
        auto cap = [&](int kind, uint16_t color, GLenum orientation)
        {
            BKApplyColorIndex(legend, color);
            if (kind == BK_SHAPE_CAP_SPHERE)
            {
                // Set again because a disk at the start leaves the shared quadric on GLU_INSIDE,
                // which would turn the normals of a sphere at the end inwards.
                quadric.SetOrientation(GLU_OUTSIDE);
                quadric.Sphere(outerRadius, segments);
            }
            else if (kind == BK_SHAPE_CAP_DISK)
            {
                quadric.SetOrientation(orientation);
                quadric.Disk(innerRadius, outerRadius, segments);
            }
        };
        if (startCap == BK_SHAPE_CAP_DISK || startCap == BK_SHAPE_CAP_SPHERE)
            cap(startCap, startColor, GLU_INSIDE);
        if (endCap == BK_SHAPE_CAP_DISK || endCap == BK_SHAPE_CAP_SPHERE)
        {
            // Nested inside the placement matrix, so the shift by length runs along the pipe and
            // ends at the segment's end point.
            glPushMatrix();
            glTranslatef(0.0f, 0.0f, length);
            cap(endCap, endColor, GLU_OUTSIDE);
            glPopMatrix();
        }
    }
    glPopMatrix();
}

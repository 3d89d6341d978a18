/*
 * Lays out and draws text as filled triangles taken from a static glyph table. Build wraps the
 * table's characters in glyph objects and derives from "M" and "g" the metrics that measuring and
 * drawing share, kept in table units and multiplied by one scale times the text height. It must
 * run before text is measured or drawn, since until then no glyph is found. Drawing moves the
 * model-view matrix from glyph to glyph and restores it at the end.
 */
#include "BKOPolygonFont.h"

#include "BKODrawContext.h"
#include "BKOPolygonFontTable.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

void BKGetPolygonFontCharRange(int& first, int& last)
{
    first = BK_POLYGON_FONT_FIRST_CHAR;
    last = BK_POLYGON_FONT_LAST_CHAR;
}

bool BKGetPolygonFontGlyph(int c, int* numTriangles, const float** vertices, float* xRange,
                           float* yRange, float* zRange)
{
    if (c < BK_POLYGON_FONT_FIRST_CHAR || c > BK_POLYGON_FONT_LAST_CHAR)
        return false;
    // Entries start at character 33, so "A" (65) is entry 32. An entry with 0 triangles still
    // returns true, which is why Build checks the count as well.
    const BKPolygonFontTableEntry& e = g_aBKPolygonFontTable[c - BK_POLYGON_FONT_FIRST_CHAR];
    if (numTriangles)
        *numTriangles = e.numTriangles;
    if (vertices)
        *vertices = g_afBKPolygonFontVertices + e.firstFloat;
    if (xRange)
    {
        xRange[0] = e.xMin;
        xRange[1] = e.xMax;
    }
    if (yRange)
    {
        yRange[0] = e.yMin;
        yRange[1] = e.yMax;
    }
    if (zRange)
        zRange[0] = zRange[1] = 0.0f;
    return true;
}

void BKPolygonGlyph::Draw() const
{
    for (int i = 0; i < m_iNumTriangles * 3; ++i)
        glVertex3fv(m_pVertices + 3 * i);
}

// m_pGlyphs must be null before Reset runs, because Reset deletes whatever it points to.
BKPolygonFont::BKPolygonFont() : m_pGlyphs(nullptr)
{
    SetClassName("BKPolygonFont");
    Reset();
}

BKPolygonFont::~BKPolygonFont()
{
    Reset();
}

void BKPolygonFont::Reset()
{
    if (m_pGlyphs)
    {
        for (int i = 0; i < m_pGlyphs->GetCount(); ++i)
            delete (*m_pGlyphs)[i];
        delete m_pGlyphs;
        m_pGlyphs = nullptr;
    }
    m_iFirstChar = -1;
    m_fScale = 1.0f;
    m_fAscent = m_fDescent = m_fSpaceAdvance = m_fLetterSpacing = 0.0f;
    m_bBuilt = false;
}

bool BKPolygonFont::Build()
{
    int first = 0, last = 0;
    BKGetPolygonFontCharRange(first, last);
    m_pGlyphs = new (std::nothrow) BKOArray<BKPolygonGlyph*>;
    if (!m_pGlyphs)
        return BKReportAllocError("BKPolygonFont::Build()", __FILE__, __LINE__);
    if (!m_pGlyphs->SetSize(last - first + 1))
    {
        Reset();
        return false;
    }
    for (int c = first; c <= last; ++c)
    {
        int count = 0;
        const float* vertices = nullptr;
        float x[2], y[2], z[2];
        if (!BKGetPolygonFontGlyph(c, &count, &vertices, x, y, z) || count <= 0)
            continue;
        auto* glyph = new (std::nothrow)
            BKPolygonGlyph{c, count, vertices, BKBoundingBox(x[0], y[0], z[0], x[1], y[1], z[1])};
        if (!glyph)
        {
            Reset();
            return BKReportAllocError("BKPolygonFont::Build()", __FILE__, __LINE__);
        }
        (*m_pGlyphs)[c - first] = glyph;
    }
    // Has to be set before GetGlyph is used below. With the -1 left by Reset, "M" (77) would look
    // up slot 78, the one of character 111, instead of slot 44.
    m_iFirstChar = first;
    // The metrics come from "M" (the capitals' height) and "g" (the descent).
    BKBoundingBox box;
    box.SetUndefined();
    for (int c : {'M', 'g'})
        if (const BKPolygonGlyph* glyph = GetGlyph(c))
            box.Expand(glyph->m_box);
    const float extent = box.IsValid() ? box.m_vMax.y - box.m_vMin.y : 0.0f;
    // With "M" reaching up to 1.4 and "g" down to -0.6 the extent is 2 and the scale 0.5. The
    // space advance is then 0.4 and the letter spacing 0.1 in table units, which scale to 0.2 and
    // 0.05 of the text height.
    m_fScale = extent != 0.0f ? 1.0f / extent : 1.0f;
    const BKPolygonGlyph* g = GetGlyph('g');
    const BKPolygonGlyph* m = GetGlyph('M');
    m_fDescent = g ? std::fabs(g->m_box.m_vMin.y) : 0.0f;
    m_fAscent = m ? std::fabs(m->m_box.m_vMax.y) : 0.0f;
    m_fSpaceAdvance = 0.2f / m_fScale;
    m_fLetterSpacing = 0.05f / m_fScale;
    m_bBuilt = true;
    return true;
}

const BKPolygonGlyph* BKPolygonFont::GetGlyph(int c) const
{
    if (!m_pGlyphs || c < m_iFirstChar || c - m_iFirstChar >= m_pGlyphs->GetCount())
        return nullptr;
    return (*m_pGlyphs)[c - m_iFirstChar];
}

// Sums the advances in table units and scales once at the end. A glyph advances by its right edge
// measured from x = 0, so a gap on its left is included; n characters add n - 1 letter spacings.
float BKPolygonFont::GetTextWidth(const BKString& text, float height) const
{
    const int length = text.GetLength();
    if (length == 0)
        return 0.0f;
    const char16_t* s = text.GetText();
    float sum = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        if (s[i] == u' ')
            sum += m_fSpaceAdvance;
        else if (const BKPolygonGlyph* glyph = GetGlyph(s[i]))
            sum += glyph->m_box.m_vMax.x;
    }
    return ((length - 1) * m_fLetterSpacing + sum) * m_fScale * height;
}

float BKPolygonFont::GetLineHeight(float height) const
{
    return (m_fAscent + m_fDescent) * m_fScale * height;
}

BKVector BKPolygonFont::GetTextSize(const BKString& text, float height) const
{
    return BKVector(GetTextWidth(text, height), GetLineHeight(height), 0.0f);
}

void BKPolygonFont::DrawText(BKDrawContext& dc, const BKString& text, float height,
                             float maxWidth) const
{
    const int length = text.GetLength();
    const float s = height * m_fScale;
    // The negated comparison also turns away a NaN height.
    if (length == 0 || !(s > 0.0f))
        return;
    // glScalef affects normals too, so GL has to renormalise them for lighting to come out right;
    // the earlier setting is put back at the end.
    const bool normalize = dc.GetNormalize() == 1;
    dc.SetNormalize(true);
    static const float kNormal[3] = {0.0f, 0.0f, 1.0f};
    glNormal3fv(kNormal);
    glPushMatrix();
    glScalef(s, s, s);
    // Dividing by the scale brings the limit into table units, the units of pen.
    const float limit = maxWidth > 0.0f ? maxWidth / s : 1e30f;
    const char16_t* chars = text.GetText();
    float pen = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        const char16_t c = chars[i];
        if (c == u'\n')
        {
            // pen mirrors every horizontal translation made on this line, so moving back by it
            // lands exactly on the line's start.
            glTranslatef(-pen, -(m_fAscent + m_fDescent), 0.0f);
            pen = 0.0f;
        }
        else if (c == u' ')
        {
            glTranslatef(m_fLetterSpacing + m_fSpaceAdvance, 0.0f, 0.0f);
            pen += m_fLetterSpacing + m_fSpaceAdvance;
        }
        else if (const BKPolygonGlyph* glyph = GetGlyph(c))
        {
            const float w = glyph->m_box.m_vMax.x;
            // Leaves the loop for the whole text, so lines after a later line feed are not drawn
            // either; the glPopMatrix below still runs.
            if (w + pen > limit)
                break;
            // glTranslatef is not allowed between glBegin and glEnd, so each glyph gets a block of
            // its own.
            glBegin(GL_TRIANGLES);
            glyph->Draw();
            glEnd();
            glTranslatef(m_fLetterSpacing + w, 0.0f, 0.0f);
            pen += m_fLetterSpacing + w;
        }
    }
    glPopMatrix();
    if (!normalize)
        dc.SetNormalize(false);
}

void BKPolygonFont::DrawText3D(BKDrawContext& dc, const BKVector& origin, BKVector& xDirection,
                               BKVector& upDirection, const BKString& text, float height,
                               float maxWidth) const
{
    xDirection.Normalize();
    upDirection.Normalize();
    const BKAxisPair from(BK_UNIT_X, BK_UNIT_Y);
    const BKAxisPair to(xDirection, upDirection);
    const BKVector zero(0.0f, 0.0f, 0.0f);
    BKMatrix4 matrix;
    // The matrix turns the x and y axes into the two directions and carries zero to origin, so
    // DrawText can go on working in its own plane z = 0.
    from.GetRotationTo(to, &zero, &origin, matrix);
    glPushMatrix();
    glMultMatrixf(matrix.m);
    DrawText(dc, text, height, maxWidth);
    glPopMatrix();
}

// The polygon font: printable ASCII characters ("!" to "~") as fixed sets of filled
// triangles in a flat glyph plane, from a static table of the library, for text that lies in
// the scene and turns with it. It needs no system font and no display lists, scales to any
// height and draws in any plane. Blanks and line feeds are handled by the layout.
#pragma once

#include "BKOBoundingBox.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"

class BKDrawContext;

// The table's character range: 33 and 126.
void BKGetPolygonFontCharRange(int& first, int& last);
// The table entry of a character: triangle count, vertex data (count x 3 vertices of x, y, z,
// clockwise seen from +z, z = 0) and the (min, max) pairs of the vertices. False for a
// character outside the table; every output may be null.
bool BKGetPolygonFontGlyph(int c, int* numTriangles, const float** vertices, float* xRange,
                           float* yRange, float* zRange);

struct BKPolygonGlyph
{
    int m_iChar;
    int m_iNumTriangles;
    const float* m_pVertices; // into the static table, not owned
    BKBoundingBox m_box;

    // The triangles' vertices with glVertex3fv; the caller brackets them with
    // glBegin(GL_TRIANGLES) and glEnd.
    void Draw() const;
};

class BKPolygonFont : public BKObject
{
public:
    BKPolygonFont();
    ~BKPolygonFont() override;
    BKPolygonFont(const BKPolygonFont&) = delete;
    BKPolygonFont& operator=(const BKPolygonFont&) = delete;

    // Builds the glyphs from the table; false (and reset) when an allocation fails.
    bool Build();
    void Reset();
    bool IsBuilt() const { return m_bBuilt; }

    // Null outside the built characters.
    const BKPolygonGlyph* GetGlyph(int c) const;

    // Sizes for a text height: one line (ascent + descent) is exactly one height.
    float GetTextWidth(const BKString& text, float height) const;
    float GetLineHeight(float height) const;
    BKVector GetTextSize(const BKString& text, float height) const;

    // In the plane z = 0 of the current model-view matrix, from the origin on the baseline;
    // a maximum width above 0 stops the text before the first glyph that passes it.
    void DrawText(BKDrawContext& dc, const BKString& text, float height, float maxWidth) const;
    // In the plane through origin spanned by the two directions, which are normalised in
    // place.
    void DrawText3D(BKDrawContext& dc, const BKVector& origin, BKVector& xDirection,
                    BKVector& upDirection, const BKString& text, float height,
                    float maxWidth) const;

    int GetFirstChar() const { return m_iFirstChar; }
    float GetScale() const { return m_fScale; }
    float GetAscent() const { return m_fAscent; }
    float GetDescent() const { return m_fDescent; }
    float GetSpaceAdvance() const { return m_fSpaceAdvance; }
    float GetLetterSpacing() const { return m_fLetterSpacing; }

private:
    bool m_bBuilt;
    BKOArray<BKPolygonGlyph*>* m_pGlyphs;
    int m_iFirstChar;
    float m_fScale;
    float m_fAscent;
    float m_fDescent;
    float m_fSpaceAdvance;
    float m_fLetterSpacing;
};

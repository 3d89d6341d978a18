// Drawing of the navigation cube: the faces with their regions, names or pictures, the axis
// cross and the buttons, in the cube's own viewport and projection.
#include "BKONavigationCube.h"

#include "BKODrawContext.h"
#include "BKOFrameSet.h"
#include "BKOImage.h"
#include "BKOLight.h"
#include "BKOPolygonFont.h"
#include "BKOShapes.h"
#include "BKOView.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

namespace
{
// The colour of a highlighted region.
constexpr uint8_t kHighlight[3] = {128, 128, 128};

BKRGBColor ToBytes(const float rgb[3])
{
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
    return BKRGBColor(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
}

void EmitQuad(const BKVector q[4])
{
    for (int k = 0; k < 4; ++k)
        glVertex3f(q[k].x, q[k].y, q[k].z);
}

struct FlatArrow
{
    int code;
    float px, py, qx, qy;
};

constexpr FlatArrow kArrows[] = {
    {BKNavigationCube::HIT_LEFT_ARROW, -0.7f, 0.0f, -0.9f, 0.0f},
    {BKNavigationCube::HIT_RIGHT_ARROW, 0.7f, 0.0f, 0.9f, 0.0f},
    {BKNavigationCube::HIT_DOWN_ARROW, 0.0f, -0.7f, 0.0f, -0.9f},
    {BKNavigationCube::HIT_UP_ARROW, 0.0f, 0.7f, 0.0f, 0.9f},
    {BKNavigationCube::HIT_ROLL_NEGATIVE, 0.75f, 0.65f, 0.87f, 0.49f},
    {BKNavigationCube::HIT_ROLL_POSITIVE, 0.71f, 0.7f, 0.59f, 0.86f},
};

// The home button's roof, body and chimney.
constexpr float kHouse[3][4][2] = {
    {{-0.97f, 0.86f}, {-0.68f, 0.86f}, {-0.825f, 1.0f}, {-0.825f, 1.0f}},
    {{-0.9f, 0.76f}, {-0.75f, 0.76f}, {-0.75f, 0.86f}, {-0.9f, 0.86f}},
    {{-0.77f, 0.86f}, {-0.75f, 0.86f}, {-0.75f, 1.0f}, {-0.77f, 1.0f}},
};
} // namespace

void BKNavigationCube::DrawArrow2D(float px, float py, float qx, float qy)
{
    float ux = qx - px;
    float uy = qy - py;
    const float length = std::sqrt(ux * ux + uy * uy);
    // A zero-length arrow has no direction.
    if (!(length > 0.0f))
        return;
    ux /= length;
    uy /= length;
    const float nx = -uy;
    const float ny = ux;
    const float mx = px + ux * length / 2.0f;
    const float my = py + uy * length / 2.0f;
    glNormal3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(mx + 0.042f * nx, my + 0.042f * ny);
    glVertex2f(px + 0.042f * nx, py + 0.042f * ny);
    glVertex2f(px - 0.042f * nx, py - 0.042f * ny);
    glVertex2f(mx - 0.042f * nx, my - 0.042f * ny);
    glVertex2f(mx - 0.12f * nx, my - 0.12f * ny);
    glVertex2f(qx, qy);
    glVertex2f(qx, qy);
    glVertex2f(mx + 0.12f * nx, my + 0.12f * ny);
    glEnd();
}

void BKNavigationCube::DrawFaceName(BKDrawContext& dc, const FaceRegions& regions,
                                    const BKString& name)
{
    if (!m_pFont)
    {
        m_pFont = new (std::nothrow) BKPolygonFont;
        if (!m_pFont)
            return;
    }
    if (!m_pFont->IsBuilt() && !m_pFont->Build())
        return;
    const BKVector size = m_pFont->GetTextSize(name, m_fFontSize);
    BKVector right = regions.right;
    BKVector up = regions.up;
    const BKVector origin = regions.axis * (FaceRegions::halfEdge + 0.005f) -
                            right * (size.x / 2.0f) - up * (size.y / 2.0f);
    dc.SetLighting(false);
    const uint8_t black[3] = {0, 0, 0};
    dc.SetColor3ub(black);
    m_pFont->DrawText3D(dc, origin, right, up, name, m_fFontSize, 0.0f);
    dc.SetLighting(true);
}

void BKNavigationCube::DrawFace(BKDrawContext& dc, int face, const BKVector& upright)
{
    FaceRegions f;
    GetFaceRegions(face, f, &upright);
    const BKRGBColor& color = m_aFaceColors[(face - 1) / 2];
    const uint8_t rgb[3] = {color.r, color.g, color.b};
    auto region = [&](int i, int j, bool textured)
    {
        dc.SetColor3ub(f.codes[i][j] == m_iHighlightedRegion ? kHighlight : rgb);
        BKVector q[4];
        f.GetQuad(i, j, q);
        glBegin(GL_QUADS);
        glNormal3f(f.axis.x, f.axis.y, f.axis.z);
        if (textured)
        {
            const int corner[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            for (int k = 0; k < 4; ++k)
            {
                glTexCoord2f(FaceRegions::grid[corner[k][0]], FaceRegions::grid[corner[k][1]]);
                glVertex3f(q[k].x, q[k].y, q[k].z);
            }
        }
        else
            EmitQuad(q);
        glEnd();
    };
    // The corner squares and the bottom and top strips carry no picture.
    for (const auto& r : {std::pair{0, 0}, std::pair{2, 0}, std::pair{0, 2}, std::pair{2, 2},
                          std::pair{1, 0}, std::pair{1, 2}})
        region(r.first, r.second, false);

    BKRGBImage* image = m_apFaceImages[face - 1];
    bool textured = false;
    if (image)
    {
        const BKFrameSet* frameSet = m_pView ? m_pView->GetCurrentFrameSet() : nullptr;
        BKTextureRequest request;
        request.mapping = true;
        request.hasImage = true;
        request.textureIndex = frameSet ? frameSet->GetImageTextureIndex(image) : -1;
        textured = dc.ApplyTexture(request);
    }
    // The middle band: right strip, left strip, centre.
    for (const auto& r : {std::pair{2, 1}, std::pair{0, 1}, std::pair{1, 1}})
        region(r.first, r.second, textured);
    if (textured)
        dc.SetTexture2D(false);
    if (!image)
        DrawFaceName(dc, f, m_asFaceNames[face - 1]);
}

void BKNavigationCube::DrawAxisCross(BKDrawContext& dc, const float labelColor[3])
{
    const BKRGBColor label = ToBytes(labelColor);
    const BKVector axes[3] = {BK_UNIT_X, BK_UNIT_Y, BK_UNIT_Z};
    for (int k = 0; k < 3; ++k)
    {
        BKVector origin = -BK_VECTOR_ONE * FaceRegions::halfEdge;
        BKVector direction = axes[k];
        dc.DrawShadedArrow(origin, direction, 0.8f, m_aAxisColors[k], label,
                           m_bShowAxisLabels ? &m_asAxisLabels[k] : nullptr, false, 0, k == 0,
                           0.03f, 0.06f, 0.1f, true);
    }
}

void BKNavigationCube::DrawButtons(BKDrawContext& dc)
{
    if (!dc.BeginOverlayNormalized())
        return;
    glLoadIdentity();
    dc.SetLighting(false);
    float normal[3], hover[3];
    GetButtonColors(normal, hover);
    if (!m_bTurning && IsViewAxisAligned())
        for (const FlatArrow& a : kArrows)
        {
            dc.SetColor3f(a.code == m_iHighlightedRegion ? hover : normal);
            DrawArrow2D(a.px, a.py, a.qx, a.qy);
        }
    dc.SetColor3f(m_iHighlightedRegion == HIT_HOME ? hover : normal);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    for (const auto& quad : kHouse)
        for (const auto& p : quad)
            glVertex2f(p[0], p[1]);
    glEnd();
    dc.EndOverlay();
}

void BKNavigationCube::Draw(BKDrawContext& dc)
{
    int x0, y0, w, h;
    if (!m_bEnabled || !GetViewport(x0, y0, w, h))
        return;
    const int* view = dc.GetViewport();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    dc.PushViewport(view[0] + x0, view[1] + y0, w, h);

    BKClearViewportDepth(dc);

    float hw, hh;
    GetFrustum(w, h, hw, hh);
    if (dc.BeginOverlay(0.1f, 5.0f, true, BKFloatRect(-hw, -hh, hw, hh)))
    {
        BKOpenGLLighting lighting;
        BKLightConfigMultiHeadlight lights;
        lights.Attach(&lighting);
        lighting.ApplyLightModel(&dc);
        lighting.ApplyLights(&dc, false);

        float rotation[16];
        dc.GetModelviewMatrix(rotation);
        rotation[12] = rotation[13] = rotation[14] = 0.0f;
        // The screen's up in cube space: the rotation's second row.
        const BKVector upright(rotation[1], rotation[5], rotation[9]);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -2.0f);
        glMultMatrixf(rotation);

        dc.SetLighting(true);
        dc.SetColorMaterial(true);
        if (const BKFrameSet* frameSet = m_pView ? m_pView->GetCurrentFrameSet() : nullptr)
            dc.SetCurrentFrameSetDisplayLists(frameSet->GetID());
        // Faces -Y, +Y, +Z, -Z, -X, +X.
        for (int face : {4, 3, 5, 6, 2, 1})
            DrawFace(dc, face, upright);
        if (m_bShowAxisCross)
        {
            float normal[3], hover[3];
            GetButtonColors(normal, hover);
            DrawAxisCross(dc, hover);
        }
        dc.SetColorMaterial(false);
        dc.EndOverlay();
    }
    DrawButtons(dc);
    dc.PopViewport();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

#include "BKOViewLogo.h"

#include "BKODrawContext.h"
#include "BKOImage.h"

#include <GL/gl.h>

BKViewLogo::BKViewLogo()
    : m_bShow(true), m_pImage(nullptr), m_iPosition(TOP_RIGHT), m_fXScale(1.0f), m_fYScale(1.0f),
      m_iXOffset(5), m_iYOffset(5), m_fAlpha(1.0f)
{
    SetClassName("BKViewLogo");
}

BKViewLogo::~BKViewLogo()
{
    BKRefCountClass::Release(m_pImage);
}

void BKViewLogo::SetImage(BKRGBImage* image)
{
    if (image == m_pImage)
        return;
    BKRefCountClass::Release(m_pImage);
    m_pImage = image;
    BKRefCountClass::AddRef(m_pImage);
    Notify();
}

int BKViewLogo::ScaledSize(int size, float scale)
{
    constexpr float kLimit = 1 << 24;
    const float v = size * scale;
    if (v != v)
        return 0;
    if (v >= kLimit)
        return 1 << 24;
    if (v <= -kLimit)
        return -(1 << 24);
    return static_cast<int>(v);
}

void BKViewLogo::DrawTexturedRect(const BKFloatRect& r)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(r.x0, r.y0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(r.x1, r.y0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(r.x1, r.y1);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(r.x0, r.y1);
    glEnd();
}

BKFloatRect BKViewLogo::GetRect(int width, int height) const
{
    if (!m_pImage)
        return BKFloatRect();
    return ComputeRect(m_iPosition, ScaledSize(m_pImage->GetWidth(), m_fXScale),
                       ScaledSize(m_pImage->GetHeight(), m_fYScale), m_iXOffset, m_iYOffset, width,
                       height);
}

BKFloatRect BKViewLogo::ComputeRect(int position, int w, int h, int xOffset, int yOffset, int width,
                                    int height)
{
    const int xo = xOffset;
    const int yo = yOffset;
    const int W = width;
    const int H = height;
    auto rect = [](int l, int b, int r, int t)
    {
        return BKFloatRect(static_cast<float>(l), static_cast<float>(b), static_cast<float>(r),
                           static_cast<float>(t));
    };
    switch (position)
    {
    case TOP_LEFT:
        return rect(xo, H - yo - h, xo + w, H - yo);
    case BOTTOM_LEFT:
        return rect(xo, yo, xo + w, yo + h);
    case TOP_RIGHT:
        return rect(W - xo - w, H - yo - h, W - xo, H - yo);
    case BOTTOM_RIGHT:
        return rect(W - xo - w, yo, W - xo, yo + h);
    case WHOLE_VIEW:
        return rect(0, 0, W - 1, H - 1);
    default:
        return BKFloatRect();
    }
}

void BKViewLogo::Draw(BKDrawContext& dc) const
{
    if (!m_pImage || !m_bShow)
        return;
    BKIntPair size;
    dc.GetViewportSize(size);
    const BKFloatRect r = GetRect(size.first, size.second);
    // The logo is no frame-set texture: it gets a texture object of its own for the draw.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    dc.ResetBoundTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const bool loaded = BKRGBImage::BuildMipmaps(m_pImage);
    if (loaded)
    {
        dc.SetDepthTest(false);
        // Unlit, so that the colour's alpha reaches the blending.
        dc.SetLighting(false);
        const bool overlay = dc.BeginOverlayPixels();
        glLoadIdentity();
        dc.SetSphereMapping(false);
        dc.SetTextureModulate(false);
        dc.SetTexture2D(true);
        const bool blend = m_fAlpha < 1.0f;
        if (blend)
        {
            dc.SetBlending(true);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        glColor4f(1.0f, 1.0f, 1.0f, m_fAlpha);
        DrawTexturedRect(r);
        if (blend)
            dc.SetBlending(false);
        if (overlay)
            dc.EndOverlay();
        dc.SetTexture2D(false);
        dc.SetDepthTest(true);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

#include "BKOPlot.h"

#include "BKODrawContext.h"

#include <GL/gl.h>

BKPlot::BKPlot()
    : m_iID(-1), m_bVisible(true), m_aiViewport{0, 0, 0, 0},
      m_bRelative(true), m_afRelative{-1.0f, -1.0f, 1.0f, 1.0f}, m_aiPixel{0, 0, 0, 0},
      m_ucBackgroundAlpha(255), m_BackgroundColor(255, 255, 255)
{
    SetClassName("BKPlot");
}

void BKPlot::SetViewport(int x, int y, int width, int height)
{
    m_aiViewport[0] = x;
    m_aiViewport[1] = y;
    m_aiViewport[2] = width;
    m_aiViewport[3] = height;
}

void BKPlot::SetRelativeRect(float x0, float y0, float x1, float y1)
{
    m_afRelative[0] = x0;
    m_afRelative[1] = y0;
    m_afRelative[2] = x1;
    m_afRelative[3] = y1;
    m_bRelative = true;
}

void BKPlot::SetPixelRect(int x0, int y0, int x1, int y1)
{
    m_aiPixel[0] = x0;
    m_aiPixel[1] = y0;
    m_aiPixel[2] = x1;
    m_aiPixel[3] = y1;
    m_bRelative = false;
}

void BKPlot::GetWindowRect(int out[4]) const
{
    if (!m_bRelative)
    {
        for (int k = 0; k < 4; ++k)
            out[k] = m_aiPixel[k];
        return;
    }
    const float w = static_cast<float>(m_aiViewport[2]);
    const float h = static_cast<float>(m_aiViewport[3]);
    out[0] = static_cast<int>((m_afRelative[0] + 1.0f) * 0.5f * w);
    out[1] = static_cast<int>((m_afRelative[1] + 1.0f) * 0.5f * h);
    out[2] = static_cast<int>((m_afRelative[2] + 1.0f) * 0.5f * w);
    out[3] = static_cast<int>((m_afRelative[3] + 1.0f) * 0.5f * h);
}

bool BKPlot::Draw(BKDrawContext& dc, BKView* view)
{
    (void)view;
    if (!dc.BeginOverlayPixels())
        return false;
    int r[4];
    GetWindowRect(r);
    dc.SetDepthTest(false);
    dc.SetLighting(false);
    const bool blend = m_ucBackgroundAlpha < 255;
    dc.SetBlending(blend);
    if (blend)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(m_BackgroundColor.r, m_BackgroundColor.g, m_BackgroundColor.b, m_ucBackgroundAlpha);
    glRecti(r[0], r[1], r[2], r[3]);
    dc.SetBlending(false);
    dc.SetDepthTest(true);
    return dc.EndOverlay();
}

#include "FlatSceneView.h"

#include "BKOFlipbook.h"
#include "BKOImage.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace kavtest
{
FlatSceneView::FlatSceneView(int width, int height) : m_aiViewport{0, 0, width, height} {}

FlatSceneView::~FlatSceneView()
{
    // The contexts belong to the tests.
    m_DrawContext.DetachRenderContext();
}

void FlatSceneView::SetViewport(int x, int y, int width, int height)
{
    m_aiViewport[0] = x;
    m_aiViewport[1] = y;
    m_aiViewport[2] = width;
    m_aiViewport[3] = height;
    m_DrawContext.SetViewportInvalid(true);
}

BKRenderContext* FlatSceneView::SetRenderContext(BKRenderContext* rc)
{
    ++m_nRenderContextChanges;
    BKRenderContext* previous = m_DrawContext.SetRenderContext(rc);
    if (rc)
        m_DrawContext.GetFlipbookAnimation().SetEnabled(rc,
                                                        m_bUseFlipbook && BKIsFlipbookPossible(rc));
    return previous;
}

bool FlatSceneView::Draw(bool noSwap, bool)
{
    if (m_bFailDraw)
        return false;
    BKRenderContext* rc = m_DrawContext.GetRenderContext();
    if (!rc || !m_DrawContext.MakeCurrent())
        return false;
    const int width = m_aiViewport[2];
    const int height = m_aiViewport[3];
    ++m_nDraws;
    if (width == 0 || height == 0)
        return true;
    m_DrawContext.SetDefaultState();
    m_DrawContext.SetViewport(m_aiViewport[0], m_aiViewport[1], width, height, 0);
    m_DrawContext.Clear(&kFlatSceneBackground);
    m_DrawContext.SetLighting(false);
    m_DrawContext.SetDepthTest(false);
    if (!m_DrawContext.BeginOverlayNormalized())
        return false;
    for (const FlatRegion& region : kFlatSceneRegions)
    {
        const uint8_t rgb[3] = {region.color.r, region.color.g, region.color.b};
        m_DrawContext.SetColor3ub(rgb);
        glBegin(GL_QUADS);
        glVertex2f(2 * region.x0 - 1, 2 * region.y0 - 1);
        glVertex2f(2 * region.x1 - 1, 2 * region.y0 - 1);
        glVertex2f(2 * region.x1 - 1, 2 * region.y1 - 1);
        glVertex2f(2 * region.x0 - 1, 2 * region.y1 - 1);
        glEnd();
    }
    m_DrawContext.EndOverlay();
    if (!rc->IsDoubleBuffered())
        glFinish();
    if (!noSwap)
        rc->SwapBuffers(false);
    return true;
}

unsigned int FlatSceneView::UpdateStamp()
{
    ++m_nStampUpdates;
    return BKNewModificationStamp();
}

void FlatSceneView::ResetFlipbookAnimation()
{
    ++m_nFlipbookResets;
    m_DrawContext.GetFlipbookAnimation().SetAllFramesDirty();
}

BKRGBColor FlatSceneColorAt(float fx, float fy)
{
    // Later regions are drawn over earlier ones.
    BKRGBColor color = kFlatSceneBackground;
    for (const FlatRegion& region : kFlatSceneRegions)
        if (fx >= region.x0 && fx <= region.x1 && fy >= region.y0 && fy <= region.y1)
            color = region.color;
    return color;
}

testing::AssertionResult ShowsFlatScene(const BKRGBImage& image)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (width < 16 || height < 16)
        return testing::AssertionFailure() << "image of " << width << " x " << height;
    // Every probe lies at least this far from an edge of the scene.
    constexpr int kInset = 3;
    std::vector<BKIntPair> probes;
    auto px = [](float f, int size) { return static_cast<int>(std::lround(f * size)); };
    for (const FlatRegion& region : kFlatSceneRegions)
    {
        const int x0 = px(region.x0, width) + kInset;
        const int x1 = px(region.x1, width) - 1 - kInset;
        const int y0 = px(region.y0, height) + kInset;
        const int y1 = px(region.y1, height) - 1 - kInset;
        for (int x : {x0, (x0 + x1) / 2, x1})
            for (int y : {y0, (y0 + y1) / 2, y1})
                probes.emplace_back(x, y);
        // Just outside the left and the bottom edge.
        probes.emplace_back(x0 - 2 * kInset - 1, (y0 + y1) / 2);
        probes.emplace_back((x0 + x1) / 2, y0 - 2 * kInset - 1);
    }
    for (int x : {0, width / 2, width - 1})
        for (int y : {0, height / 2, height - 1})
            probes.emplace_back(x, y);
    for (const BKIntPair& p : probes)
    {
        if (p.first < 0 || p.second < 0 || p.first >= width || p.second >= height)
            continue;
        const BKRGBColor expected =
            FlatSceneColorAt((p.first + 0.5f) / width, (p.second + 0.5f) / height);
        const BKRGBColor c = image.GetPixel(p.first, p.second);
        if (c != expected)
            return testing::AssertionFailure()
                   << "pixel (" << p.first << ", " << p.second << ") of " << width << " x "
                   << height << " is (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
                   << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                   << int(expected.b) << ")";
    }
    return testing::AssertionSuccess();
}
} // namespace kavtest

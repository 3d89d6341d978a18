// A small view for the export tests: it draws a known flat, unlit scene through its draw
// context (a background and three rectangles placed in fractions of the viewport, so the
// same picture comes out at every size) and counts what the exporter asks of it.
#pragma once

#include "BKODrawContext.h"
#include "BKOExportableView.h"
#include "BKOValues.h"

#include <gtest/gtest.h>

class BKRGBImage;
class BKRenderContext;

namespace kavtest
{
struct FlatRegion
{
    float x0, y0, x1, y1; // fractions of the viewport, y from the bottom
    BKRGBColor color;
};

inline constexpr BKRGBColor kFlatSceneBackground{30, 60, 90};
inline constexpr BKRGBColor kFlatSceneText{250, 250, 120};
// Lower left, upper right and a small one at the bottom right: no symmetry hides a flip.
inline constexpr FlatRegion kFlatSceneRegions[] = {
    {0.10f, 0.15f, 0.45f, 0.55f, BKRGBColor(200, 40, 40)},
    {0.55f, 0.50f, 0.90f, 0.85f, BKRGBColor(40, 180, 60)},
    {0.60f, 0.10f, 0.70f, 0.30f, BKRGBColor(20, 40, 220)},
};

class FlatSceneView : public BKExportableView
{
public:
    FlatSceneView(int width, int height);
    ~FlatSceneView() override;

    BKDrawContext* GetDrawContext() override { return &m_DrawContext; }
    BKIntPair GetViewportSize() const override
    {
        return BKIntPair(m_aiViewport[2], m_aiViewport[3]);
    }
    void SetViewport(int x, int y, int width, int height) override;
    BKRenderContext* SetRenderContext(BKRenderContext* rc) override;
    bool Draw(bool noSwap, bool strict) override;
    unsigned int UpdateStamp() override;
    void ResetFlipbookAnimation() override;
    BKRGBColor GetBackgroundColor() const override { return m_TextBackground; }
    BKRGBColor GetTextColor() const override { return m_Text; }
    // The colours reported for texts; the scene keeps its own.
    void SetTextColors(const BKRGBColor& text, const BKRGBColor& background)
    {
        m_Text = text;
        m_TextBackground = background;
    }

    void SetUseFlipbookAnimation(bool use) { m_bUseFlipbook = use; }
    void SetFailDraw(bool fail) { m_bFailDraw = fail; }
    BKRenderContext* GetRenderContext() const { return m_DrawContext.GetRenderContext(); }

    int m_nDraws = 0;
    int m_nRenderContextChanges = 0;
    int m_nStampUpdates = 0;
    int m_nFlipbookResets = 0;

private:
    BKDrawContext m_DrawContext;
    int m_aiViewport[4];
    BKRGBColor m_Text = kFlatSceneText;
    BKRGBColor m_TextBackground = kFlatSceneBackground;
    bool m_bUseFlipbook = false;
    bool m_bFailDraw = false;
};

// Colour of the scene at a point given in fractions of the image.
BKRGBColor FlatSceneColorAt(float fx, float fy);

// Probes the interior of every region and the background of an image of the scene, a few
// pixels in from each edge.
testing::AssertionResult ShowsFlatScene(const BKRGBImage& image);
} // namespace kavtest

// A view's logo: an image in a corner of the view or stretched over the whole view behind
// the scene.
#pragma once

#include "BKOValues.h"
#include "BKOViewSettingsItem.h"

#include <cstdint>

class BKDrawContext;
class BKRGBImage;

class BKViewLogo : public BKViewSettingsItem
{
public:
    enum : int
    {
        TOP_LEFT = 0,
        BOTTOM_LEFT = 1,
        TOP_RIGHT = 2,
        BOTTOM_RIGHT = 3,
        WHOLE_VIEW = 4,
    };

    BKViewLogo();
    // Releases the image.
    ~BKViewLogo() override;
    BKViewLogo(const BKViewLogo&) = delete;

    void SetShow(bool on) { Store(m_bShow, on); }
    // Keeps a reference to a new image (null allowed) and releases the old one; the same
    // image changes nothing.
    void SetImage(BKRGBImage* image);
    void SetPosition(int position) { Store(m_iPosition, position); }
    void SetXScale(float scale) { Store(m_fXScale, scale); }
    void SetYScale(float scale) { Store(m_fYScale, scale); }
    void SetXOffset(int offset) { Store(m_iXOffset, offset); }
    void SetYOffset(int offset) { Store(m_iYOffset, offset); }
    // Stored without a new view stamp.
    void SetAlpha(float alpha) { m_fAlpha = alpha; }

    bool GetShow() const { return m_bShow; }
    // Borrowed.
    BKRGBImage* GetImage() const { return m_pImage; }
    int GetPosition() const { return m_iPosition; }
    float GetXScale() const { return m_fXScale; }
    float GetYScale() const { return m_fYScale; }
    int GetXOffset() const { return m_iXOffset; }
    int GetYOffset() const { return m_iYOffset; }
    float GetAlpha() const { return m_fAlpha; }

    // The logo's rectangle (left, bottom, right, top) in pixels, origin bottom left, in a
    // view of width x height; degenerate at (0, 0) for an unknown position or no image.
    BKFloatRect GetRect(int width, int height) const;
    // The rectangle of a w x h image at the position, offset from the view's edges, in a
    // view of width x height; degenerate at (0, 0) for an unknown position.
    static BKFloatRect ComputeRect(int position, int w, int h, int xOffset, int yOffset, int width,
                                   int height);
    // The size times the scale, truncated to pixels; scales from property files are kept
    // to a sane range.
    static int ScaledSize(int size, float scale);
    // The rectangle as one quad with the bound texture's corners on its corners.
    static void DrawTexturedRect(const BKFloatRect& rect);
    // The image as a decal over its rectangle, blended when alpha is below 1; nothing
    // without an image or while hidden.
    void Draw(BKDrawContext& dc) const;

private:
    bool m_bShow;
    BKRGBImage* m_pImage;
    int32_t m_iPosition;
    float m_fXScale;
    float m_fYScale;
    int32_t m_iXOffset;
    int32_t m_iYOffset;
    float m_fAlpha;
};

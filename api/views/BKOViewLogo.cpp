#include "BKOViewLogo.h"

#include "BKOImage.h"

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

BKFloatRect BKViewLogo::GetRect(int width, int height) const
{
    if (!m_pImage)
        return BKFloatRect();
    const int w = static_cast<int>(m_pImage->GetWidth() * m_fXScale);
    const int h = static_cast<int>(m_pImage->GetHeight() * m_fYScale);
    const int xo = m_iXOffset;
    const int yo = m_iYOffset;
    const int W = width;
    const int H = height;
    auto rect = [](int l, int b, int r, int t)
    {
        return BKFloatRect(static_cast<float>(l), static_cast<float>(b), static_cast<float>(r),
                           static_cast<float>(t));
    };
    switch (m_iPosition)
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

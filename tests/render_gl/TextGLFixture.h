// A draw context on a p-buffer with a pixel projection (one unit per pixel, origin at the
// lower left), black background, and the desktop's menu font pinned to Liberation Sans, for
// exact pixel tests of text. Expected glyph pixels come from the platform font directly.
#pragma once

#include "BKOBitmapFont.h"
#include "BKODrawContext.h"
#include "BKORenderContextWin.h"
#include "KavFont.h"

#include "GLPixels.h"
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kavtest
{
using Pixel = std::pair<int, int>; // x, y with y up
using PixelSet = std::set<Pixel>;

inline void PinMenuFont()
{
    KavLogFont menu;
    KavGetMenuFont(menu);
    menu.faceName = "Liberation Sans";
    KavSetMenuFont(menu);
}

// The system font a bitmap font of the point size and style builds.
inline std::unique_ptr<KavFont> SystemFont(int pointSize, bool bold = false)
{
    KavLogFont lf;
    KavGetMenuFont(lf);
    lf.height = -KavMulDiv(pointSize, 96, 72);
    lf.weight = bold ? 700 : 0;
    return std::unique_ptr<KavFont>(KavFont::Create(lf));
}

// The pixels a glyph bitmap sets when its box's upper-left corner is at (left, top), y up.
inline void AddGlyphPixels(const KavGlyphBitmap& b, int left, int top, PixelSet& out)
{
    for (int row = 0; row < b.blackBoxY; ++row)
        for (int col = 0; col < b.blackBoxX; ++col)
            if (b.GetPixel(col, row))
                out.insert({left + col, top - 1 - row});
}

// The pixels of a horizontal text drawn from the pen position (x, baseline).
inline PixelSet ExpectedText(KavFont& font, const char16_t* text, int x, int baseline)
{
    PixelSet pixels;
    for (int i = 0; text[i]; ++i)
    {
        KavGlyphBitmap b;
        if (!font.GetGlyphBitmap(text[i], nullptr, b))
            continue;
        AddGlyphPixels(b, x + b.originX, baseline + b.originY, pixels);
        x += b.cellIncX;
    }
    return pixels;
}

class TextGL : public ::testing::Test
{
protected:
    static constexpr int W = 96;
    static constexpr int H = 48;

    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        PinMenuFont();
        m_context = MakeContext();
        ASSERT_NE(m_context, nullptr);
        m_context->SetAutoDelete(false);
        m_dc.SetRenderContext(m_context);
        ASSERT_TRUE(m_dc.MakeCurrent());
        m_dc.SetDefaultState();
        PixelProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }
    void TearDown() override
    {
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }

    // The p-buffer the test draws in, W x H: its own by default.
    virtual BKRenderContextWin* MakeContext()
    {
        m_ownContext = std::make_unique<BKRenderContextWin>();
        return m_ownContext->CreatePBuffer(BKIntPair(W, H)) ? m_ownContext.get() : nullptr;
    }

    void PixelProjection()
    {
        ASSERT_TRUE(m_dc.SetViewport(0, 0, W, H, 1));
        ASSERT_TRUE(m_dc.SetProjection(-1, 1, false, BKFloatRect(0, 0, W, H), 1));
        m_dc.UpdateModelviewMatrix();
    }

    // The pixels that are not the background.
    static PixelSet LitPixels()
    {
        const std::vector<RGB> pixels = ReadRGBPixels(W, H);
        PixelSet lit;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (pixels[y * W + x] != RGB{0, 0, 0})
                    lit.insert({x, y});
        return lit;
    }

    static RGB PixelAt(int x, int y) { return ReadRGBPixels(W, H)[y * W + x]; }

    static std::pair<float, float> RasterPosition()
    {
        float p[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, p);
        return {p[0], p[1]};
    }

    // The raster position, to the rounding of its transformation into window pixels.
    static ::testing::AssertionResult RasterAt(float x, float y)
    {
        const auto [rx, ry] = RasterPosition();
        if (std::fabs(rx - x) < 1e-3f && std::fabs(ry - y) < 1e-3f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "raster position (" << rx << ", " << ry
                                             << "), expected (" << x << ", " << y << ")";
    }

    std::unique_ptr<BKRenderContextWin> m_ownContext;
    BKRenderContextWin* m_context = nullptr;
    BKDrawContext m_dc;
};
} // namespace kavtest

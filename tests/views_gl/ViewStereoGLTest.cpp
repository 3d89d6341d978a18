// The view's stereo draw through a p-buffer context that reports stereo and records the draw
// buffers it is given (EGL offers no stereo configs, so the eyes' pictures are read back as
// each eye ends): the buffer of each eye and the plain one after both, and eye frusta that
// meet at the focal distance, so that the model in the focal plane stays where it is.
#include "ViewGLFixture.h"

#include "BKODrawContext.h"
#include "BKOStereo.h"

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

namespace
{
using kavtest::RGB;
using viewtest::Box;
using viewtest::Extent;
using viewtest::ToRGB;

constexpr BKRGBColor kBackground(20, 40, 60);
constexpr int kWidth = 200;
constexpr int kHeight = 150;

class StereoContext : public BKRenderContextWin
{
public:
    explicit StereoContext(bool doubleBuffered) : m_bDouble(doubleBuffered) {}
    bool IsStereo() const override { return true; }
    bool IsDoubleBuffered() const override { return m_bDouble; }
    // The p-buffer has one buffer: the request is recorded, and the eye's picture read back
    // when it ends.
    void SetDrawBuffer(unsigned int buffer) override
    {
        buffers.push_back(buffer);
        if (buffer == GL_BACK || buffer == GL_FRONT)
            eyes.push_back(kavtest::ReadRGBPixels(kWidth, kHeight));
    }

    std::vector<unsigned int> buffers;
    std::vector<std::vector<RGB>> eyes;

private:
    bool m_bDouble;
};

class ViewStereoGL : public viewtest::ViewGL
{
protected:
    // The plate of 10 x 5 in the home camera, on the context.
    void ShowPlate(std::unique_ptr<BKRenderContextWin> context)
    {
        CloseView();
        m_width = kWidth;
        m_height = kHeight;
        m_context = std::move(context);
        ASSERT_TRUE(m_context->CreatePBuffer(BKIntPair(kWidth, kHeight)));
        m_context->SetAutoDelete(false);
        m_view = std::make_unique<BKView>(1);
        m_view->SetUseFlipbookAnimation(true);
        m_view->SetRenderContext(m_context.get());
        m_view->SetViewport(0, 0, kWidth, kHeight);
        BKFrameSet* plate = MakePlate(10, 5);
        ASSERT_NE(plate, nullptr);
        HideLegends(*plate);
        m_view->GetBackground()->SetColor(kBackground);
        ASSERT_EQ(m_view->AddFrameSet(plate), 0);
        m_view->ResetView(false);
        HideOverlays();
    }
    Box PlateIn(const std::vector<RGB>& image) const
    {
        return Extent(image, ToRGB(kBackground), kWidth);
    }
};

TEST_F(ViewStereoGL, EachEyeIntoItsBufferThenThePlainOne)
{
    struct Case
    {
        bool doubleBuffered;
        std::vector<unsigned int> buffers;
    } cases[] = {
        {true, {GL_BACK_LEFT, GL_BACK, GL_BACK_RIGHT, GL_BACK, GL_BACK}},
        {false, {GL_FRONT_LEFT, GL_FRONT, GL_FRONT_RIGHT, GL_FRONT, GL_FRONT}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.doubleBuffered);
        ShowPlate(std::make_unique<StereoContext>(c.doubleBuffered));
        auto& context = static_cast<StereoContext&>(*m_context);
        EXPECT_FALSE(m_view->GetDrawContext()->GetFlipbookAnimation().IsEnabled())
            << "no flipbook on a stereo context";
        const std::vector<RGB> image = DrawAndRead();
        EXPECT_EQ(context.buffers, c.buffers);
        ASSERT_EQ(context.eyes.size(), 3u);
        // Without per-eye projection both eyes see the mono picture.
        EXPECT_EQ(context.eyes[0], image);
        EXPECT_EQ(context.eyes[1], image);
        EXPECT_FALSE(PlateIn(image).Empty());
    }
}

TEST_F(ViewStereoGL, EyesMeetAtTheFocalDistance)
{
    ShowPlate(std::make_unique<BKRenderContextWin>());
    const Box mono = PlateIn(DrawAndRead());
    ASSERT_FALSE(mono.Empty());

    ShowPlate(std::make_unique<StereoContext>(true));
    auto& context = static_cast<StereoContext&>(*m_context);
    BKStereo& stereo = *m_view->GetViewSettings()->GetStereo();
    stereo.SetEnabled(true);
    // The home camera rotates about the plate's centre: the plate is the focal plane.
    DrawAndRead();
    ASSERT_EQ(context.eyes.size(), 3u);
    for (int e = 0; e < 2; ++e)
    {
        const Box b = PlateIn(context.eyes[e]);
        EXPECT_NEAR(b.x0, mono.x0, 1);
        EXPECT_NEAR(b.x1, mono.x1, 1);
        EXPECT_EQ(b.y0, mono.y0);
        EXPECT_EQ(b.y1, mono.y1);
    }

    // A nearer focal plane: the plate lies behind it and the eyes see it moved apart,
    // equally to either side.
    stereo.SetFocusMode(BK_STEREO_FOCUS_FIXED_DISTANCE);
    stereo.SetFocalDistance(5.0f);
    context.eyes.clear();
    DrawAndRead();
    ASSERT_EQ(context.eyes.size(), 3u);
    const Box left = PlateIn(context.eyes[0]);
    const Box right = PlateIn(context.eyes[1]);
    EXPECT_GT(std::abs(left.x0 - mono.x0), 3);
    EXPECT_NEAR(left.x0 - mono.x0, -(right.x0 - mono.x0), 1);
    EXPECT_NEAR(left.x1 - left.x0, mono.x1 - mono.x0, 1);
    EXPECT_EQ(left.y0, mono.y0);
}

TEST_F(ViewStereoGL, MonoContextKeepsItsDrawBuffer)
{
    class Recording : public BKRenderContextWin
    {
    public:
        void SetDrawBuffer(unsigned int buffer) override { buffers.push_back(buffer); }
        std::vector<unsigned int> buffers;
    };
    ShowPlate(std::make_unique<Recording>());
    m_view->GetViewSettings()->GetStereo()->SetEnabled(true);
    EXPECT_FALSE(PlateIn(DrawAndRead()).Empty());
    EXPECT_TRUE(static_cast<Recording&>(*m_context).buffers.empty());
    EXPECT_TRUE(m_view->GetDrawContext()->GetFlipbookAnimation().IsEnabled());
}
} // namespace

// Flipbook rules that need no GL: modification stamps, which contexts may hold a flipbook,
// frame queries and set-up limits on an empty flipbook, and the recording marker's shape.
#include "BKOFlipbook.h"
#include "BKOFramebuffer.h"

#include "DrawContextTestRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
class FlipbookContext : public kavtest::FakeRenderContext
{
public:
    FlipbookContext(bool framebufferObjects, bool stereo)
    {
        SetAutoDelete(false);
        GetExtensions()->m_bFramebufferObject = framebufferObjects;
        m_bStereo = stereo;
    }
    ~FlipbookContext() override { DoneCurrent(); }
};
} // namespace

TEST(ModificationStamp, EachCallIsOneAboveThePrevious)
{
    unsigned int previous = BKNewModificationStamp();
    EXPECT_GT(previous, 0u);
    for (int i = 0; i < 5; ++i)
    {
        const unsigned int stamp = BKNewModificationStamp();
        EXPECT_EQ(stamp, previous + 1);
        previous = stamp;
    }
}

TEST(Flipbook, OnlyMonoContextsWithFramebufferObjectsEnable)
{
    struct Case
    {
        const char* name;
        bool exists, fbo, stereo;
        bool possible;
    };
    const Case cases[] = {
        {"null", false, false, false, false},
        {"no framebuffer objects", true, false, false, false},
        {"stereo", true, true, true, false},
        {"mono with framebuffer objects", true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FlipbookContext rc(c.fbo, c.stereo);
        BKRenderContext* ctx = c.exists ? &rc : nullptr;
        EXPECT_EQ(BKIsFlipbookPossible(ctx), c.possible);
        EXPECT_EQ(BKHasFramebufferObject(ctx), c.exists && c.fbo);
        EXPECT_EQ(BKGetFBOExtensions(ctx) != nullptr, c.exists && c.fbo);
        BKFlipbookAnimation flipbook;
        EXPECT_EQ(flipbook.SetEnabled(ctx, true), c.possible);
        EXPECT_EQ(flipbook.IsEnabled(), c.possible);
        EXPECT_TRUE(flipbook.SetEnabled(ctx, false));
        EXPECT_FALSE(flipbook.IsEnabled());
    }
}

TEST(Flipbook, EmptyFlipbookAnswersNoFrame)
{
    FlipbookContext rc(true, false);
    BKFlipbookAnimation flipbook;
    for (int n : {-1, 0, 1})
    {
        SCOPED_TRACE(n);
        EXPECT_FALSE(flipbook.IsFrameReady(n, 0));
        EXPECT_FALSE(flipbook.IsFrameDirty(n));
        EXPECT_FALSE(flipbook.SetFrameDirty(n, false));
        EXPECT_FALSE(flipbook.BeginRenderFrame(&rc, n, 1));
        EXPECT_FALSE(flipbook.IsRenderingFrame());
        EXPECT_FALSE(flipbook.DrawFrame(&rc, n, true));
    }
    // An end without a begin must not pop GL attributes it never pushed.
    EXPECT_FALSE(flipbook.EndRenderFrame(&rc, false));
    EXPECT_FALSE(flipbook.EndRenderFrameDirty(&rc));
    // Switching off or releasing an empty flipbook leaves the thread's current context
    // alone, so attaching a draw context does not leave one current.
    EXPECT_TRUE(flipbook.SetEnabled(&rc, false));
    flipbook.Release(&rc);
    EXPECT_EQ(rc.makeCurrentCalls, 0);
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
}

TEST(Flipbook, SetupLimitsLeaveItReleasedAndDisabled)
{
    struct Case
    {
        const char* name;
        bool fbo;
        int count, width, height;
        bool result;
    };
    const Case cases[] = {
        {"no frames", true, 0, 16, 16, true},
        {"negative count", true, -2, 16, 16, false},
        {"zero width", true, 2, 0, 16, false},
        {"negative height", true, 2, 16, -1, false},
        {"no framebuffer objects", false, 2, 16, 16, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FlipbookContext rc(c.fbo, false);
        BKFlipbookAnimation flipbook;
        ASSERT_EQ(flipbook.SetEnabled(&rc, true), c.fbo);
        EXPECT_EQ(flipbook.Setup(&rc, c.count, c.width, c.height), c.result);
        EXPECT_FALSE(flipbook.IsEnabled());
        EXPECT_EQ(flipbook.GetFrameCount(), 0);
        EXPECT_EQ(flipbook.GetSize(), BKIntPair(0, 0));
    }
    FlipbookContext rc(true, false);
    BKFlipbookAnimation flipbook;
    EXPECT_FALSE(flipbook.Setup(nullptr, 1, 4, 4));
    EXPECT_TRUE(flipbook.SetNumFrames(&rc, 0));
    EXPECT_TRUE(flipbook.SetNumFrames(&rc, -1));
    // Frames of no size: the flipbook was never sized.
    EXPECT_FALSE(flipbook.SetNumFrames(&rc, 3));
    EXPECT_FALSE(flipbook.IsEnabled());
}

TEST(FlipbookMarker, IsACentredDiscColouredByParity)
{
    constexpr int kSize = BK_FLIPBOOK_MARKER_SIZE;
    struct Case
    {
        int n;
        uint8_t red;
    };
    const Case cases[] = {{0, 255}, {1, 168}, {6, 255}, {-3, 168}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        uint8_t image[kSize * kSize * 4];
        BKGetFlipbookMarkerImage(c.n, image);
        for (int row = 0; row < kSize; ++row)
        {
            for (int col = 0; col < kSize; ++col)
            {
                const uint8_t* p = image + (row * kSize + col) * 4;
                // Pixel centres relative to the image centre; the disc's rows are 6 to 14
                // wide, so inside means within the circle of radius 7 after rounding out.
                const double dx = col + 0.5 - kSize / 2.0, dy = row + 0.5 - kSize / 2.0;
                const bool inside = dx * dx + dy * dy <= 7.0 * 7.0 + 1.0;
                ASSERT_EQ(p[3], inside ? 221 : 0) << "row " << row << " col " << col;
                if (inside)
                {
                    EXPECT_EQ(p[0], c.red);
                    EXPECT_LT(p[1], p[0]);
                    EXPECT_LT(p[2], p[0]);
                }
            }
        }
        // The first and last rows are six pixels wide, the middle rows full.
        int firstRow = 0, middleRow = 0;
        for (int col = 0; col < kSize; ++col)
        {
            firstRow += image[col * 4 + 3] != 0;
            middleRow += image[((kSize / 2) * kSize + col) * 4 + 3] != 0;
        }
        EXPECT_EQ(firstRow, 6);
        EXPECT_EQ(middleRow, kSize);
    }
}

// Drawing into a DIB section: a bitmap context on a memory DC with the bitmap selected,
// whose flush reads the picture into the bitmap's rows (bottom-up, B, G, R, rows padded to
// 4 bytes) and refuses bitmaps it would not fit; and the image's frame-buffer reads and
// mipmap uploads that every render context installs.
#include "BKOImage.h"
#include "BKOImageDIB.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class MemoryDCGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
    }
    void TearDown() override { BKReleaseCurrentRenderContext(); }
};

// Left half red, right half blue, the top row green.
void DrawPicture(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3ub(255, 0, 0);
    glRecti(0, 0, width / 2, height);
    glColor3ub(0, 255, 0);
    glRecti(0, height - 1, width, height);
}
} // namespace

TEST_F(MemoryDCGL, SelectingABitmapSizesTheDCAndReturnsTheOneBefore)
{
    BKDIBSection first;
    BKDIBSection second;
    ASSERT_TRUE(first.CreateRGB24(BKIntPair(5, 3)));
    ASSERT_TRUE(second.CreateRGB24(BKIntPair(2, 7)));
    BKMemoryDC dc;
    EXPECT_EQ(BKSelectBitmap(dc, &first), nullptr);
    EXPECT_EQ(dc.width, 5);
    EXPECT_EQ(dc.height, 3);
    EXPECT_EQ(BKSelectBitmap(dc, &second), &first);
    EXPECT_EQ(dc.height, 7);
    EXPECT_EQ(BKSelectBitmap(dc, nullptr), &second);
    EXPECT_EQ(dc.width, 0);
    EXPECT_EQ(dc.bitmap, nullptr);
}

TEST_F(MemoryDCGL, FlushReadsThePictureIntoTheBitmapRows)
{
    // A width of 5 pads each 15-byte row to 16; the padding keeps its bytes.
    const int width = 5;
    const int height = 3;
    BKDIBSection bitmap;
    ASSERT_TRUE(bitmap.CreateRGB24(BKIntPair(width, height)));
    ASSERT_EQ(bitmap.GetStride(), 16);
    std::memset(bitmap.GetBits(), 0x77, 16 * height);
    BKMemoryDC dc;
    BKSelectBitmap(dc, &bitmap);
    BKRenderContextWin context;
    ASSERT_TRUE(context.Create(&dc, 32, 24)) << context.GetErrorCode();
    ASSERT_TRUE(context.MakeCurrent());
    DrawPicture(width, height);
    context.DoneCurrent();

    ASSERT_TRUE(context.FlushBitmap());
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr) << "the thread's context is given back";
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = bitmap.GetBits() + y * 16;
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* p = row + 3 * x;
            const bool top = y == height - 1;
            const uint8_t expected[3] = {uint8_t(top || x < width / 2 ? 0 : 255),
                                         uint8_t(top ? 255 : 0),
                                         uint8_t(!top && x < width / 2 ? 255 : 0)};
            EXPECT_EQ(std::vector<uint8_t>(p, p + 3), std::vector<uint8_t>(expected, expected + 3))
                << "B, G, R at (" << x << ", " << y << ")";
        }
        EXPECT_EQ(row[15], 0x77) << "padding of row " << y;
    }

    // Through the image: R, G, B, bottom-up.
    BKRGBImage image;
    ASSERT_TRUE(image.Set(&bitmap));
    EXPECT_EQ(image.GetPixel(0, 0), BKRGBColor(255, 0, 0));
    EXPECT_EQ(image.GetPixel(4, 0), BKRGBColor(0, 0, 255));
    EXPECT_EQ(image.GetPixel(2, 2), BKRGBColor(0, 255, 0));
}

TEST_F(MemoryDCGL, FlushRefusesBitmapsTheContextsPictureDoesNotFit)
{
    BKDIBSection sized;
    ASSERT_TRUE(sized.CreateRGB24(BKIntPair(8, 6)));
    BKDIBSection smaller;
    ASSERT_TRUE(smaller.CreateRGB24(BKIntPair(8, 5)));
    BKBitmapInfo info{};
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = 6;
    info.bmiHeader.biBitCount = 8;
    BKDIBSection indexed;
    ASSERT_TRUE(indexed.CreateFromBitmapInfo(info, nullptr));

    BKMemoryDC dc;
    BKSelectBitmap(dc, &sized);
    BKRenderContextWin context;
    ASSERT_TRUE(context.Create(&dc, 32, 24));
    struct Case
    {
        const char* name;
        BKDIBSection* bitmap;
    };
    const Case cases[] = {
        {"no bitmap", nullptr}, {"a smaller bitmap", &smaller}, {"an 8-bit bitmap", &indexed}};
    for (const Case& c : cases)
    {
        const uint8_t before = c.bitmap ? c.bitmap->GetBits()[0] : 0;
        BKSelectBitmap(dc, c.bitmap);
        EXPECT_FALSE(context.FlushBitmap()) << c.name;
        if (c.bitmap)
        {
            EXPECT_EQ(c.bitmap->GetBits()[0], before) << c.name;
        }
    }
    BKSelectBitmap(dc, &sized);
    EXPECT_TRUE(context.FlushBitmap());

    BKRenderContextWin pbuffer;
    ASSERT_TRUE(pbuffer.CreatePBuffer(BKIntPair(8, 6)));
    EXPECT_FALSE(pbuffer.FlushBitmap()) << "a p-buffer context has no bitmap";
    BKRenderContextWin uncreated;
    EXPECT_FALSE(uncreated.FlushBitmap());
}

TEST_F(MemoryDCGL, ImagesReadTheFrameBufferAndBuildMipmapsInTheCurrentContext)
{
    BKRenderContextWin context;
    ASSERT_TRUE(context.CreatePBuffer(BKIntPair(6, 4)));
    BKRGBImage image;
    EXPECT_FALSE(image.CaptureFramebuffer(BKIntPair(0, 0), BKIntPair(6, 4), true))
        << "no context is current";
    ASSERT_TRUE(context.MakeCurrent());
    DrawPicture(6, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    ASSERT_TRUE(image.CaptureFramebuffer(BKIntPair(2, 1), BKIntPair(4, 2), true));
    EXPECT_EQ(image.GetSize(), BKIntPair(4, 2));
    EXPECT_EQ(image.GetPixel(0, 0), BKRGBColor(255, 0, 0));
    EXPECT_EQ(image.GetPixel(1, 0), BKRGBColor(0, 0, 255));
    int alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8) << "the pack alignment is restored";

    ASSERT_TRUE(image.Alloc(4, 2, true));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    ASSERT_TRUE(BKRGBImage::BuildMipmaps(&image));
    int levelWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &levelWidth);
    EXPECT_EQ(levelWidth, 1);
    glDeleteTextures(1, &texture);
    context.DoneCurrent();
}

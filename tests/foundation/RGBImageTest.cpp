// The pixel image: allocation, rectangles, insertion, joining, row reversal, the copy out of
// bitmaps of every depth and mask layout, the frame-buffer capture around the GL read, and
// the choice of reader and writer by format.
#include "BKOImage.h"
#include "BKOImageDIB.h"
#include "BKOString.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Builds the path and nothing more; the work directory has to exist before a test writes to it.
std::string Work(const std::string& name)
{
    return kavtest::SandboxDir() + "/work/" + name;
}

BKString Name(const std::string& path)
{
    return BKString(path.c_str());
}

int Code(BKRGBImage& image)
{
    return image.GetErrorCode();
}

// A w x h image whose pixel (x, y) is (x, y, 100 + x + 10 y).
void MakeRamp(BKRGBImage& image, int w, int h)
{
    // A failed allocation leaves just this helper, and the calling test continues. Sizes must stay
    // small: the blue value has to fit in a byte, and rows of more than ten pixels would repeat
    // blue values.
    ASSERT_TRUE(image.Alloc(w, h, true));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, BKRGBColor(uint8_t(x), uint8_t(y), uint8_t(100 + x + 10 * y)));
}

// Must use the same formula as MakeRamp. It lets a test name an expected pixel by its source
// position: Ramp(2, 1) is (2, 1, 112).
BKRGBColor Ramp(int x, int y)
{
    return BKRGBColor(uint8_t(x), uint8_t(y), uint8_t(100 + x + 10 * y));
}

TEST(RGBImageAlloc, SizesAndBufferReuse)
{
    BKRGBImage image;
    EXPECT_EQ(BKRGBImage::GetID(&image), -1);
    EXPECT_EQ(BKRGBImage::GetID(nullptr), -1);
    EXPECT_EQ(image.GetLoadMarker(), 99);
    EXPECT_EQ(image.GetRegistryIndex(), -1);

    // A zero side is a valid request: the size is kept as asked, but there is no buffer.
    ASSERT_TRUE(image.Alloc(0, 5, true));
    EXPECT_EQ(image.GetData(), nullptr);
    EXPECT_EQ(image.GetSize(), BKIntPair(0, 5));
    EXPECT_EQ(image.GetDataSize(), 0);

    ASSERT_TRUE(image.Alloc(3, 2, true));
    // Rows are packed without padding: 3 * 2 * 3 bytes = 18.
    EXPECT_EQ(image.GetDataSize(), 18);
    uint8_t* buffer = image.GetData();
    // Marks the last byte, so that the calls below show whether the buffer was kept and whether it
    // was cleared.
    buffer[17] = 7;
    const int changes = image.GetChangeCount();
    // The same size without clearing keeps both the buffer and its content, yet the change count
    // still rises. With clearing, the pointer stays and the 7 is gone.
    ASSERT_TRUE(image.Alloc(3, 2, false));
    EXPECT_EQ(image.GetData(), buffer);
    EXPECT_EQ(buffer[17], 7);
    EXPECT_GT(image.GetChangeCount(), changes);
    ASSERT_TRUE(image.Alloc(3, 2, true));
    EXPECT_EQ(image.GetData(), buffer);
    EXPECT_EQ(buffer[17], 0);

    BKRGBAImage rgba;
    ASSERT_TRUE(rgba.Alloc(3, 2, true));
    EXPECT_EQ(rgba.GetDataSize(), 24);
    EXPECT_EQ(rgba.GetBytesPerPixel(), 4);
}

TEST(RGBImageAlloc, RefusesNegativeAndOversizedRequests)
{
    const struct
    {
        // -2 x -3 has a positive product, so each side must be checked by itself. 65536 * 32768 is
        // 2^31 and 46341 squared is 2147488281, both just above INT_MAX.
        int w, h;
    } cases[] = {{-1, 5}, {5, -1}, {-2, -3}, {INT_MAX, 2}, {65536, 32768}, {46341, 46341}};
    for (const auto& c : cases)
    {
        BKRGBImage image;
        // Starts from a valid image to show that a refused Alloc drops the old pixels and leaves
        // size (0, 0). A refused Set keeps them.
        ASSERT_TRUE(image.Alloc(2, 2, true));
        EXPECT_FALSE(image.Alloc(c.w, c.h, true)) << c.w << "x" << c.h;
        EXPECT_EQ(Code(image), 1002);
        EXPECT_EQ(image.GetData(), nullptr);
        EXPECT_EQ(image.GetSize(), BKIntPair(0, 0));
    }
}

TEST(RGBImagePixels, AlphaFillAndOutOfRange)
{
    BKRGBImage rgb;
    ASSERT_TRUE(rgb.Alloc(2, 2, true));
    EXPECT_EQ(rgb.GetAlpha(0, 0), 255);
    // Three-byte pixels have no room for alpha: writing it does nothing and reading it gives 255.
    rgb.SetAlpha(0, 0, 3);
    EXPECT_EQ(rgb.GetAlpha(0, 0), 255);
    rgb.Fill(BKRGBColor(1, 2, 3));
    EXPECT_EQ(rgb.GetPixel(1, 1), BKRGBColor(1, 2, 3));
    // Outside the image: nothing written, black read.
    rgb.SetPixel(2, 0, BKRGBColor(9, 9, 9));
    rgb.SetPixel(-1, 0, BKRGBColor(9, 9, 9));
    EXPECT_EQ(rgb.GetPixel(2, 0), BKRGBColor());
    EXPECT_EQ(rgb.GetPixel(0, -1), BKRGBColor());

    BKRGBAImage rgba;
    ASSERT_TRUE(rgba.Alloc(2, 1, true));
    // Cleared memory means alpha 0. Fill then makes the pixels opaque, while SetPixel leaves the
    // alpha alone, as the 17 below shows.
    EXPECT_EQ(rgba.GetAlpha(1, 0), 0);
    rgba.Fill(BKRGBColor(4, 5, 6));
    EXPECT_EQ(rgba.GetAlpha(0, 0), 255);
    EXPECT_EQ(rgba.GetAlpha(1, 0), 255);
    rgba.SetAlpha(1, 0, 17);
    rgba.SetPixel(1, 0, BKRGBColor(7, 8, 9));
    EXPECT_EQ(rgba.GetAlpha(1, 0), 17);
    EXPECT_EQ(rgba.GetPixel(1, 0), BKRGBColor(7, 8, 9));
    // The bytes lie in the order red, green, blue, alpha, with no gap between pixels.
    const uint8_t expected[] = {4, 5, 6, 255, 7, 8, 9, 17};
    EXPECT_EQ(std::memcmp(rgba.GetData(), expected, 8), 0);

    // Filling an empty image changes nothing.
    BKRGBImage empty;
    const int changes = empty.GetChangeCount();
    empty.Fill(BKRGBColor(1, 1, 1));
    EXPECT_EQ(empty.GetChangeCount(), changes);
}

TEST(RGBImageSet, RectanglesAreCutAtTheSourceEdge)
{
    BKRGBImage source;
    MakeRamp(source, 4, 3);
    // A rectangle that reaches too far is cut: from (3, 2) a 5 x 5 request leaves 4 - 3 by 3 - 2,
    // or 1 x 1. A start outside the source or an empty size is refused. Refused rows expect 2 x 2,
    // the size the image had before the call.
    const struct
    {
        const char* name;
        bool hasPosition, hasSize;
        BKIntPair position, size, expectedSize;
        int code;
    } cases[] = {
        {"whole", false, false, {0, 0}, {0, 0}, {4, 3}, 0},
        {"top right corner", true, true, {3, 2}, {5, 5}, {1, 1}, 0},
        {"inner block", true, true, {1, 1}, {2, 1}, {2, 1}, 0},
        {"position only", true, false, {2, 1}, {0, 0}, {2, 2}, 0},
        {"size only", false, true, {0, 0}, {2, 9}, {2, 3}, 0},
        {"x at the width", true, true, {4, 0}, {1, 1}, {2, 2}, 1005},
        {"negative y", true, true, {0, -1}, {1, 1}, {2, 2}, 1005},
        {"empty size", true, true, {0, 0}, {0, 1}, {2, 2}, 1005},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKRGBImage image;
        MakeRamp(image, 2, 2);
        // A null position stands for (0, 0), and a null size for everything up to the far edge.
        const bool ok = image.Set(&source, c.hasPosition ? &c.position : nullptr,
                                  c.hasSize ? &c.size : nullptr);
        EXPECT_EQ(ok, c.code == 0);
        EXPECT_EQ(Code(image), c.code);
        // A refused rectangle leaves the image as it was (the ramp's 2 x 2 corner).
        const int x0 = c.code || !c.hasPosition ? 0 : c.position.first;
        const int y0 = c.code || !c.hasPosition ? 0 : c.position.second;
        ASSERT_EQ(image.GetSize(), c.expectedSize);
        for (int y = 0; y < c.expectedSize.second; ++y)
            for (int x = 0; x < c.expectedSize.first; ++x)
                ASSERT_EQ(image.GetPixel(x, y), Ramp(x0 + x, y0 + y)) << x << "," << y;
    }
}

TEST(RGBImageSet, RefusalsWithoutError)
{
    BKRGBImage image;
    MakeRamp(image, 2, 2);
    BKRGBAImage rgba;
    ASSERT_TRUE(rgba.Alloc(2, 2, true));
    EXPECT_FALSE(image.Set(&image));
    EXPECT_FALSE(image.Set(&rgba));
    // Set also takes a bitmap pointer, so a bare nullptr would be ambiguous; the cast picks the
    // overload.
    EXPECT_FALSE(image.Set(static_cast<const BKRGBImage*>(nullptr)));
    EXPECT_FALSE(image.HasError());
    // The refusals left the pixels alone.
    EXPECT_EQ(image.GetPixel(1, 1), Ramp(1, 1));

    BKRGBImage empty;
    // An empty source does record an error, unlike the three refusals above.
    EXPECT_FALSE(image.Set(&empty));
    EXPECT_EQ(Code(image), 1006);
    EXPECT_EQ(image.GetPixel(1, 1), Ramp(1, 1));
}

TEST(RGBImageSet, AssignAndIsEqual)
{
    BKRGBImage a;
    MakeRamp(a, 3, 2);
    a.SetID(12);
    a.SetName(u"logo");
    BKRGBImage b;
    EXPECT_FALSE(a.IsEqual(b));
    // Assign carries over the ID and the name along with the pixels.
    ASSERT_TRUE(b.Assign(a));
    EXPECT_EQ(BKRGBImage::GetID(&b), 12);
    EXPECT_EQ(kavtest::U8(b.GetName()), "logo");
    EXPECT_TRUE(a.IsEqual(b));
    b.SetPixel(2, 1, BKRGBColor(0, 0, 0));
    EXPECT_FALSE(a.IsEqual(b));

    BKRGBImage e1, e2;
    EXPECT_TRUE(e1.IsEqual(e2));
    BKRGBAImage rgba;
    // Both are empty, but the pixel sizes differ, and that alone makes them unequal.
    EXPECT_FALSE(e1.IsEqual(rgba));
    // Same bytes, other layout.
    BKRGBImage wide, tall;
    // Both hold six zero bytes, so nothing but the dimensions can tell them apart.
    ASSERT_TRUE(wide.Alloc(2, 1, true));
    ASSERT_TRUE(tall.Alloc(1, 2, true));
    EXPECT_FALSE(wide.IsEqual(tall));
}

TEST(RGBImageScale, ReversesRows)
{
    BKRGBImage image;
    MakeRamp(image, 3, 4);
    BKRGBImage original;
    ASSERT_TRUE(original.Assign(image));
    // Called without arguments, Scale changes no dimension: it swaps row y with row h - 1 - y, so
    // row 0 gets the former row 3. A second call restores the image.
    ASSERT_TRUE(image.Scale());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            ASSERT_EQ(image.GetPixel(x, y), Ramp(x, 3 - y));
    ASSERT_TRUE(image.Scale());
    EXPECT_TRUE(image.IsEqual(original));

    BKRGBImage empty;
    // No rows or a single row leave nothing to swap, which counts as success.
    EXPECT_TRUE(empty.Scale());
    BKRGBImage oneRow;
    MakeRamp(oneRow, 3, 1);
    ASSERT_TRUE(oneRow.Scale());
    EXPECT_EQ(oneRow.GetPixel(2, 0), Ramp(2, 0));
}

TEST(RGBImageInsert, PlacesTheWholeSourceOrRefuses)
{
    BKRGBImage target;
    ASSERT_TRUE(target.Alloc(4, 3, true));
    BKRGBImage source;
    MakeRamp(source, 2, 2);
    // The source just fits: 2 + 2 = 4 columns and 1 + 2 = 3 rows.
    ASSERT_TRUE(target.Insert(source, BKIntPair(2, 1)));
    EXPECT_EQ(target.GetPixel(2, 1), Ramp(0, 0));
    EXPECT_EQ(target.GetPixel(3, 2), Ramp(1, 1));
    EXPECT_EQ(target.GetPixel(1, 1), BKRGBColor());

    // Insert does not cut the source as Set does. At (3, 0) it would need column 3 + 2 = 5 of 4
    // and at (0, 2) row 2 + 2 = 4 of 3, so both are refused although the start lies inside.
    const struct
    {
        const char* name;
        BKIntPair position;
    } outside[] = {{"negative x", {-1, 0}},
                   {"y at the height", {0, 3}},
                   {"past the right edge", {3, 0}},
                   {"past the top edge", {0, 2}}};
    for (const auto& c : outside)
    {
        BKRGBImage t;
        ASSERT_TRUE(t.Alloc(4, 3, true));
        EXPECT_FALSE(t.Insert(source, c.position)) << c.name;
        EXPECT_EQ(Code(t), 1005) << c.name;
    }

    BKRGBImage t;
    ASSERT_TRUE(t.Alloc(4, 3, true));
    BKRGBAImage rgba;
    ASSERT_TRUE(rgba.Alloc(1, 1, true));
    // Inserting an image into itself, or one with another pixel size, is refused without an error;
    // an empty source records 1006.
    EXPECT_FALSE(t.Insert(t, BKIntPair(0, 0)));
    EXPECT_FALSE(t.Insert(rgba, BKIntPair(0, 0)));
    EXPECT_FALSE(t.HasError());
    BKRGBImage empty;
    EXPECT_FALSE(t.Insert(empty, BKIntPair(0, 0)));
    EXPECT_EQ(Code(t), 1006);
}

TEST(RGBImageAppend, JoinsBesideAndBelow)
{
    const BKRGBColor bg(200, 201, 202);
    BKRGBImage a;
    MakeRamp(a, 2, 2);
    BKRGBImage b;
    ASSERT_TRUE(b.Alloc(3, 1, true));
    b.Fill(BKRGBColor(50, 60, 70));

    BKRGBImage h;
    ASSERT_TRUE(h.Assign(a));
    h.SetID(5);
    // The width is 2 + 1 + 3 = 6 and the height the larger of the two, 2. Rows count from the
    // bottom, so the one-row b lines up with the top at y = 1 and the background fills the space
    // beneath it. The ID set just before is lost in the join.
    ASSERT_TRUE(h.Append(b, true, 1, bg));
    EXPECT_EQ(h.GetSize(), BKIntPair(6, 2));
    EXPECT_EQ(BKRGBImage::GetID(&h), -1);
    EXPECT_EQ(h.GetLoadMarker(), 99);
    // Top row (y 1): a's top row, the gap, then b from column 3.
    EXPECT_EQ(h.GetPixel(0, 1), Ramp(0, 1));
    EXPECT_EQ(h.GetPixel(1, 1), Ramp(1, 1));
    EXPECT_EQ(h.GetPixel(2, 1), bg);
    for (int x = 3; x < 6; ++x)
        EXPECT_EQ(h.GetPixel(x, 1), BKRGBColor(50, 60, 70));
    EXPECT_EQ(h.GetPixel(0, 0), Ramp(0, 0));
    EXPECT_EQ(h.GetPixel(4, 0), bg);

    BKRGBImage v;
    ASSERT_TRUE(v.Assign(a));
    // Stacked, the width is the larger one, 3, and the height 2 + 1 + 1 = 4. b goes to row 0, the
    // gap to row 1, and a moves up to rows 2 and 3. Its missing third column is filled with the
    // background.
    ASSERT_TRUE(v.Append(b, false, 1, bg));
    EXPECT_EQ(v.GetSize(), BKIntPair(3, 4));
    EXPECT_EQ(v.GetPixel(0, 3), Ramp(0, 1));
    EXPECT_EQ(v.GetPixel(1, 2), Ramp(1, 0));
    EXPECT_EQ(v.GetPixel(2, 3), bg);
    EXPECT_EQ(v.GetPixel(0, 1), bg);
    EXPECT_EQ(v.GetPixel(2, 0), BKRGBColor(50, 60, 70));

    // A 4-byte image cannot be joined, and a failed join keeps the pixels.
    BKRGBAImage rgba;
    ASSERT_TRUE(rgba.Alloc(1, 1, true));
    BKRGBImage kept;
    ASSERT_TRUE(kept.Assign(a));
    EXPECT_FALSE(kept.Append(rgba, true, 0, bg));
    // This gap would push the width past INT_MAX, so the join has to be refused before anything is
    // allocated.
    EXPECT_FALSE(kept.Append(b, true, INT_MAX, bg));
    EXPECT_TRUE(kept.IsEqual(a));
}

// Stand-in for the GL read: records the call and writes a known pattern, rows bottom-up.
struct FakeGL
{
    // The hooks are installed as plain functions, so what they record has to live in static
    // members. Nothing resets these, and the expected call count of 1 relies on a single capture
    // having gone through before it is checked.
    static inline int calls = 0;
    static inline bool front = false;
    static inline int x = 0, y = 0;
    static bool Read(int px, int py, int w, int h, bool f, uint8_t* rgb)
    {
        ++calls;
        front = f;
        x = px;
        y = py;
        // Fills w * h * 3 tightly packed bytes with their own index, so a shifted or padded copy
        // shows up at once.
        for (int i = 0; i < w * h * 3; ++i)
            rgb[i] = static_cast<uint8_t>(i);
        return true;
    }
    static inline int mipmapComponents = 0;
    // Ignores sizes and pixels; the component count is what the test looks at.
    static bool Build(int components, int, int, const uint8_t*)
    {
        mipmapComponents = components;
        return true;
    }
};

TEST(RGBImageCapture, SizesTheBufferAroundTheRead)
{
    BKRGBImage image;
    // An empty size is refused without an error.
    EXPECT_FALSE(image.CaptureFramebuffer(BKIntPair(0, 0), BKIntPair(0, 10), true));
    EXPECT_FALSE(image.HasError());
    // No GL functions installed yet: the capture fails and leaves the image alone.
    MakeRamp(image, 2, 2);
    // This relies on no GL functions being installed when the test starts, so a test that installs
    // some must remove them again.
    EXPECT_FALSE(image.CaptureFramebuffer(BKIntPair(0, 0), BKIntPair(3, 2), true));
    EXPECT_EQ(image.GetSize(), BKIntPair(2, 2));

    BKImageGLFunctions gl;
    gl.readPixelsRGB = FakeGL::Read;
    gl.buildMipmaps = FakeGL::Build;
    BKRGBImage::SetGLFunctions(gl);
    // The false asks for the back buffer and must reach the hook unchanged, as must the position.
    ASSERT_TRUE(image.CaptureFramebuffer(BKIntPair(5, 6), BKIntPair(3, 2), false));
    EXPECT_EQ(FakeGL::calls, 1);
    EXPECT_FALSE(FakeGL::front);
    EXPECT_EQ(FakeGL::x, 5);
    EXPECT_EQ(FakeGL::y, 6);
    ASSERT_EQ(image.GetSize(), BKIntPair(3, 2));
    for (int i = 0; i < 18; ++i)
        ASSERT_EQ(image.GetData()[i], i);

    BKRGBAImage rgba;
    // The hook delivers three bytes per pixel, so a four-byte image has to spread them out: pixel
    // 1 gets bytes 3, 4, 5 and then alpha 255.
    ASSERT_TRUE(rgba.CaptureFramebuffer(BKIntPair(0, 0), BKIntPair(2, 2), true));
    EXPECT_TRUE(FakeGL::front);
    for (int p = 0; p < 4; ++p)
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(rgba.GetData()[4 * p + c], c == 3 ? 255 : 3 * p + c) << p << "," << c;

    EXPECT_FALSE(BKRGBImage::BuildMipmaps(nullptr));
    BKRGBImage empty;
    EXPECT_FALSE(BKRGBImage::BuildMipmaps(&empty));
    EXPECT_TRUE(BKRGBImage::BuildMipmaps(&rgba));
    EXPECT_EQ(FakeGL::mipmapComponents, 4);
    EXPECT_TRUE(BKRGBImage::BuildMipmaps(&image));
    EXPECT_EQ(FakeGL::mipmapComponents, 3);
    // The functions are shared by all images, so they are cleared here; otherwise later tests
    // would call the fake.
    BKRGBImage::SetGLFunctions(BKImageGLFunctions());
}

BKBitmapInfo Header(int w, int h, int bits, uint32_t compression)
{
    BKBitmapInfo info;
    // Fields that are not set below, and the colour table, stay zero. A positive height means that
    // the bottom row comes first.
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biBitCount = static_cast<uint16_t>(bits);
    info.bmiHeader.biCompression = compression;
    return info;
}

void SetMasks(BKBitmapInfo& info, uint32_t r, uint32_t g, uint32_t b)
{
    // With bit-field compression the three masks take the place of the colour table, in the order
    // red, green, blue.
    const uint32_t masks[3] = {r, g, b};
    std::memcpy(info.bmiColors, masks, sizeof(masks));
}

TEST(RGBImageFromBitmap, MasksOfEveryLayout)
{
    struct Case
    {
        const char* name;
        BKBitmapInfo info;
        std::vector<uint8_t> pixel; // little-endian bytes of pixel (0, 0)
        BKRGBColor expected;
    };
    std::vector<Case> cases;
    BKBitmapInfo i565 = Header(1, 1, 16, BK_BI_BITFIELDS);
    SetMasks(i565, 0xf800, 0x07e0, 0x001f);
    cases.push_back({"5-6-5 maxima", i565, {0xff, 0xff}, {255, 255, 255}});
    // Red 16 (c*8 + c/4 = 132), green 32 of 63 (c*4 + c/16 = 130), blue 1 (8).
    cases.push_back({"5-6-5 middle", i565, {0x01, 0x84}, {132, 130, 8}});
    BKBitmapInfo i555 = Header(1, 1, 16, BK_BI_RGB);
    // Without masks, 16 bits are read as 5-5-5: 0x7c1f is red 31, green 0, blue 31.
    cases.push_back({"5-5-5 uncompressed", i555, {0x1f, 0x7c}, {255, 0, 255}});
    BKBitmapInfo f555 = Header(1, 1, 16, BK_BI_BITFIELDS);
    SetMasks(f555, 0x7c00, 0x03e0, 0x001f);
    cases.push_back({"5-5-5 bit fields", f555, {0xe0, 0x03}, {0, 255, 0}});
    BKBitmapInfo rgb24 = Header(1, 1, 24, BK_BI_RGB);
    cases.push_back({"24 bits B G R", rgb24, {1, 2, 3}, {3, 2, 1}});
    BKBitmapInfo rgb32 = Header(1, 1, 32, BK_BI_RGB);
    cases.push_back({"32 bits B G R x", rgb32, {1, 2, 3, 4}, {3, 2, 1}});
    BKBitmapInfo low32 = Header(1, 1, 32, BK_BI_BITFIELDS);
    SetMasks(low32, 0x0000ff, 0x00ff00, 0xff0000);
    cases.push_back({"32 bits, red in the lowest byte", low32, {1, 2, 3, 4}, {1, 2, 3}});
    BKBitmapInfo top32 = Header(1, 1, 32, BK_BI_BITFIELDS);
    SetMasks(top32, 0xff000000, 0x00ff0000, 0x0000ff00);
    // The bytes form 0x01020309, so red is 1, green 2 and blue 3. The 9 lies outside all masks and
    // is ignored.
    cases.push_back({"32 bits, red in the highest byte", top32, {9, 3, 2, 1}, {1, 2, 3}});
    BKBitmapInfo ten = Header(1, 1, 32, BK_BI_BITFIELDS);
    SetMasks(ten, 0x3ff00000, 0x000ffc00, 0x000003ff);
    // 10-bit channels keep their top 8 bits: 1023 -> 255, 512 -> 128, 4 -> 1.
    cases.push_back({"10-10-10", ten, {0x04, 0x00, 0xf8, 0x3f}, {255, 128, 1}});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Bitmap rows are padded to four bytes, so even a two-byte or three-byte pixel needs a
        // buffer of four.
        std::vector<uint8_t> bits(4, 0);
        std::memcpy(bits.data(), c.pixel.data(), c.pixel.size());
        BKDIBSection dib;
        ASSERT_TRUE(dib.CreateFromBitmapInfo(c.info, bits.data()));
        BKRGBImage image;
        ASSERT_TRUE(image.Set(&dib));
        ASSERT_EQ(image.GetSize(), BKIntPair(1, 1));
        EXPECT_EQ(image.GetPixel(0, 0), c.expected);
    }
}

TEST(RGBImageFromBitmap, RowsRectanglesAndConversion)
{
    // 3 x 2 at 24 bits: rows of 12 bytes (3 padding), bottom row first.
    BKDIBSection dib;
    ASSERT_TRUE(dib.CreateRGB24(BKIntPair(3, 2)));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
        {
            // The bitmap stores blue first, so the channels are swapped here; the image must swap
            // them back.
            uint8_t* p = dib.GetBits() + y * 12 + 3 * x;
            const BKRGBColor c = Ramp(x, y);
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
        }
    BKRGBImage image;
    ASSERT_TRUE(image.Set(&dib));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.GetPixel(x, y), Ramp(x, y));

    const BKIntPair at(1, 1), size(5, 5);
    // Of the 5 x 5 request at (1, 1), 2 x 1 pixels remain. Pixel (1, 0) of the result is therefore
    // (2, 1) of the bitmap.
    ASSERT_TRUE(image.Set(&dib, &at, &size));
    EXPECT_EQ(image.GetSize(), BKIntPair(2, 1));
    EXPECT_EQ(image.GetPixel(1, 0), Ramp(2, 1));
    const BKIntPair outside(3, 0);
    EXPECT_FALSE(image.Set(&dib, &outside, nullptr));
    EXPECT_EQ(Code(image), 1005);

    // A 4-byte image takes red, green and blue; alpha stays 0.
    BKRGBAImage rgba;
    ASSERT_TRUE(rgba.Set(&dib));
    EXPECT_EQ(rgba.GetPixel(2, 1), Ramp(2, 1));
    EXPECT_EQ(rgba.GetAlpha(2, 1), 0);

    // A 4-bit bitmap is converted through its colour table.
    BKBitmapInfo info = Header(3, 1, 4, BK_BI_RGB);
    // Table entries are stored as blue, green, red and a spare byte, so {30, 20, 10, 0} is the
    // colour (10, 20, 30).
    info.bmiColors[1] = {30, 20, 10, 0};
    info.bmiColors[2] = {3, 2, 1, 0};
    // The high half of a byte is the left pixel: 0x12, 0x10 gives indices 1, 2, 1 and an unused 0.
    // The other two bytes pad the row to four.
    const uint8_t nibbles[4] = {0x12, 0x10, 0, 0};
    BKDIBSection four;
    ASSERT_TRUE(four.CreateFromBitmapInfo(info, nibbles));
    ASSERT_TRUE(image.Set(&four));
    EXPECT_EQ(image.GetPixel(0, 0), BKRGBColor(10, 20, 30));
    EXPECT_EQ(image.GetPixel(1, 0), BKRGBColor(1, 2, 3));
    EXPECT_EQ(image.GetPixel(2, 0), BKRGBColor(10, 20, 30));

    // Refused bitmaps keep the image.
    BKDIBSection empty;
    EXPECT_FALSE(image.Set(&empty));
    EXPECT_FALSE(image.Set(static_cast<const BKDIBSection*>(nullptr)));
    EXPECT_EQ(image.GetPixel(1, 0), BKRGBColor(1, 2, 3));
}

TEST(RGBImageFiles, LoadChoosesTheReaderAndReportsFailures)
{
    BKRGBImage image;
    // Starts at -1 so that the 0 after a failed load can be seen to have been written.
    int format = -1;
    // Format 0 asks for detection from the file itself; other numbers choose a reader directly.
    EXPECT_FALSE(image.Load(Name(Work("missing.bmp")), 0, &format));
    EXPECT_EQ(format, 0);
    EXPECT_EQ(Code(image), 1303);

    BKRGBImage tiff;
    EXPECT_FALSE(tiff.Load(Name(Work("x.tif")), 3, nullptr));
    EXPECT_EQ(Code(tiff), 1805);
    EXPECT_EQ(tiff.GetLoadMarker(), 1);

    // A refused BMP: the bitmap's error becomes the image's, as its cause.
    std::string bad = "BM";
    // The explicit length is needed because the data contains zero bytes, at which a plain C
    // string would end. The whole file is 2 + 12 + 44 = 58 bytes long.
    bad += std::string("\x3a\0\0\0\0\0\0\0\x36\0\0\0", 12);
    bad += std::string(44, '\0');
    ASSERT_TRUE(kavtest::WriteFileBytes(Work("bad.bmp"), bad));
    BKRGBImage fromBad;
    EXPECT_FALSE(fromBad.Load(Name(Work("bad.bmp")), 4, nullptr));
    BKError record;
    fromBad.GetError(record);
    // The image records its own code and keeps the bitmap's error as the cause. The cause is
    // checked for null before it is read.
    EXPECT_EQ(record.GetCode(), 1109);
    ASSERT_NE(record.GetCause(), nullptr);
    EXPECT_EQ(kavtest::U8(record.GetCause()->GetFunction()), "BKDIBSection::Load()");

    // Saved and loaded back with detection, for both pixel sizes.
    BKRGBImage picture;
    // Five pixels make 15 bytes, which a 24-bit BMP pads to 16, so a mistake in the row length
    // would break the comparison below.
    MakeRamp(picture, 5, 3);
    ASSERT_TRUE(picture.Save(4, Name(Work("p.bmp"))));
    BKRGBImage back;
    ASSERT_TRUE(back.Load(Name(Work("p.bmp")), 0, &format));
    EXPECT_EQ(format, 4);
    EXPECT_TRUE(back.IsEqual(picture));

    BKRGBAImage rgba;
    ASSERT_TRUE(rgba.Load(Name(Work("p.bmp")), 4, nullptr));
    EXPECT_EQ(rgba.GetPixel(4, 2), Ramp(4, 2));

    // SGI files are detected and read; the out format stays 0 for them.
    ASSERT_TRUE(picture.Save(2, Name(Work("p.rgb"))));
    EXPECT_EQ(picture.DetectFileFormat(Name(Work("p.rgb"))), 2);
    BKRGBImage sgi;
    ASSERT_TRUE(sgi.Load(Name(Work("p.rgb")), 0, &format));
    EXPECT_EQ(format, 0);
    EXPECT_TRUE(sgi.IsEqual(picture));
    BKRGBAImage sgiRGBA;
    ASSERT_TRUE(sgiRGBA.Load(Name(Work("p.rgb")), 2, nullptr));
    ASSERT_EQ(sgiRGBA.GetSize(), BKIntPair(5, 3));
    EXPECT_EQ(sgiRGBA.GetPixel(4, 2), Ramp(4, 2));
    // This reader makes the pixels opaque, whereas copying a 24-bit bitmap into a four-byte image
    // leaves alpha at 0.
    EXPECT_EQ(sgiRGBA.GetAlpha(4, 2), 255);

    ASSERT_TRUE(kavtest::WriteFileBytes(Work("other.dat"), "neither format"));
    // Unknown content and a blank name both give 0, the same number that asks Load to detect the
    // format.
    EXPECT_EQ(picture.DetectFileFormat(Name(Work("other.dat"))), 0);
    EXPECT_EQ(picture.DetectFileFormat(BKString(u" ")), 0);
}

TEST(RGBImageFiles, SaveRefusalsAndFourBytePixels)
{
    BKRGBImage empty;
    // An image without pixels is refused without an error, while a blank file name records 1103.
    EXPECT_FALSE(empty.Save(1, Name(Work("e.ppm"))));
    EXPECT_FALSE(empty.HasError());

    BKRGBImage image;
    MakeRamp(image, 2, 2);
    EXPECT_FALSE(image.Save(1, BKString(u"  ")));
    EXPECT_EQ(Code(image), 1103);
    EXPECT_FALSE(image.Save(7, Name(Work("x.img"))));

    // A 4-byte image goes to the 3-byte writers without its alpha.
    BKRGBAImage rgba;
    ASSERT_TRUE(rgba.Alloc(2, 1, true));
    rgba.SetPixel(0, 0, BKRGBColor(1, 2, 3));
    rgba.SetPixel(1, 0, BKRGBColor(4, 5, 6));
    // A distinct alpha, so that it would show up among the last bytes of the file if it were
    // written.
    rgba.SetAlpha(1, 0, 99);
    ASSERT_TRUE(rgba.Save(1, Name(Work("a.ppm"))));
    const std::string ppm = kavtest::ReadFileBytes(Work("a.ppm"));
    // Makes sure that the subtraction below cannot go under zero.
    ASSERT_GE(ppm.size(), 6u);
    // Counting from the end skips the text header. With a single row, the order of the rows does
    // not matter.
    EXPECT_EQ(ppm.substr(ppm.size() - 6), std::string("\1\2\3\4\5\6", 6));
    ASSERT_TRUE(rgba.Save(4, Name(Work("a.bmp"))));
    BKRGBImage back;
    ASSERT_TRUE(back.Load(Name(Work("a.bmp")), 0, nullptr));
    EXPECT_EQ(back.GetPixel(1, 0), BKRGBColor(4, 5, 6));
}
} // namespace

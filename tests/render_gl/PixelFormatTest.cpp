// Pixel-format choice over synthetic descriptor tables, the version and renderer texts.
#include "BKOArray.h"
#include "BKORenderContextWin.h"
#include "KavEGL.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr uint32_t kWin = BK_PFD_DRAW_TO_WINDOW | BK_PFD_SUPPORT_OPENGL;
constexpr uint32_t kDouble = BK_PFD_DOUBLEBUFFER;
constexpr uint32_t kGeneric = BK_PFD_GENERIC_FORMAT;
constexpr uint32_t kGenAcc = BK_PFD_GENERIC_FORMAT | BK_PFD_GENERIC_ACCELERATED;

BKPixelFormatDescriptor Pfd(uint32_t flags, int depth, int color, uint8_t type = BK_PFD_TYPE_RGBA)
{
    BKPixelFormatDescriptor pfd;
    pfd.dwFlags = flags;
    pfd.iPixelType = type;
    pfd.cDepthBits = static_cast<uint8_t>(depth);
    pfd.cColorBits = static_cast<uint8_t>(color);
    return pfd;
}

struct DepthColor
{
    int depth;
    int color;
};

int Pick(const std::vector<DepthColor>& table, int depth, int color)
{
    std::vector<BKPixelFormatDescriptor> formats;
    BKIntArray candidates;
    for (const DepthColor& dc : table)
    {
        candidates.Add(static_cast<int>(formats.size()));
        formats.push_back(Pfd(kWin, dc.depth, dc.color));
    }
    return BKPickPixelFormat(formats.data(), candidates, depth, color);
}
} // namespace

TEST(PixelFormatPick, ExactMatchFirstThenDepthBeforeColour)
{
    struct Case
    {
        const char* name;
        std::vector<DepthColor> table;
        int depth, color, expected;
    } cases[] = {
        {"exact match beats a deeper earlier one", {{32, 32}, {24, 24}}, 24, 24, 1},
        {"first of two exact matches", {{16, 16}, {24, 24}, {24, 24}}, 24, 24, 1},
        {"no 32-bit depth: depth 24 colour 32 at thresholds 24/32",
         {{16, 32}, {24, 32}},
         32,
         24,
         1},
        {"depth outranks colour", {{24, 32}, {32, 16}}, 32, 24, 1},
        {"colour threshold within the same depth", {{24, 16}, {24, 32}}, 32, 24, 1},
        {"colour below 16 only in the last round", {{16, 8}, {16, 15}}, 32, 24, 1},
        {"deepest depth 15 bits never picked", {{15, 32}, {8, 24}}, 32, 24, -1},
        {"exact match with too little depth still wins", {{8, 24}, {16, 32}}, 8, 24, 0},
        {"empty list", {}, 24, 24, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pick(c.table, c.depth, c.color), c.expected) << c.name;
}

TEST(PixelFormatPick, FollowsCandidateOrderNotTableOrder)
{
    const BKPixelFormatDescriptor formats[] = {Pfd(kWin, 24, 24), Pfd(kWin, 24, 24),
                                               Pfd(kWin, 32, 32)};
    BKIntArray candidates(1, 0);
    EXPECT_EQ(BKPickPixelFormat(formats, candidates, 24, 24), 1);
    BKIntArray onlyDeep(2);
    EXPECT_EQ(BKPickPixelFormat(formats, onlyDeep, 24, 24), 2);
}

TEST(PixelFormatSearch, HardwareRefusesGenericAndSoftwareWantsExactBuffering)
{
    const BKPixelFormatDescriptor formats[] = {
        Pfd(kWin | kGeneric, 24, 24),                               // 1 generic single
        Pfd(kWin | kGeneric | kDouble, 24, 24),                     // 2 generic double
        Pfd(kWin | kGenAcc | kDouble, 24, 24),                      // 3 generic accelerated
        Pfd(kWin | kDouble, 16, 24, BK_PFD_TYPE_COLORINDEX),        // 4 colour index
        Pfd(BK_PFD_DRAW_TO_BITMAP | BK_PFD_SUPPORT_OPENGL, 24, 24), // 5 bitmap only
        Pfd(kWin | kDouble, 16, 16),                                // 6 hardware double
        Pfd(kWin | kDouble | BK_PFD_STEREO, 16, 16),                // 7 hardware stereo
    };
    const int n = static_cast<int>(std::size(formats));
    struct Case
    {
        const char* name;
        bool hardware, doubleBuffer, stereo;
        int expected;
    } cases[] = {
        {"hardware double", true, true, false, 6},
        {"hardware single takes a double-buffered format", true, false, false, 6},
        {"hardware stereo only from stereo formats", true, true, true, 7},
        {"software double", false, true, false, 2},
        {"software single matches single exactly", false, false, false, 1},
    };
    for (const Case& c : cases)
    {
        const int got =
            c.hardware ? BKFindHardwarePixelFormat(formats, n, 24, 24, c.doubleBuffer, c.stereo)
                       : BKFindSoftwarePixelFormat(formats, n, 24, 24, c.doubleBuffer);
        EXPECT_EQ(got, c.expected) << c.name;
    }
    EXPECT_EQ(BKFindHardwarePixelFormat(nullptr, 0, 24, 24, true, false), 0);
    EXPECT_EQ(BKFindSoftwarePixelFormat(formats, 0, 24, 24, true), 0);
}

TEST(PixelFormatSearch, StereoWithoutStereoFormatsFallsBackToTheOthers)
{
    const BKPixelFormatDescriptor formats[] = {Pfd(kWin | kDouble, 24, 24)};
    const int format = BKChoosePixelFormat(formats, 1, 24, 24, true, true, false, true);
    ASSERT_EQ(format, 1);
    bool stereo = true;
    ASSERT_TRUE(BKDescribePixelFormatFlags(formats, 1, format, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, &stereo));
    EXPECT_FALSE(stereo);
}

TEST(PixelFormatChoice, WindowFallsBackToSoftwareAndBitmapUsesTheGDIChoice)
{
    // Only generic formats: the hardware search finds nothing.
    const BKPixelFormatDescriptor generic[] = {
        Pfd(kWin | kGeneric | kDouble, 24, 24),
        Pfd(kWin | kGeneric, 24, 24),
        Pfd(BK_PFD_DRAW_TO_BITMAP | BK_PFD_SUPPORT_OPENGL | kGeneric, 24, 24),
    };
    struct Case
    {
        const char* name;
        bool window, doubleBuffer, forceGDI;
        int expected;
    } cases[] = {
        {"double-buffered window from the software search", true, true, false, 1},
        {"single-buffered window from the software search", true, false, false, 2},
        {"bitmap target", false, true, false, 3},
        {"forced GDI choice for a window accepts generic formats", true, false, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            BKChoosePixelFormat(generic, 3, 24, 24, c.window, c.doubleBuffer, c.forceGDI, false),
            c.expected)
            << c.name;

    const BKPixelFormatDescriptor doubleOnly[] = {Pfd(kWin | kGeneric | kDouble, 24, 24)};
    EXPECT_EQ(BKChoosePixelFormat(doubleOnly, 1, 24, 24, true, false, false, false), 0)
        << "no generic single-buffered format";
}

TEST(PixelFormatFlags, AccelerationAndBitmapFlags)
{
    const BKPixelFormatDescriptor formats[] = {
        Pfd(kWin | kDouble, 24, 32),
        Pfd(kWin | kGenAcc, 16, 16),
        Pfd(BK_PFD_DRAW_TO_BITMAP | BK_PFD_SUPPORT_OPENGL | kGeneric, 24, 24),
    };
    struct Case
    {
        int format;
        int8_t acceleration;
        bool doubleBuffer, bitmap;
        int depth, color;
    } cases[] = {
        {1, BK_PF_NOT_GENERIC, true, false, 24, 32},
        {2, BK_PF_GENERIC_ACCELERATED, false, false, 16, 16},
        {3, BK_PF_GENERIC, false, true, 24, 24},
    };
    for (const Case& c : cases)
    {
        int depth = 0, color = 0;
        bool doubleBuffer = false, bitmap = false;
        int8_t acceleration = 99;
        ASSERT_TRUE(BKDescribePixelFormatFlags(formats, 3, c.format, &depth, &color, &doubleBuffer,
                                               &acceleration, &bitmap, nullptr));
        EXPECT_EQ(acceleration, c.acceleration) << c.format;
        EXPECT_EQ(doubleBuffer, c.doubleBuffer) << c.format;
        EXPECT_EQ(bitmap, c.bitmap) << c.format;
        EXPECT_EQ(depth, c.depth) << c.format;
        EXPECT_EQ(color, c.color) << c.format;
    }
    for (int outside : {0, 4, -1})
        EXPECT_FALSE(BKDescribePixelFormatFlags(formats, 3, outside, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr));
}

TEST(PixelFormatEGL, ConfigsBecomeDescriptors)
{
    KavEGLConfigInfo windowConfig;
    windowConfig.configId = 7;
    windowConfig.redBits = windowConfig.greenBits = windowConfig.blueBits = 8;
    windowConfig.bufferBits = 24;
    windowConfig.alphaBits = 8;
    windowConfig.depthBits = 24;
    windowConfig.rgb = windowConfig.window = windowConfig.pbuffer = windowConfig.openGL = true;
    windowConfig.nativeVisualId = 0x21;
    KavEGLConfigInfo pbufferOnly = windowConfig;
    pbufferOnly.configId = 9;
    pbufferOnly.window = false;
    pbufferOnly.depthBits = 16;
    KavEGLConfigInfo otherVisual = windowConfig;
    otherVisual.configId = 11;
    otherVisual.pbuffer = false;
    otherVisual.nativeVisualId = 0x22;
    const KavEGLConfigInfo configs[] = {windowConfig, pbufferOnly, otherVisual};

    ASSERT_EQ(BKDescribeEGLConfigs(configs, 3, true, 0, nullptr), 6);
    BKPixelFormatDescriptor out[6];
    ASSERT_EQ(BKDescribeEGLConfigs(configs, 3, true, 0x21, out), 4) << "other visual left out";
    const uint32_t bitmap = BK_PFD_DRAW_TO_BITMAP | BK_PFD_SUPPORT_OPENGL | kGeneric;
    EXPECT_EQ(out[0].dwFlags, kWin | kGeneric | kDouble);
    EXPECT_EQ(out[1].dwFlags, kWin | kGeneric);
    EXPECT_EQ(out[2].dwFlags, bitmap) << "a window format never claims to be off-screen";
    EXPECT_EQ(out[3].dwFlags, bitmap);
    EXPECT_EQ(out[0].configId, 7);
    EXPECT_EQ(out[2].configId, 7);
    EXPECT_EQ(out[3].configId, 9);
    EXPECT_EQ(out[3].cDepthBits, 16);
    EXPECT_EQ(out[0].cColorBits, 24);
    EXPECT_EQ(out[0].cAlphaBits, 8);
    EXPECT_EQ(out[0].nativeVisualId, 0x21u);

    BKPixelFormatDescriptor hw[2];
    ASSERT_EQ(BKDescribeEGLConfigs(configs + 2, 1, false, 0, hw), 2);
    EXPECT_EQ(hw[0].dwFlags & kGeneric, 0u);
}

// The extension loader's whole numbers, 1.0 where the text has no usable version.
TEST(RenderContextVersion, WholeNumbersAroundTheFirstPoint)
{
    struct Case
    {
        const char* text;
        int major, minor;
    } cases[] = {
        {"2.1.2 NVIDIA 290.10", 2, 1},
        {"1.5", 1, 5},
        {"  \t4.5 (Compatibility Profile) Mesa 22.3.6\n", 4, 5},
        {"no version", 1, 0},
        {"10.1", 10, 1},
        {".5", 1, 0},
        {"3.", 1, 0},
        {"x.y", 1, 0},
        {"3.x", 3, 0},
        {"", 1, 0},
        {nullptr, 1, 0},
    };
    for (const Case& c : cases)
    {
        int major = -5, minor = -5;
        BKParseRenderContextVersion(c.text, major, minor);
        EXPECT_EQ(major, c.major) << (c.text ? c.text : "(null)");
        EXPECT_EQ(minor, c.minor) << (c.text ? c.text : "(null)");
    }
}

TEST(RenderContextVersion, GenericRendererNames)
{
    struct Case
    {
        const char* renderer;
        bool generic;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BKIsGenericRenderer(c.renderer), c.generic)
            << (c.renderer ? c.renderer : "(null)");
}

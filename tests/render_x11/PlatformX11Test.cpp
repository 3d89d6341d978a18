// The Xlib calls of platform/ on a real X connection: an image put on a window arrives in its
// colours, gone windows and bad arguments are refused without an X error ending the process,
// and the key-state query answers for the function keys only.
#include "KavX11.h"
#include "X11WindowTest.h"

#include <cstdint>
#include <vector>

namespace
{
class PlatformX11 : public kavtest::X11WindowTest
{
};
} // namespace

TEST_F(PlatformX11, ImagesReachTheWindowInTheirColours)
{
    const int width = 8;
    const int height = 4;
    ASSERT_TRUE(MakeWindow(width, height, true));
    // Left half red, right half blue; rows padded beyond the pixels.
    const int wordsPerLine = width + 3;
    std::vector<uint32_t> pixels(wordsPerLine * height, 0xff00ff00u);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * wordsPerLine + x] = x < width / 2 ? 0xffff0000u : 0xff0000ffu;
    ASSERT_TRUE(
        KavX11PutImage(m_display, m_window, pixels.data(), width, height, wordsPerLine * 4));
    XSync(m_display, False);
    XImage* shown = XGetImage(m_display, m_window, 0, 0, width, height, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(XGetPixel(shown, x, y) & 0xffffffu, x < width / 2 ? 0xff0000u : 0x0000ffu)
                << x << "," << y;
    XDestroyImage(shown);
}

TEST_F(PlatformX11, RefusesWhatCannotBeShown)
{
    ASSERT_TRUE(MakeWindow(4, 4, true));
    const std::vector<uint32_t> pixels(16, 0xffffffffu);
    EXPECT_FALSE(KavX11PutImage(nullptr, m_window, pixels.data(), 4, 4, 16));
    EXPECT_FALSE(KavX11PutImage(m_display, 0, pixels.data(), 4, 4, 16));
    EXPECT_FALSE(KavX11PutImage(m_display, m_window, nullptr, 4, 4, 16));
    EXPECT_FALSE(KavX11PutImage(m_display, m_window, pixels.data(), 0, 4, 16));
    EXPECT_FALSE(KavX11PutImage(m_display, m_window, pixels.data(), 4, 4, 12))
        << "rows shorter than the pixels";

    const Window gone = m_window;
    XDestroyWindow(m_display, m_window);
    m_window = 0;
    XSync(m_display, False);
    // Xlib's default handler would end the process on the BadWindow errors.
    EXPECT_FALSE(KavX11PutImage(m_display, gone, pixels.data(), 4, 4, 16));
    unsigned long visual = 0;
    EXPECT_FALSE(KavX11GetWindowVisual(m_display, gone, visual));
}

TEST_F(PlatformX11, FunctionKeysOnly)
{
    // Nothing is pressed on the test server.
    for (int number : {1, 2, 3, 4, 12, 35})
        EXPECT_FALSE(KavX11IsFunctionKeyDown(m_display, number)) << number;
    for (int number : {0, -1, 36})
        EXPECT_FALSE(KavX11IsFunctionKeyDown(m_display, number)) << number;
    EXPECT_FALSE(KavX11IsFunctionKeyDown(nullptr, 2));
}

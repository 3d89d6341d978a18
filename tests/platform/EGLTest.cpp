#include "KavEGL.h"

#include <gtest/gtest.h>

#include <cstdint>

// Images up to 1920 x 1080 are rasterised on the drawing thread, bigger ones and an unknown
// size by the driver's threads.
TEST(KavEGLRastersInline, SmallImagesOnly)
{
    const struct
    {
        int64_t pixels;
        bool inline_;
    } cases[] = {
        {0, false},          {-5, false},          {1, true},
        {1024 * 768, true},  {1920 * 1080, true},  {int64_t(1) << 21, true},
        {(int64_t(1) << 21) + 1, false},           {2560 * 1440, false},
        {int64_t(16384) * 16384, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KavEGLRastersInline(c.pixels), c.inline_) << c.pixels;
}

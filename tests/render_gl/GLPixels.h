// Reading back the colour buffer of the current context in the gl tests.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace kavtest
{
struct RGB
{
    uint8_t r, g, b;
    bool operator==(const RGB&) const = default;
};

// Rows bottom-up, as GL gives them; unread pixels would show as (1, 2, 3).
inline std::vector<RGB> ReadRGBPixels(int width, int height)
{
    std::vector<RGB> pixels(static_cast<size_t>(width) * height, RGB{1, 2, 3});
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
} // namespace kavtest

// The info box in a picture: its frame, found as the run of the border colour up the column
// 4 pixels in from the right edge where the box stands, and the rows of fill between the frame
// and the first and last rows that hold text.
#pragma once

#include <array>
#include <cstdlib>
#include <functional>

namespace kavtest
{
using PixelAt = std::function<std::array<int, 3>(int x, int yFromBottom)>;

struct InfoBoxFrame
{
    bool found = false;
    int left = 0, bottom = 0, right = 0, top = 0;
    // Pixels of the left and top sides that are not the border colour.
    int gaps = 0;
    // Rows of fill above the first and below the last row holding text; -1 without text.
    int above = -1, below = -1;
};

// Tolerance is the largest sum of channel differences that still counts as the same colour:
// 0 for exact pictures; for a JPEG enough for its blurred one-pixel lines, less than text
// differs from the fill.
inline InfoBoxFrame FindInfoBoxFrame(int width, int height, const PixelAt& at, int tolerance)
{
    const std::array<int, 3> border{50, 200, 255};
    const auto same = [tolerance](const std::array<int, 3>& a, const std::array<int, 3>& b)
    { return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= tolerance; };
    InfoBoxFrame f;
    f.right = width - 4;
    while (f.bottom < height && !same(at(f.right, f.bottom), border))
        ++f.bottom;
    if (f.bottom >= height)
        return f;
    f.top = f.bottom;
    while (f.top + 1 < height && same(at(f.right, f.top + 1), border))
        ++f.top;
    f.left = f.right;
    while (f.left > 0 && same(at(f.left - 1, f.bottom), border))
        --f.left;
    f.found = f.top > f.bottom + 2 && f.right > f.left + 2;
    if (!f.found)
        return f;
    for (int y = f.bottom; y <= f.top; ++y)
        f.gaps += same(at(f.left, y), border) ? 0 : 1;
    for (int x = f.left; x <= f.right; ++x)
        f.gaps += same(at(x, f.top), border) ? 0 : 1;
    const std::array<int, 3> fill = at(f.left + 2, f.bottom + 1);
    int first = -1;
    int last = -1;
    for (int y = f.top - 1; y > f.bottom; --y)
        for (int x = f.left + 1; x < f.right; ++x)
        {
            if (!same(at(x, y), fill))
            {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    if (last >= 0)
    {
        f.above = f.top - first - 1;
        f.below = last - f.bottom - 1;
    }
    return f;
}
} // namespace kavtest

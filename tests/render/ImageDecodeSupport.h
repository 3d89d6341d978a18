// Helpers of the image file tests: test pictures and decoding through independent
// command-line decoders (netpbm, ghostscript) into top-down RGB pixels.
#pragma once

#include "TestSupport.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace imgtest
{
// Top-down RGB pixels, 3 bytes each, no padding.
struct Pixmap
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Bottom-up RGB pixels of a picture whose bytes vary in every channel (an LCG), so row,
// column and channel mix-ups show.
inline std::vector<uint8_t> MakePicture(int width, int height, uint32_t seed = 1)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 3);
    uint32_t state = seed;
    for (uint8_t& b : pixels)
    {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    return pixels;
}

// The same pixels top-down, as decoders give them.
inline Pixmap TopDown(const std::vector<uint8_t>& bottomUp, int width, int height)
{
    Pixmap p;
    p.width = width;
    p.height = height;
    const size_t rowBytes = size_t(width) * 3;
    p.rgb.reserve(bottomUp.size());
    for (int row = height - 1; row >= 0; --row)
        p.rgb.insert(p.rgb.end(), bottomUp.begin() + row * rowBytes,
                     bottomUp.begin() + (row + 1) * rowBytes);
    return p;
}

inline bool ToolAvailable(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size())
    {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Binary PPM (P6, maximum 255) into top-down pixels.
inline bool ParsePPM(const std::string& bytes, Pixmap& out)
{
    size_t pos = 0;
    auto skipSpace = [&]()
    {
        while (pos < bytes.size() &&
               (isspace(static_cast<unsigned char>(bytes[pos])) || bytes[pos] == '#'))
        {
            if (bytes[pos] == '#')
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
            else
                ++pos;
        }
    };
    auto number = [&](int& value)
    {
        skipSpace();
        size_t start = pos;
        value = 0;
        while (pos < bytes.size() && isdigit(static_cast<unsigned char>(bytes[pos])))
            value = value * 10 + (bytes[pos++] - '0');
        return pos > start;
    };
    if (bytes.compare(0, 2, "P6") != 0)
        return false;
    pos = 2;
    int maxValue = 0;
    if (!number(out.width) || !number(out.height) || !number(maxValue) || maxValue != 255)
        return false;
    ++pos;
    const size_t n = size_t(out.width) * out.height * 3;
    if (bytes.size() - pos != n)
        return false;
    out.rgb.assign(bytes.begin() + pos, bytes.end());
    return true;
}

// Runs "command" (a shell command line reading input and writing PPM to stdout) and
// parses what it printed.
inline bool Decode(const std::string& command, Pixmap& out)
{
    const std::string output = kavtest::SandboxDir() + "/work/decoded.ppm";
    if (std::system(("( " + command + " ) > '" + output + "' 2>/dev/null").c_str()) != 0)
        return false;
    return ParsePPM(kavtest::ReadFileBytes(output), out);
}
} // namespace imgtest

// Skips the test when a decoder is not installed (tools/test installs them).
#define IMGTEST_REQUIRE_TOOL(name)                                                                 \
    if (!imgtest::ToolAvailable(name))                                                             \
    GTEST_SKIP() << name << " is not installed; install netpbm and ghostscript (tools/setup)"

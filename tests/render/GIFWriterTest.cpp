// GIF writer: the file layout, the colours the dithered palette gives, and the LZW data
// read back by giftopnm and by a small decoder here that also counts clear codes.
#include "BKOImageGIF.h"
#include "BKOString.h"
#include "ImageDecodeSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
using imgtest::MakePicture;
using imgtest::Pixmap;

std::string Work(const std::string& name)
{
    return kavtest::SandboxDir() + "/work/" + name;
}

BKString Name(const std::string& path)
{
    return BKString(path.c_str());
}

// Writes the picture and returns its path even if saving failed; the failure is reported, but the
// test goes on. Calls that use the default name overwrite one another's file, so a result has to
// be read before the next save.
std::string Save(const std::vector<uint8_t>& rgb, int width, int height,
                 const std::string& file = "out.gif")
{
    const std::string path = Work(file);
    EXPECT_TRUE(BKImageSaveRGBDataToGIF(rgb.data(), BKIntPair(width, height), Name(path)));
    return path;
}

// What a GIF87a file of ours holds, decoded independently of the writer.
struct DecodedGIF
{
    int width = 0;
    int height = 0;
    // 256 triples of red, green and blue; the colour of index i starts at byte 3 * i.
    std::vector<uint8_t> palette;
    std::vector<int> indices; // top-down
    // Lengths of the data blocks in file order, without the zero that ends them.
    std::vector<int> blockSizes;
    int clearCodes = 0;
    int codes = 0;
};

// Accepts just the layout expected of the writer: one global palette of 256 colours, one image
// that fills the screen, no extension blocks, and nothing after the trailer. Single bytes are read
// with at(), which throws instead of reading past the end.
bool DecodeGIF(const std::string& b, DecodedGIF& out)
{
    auto u8 = [&](size_t at) { return static_cast<uint8_t>(b.at(at)); };
    auto u16 = [&](size_t at) { return u8(at) | (u8(at + 1) << 8); };
    // The sum is signature, screen descriptor, palette, image descriptor and three more bytes, 794
    // in all. In 0xF7 the top bit announces a global palette and the low three bits, 7, give its
    // size as 2^(7+1) = 256 colours.
    if (b.size() < 6 + 7 + 768 + 10 + 3 || b.substr(0, 6) != "GIF87a" || u8(10) != 0xF7)
        return false;
    out.width = u16(6);
    out.height = u16(8);
    out.palette.assign(b.begin() + 13, b.begin() + 13 + 768);
    size_t p = 13 + 768;
    // The image must start at 0,0 and have the size of the screen. A zero in the last byte means
    // no local palette and no interlacing, so the indices come out in plain row order.
    if (u8(p) != 0x2C || u16(p + 1) != 0 || u16(p + 3) != 0 || u16(p + 5) != out.width ||
        u16(p + 7) != out.height || u8(p + 9) != 0)
        return false;
    p += 10;
    const int minSize = u8(p++);
    std::string data;
    // Joins the blocks into one bit stream, because a code may begin in one block and end in the
    // next.
    for (;;)
    {
        const int n = u8(p++);
        if (n == 0)
            break;
        out.blockSizes.push_back(n);
        data += b.substr(p, n);
        p += n;
    }
    if (u8(p) != ';' || p + 1 != b.size())
        return false;

    // With a minimum size of 8 the literals are 0 to 255, clear is 256, end is 257 and the first
    // dictionary entry is 258.
    const int clear = 1 << minSize;
    const int end = clear + 1;
    // A dictionary string is stored as the code of its beginning plus its last index. Codes have
    // at most 12 bits, hence 4096 entries.
    std::vector<int> prefix(4096, -1), suffix(4096, 0), length(4096, 1);
    for (int i = 0; i < clear; ++i)
        suffix[i] = i;
    int size = minSize + 1;
    int next = clear + 2;
    int previous = -1;
    size_t bit = 0;
    // Follows the prefix chain from the last index back to the first, filling the result from its
    // end; the stored length gives the size beforehand.
    auto string = [&](int code)
    {
        std::vector<int> s(length[code]);
        for (int c = code, i = length[code] - 1; i >= 0; c = prefix[c], --i)
            s[i] = suffix[c];
        return s;
    };
    for (;;)
    {
        // Running out of bits before the end code makes the file invalid.
        if (bit + size > data.size() * 8)
            return false;
        int code = 0;
        // The lowest bit comes first and codes cross byte borders: a 9-bit code that starts at bit
        // 9 takes seven bits of byte 1 and two of byte 2.
        for (int i = 0; i < size; ++i, ++bit)
            code |= ((static_cast<uint8_t>(data[bit / 8]) >> (bit % 8)) & 1) << i;
        ++out.codes;
        if (code == clear)
        {
            // Old table entries may stay, since codes from next upwards are refused until they are
            // defined again.
            ++out.clearCodes;
            size = minSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        std::vector<int> s;
        if (previous < 0)
        {
            // Right after a clear the dictionary is empty, so only a literal can follow.
            if (code >= clear)
                return false;
            s = string(code);
        }
        else
        {
            if (code < next)
                s = string(code);
            else if (code == next)
            {
                // The code names the entry that is about to be made, which must be the previous
                // string plus its own first index. For the pixels 5 5 5 the codes after the clear
                // are 5 and 258: 258 equals next, so it decodes to 5 5.
                s = string(previous);
                s.push_back(s[0]);
            }
            else
                return false;
            // Once all 4096 entries exist nothing more is added, and decoding goes on with 12-bit
            // codes until a clear.
            if (next < 4096)
            {
                prefix[next] = previous;
                suffix[next] = s[0];
                length[next] = length[previous] + 1;
                ++next;
                // The width grows as soon as next no longer fits: when next reaches 512, the
                // following code is read with 10 bits, as it may be 512 itself.
                if (next == (1 << size) && size < 12)
                    ++size;
            }
        }
        out.indices.insert(out.indices.end(), s.begin(), s.end());
        previous = code;
    }
    // One index for each pixel, no more and no fewer.
    return out.indices.size() == size_t(out.width) * out.height;
}

// Returns what was decoded so far when the file is refused, so callers check the number of indices
// before they use them.
DecodedGIF Load(const std::string& path)
{
    DecodedGIF d;
    EXPECT_TRUE(DecodeGIF(kavtest::ReadFileBytes(path), d));
    return d;
}

// A picture of the eight colours whose channels are 0 or 255, which the palette holds
// exactly at every dither threshold.
std::vector<uint8_t> PrimaryPicture(int width, int height, uint32_t seed)
{
    std::vector<uint8_t> rgb = MakePicture(width, height, seed);
    for (size_t i = 0; i < rgb.size(); i += 3)
    {
        // Bits of one byte pick the colour, so the three channels vary independently.
        const uint8_t pick = rgb[i];
        // Bits 2, 3 and 4 give red, green and blue: a byte of 0x14 has bits 2 and 4 set and
        // becomes 255, 0, 255. The byte was copied first because this loop overwrites it.
        for (int ch = 0; ch < 3; ++ch)
            rgb[i + ch] = (pick >> (ch + 2)) & 1 ? 255 : 0;
    }
    return rgb;
}

// Does nothing when giftopnm is not installed; the decoder above then remains the only check of
// the pixels. An ASSERT here leaves just this helper, not the calling test.
void ExpectDecodesTo(const std::string& path, const std::vector<uint8_t>& rgb, int width,
                     int height)
{
    if (!imgtest::ToolAvailable("giftopnm"))
        return;
    Pixmap decoded;
    ASSERT_TRUE(imgtest::Decode("giftopnm '" + path + "' | ppmtoppm", decoded));
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    EXPECT_TRUE(decoded.rgb == imgtest::TopDown(rgb, width, height).rgb);
}
} // namespace

TEST(GIFWriter, OneBlackPixelFile)
{
    const std::vector<uint8_t> black(3, 0);
    const std::string b = kavtest::ReadFileBytes(Save(black, 1, 1));
    // Codes 256, 0, 257 of 9 bits, least significant bit first.
    const std::string data("\x08\x04\x00\x01\x04\x04\x00\x3b", 8);
    ASSERT_EQ(b.size(), 6u + 7 + 768 + 10 + data.size());
    EXPECT_EQ(b.substr(0, 13), std::string("GIF87a\x01\x00\x01\x00\xf7\x00\x00", 13));
    EXPECT_EQ(b.substr(781, 10), std::string("\x2c\0\0\0\0\x01\0\x01\0\0", 10));
    EXPECT_EQ(b.substr(791), data);

    struct Entry
    {
        int index;
        uint8_t r, g, b;
    };
    // An index holds red in bits 0 to 2, green in bits 3 to 5 and blue in bits 6 and 7. Index 19
    // is red 3 and green 2, which gives 3 * 255 / 7 = 109 and 2 * 255 / 7 = 72 in whole numbers.
    const Entry entries[] = {{0, 0, 0, 0},     {1, 36, 0, 0},     {7, 255, 0, 0},
                             {8, 0, 36, 0},    {19, 109, 72, 0},  {64, 0, 0, 85},
                             {128, 0, 0, 170}, {200, 0, 36, 255}, {255, 255, 255, 255}};
    for (const Entry& e : entries)
    {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(uint8_t(b[13 + 3 * e.index]), e.r);
        EXPECT_EQ(uint8_t(b[14 + 3 * e.index]), e.g);
        EXPECT_EQ(uint8_t(b[15 + 3 * e.index]), e.b);
    }
}

// The expected counts follow from the position between two levels. 101 lies at 101 * 7 / 255 =
// 2.77, so about 0.77 of 16 pixels, 12, get level 3 (109) and 4 get level 2 (72). For blue, 161 *
// 3 / 255 = 1.89 gives 14 pixels of 170 and 2 of 85. Black and white sit exactly on a level and
// stay flat.
TEST(GIFWriter, FlatColoursDitherToTheirPaletteNeighbours)
{
    struct Case
    {
        const char* name;
        uint8_t r, g, b;
        // How many of each 16 pixels (a 4 x 4 tile) get each channel value.
        std::map<int, int> red, green, blue;
    };
    // Gamma 2/3 first: 64 becomes 101, 128 becomes 161; then the ordered dither spreads the
    // remainder over the 16 thresholds.
    const Case cases[] = {
        {"black", 0, 0, 0, {{0, 16}}, {{0, 16}}, {{0, 16}}},
        {"white", 255, 255, 255, {{255, 16}}, {{255, 16}}, {{255, 16}}},
        {"green 64", 0, 64, 0, {{0, 16}}, {{72, 4}, {109, 12}}, {{0, 16}}},
        {"grey 128",
         128,
         128,
         128,
         {{145, 9}, {182, 7}},
         {{145, 9}, {182, 7}},
         {{85, 2}, {170, 14}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int width = 8;
        const int height = 8;
        std::vector<uint8_t> rgb;
        for (int i = 0; i < width * height; ++i)
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        const DecodedGIF d = Load(Save(rgb, width, height));
        // Every 4 x 4 tile has the same mix.
        for (int ty = 0; ty < height; ty += 4)
            for (int tx = 0; tx < width; tx += 4)
            {
                // Only values that occur become keys, so comparing whole maps also catches a level
                // that should not appear.
                std::map<int, int> red, green, blue;
                for (int y = ty; y < ty + 4; ++y)
                    for (int x = tx; x < tx + 4; ++x)
                    {
                        const int index = d.indices[y * width + x];
                        ++red[d.palette[3 * index]];
                        ++green[d.palette[3 * index + 1]];
                        ++blue[d.palette[3 * index + 2]];
                    }
                EXPECT_EQ(red, c.red);
                EXPECT_EQ(green, c.green);
                EXPECT_EQ(blue, c.blue);
            }
    }
}

TEST(GIFWriter, ExactColoursDecodePixelIdentical)
{
    struct Case
    {
        int width;
        int height;
    };
    // 300 x 200 random pixels need far more than 4096 codes: the dictionary is cleared.
    const Case cases[] = {{1, 1}, {3, 5}, {17, 9}, {2, 3}, {300, 200}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::vector<uint8_t> rgb = PrimaryPicture(c.width, c.height, 21);
        const std::string path = Save(rgb, c.width, c.height);
        const DecodedGIF d = Load(path);
        ASSERT_EQ(d.indices.size(), size_t(c.width) * c.height);
        const imgtest::Pixmap expected = imgtest::TopDown(rgb, c.width, c.height);
        for (size_t i = 0; i < d.indices.size(); ++i)
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(d.palette[3 * d.indices[i] + ch], expected.rgb[3 * i + ch]) << i;
        // Data blocks are filled to 254 bytes except the last. Writing i + 1 keeps the bound from
        // wrapping if there are no blocks.
        for (size_t i = 0; i + 1 < d.blockSizes.size(); ++i)
            ASSERT_EQ(d.blockSizes[i], 254) << i;
        // Each file starts with one clear code, and the small pictures never fill the dictionary.
        // The large one must clear it at least twice more.
        if (c.width == 300)
            EXPECT_GE(d.clearCodes, 3);
        else
            EXPECT_EQ(d.clearCodes, 1);
        ExpectDecodesTo(path, rgb, c.width, c.height);
    }
}

TEST(GIFWriter, EveryPixelGetsAPaletteColourNextToItsGammaValue)
{
    IMGTEST_REQUIRE_TOOL("giftopnm");
    const int width = 257;
    const int height = 131;
    const std::vector<uint8_t> rgb = MakePicture(width, height, 33);
    const std::string path = Save(rgb, width, height);
    Pixmap decoded;
    ASSERT_TRUE(imgtest::Decode("giftopnm '" + path + "' | ppmtoppm", decoded));
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    const Pixmap original = imgtest::TopDown(rgb, width, height);
    const int levels[3] = {8, 8, 4};
    for (size_t i = 0; i < original.rgb.size(); ++i)
    {
        const int ch = int(i % 3);
        // Distance between palette levels: about 36.4 for red and green, 85 for blue.
        const double step = 255.0 / (levels[ch] - 1);
        const double gamma = 255.0 * std::pow(original.rgb[i] / 255.0, 2.0 / 3.0);
        const int value = decoded.rgb[i];
        // A palette level at most one step from the corrected value.
        bool isLevel = false;
        for (int k = 0; k < levels[ch]; ++k)
            isLevel = isLevel || value == k * 255 / (levels[ch] - 1);
        ASSERT_TRUE(isLevel) << i << ": " << value;
        // Dithering may pick the level on either side, so the error can approach a full step; the
        // extra 1 covers rounding to whole numbers.
        ASSERT_LT(std::fabs(value - gamma), step + 1.0) << i;
    }
    // Both decoders agree on the colours the writer chose.
    const DecodedGIF d = Load(path);
    ASSERT_EQ(d.indices.size(), size_t(width) * height);
    for (size_t i = 0; i < original.rgb.size(); ++i)
        ASSERT_EQ(decoded.rgb[i], d.palette[3 * d.indices[i / 3] + i % 3]) << i;
    EXPECT_GE(d.clearCodes, 2);
}

TEST(GIFWriter, SavingTwiceGivesTheSameFile)
{
    const std::vector<uint8_t> first = MakePicture(37, 23, 2);
    const std::vector<uint8_t> other = MakePicture(5, 4, 3);
    const std::string a = kavtest::ReadFileBytes(Save(first, 37, 23, "a.gif"));
    // A picture of another size in between would expose state that one save leaves for the next.
    Save(other, 5, 4, "other.gif");
    const std::string b = kavtest::ReadFileBytes(Save(first, 37, 23, "b.gif"));
    // Without this, two files that could not be read would count as equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(GIFWriter, RefusesSizesTheFileCannotHold)
{
    // 65536 white pixels, enough for both refused shapes. The format stores width and height in 16
    // bits, so 65535 is the largest size and has to be accepted.
    const std::vector<uint8_t> row(65536 * 3, 255);
    EXPECT_FALSE(BKImageSaveRGBDataToGIF(row.data(), BKIntPair(65536, 1), Name(Work("w.gif"))));
    EXPECT_FALSE(BKImageSaveRGBDataToGIF(row.data(), BKIntPair(1, 65536), Name(Work("h.gif"))));
    const std::string path = Save(row, 65535, 1);
    const DecodedGIF d = Load(path);
    EXPECT_EQ(d.width, 65535);
    // White is the top level in all three channels: 7 + 7 * 8 + 3 * 64 = 255.
    EXPECT_EQ(d.indices, std::vector<int>(65535, 255));
}

// PPM, BMP, EPS and TIFF writers, and the failures of every writer: file layouts checked byte by
// byte where they are fixed, and every picture decoded by an independent decoder and compared pixel
// by pixel.
#include "BKOFile.h"
#include "BKOImageGIF.h"
#include "BKOImageImpExp.h"
#include "BKOString.h"
#include "ImageDecodeSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using imgtest::MakePicture;
using imgtest::Pixmap;
using imgtest::TopDown;

// Decode writes its result to work/decoded.ppm in the same folder, so a test picture must not take
// that name. Tests reuse names such as out.ppm and read a file back before the next case
// overwrites it.
std::string Work(const std::string& name)
{
    return kavtest::SandboxDir() + "/work/" + name;
}

BKString Name(const std::string& path)
{
    return BKString(path.c_str());
}

// Reads four bytes as a little-endian number, starting from the highest: 36 00 00 00 (hex) gives
// 54. at() throws on a file that is too short, so a truncated file fails the test instead of
// reading past the end.
uint32_t U32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(bytes.at(at + i));
    return v;
}

// Little-endian like U32. The casts to uint8_t keep bytes of 0x80 and above from being
// sign-extended where char is signed.
uint16_t U16(const std::string& bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes.at(at)) |
                                 (static_cast<uint8_t>(bytes.at(at + 1)) << 8));
}

// A 2 x 2 picture whose bottom row is red and top row blue (bottom-up in memory).
std::vector<uint8_t> RedBottomBlueTop()
{
    return {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
}

struct Size
{
    int width;
    int height;
};

// Odd sizes, a width whose rows need padding in BMP and an odd TIFF data length.
const Size kOddSizes[] = {{1, 1}, {3, 5}, {17, 9}, {2, 3}, {5, 1}};

// Builds the expected file from the picture alone. The comment line belongs to the expected bytes,
// so a change of that text in the writer has to be repeated here.
std::string PPMBytes(const std::vector<uint8_t>& bottomUp, int width, int height)
{
    Pixmap p = TopDown(bottomUp, width, height);
    std::string header = "P6\n# Image dump, Brakvold ASA\n" + std::to_string(width) + " " +
                         std::to_string(height) + "\n255\n";
    return header + std::string(p.rgb.begin(), p.rgb.end());
}

// The ASSERTs leave only this helper, not the calling test, but they keep pixels of different
// shapes from being compared. EXPECT_TRUE on the vector comparison reports a mismatch without
// printing thousands of bytes.
void ExpectSamePixels(const Pixmap& decoded, const std::vector<uint8_t>& bottomUp, int width,
                      int height)
{
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);
    EXPECT_TRUE(decoded.rgb == TopDown(bottomUp, width, height).rgb);
}
} // namespace

TEST(ImageWriterPPM, FileIsHeaderAndRowsTopDown)
{
    struct Case
    {
        int width;
        int height;
        std::vector<uint8_t> pixels;
    };
    const Case cases[] = {{1, 1, {10, 20, 30}},
                          {2, 2, RedBottomBlueTop()},
                          {3, 5, MakePicture(3, 5)},
                          {17, 9, MakePicture(17, 9, 7)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string path = Work("out.ppm");
        ASSERT_TRUE(
            BKImageSaveRGBDataToPPM(c.pixels.data(), BKIntPair(c.width, c.height), Name(path)));
        const std::string bytes = kavtest::ReadFileBytes(path);
        EXPECT_EQ(bytes, PPMBytes(c.pixels, c.width, c.height));
    }
    // The top row (blue) comes first.
    ASSERT_TRUE(
        BKImageSaveRGBDataToPPM(RedBottomBlueTop().data(), BKIntPair(2, 2), Name(Work("rb.ppm"))));
    const std::string rb = kavtest::ReadFileBytes(Work("rb.ppm"));
    // The 2 x 2 picture takes the last 12 bytes, so this is its top left pixel. The explicit
    // length 3 is needed because the literal starts with NUL bytes.
    EXPECT_EQ(rb.substr(rb.size() - 12, 3), std::string("\0\0\xff", 3));
}

TEST(ImageWriterBMP, HeaderFieldsAndRowPadding)
{
    struct Case
    {
        int width;
        // Bytes of a row on disk: 3 x width rounded up to a multiple of 4. Width 5 gives 15,
        // padded to 16; width 4 gives 12 and needs no padding.
        uint32_t stride;
    };
    const Case cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}};
    const int height = 3;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        const std::vector<uint8_t> pixels = MakePicture(c.width, height);
        const std::string path = Work("out.bmp");
        ASSERT_TRUE(BKImageSaveRGBDataToBMP(pixels.data(), BKIntPair(c.width, height), Name(path)));
        const std::string b = kavtest::ReadFileBytes(path);
        // Pixels start after a 14-byte file header and a 40-byte info header, which are the 54 and
        // the 40 checked below.
        ASSERT_EQ(b.size(), 54 + height * c.stride);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(U32(b, 2), b.size());
        EXPECT_EQ(U32(b, 6), 0u);
        EXPECT_EQ(U32(b, 10), 54u);
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), uint32_t(c.width));
        // A positive height tells readers that rows are stored bottom-up, matching the order in
        // memory. A negative one would announce top-down rows.
        EXPECT_EQ(U32(b, 22), uint32_t(height));
        EXPECT_EQ(U16(b, 26), 1);
        EXPECT_EQ(U16(b, 28), 24);
        // The six remaining 4-byte info header fields, from compression to the number of important
        // colours. Zero compression means plain pixels, for which the image size field may also be
        // zero.
        for (size_t at = 30; at < 54; at += 4)
            EXPECT_EQ(U32(b, at), 0u) << at;
        for (int row = 0; row < height; ++row)
        {
            // Row numbers agree on disk and in memory, as both run bottom-up; only the stride
            // differs. Within a pixel, 2 - ch swaps red and blue: file byte 0 is blue, memory byte
            // 2.
            const size_t start = 54 + row * c.stride;
            for (int x = 0; x < c.width; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_EQ(uint8_t(b[start + 3 * x + ch]),
                              pixels[(row * c.width + x) * 3 + 2 - ch]);
            for (size_t pad = 3 * c.width; pad < c.stride; ++pad)
                EXPECT_EQ(b[start + pad], 0);
        }
    }
}

TEST(ImageWriterBMP, FirstRowOnDiskIsTheBottomRowAsBGR)
{
    const std::string path = Work("rb.bmp");
    // The temporary vector lives until the end of the full expression, so data() stays valid
    // throughout the call.
    ASSERT_TRUE(BKImageSaveRGBDataToBMP(RedBottomBlueTop().data(), BKIntPair(2, 2), Name(path)));
    const std::string b = kavtest::ReadFileBytes(path);
    ASSERT_EQ(b.size(), 54u + 2 * 8);
    // Two red pixels as 00 00 ff, then two padding bytes. The second row therefore starts at 54 +
    // 8 = 62, not at 60.
    EXPECT_EQ(b.substr(54, 8), std::string("\0\0\xff\0\0\xff\0\0", 8));
    EXPECT_EQ(b.substr(62, 6), std::string("\xff\0\0\xff\0\0", 6));
}

TEST(ImageWriterBMP, DecodesPixelIdenticalWithBmptopnm)
{
    // The macro skips by returning from the function it stands in, so it has to be in the test
    // body and come before any work with the decoder.
    IMGTEST_REQUIRE_TOOL("bmptopnm");
    for (const Size& s : kOddSizes)
    {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const std::vector<uint8_t> pixels = MakePicture(s.width, s.height, 3);
        const std::string path = Work("odd.bmp");
        ASSERT_TRUE(
            BKImageSaveRGBDataToBMP(pixels.data(), BKIntPair(s.width, s.height), Name(path)));
        Pixmap decoded;
        // ppmtoppm makes the output a PPM, the one format ParsePPM accepts.
        ASSERT_TRUE(imgtest::Decode("bmptopnm '" + path + "' | ppmtoppm", decoded));
        ExpectSamePixels(decoded, pixels, s.width, s.height);
    }
}

TEST(ImageWriterEPS, HeaderAndHexDataLayout)
{
    const int width = 100;
    const int height = 50;
    const std::vector<uint8_t> pixels = MakePicture(width, height);
    const std::string path = Work("out.eps");
    ASSERT_TRUE(BKImageSaveRGBDataToEPS(pixels.data(), BKIntPair(width, height), Name(path), 3));
    const std::string text = kavtest::ReadFileBytes(path);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("%!PS-Adobe-2.0 EPSF-2.0\n%%Title: \n%%Creator: \n", 0), 0u);
    // The box covers every pixel: width and height, not one less.
    EXPECT_NE(text.find("\n%%BoundingBox: 0 0 100 50\n"), std::string::npos);
    // picstr holds one row, 100 x 3 = 300 bytes. The matrix has a positive height, so image rows
    // run upwards from the bottom and the data needs no flipping.
    EXPECT_NE(text.find("\n/picstr 300 string def\n\n100 50 scale\n\n100 50 8\n[100 0 0 50 0 0]\n"
                        "{currentfile picstr readhexstring pop}\nfalse 3\ncolorimage\n"),
              std::string::npos);

    // Searching from "false 3" finds the operator call after the image parameters even if the word
    // occurs earlier. 11 is the length of "colorimage" with its newline.
    const size_t dataStart = text.find("colorimage\n", text.find("false 3")) + 11;
    const std::string trailer = "\n\nshowpage\n\nend\n\ngrestore\n\n\n";
    const size_t dataEnd = text.find(trailer, dataStart);
    // Must hold before the loop below, which uses dataEnd as its bound.
    ASSERT_NE(dataEnd, std::string::npos);
    // Nothing may follow the trailer.
    EXPECT_EQ(dataEnd + trailer.size(), text.size());
    // 15000 bytes: 468 lines of 64 digits and one of 48.
    std::vector<std::string> lines;
    // dataEnd is the newline that closes the last data line, since the trailer begins with it.
    // That line is taken with nl equal to dataEnd, and p then moves past the bound.
    for (size_t p = dataStart; p <= dataEnd;)
    {
        size_t nl = text.find('\n', p);
        lines.push_back(text.substr(p, nl - p));
        p = nl + 1;
    }
    ASSERT_EQ(lines.size(), 469u);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        ASSERT_EQ(lines[i].size(), 64u) << i;
    EXPECT_EQ(lines.back().size(), 48u);
    std::string digits;
    char hex[3];
    // Digits are compared in memory order, bottom row first, and must be lower case.
    for (uint8_t b : pixels)
    {
        snprintf(hex, sizeof hex, "%02x", b);
        digits += hex;
    }
    std::string joined;
    for (const std::string& l : lines)
        joined += l;
    EXPECT_EQ(joined, digits);
}

TEST(ImageWriterEPS, RendersPixelIdenticalWithGhostscript)
{
    IMGTEST_REQUIRE_TOOL("gs");
    for (const Size& s : kOddSizes)
    {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const std::vector<uint8_t> pixels = MakePicture(s.width, s.height, 5);
        const std::string path = Work("odd.eps");
        ASSERT_TRUE(
            BKImageSaveRGBDataToEPS(pixels.data(), BKIntPair(s.width, s.height), Name(path), 3));
        Pixmap decoded;
        // At 72 dpi one point is one device pixel, and EPSCrop cuts the page to the bounding box,
        // so image and output pixels match one to one. The -q option keeps messages out of the PPM
        // on stdout.
        ASSERT_TRUE(imgtest::Decode("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 "
                                    "-dEPSCrop -sOutputFile=- '" +
                                        path + "'",
                                    decoded));
        ExpectSamePixels(decoded, pixels, s.width, s.height);
    }
}

TEST(ImageWriterEPS, RefusesComponentCountsColorimageCannotTake)
{
    // 16 bytes are enough for 2 x 2 pixels of four components, the largest count accepted below.
    const std::vector<uint8_t> pixels(8 * 2, 7);
    for (int bpp : {0, 2, 5, -1})
        EXPECT_FALSE(
            BKImageSaveRGBDataToEPS(pixels.data(), BKIntPair(2, 2), Name(Work("x.eps")), bpp))
            << bpp;
    // Four components are CMYK for colorimage; the row string then takes 2 x 4 = 8 bytes.
    EXPECT_TRUE(BKImageSaveRGBDataToEPS(pixels.data(), BKIntPair(2, 2), Name(Work("x.eps")), 4));
    EXPECT_NE(kavtest::ReadFileBytes(Work("x.eps")).find("/picstr 8 string def"),
              std::string::npos);
}

namespace
{
// The value field holds the data itself when it fits in 4 bytes, otherwise the file offset of the
// data. A single 16-bit value sits in the low half, so reading all 32 bits still gives it when the
// rest is zero.
struct TIFFEntry
{
    uint16_t type;
    uint32_t count;
    uint32_t value;
};

// The entries of the first directory by tag; false when the header is not ours.
bool ReadTIFFDirectory(const std::string& b, uint32_t& dirOffset, std::map<int, TIFFEntry>& out)
{
    if (b.size() < 8 || b.substr(0, 4) != std::string("II*\0", 4))
        return false;
    dirOffset = U32(b, 4);
    const int n = U16(b, dirOffset);
    for (int i = 0; i < n; ++i)
    {
        // A directory is a 2-byte entry count, entries of 12 bytes, and the offset of the next
        // directory.
        const size_t e = dirOffset + 2 + 12 * i;
        out[U16(b, e)] = {U16(b, e + 2), U32(b, e + 4), U32(b, e + 8)};
    }
    // A next offset of zero ends the chain, so a second directory makes this fail.
    return U32(b, dirOffset + 2 + 12 * n) == 0;
}
} // namespace

TEST(ImageWriterTIFF, DirectoryOfOneStripHoldsOffsetAndCountThemselves)
{
    const uint8_t pixel[3] = {1, 2, 3};
    const std::string path = Work("one.tif");
    ASSERT_TRUE(BKImageSaveRGBDataToTIFF(pixel, BKIntPair(1, 1), Name(path)));
    const std::string b = kavtest::ReadFileBytes(path);
    uint32_t dir = 0;
    std::map<int, TIFFEntry> e;
    ASSERT_TRUE(ReadTIFFDirectory(b, dir, e));
    // 8 + 3 data bytes end at an odd offset: the directory moves to 12.
    EXPECT_EQ(dir, 12u);
    EXPECT_EQ(b.substr(8, 3), "\x01\x02\x03");
    // Has to precede the lookups: e[tag] inserts a zeroed entry for an absent tag and would change
    // the size. Twelve entries end at 2 + 12 x 12 + 4 = 150, where the out-of-line values begin.
    ASSERT_EQ(e.size(), 12u);
    EXPECT_EQ(e[256].value, 1u);
    EXPECT_EQ(e[257].value, 1u);
    EXPECT_EQ(e[258].type, 3);
    EXPECT_EQ(e[258].count, 3u);
    // Three 16-bit sample sizes take 6 bytes, too many for the value field, so they are stored at
    // dir + 150 and end at dir + 156.
    EXPECT_EQ(e[258].value, dir + 150);
    EXPECT_EQ(e[259].value, 1u);
    EXPECT_EQ(e[262].value, 2u);
    // With a single strip, offset and byte count fit in their entries and no arrays are written.
    EXPECT_EQ(e[273].count, 1u);
    EXPECT_EQ(e[273].value, 8u);
    EXPECT_EQ(e[277].value, 3u);
    // Strips aim at 8192 bytes: 8192 / 3 = 2730 rows of one pixel, although the picture has only
    // one row.
    EXPECT_EQ(e[278].value, 2730u);
    EXPECT_EQ(e[279].count, 1u);
    EXPECT_EQ(e[279].value, 3u);
    EXPECT_EQ(e[296].value, 1u);
    EXPECT_EQ(U16(b, dir + 150), 8);
    EXPECT_EQ(U16(b, dir + 154), 8);
    // Two resolutions of 8 bytes each follow the sample sizes, which puts the end of the file at
    // dir + 172.
    EXPECT_EQ(e[282].value, dir + 156);
    EXPECT_EQ(e[283].value, dir + 164);
    EXPECT_EQ(b.size(), dir + 172u);
}

TEST(ImageWriterTIFF, StripsOfAWideImage)
{
    struct Case
    {
        int width;
        int height;
        uint32_t rowsPerStrip;
        // Bytes in each strip; the last may be short. Five rows of 3000 bytes at two per strip
        // give 6000, 6000 and 3000.
        std::vector<uint32_t> counts;
    };
    // 8192 / 3000 = 2 rows per strip; rows of 3 x 3000 bytes exceed a strip, still 1 row.
    const Case cases[] = {{1000, 5, 2, {6000, 6000, 3000}}, {3000, 2, 1, {9000, 9000}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        const std::vector<uint8_t> pixels = MakePicture(c.width, c.height);
        const std::string path = Work("wide.tif");
        ASSERT_TRUE(
            BKImageSaveRGBDataToTIFF(pixels.data(), BKIntPair(c.width, c.height), Name(path)));
        const std::string b = kavtest::ReadFileBytes(path);
        uint32_t dir = 0;
        std::map<int, TIFFEntry> e;
        ASSERT_TRUE(ReadTIFFDirectory(b, dir, e));
        // Both data lengths are even (15000 and 18000), so the directory follows the pixels
        // without a filler byte.
        EXPECT_EQ(dir, 8u + c.width * c.height * 3);
        EXPECT_EQ(e[278].value, c.rowsPerStrip);
        const size_t strips = c.counts.size();
        ASSERT_EQ(e[273].count, strips);
        ASSERT_EQ(e[279].count, strips);
        // With several strips the entries point to arrays: first the offsets, then the counts, 4
        // bytes per strip. For three strips the counts start at dir + 168.
        EXPECT_EQ(e[273].value, dir + 156);
        EXPECT_EQ(e[279].value, dir + 156 + 4 * strips);
        // Strips must lie back to back, beginning right after the 8-byte file header.
        uint32_t expectedOffset = 8;
        for (size_t i = 0; i < strips; ++i)
        {
            EXPECT_EQ(U32(b, e[273].value + 4 * i), expectedOffset) << i;
            EXPECT_EQ(U32(b, e[279].value + 4 * i), c.counts[i]) << i;
            expectedOffset += c.counts[i];
        }
        // Turned top-down: the file's first row is the last row in memory.
        const size_t rowBytes = size_t(c.width) * 3;
        EXPECT_EQ(
            b.compare(8, rowBytes,
                      reinterpret_cast<const char*>(pixels.data()) + (c.height - 1) * rowBytes,
                      rowBytes),
            0);
    }
    // An if instead of a skip, so the layout checks above still count without the decoder. The
    // file left over is that of the last case, hence 3000 x 2; reordering the cases means changing
    // these sizes.
    if (imgtest::ToolAvailable("tifftopnm"))
    {
        Pixmap decoded;
        ASSERT_TRUE(imgtest::Decode("tifftopnm '" + Work("wide.tif") + "' | ppmtoppm", decoded));
        ExpectSamePixels(decoded, MakePicture(3000, 2), 3000, 2);
    }
}

TEST(ImageWriterTIFF, DecodesPixelIdenticalWithTifftopnm)
{
    IMGTEST_REQUIRE_TOOL("tifftopnm");
    std::vector<Size> sizes(std::begin(kOddSizes), std::end(kOddSizes));
    sizes.push_back({1000, 5});
    // A row of 2731 pixels is 8193 bytes, one more than the strip target, so this is the narrowest
    // width at which a single row overfills a strip.
    sizes.push_back({2731, 3});
    for (const Size& s : sizes)
    {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const std::vector<uint8_t> pixels = MakePicture(s.width, s.height, 9);
        const std::string path = Work("odd.tif");
        ASSERT_TRUE(
            BKImageSaveRGBDataToTIFF(pixels.data(), BKIntPair(s.width, s.height), Name(path)));
        Pixmap decoded;
        ASSERT_TRUE(imgtest::Decode("tifftopnm '" + path + "' | ppmtoppm", decoded));
        ExpectSamePixels(decoded, pixels, s.width, s.height);
    }
}

TEST(ImageWriterFailures, EveryWriterReportsWhatItCouldNotWrite)
{
    using Writer = bool (*)(const uint8_t*, const BKIntPair&, const BKString&);
    struct Named
    {
        const char* name;
        Writer write;
    };
    // EPS takes an extra component count; a lambda without captures converts to the common
    // function pointer and fixes it at 3.
    const Named writers[] = {{"PPM", BKImageSaveRGBDataToPPM},
                             {"BMP", BKImageSaveRGBDataToBMP},
                             {"TIFF", BKImageSaveRGBDataToTIFF},
                             {"SGI", BKImageSaveRGBDataToSGIRGB},
                             {"GIF", BKImageSaveRGBDataToGIF},
                             {"EPS", [](const uint8_t* d, const BKIntPair& s, const BKString& n)
                              { return BKImageSaveRGBDataToEPS(d, s, n, 3); }}};
    const std::vector<uint8_t> pixels = MakePicture(40, 30);
    // The full device opens; only its writes fail.
    FILE* full = BKString("/dev/full").OpenFile(BKFILE_WRITE);
    // Shows that the device can be opened here, so a false result from a writer below is not down
    // to a failed open.
    ASSERT_NE(full, nullptr);
    fclose(full);
    for (const Named& w : writers)
    {
        SCOPED_TRACE(w.name);
        // Success with the same pixels and size comes first, so the refusals below come from the
        // one argument that changes.
        EXPECT_TRUE(w.write(pixels.data(), BKIntPair(40, 30), Name(Work("ok.img"))));
        // No folder to create the file in.
        EXPECT_FALSE(w.write(pixels.data(), BKIntPair(40, 30), Name(Work("missing/x.img"))));
        // Every write fails on a full device; most of them only on flushing or closing.
        EXPECT_FALSE(w.write(pixels.data(), BKIntPair(40, 30), BKString("/dev/full")));
        // Empty, negative and null input must be refused although the target folder is writable.
        EXPECT_FALSE(w.write(pixels.data(), BKIntPair(0, 30), Name(Work("z.img"))));
        EXPECT_FALSE(w.write(pixels.data(), BKIntPair(40, -1), Name(Work("z.img"))));
        EXPECT_FALSE(w.write(nullptr, BKIntPair(40, 30), Name(Work("z.img"))));
    }
}

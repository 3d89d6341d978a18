// JPEG decoding from memory: pictures encoded here with libjpeg decode bottom-up; greyscale,
// CMYK, oversized, empty, truncated, garbage and corrupt inputs give false (or, cut after
// a good start, a completed picture) and never a crash; and the memory stream under it.
#include "../foundation/ConsoleCapture.h"
#include "BKOImage.h"
#include "BKOImageJPEG.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace
{
// The defaults give a baseline RGB picture. Set components and space together: Encode derives its
// row stride from components, while libjpeg reads the samples according to space.
struct Encoding
{
    int components = 3;
    J_COLOR_SPACE space = JCS_RGB;
    bool progressive = false;
    // An empty script keeps the scan layout chosen by the progressive flag. A non-empty one is
    // applied last and so wins. libjpeg reads the entries in place, so the vector has to live
    // until Encode returns.
    std::vector<jpeg_scan_info> scans;
};

// Encodes top-down pixels of the given component count.
std::string Encode(int width, int height, const std::vector<uint8_t>& pixels,
                   const Encoding& e = Encoding())
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager must be in place before jpeg_create_compress, which can already report
    // errors. The standard one ends the process on a fatal error, so an invalid Encoding stops the
    // whole test program instead of failing one test.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // Starting from null and 0 makes jpeg_mem_dest allocate the buffer and enlarge it as needed.
    // The final pointer and size are reliable only after jpeg_finish_compress.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = e.components;
    cinfo.in_color_space = e.space;
    // This call picks the stored colour space, tables and sampling from in_color_space, so the
    // input fields have to be set before it and every override below has to come after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // No chroma subsampling, so single pixels keep their colour.
    for (int c = 0; c < cinfo.num_components; ++c)
    {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (e.progressive)
        jpeg_simple_progression(&cinfo);
    if (!e.scans.empty())
    {
        cinfo.scan_info = e.scans.data();
        cinfo.num_scans = static_cast<int>(e.scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowBytes = size_t(width) * e.components;
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the row.
    // For 16 x 8 RGB rowBytes is 48, so the last row starts at byte 336. The const_cast only
    // satisfies the JSAMPROW type, since the encoder just reads the samples.
    while (cinfo.next_scanline < cinfo.image_height)
    {
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + cinfo.next_scanline * rowBytes;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The output buffer belongs to the caller and not to cinfo, so it survives
    // jpeg_destroy_compress. It came from malloc, hence the free once the bytes are copied.
    std::string bytes(reinterpret_cast<char*>(out), outSize);
    std::free(out);
    return bytes;
}

std::vector<uint8_t> Solid(int width, int height, int components, uint8_t value)
{
    return std::vector<uint8_t>(size_t(width) * height * components, value);
}

// A BKRGBAImage can be passed as well, so the same helper covers targets of three and four bytes
// per pixel.
bool Decode(BKRGBImage& image, const std::string& bytes)
{
    return BKReadJPEGFromMemory(image, reinterpret_cast<const uint8_t*>(bytes.data()),
                                bytes.size());
}

// JPEG is lossy even at quality 100, because of colour conversion and rounding, so decoded colours
// are compared with a tolerance and not exactly.
bool Near(const BKRGBColor& a, const BKRGBColor& b, int tolerance = 6)
{
    return a.IsEqual(b, tolerance);
}

// Offset of the start-of-frame marker (baseline or progressive).
size_t FindFrame(const std::string& jpeg)
{
    // Writing the bound as i + 1 < size keeps the second byte in range and lets an empty string
    // fall through to npos, where size - 1 would wrap around.
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (uint8_t(jpeg[i]) == 0xFF &&
            (uint8_t(jpeg[i + 1]) == 0xC0 || uint8_t(jpeg[i + 1]) == 0xC2))
            return i;
    return std::string::npos;
}

// Changes only the size the header claims; the scan data stays that of the small picture. After
// the two marker bytes come two of length and one of precision, so the height sits at offset 5 and
// the width at 7, both high byte first. A height of 8193 is stored as 0x20 0x01.
std::string WithDeclaredSize(std::string jpeg, int width, int height)
{
    const size_t at = FindFrame(jpeg);
    EXPECT_NE(at, std::string::npos);
    jpeg[at + 5] = static_cast<char>(height >> 8);
    jpeg[at + 6] = static_cast<char>(height);
    jpeg[at + 7] = static_cast<char>(width >> 8);
    jpeg[at + 8] = static_cast<char>(width);
    return jpeg;
}

// Offset just after the start-of-scan header: where the entropy-coded data begins.
size_t ScanDataStart(const std::string& jpeg)
{
    // The segment length is big-endian and counts its own two bytes, so it is added to the
    // position just after the marker. With three components it is 12, and the data starts 14 bytes
    // after the 0xFF.
    for (size_t i = 0; i + 3 < jpeg.size(); ++i)
        if (uint8_t(jpeg[i]) == 0xFF && uint8_t(jpeg[i + 1]) == 0xDA)
            return i + 2 + ((uint8_t(jpeg[i + 2]) << 8) | uint8_t(jpeg[i + 3]));
    return std::string::npos;
}

// A 16 x 8 picture, top half white and bottom half black (top-down rows).
std::vector<uint8_t> WhiteOverBlack()
{
    // A row takes 48 bytes, so filling the first 192 of 384 whitens rows 0 to 3 of the top-down
    // picture.
    std::vector<uint8_t> pixels(16 * 8 * 3, 0);
    std::fill(pixels.begin(), pixels.begin() + 16 * 4 * 3, 255);
    return pixels;
}

TEST(JPEGDecode, TwoPixelsKeepTheirColours)
{
    // Red and blue differ in the first and third channel, so swapped channels would show as well
    // as swapped pixels.
    const std::vector<uint8_t> pixels = {255, 0, 0, 0, 0, 255};
    BKRGBImage image;
    ASSERT_TRUE(Decode(image, Encode(2, 1, pixels)));
    ASSERT_EQ(image.GetSize(), BKIntPair(2, 1));
    EXPECT_EQ(image.GetBytesPerPixel(), 3);
    EXPECT_TRUE(Near(image.GetPixel(0, 0), BKRGBColor(255, 0, 0)));
    EXPECT_TRUE(Near(image.GetPixel(1, 0), BKRGBColor(0, 0, 255)));
}

// Encode receives the white rows first, yet after decoding white has to be at y 7 and black at y
// 0. A decoder that kept the file's row order would fail at both ends.
TEST(JPEGDecode, RowsEndBottomUp)
{
    for (bool progressive : {false, true})
    {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        Encoding e;
        e.progressive = progressive;
        const std::string jpeg = Encode(16, 8, WhiteOverBlack(), e);
        BKRGBImage image;
        ASSERT_TRUE(Decode(image, jpeg));
        ASSERT_EQ(image.GetSize(), BKIntPair(16, 8));
        // The first row in memory is the bottom of the picture.
        for (int x = 0; x < 16; ++x)
        {
            EXPECT_TRUE(Near(image.GetPixel(x, 0), BKRGBColor(0, 0, 0))) << x;
            EXPECT_TRUE(Near(image.GetPixel(x, 7), BKRGBColor(255, 255, 255))) << x;
        }

        // The four-byte target must hold exactly the colours of the three-byte one, as both come
        // from the same file. JPEG carries no alpha, so the decoder has to supply 255 itself.
        BKRGBAImage rgba;
        ASSERT_TRUE(Decode(rgba, jpeg));
        ASSERT_EQ(rgba.GetSize(), BKIntPair(16, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
            {
                ASSERT_EQ(rgba.GetPixel(x, y), image.GetPixel(x, y)) << x << "," << y;
                ASSERT_EQ(rgba.GetAlpha(x, y), 255);
            }
    }
}

TEST(JPEGDecode, RefusedInputsKeepTheImage)
{
    const std::string rgb = Encode(2, 1, {255, 0, 0, 0, 0, 255});
    Encoding grey;
    grey.components = 1;
    grey.space = JCS_GRAYSCALE;
    Encoding cmyk;
    cmyk.components = 4;
    cmyk.space = JCS_CMYK;
    // A fixed seed gives the same bytes on each run. The top byte of the state is taken because
    // the low bits of such a generator repeat quickly. The first byte comes out as 61, so the data
    // does not open with a JPEG marker.
    std::string garbage(300, '\0');
    uint32_t state = 7;
    for (char& c : garbage)
    {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    // Huffman counts that sum past 256 codes.
    std::string badTable = rgb;
    // In a Huffman table segment the 16 code counts follow the marker, the length and the table
    // id, that is from offset 5. Setting each to 255 makes them sum to 4080. The segment length
    // stays as it was, so only the counts are wrong.
    for (size_t i = 0; i + 4 < badTable.size(); ++i)
        if (uint8_t(badTable[i]) == 0xFF && uint8_t(badTable[i + 1]) == 0xC4)
        {
            for (int k = 0; k < 16; ++k)
                badTable[i + 5 + k] = static_cast<char>(0xFF);
            break;
        }

    // The trace field tells whether the refusal must print the 24 bit message, which is expected
    // only for a wrong component count. The pixel cap case declares 8192 x 8193, or 67117056
    // pixels, one row more than 8192 x 8192.
    const struct
    {
        const char* name;
        std::string bytes;
        bool trace;
    } cases[] = {
        {"greyscale", Encode(8, 8, Solid(8, 8, 1, 128), grey), true},
        {"CMYK", Encode(8, 8, Solid(8, 8, 4, 10), cmyk), true},
        {"declared 65000 x 65000", WithDeclaredSize(rgb, 65000, 65000), false},
        {"declared one row above the pixel cap", WithDeclaredSize(rgb, 8192, 8193), false},
        {"declared height 0", WithDeclaredSize(rgb, 2, 0), false},
        {"garbage", garbage, false},
        {"start marker only", std::string("\xFF\xD8", 2), false},
        {"cut inside the headers", rgb.substr(0, 20), false},
        {"cut before the frame", rgb.substr(0, FindFrame(rgb)), false},
        {"bad Huffman table", badTable, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKRGBImage image;
        // The image starts with known contents, so a decoder that resized or wrote to it before
        // accepting the input would be noticed below.
        ASSERT_TRUE(image.Alloc(3, 3, true));
        image.Fill(BKRGBColor(1, 2, 3));
        // A new capture for each case keeps the message of an earlier one from counting. The check
        // works both ways: a missing message fails, and so does an unexpected one.
        kavtest::ConsoleCapture console;
        EXPECT_FALSE(Decode(image, c.bytes));
        EXPECT_EQ(console.Out().find("Input JPEG image is not 24 bit.") != std::string::npos,
                  c.trace);
        ASSERT_EQ(image.GetSize(), BKIntPair(3, 3));
        EXPECT_EQ(image.GetPixel(2, 2), BKRGBColor(1, 2, 3));
    }

    BKRGBImage image;
    // Null data with a length, data with length 0 and a null stream are each refused by returning
    // false.
    EXPECT_FALSE(BKReadJPEGFromMemory(image, nullptr, 100));
    EXPECT_FALSE(BKReadJPEGFromMemory(image, reinterpret_cast<const uint8_t*>("x"), 0));
    EXPECT_FALSE(BKReadJPEG(nullptr, nullptr, image));
}

TEST(JPEGDecode, TruncatedScanDataCompletesTheImage)
{
    const std::string jpeg = Encode(16, 8, WhiteOverBlack());
    const size_t start = ScanDataStart(jpeg);
    // The cuts below are computed from start, and npos would wrap around in those sums.
    ASSERT_NE(start, std::string::npos);
    // The cuts leave no scan data, one byte, half of it, and everything but the two-byte end
    // marker. The headers are complete in each, which is why decoding succeeds here while cuts
    // within the headers are refused.
    for (size_t cut : {start, start + 1, start + (jpeg.size() - start) / 2, jpeg.size() - 2})
    {
        BKRGBImage image;
        EXPECT_TRUE(Decode(image, jpeg.substr(0, cut))) << cut;
        EXPECT_EQ(image.GetSize(), BKIntPair(16, 8)) << cut;
    }
}

TEST(JPEGDecode, CorruptScanDataNeverCrashes)
{
    Encoding progressive;
    progressive.progressive = true;
    std::vector<uint8_t> noise(24 * 16 * 3);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 37);
    for (const std::string& jpeg : {Encode(24, 16, noise), Encode(24, 16, noise, progressive)})
    {
        uint32_t state = 1;
        for (int round = 0; round < 200; ++round)
        {
            // Each round damages a new copy, so errors do not pile up. At most four bytes change,
            // as positions may coincide, and they can fall in the headers as well as in the scan
            // data.
            std::string bytes = jpeg;
            for (int k = 0; k < 4; ++k)
            {
                state = state * 1664525u + 1013904223u;
                bytes[(state >> 8) % bytes.size()] = static_cast<char>(state >> 24);
            }
            BKRGBAImage image;
            // Either result is accepted, but it must be consistent: success means a buffer of
            // exactly width * height * 4 bytes, failure means no buffer. The size is read from the
            // image because a damaged header may declare something other than 24 x 16.
            if (Decode(image, bytes))
            {
                ASSERT_GT(image.GetDataSize(), 0) << round;
                ASSERT_EQ(image.GetDataSize(), image.GetSize().first * image.GetSize().second * 4);
            }
            else
            {
                ASSERT_EQ(image.GetData(), nullptr) << round;
            }
        }
    }
}

// Progressive scans each pass over the whole image: a file of very many is refused.
TEST(JPEGDecode, TooManyProgressiveScansAreRefused)
{
    // Builds one DC scan for all three components, then for each component and each of its 63 AC
    // coefficients a first scan and firstAl refinements. That makes 1 + 189 * (firstAl + 1) scans:
    // 379 for firstAl 1 and 568 for 2.
    auto script = [](int firstAl)
    {
        std::vector<jpeg_scan_info> scans;
        scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int c = 0; c < 3; ++c)
            for (int k = 1; k < 64; ++k)
            {
                // Progressive AC scans may hold only one component. The first sends the
                // coefficient without its lowest firstAl bits, and each refinement adds one bit.
                // For firstAl 2 the high/low pairs run 0/2, 2/1, 1/0.
                scans.push_back({1, {c, 0, 0, 0}, k, k, 0, firstAl});
                for (int al = firstAl - 1; al >= 0; --al)
                    scans.push_back({1, {c, 0, 0, 0}, k, k, al + 1, al});
            }
        return scans;
    };
    Encoding few;
    // The progressive flag can stay false, since libjpeg recognises a progressive script from its
    // spectral ranges.
    few.scans = script(1);
    Encoding many;
    many.scans = script(2);
    // These checks keep the two scripts on either side of 500 scans if the script is ever changed.
    ASSERT_LT(few.scans.size(), 500u);
    ASSERT_GT(many.scans.size(), 500u);
    BKRGBImage image;
    EXPECT_TRUE(Decode(image, Encode(16, 8, WhiteOverBlack(), few)));
    EXPECT_TRUE(Near(image.GetPixel(3, 7), BKRGBColor(255, 255, 255)));
    EXPECT_FALSE(Decode(image, Encode(16, 8, WhiteOverBlack(), many)));
}

TEST(JPEGMemStream, ReadSeekAndTell)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
    BKMemStream* s = BKMemStreamOpen(bytes, sizeof(bytes));
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->bOwned);
    EXPECT_EQ(s->iLength, 7);
    uint8_t out[8] = {};
    // Arguments and result follow fread: item size, item count, and the number of whole items
    // read. Two items of 2 move the position to 4.
    EXPECT_EQ(BKMemStreamRead(out, 2, 2, s), 2u);
    EXPECT_EQ(out[3], 4);
    EXPECT_EQ(BKMemStreamTell(s), 4);
    // Three bytes left: one whole item of 2, then the position moves to the end.
    EXPECT_EQ(BKMemStreamRead(out, 2, 5, s), 1u);
    EXPECT_EQ(out[1], 6);
    EXPECT_EQ(BKMemStreamTell(s), 7);

    // The rows share one stream, so each starts where the previous one left it and their order
    // matters. A refused seek returns -1 and keeps the position: from 1, a step of -2 would land
    // at -1, so it stays at 1. Going beyond the end is allowed.
    const struct
    {
        long offset;
        int origin, result;
        long position;
    } seeks[] = {
        {-1, SEEK_SET, -1, 7},  {2, SEEK_SET, 0, 2}, {-1, SEEK_CUR, 0, 1},
        {-2, SEEK_CUR, -1, 1},  {0, SEEK_END, 0, 7}, {10, SEEK_END, 0, 17},
        {-8, SEEK_END, -1, 17}, {0, 5, -1, 17},      {long(INT_MAX) + 1, SEEK_SET, -1, 17}};
    for (const auto& c : seeks)
    {
        EXPECT_EQ(BKMemStreamSeek(s, c.offset, c.origin), c.result) << c.offset << "/" << c.origin;
        EXPECT_EQ(BKMemStreamTell(s), c.position) << c.offset << "/" << c.origin;
    }
    // Past the end a read copies nothing and leaves the position.
    EXPECT_EQ(BKMemStreamRead(out, 1, 4, s), 0u);
    EXPECT_EQ(BKMemStreamTell(s), 17);
    // Caller bytes are never written.
    ASSERT_EQ(BKMemStreamSeek(s, 0, SEEK_SET), 0);
    // The position is back at 0, inside the data, so the refusal comes from the stream not owning
    // its bytes and not from a lack of room.
    EXPECT_EQ(BKMemStreamWrite("zz", 1, 2, s), 0u);
    EXPECT_EQ(bytes[0], 1);
    BKMemStreamClose(s);
    BKMemStreamClose(nullptr);

    BKMemStreamOps ops;
    BKMemStreamInitOps(ops);
    EXPECT_EQ(ops.read, &BKMemStreamRead);
    EXPECT_EQ(ops.seek, &BKMemStreamSeek);
}

TEST(JPEGMemStream, OwnedStreamsGrow)
{
    // Without caller bytes the stream owns its memory and starts empty; the 50 does not count as
    // length.
    BKMemStream* s = BKMemStreamOpen(nullptr, 50);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->bOwned);
    EXPECT_EQ(s->iLength, 0);
    EXPECT_EQ(BKMemStreamWrite("abc", 1, 3, s), 3u);
    EXPECT_EQ(s->iCapacity, 4096);
    // A gap left by seeking past the end reads as zeros.
    ASSERT_EQ(BKMemStreamSeek(s, 5, SEEK_END), 0);
    // The seek went to 3 + 5 = 8, so 5000 bytes end at 5008. That exceeds the capacity of 4096 and
    // forces the buffer to grow while keeping the first bytes.
    const std::vector<uint8_t> block(5000, 'x');
    EXPECT_EQ(BKMemStreamWrite(block.data(), 1000, 5, s), 5u);
    EXPECT_EQ(s->iLength, 5008);
    EXPECT_EQ(s->iCapacity, 8192);
    ASSERT_EQ(BKMemStreamSeek(s, 0, SEEK_SET), 0);
    char back[9] = {};
    EXPECT_EQ(BKMemStreamRead(back, 1, 9, s), 9u);
    // The explicit length of 9 is needed because the expected text contains zero bytes, at which a
    // plain C string would end.
    EXPECT_EQ(std::string(back, 9), std::string("abc\0\0\0\0\0x", 9));
    // Writing inside keeps the length.
    ASSERT_EQ(BKMemStreamSeek(s, 1, SEEK_SET), 0);
    EXPECT_EQ(BKMemStreamWrite("Q", 1, 1, s), 1u);
    EXPECT_EQ(s->iLength, 5008);
    // Sizes that cannot fit an int are refused.
    EXPECT_EQ(BKMemStreamWrite(block.data(), size_t(1) << 31, 1, s), 0u);
    EXPECT_EQ(BKMemStreamWrite(block.data(), 0, 1, s), 0u);
    BKMemStreamClose(s);
}
} // namespace
